#include "IcalVienti.h"

#include <QCryptographicHash>
#include <QFile>

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Muistettavat.h"
#include "Paivakuvaus.h"
#include "Paivantiedot.h"
#include "Tallennus.h"
#include "Versio.h"

namespace {

// A component is freed with everything it holds.
struct Vapauttaja
{
    void operator()(icalcomponent *pKomponentti) const { icalcomponent_free(pKomponentti); }
};
using Komponentti = std::unique_ptr<icalcomponent, Vapauttaja>;

const char Kalenterinimi[] = "Kuuvaro – nimipäivät ja juhlapäivät";

// pPaiva as iCalendar writes a date, "yyyyMMdd", NUL-terminated. Three go into every event, so
// the digits are set by hand rather than through a format string that is read every time.
// Precondition: the year is 1..9999.
std::array<char, 9> Numeroina(QDate pPaiva)
{
    int vuosi = 0;
    int kuukausi = 0;
    int paiva = 0;
    pPaiva.getDate(&vuosi, &kuukausi, &paiva);
    std::array<char, 9> tulos {};
    for (int i = 3; i >= 0; --i, vuosi /= 10)
        tulos[i] = char('0' + vuosi % 10);
    tulos[4] = char('0' + kuukausi / 10);
    tulos[5] = char('0' + kuukausi % 10);
    tulos[6] = char('0' + paiva / 10);
    tulos[7] = char('0' + paiva % 10);
    return tulos;
}

// A DATE property for pPaiva. libical's date setters take years up to 3000 only and read
// 1 January of year 1 as "no time"; its parser takes every four-digit year, so outside those the
// value is given as the text iCalendar writes for it. Inside them the setter is used: reading the
// text back costs more than the rest of the property.
icalproperty *Paivamaara(icalproperty_kind pLaji, QDate pPaiva)
{
    icalproperty *ominaisuus = icalproperty_new(pLaji);
    int vuosi = 0;
    int kuukausi = 0;
    int paiva = 0;
    pPaiva.getDate(&vuosi, &kuukausi, &paiva);
    if (vuosi > 1 && vuosi <= 3000) {
        icaltimetype aika = icaltime_null_date();
        aika.year = vuosi;
        aika.month = kuukausi;
        aika.day = paiva;
        icalproperty_set_value(ominaisuus, icalvalue_new_date(aika));
    } else {
        icalproperty_set_value(
            ominaisuus, icalvalue_new_from_string(ICAL_DATE_VALUE, Numeroina(pPaiva).data()));
    }
    return ominaisuus;
}

// A text property in Finnish: the language tells a reader which voice and hyphenation to use.
icalproperty *Suomeksi(icalproperty *pOminaisuus)
{
    icalproperty_add_parameter(pOminaisuus, icalparameter_new_language("fi"));
    return pOminaisuus;
}

// Whether pTeksti can stand as an event's text. iCalendar's text takes no control characters, and
// a calendar program drops or refuses an event whose SUMMARY has one, or has broken UTF-16 or a
// noncharacter behind it: such a text comes from a name-day file read in the wrong encoding.
bool KelpaaTekstiksi(QStringView pTeksti)
{
    if (pTeksti.trimmed().isEmpty() || !pTeksti.isValidUtf16())
        return false;
    for (const char32_t merkki : pTeksti.toUcs4()) {
        if (merkki < 0x20 || merkki == 0x7f || QChar::isNonCharacter(merkki))
            return false;
    }
    return true;
}

// Empty when the day pPaiva, pTeksti of its year's table, can make its events, otherwise why not.
QString TarkistaPaiva(QDate pPaiva, const Paivateksti &pTeksti)
{
    const PaivanKuvaus kuvaus = KuvaaPaiva(pTeksti);
    bool kelpaa = true;
    if (!kuvaus.Nimilista.isEmpty()) {
        for (const QStringView nimi : QStringView(kuvaus.Nimilista).tokenize(u", "))
            kelpaa = kelpaa && KelpaaTekstiksi(nimi);
    }
    for (const PaivanJuhla &juhla : kuvaus.Juhlat)
        kelpaa = kelpaa && KelpaaTekstiksi(juhla.Nimi);
    if (kelpaa)
        return {};
    return QStringLiteral(
        "Päivän %1 tekstissä on merkkejä, joita kalenteritiedostoon ei voi kirjoittaa "
        "(onko nimipäivätiedosto väärässä merkistössä?); vientiä ei tehty.")
        .arg(pPaiva.toString(QStringLiteral("d.M.yyyy")));
}

// An event's SUMMARY and CATEGORIES; no event when Otsikko is empty.
struct CTapahtumanTekstit
{
    QString Otsikko;
    QStringList Luokat;
};

// What a day gives: an event for its names, and one for its feasts.
struct CPaivanTekstit
{
    CTapahtumanTekstit Nimet;
    CTapahtumanTekstit Juhlat;
};

// The events' texts of a day: its names, and its feasts with their own kinds.
// Precondition: the day's TarkistaPaiva is empty.
CPaivanTekstit PaivanTekstit(const Paivateksti &pTeksti)
{
    CPaivanTekstit tulos;
    const PaivanKuvaus kuvaus = KuvaaPaiva(pTeksti);
    if (!kuvaus.Nimilista.isEmpty())
        tulos.Nimet = { Nimipaivat(kuvaus.Nimilista), { QStringLiteral("Nimipäivä") } };

    QStringList luokat;
    if (kuvaus.Pyha)
        luokat << QStringLiteral("Pyhäpäivä");
    if (kuvaus.Liputus)
        luokat << QStringLiteral("Liputuspäivä");
    if (kuvaus.Juhlat.isEmpty() && luokat.isEmpty())
        return tulos;
    const QString otsikko = kuvaus.Juhlat.isEmpty()
        ? luokat.join(QStringLiteral(", "))
        : kuvaus.JuhlienNimet().join(QStringLiteral(", "));
    if (luokat.isEmpty())
        luokat << QStringLiteral("Juhlapäivä");
    tulos.Juhlat = { otsikko, luokat };
    return tulos;
}

// pTee(kuukausi, paiva) for the days of pVuosi in order, as long as it returns true. Counted, not
// stepped through as dates: a date takes its day and month apart each time it is asked.
template <typename F> void JokaPaiva(int pVuosi, F pTee)
{
    for (int kuukausi = 1; kuukausi <= 12; ++kuukausi) {
        const int paivia = QDate(pVuosi, kuukausi, 1).daysInMonth();
        for (int paiva = 1; paiva <= paivia; ++paiva) {
            if (!pTee(kuukausi, paiva))
                return;
        }
    }
}

// A year's days are the file's own but for a few: what is worked out from the file's own day is
// kept for every year whose day is that same record.
template <typename T> class CPaivanMuisti
{
public:
    explicit CPaivanMuisti(const PaivaTekstit &pOmat)
        : Omat(pOmat)
    {
    }

    // pLaske(pTeksti), day pPaiva of month pKuukausi in a year.
    template <typename F> T Hae(int pPaiva, int pKuukausi, const Paivateksti &pTeksti, F pLaske)
    {
        if (pTeksti != Omat.Paiva(pKuukausi, pPaiva))
            return pLaske(pTeksti);
        std::optional<T> &muistettu = Muistetut[pPaiva][pKuukausi];
        if (!muistettu)
            muistettu = pLaske(pTeksti);
        return *muistettu;
    }

private:
    const PaivaTekstit &Omat;
    std::array<std::array<std::optional<T>, 13>, 32> Muistetut {};
};

// The first day of years pAlku..pLoppu that cannot make its events, in words; empty when every
// day can.
QString TarkistaPaivat(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu)
{
    CPaivanMuisti<bool> muisti(pAlkuperaiset);
    QString virhe;
    PaivaTekstit tekstit;
    for (int vuosi = pAlku; vuosi <= pLoppu && virhe.isEmpty(); ++vuosi) {
        ValmisteleVuosi(pAlkuperaiset, vuosi, OhjelmanJuhlasaannot(), tekstit);
        JokaPaiva(vuosi, [&](int pKuukausi, int pPaiva) {
            const Paivateksti &teksti = tekstit.Paiva(pKuukausi, pPaiva);
            const QDate paiva(vuosi, pKuukausi, pPaiva);
            const auto kelpaa = [paiva](const Paivateksti &pTeksti) {
                return TarkistaPaiva(paiva, pTeksti).isEmpty();
            };
            if (!muisti.Hae(pPaiva, pKuukausi, teksti, kelpaa))
                virhe = TarkistaPaiva(paiva, teksti);
            return virhe.isEmpty();
        });
    }
    return virhe;
}

// Events out one at a time, each made by libical, turned into text, handed on and freed: memory
// holds one event whatever the range. What every event has alike (its DTSTAMP and TRANSP, and a
// category's CATEGORIES) is made once and lent to each event in turn: making and freeing those
// again for every event would cost a tenth of the whole.
class CTapahtumavirta
{
public:
    CTapahtumavirta(const Kirjoitin &pKirjoita, icaltimetype pLeima)
        : Kirjoita(pKirjoita)
        , Leima(icalproperty_new_dtstamp(pLeima))
        , Vapaa(icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT))
    {
    }
    CTapahtumavirta(const CTapahtumavirta &) = delete;
    CTapahtumavirta &operator=(const CTapahtumavirta &) = delete;
    ~CTapahtumavirta()
    {
        icalproperty_free(Leima);
        icalproperty_free(Vapaa);
        for (const auto &luokka : Luokat)
            icalproperty_free(luokka.second);
    }

    // One all-day event of free time on pPaiva, when its texts make one.
    void Lisaa(QDate pPaiva, const char *pLaji, const CTapahtumanTekstit &pTekstit)
    {
        if (!Ok || pTekstit.Otsikko.isEmpty())
            return;
        const Komponentti tapahtuma(icalcomponent_new_vevent());
        icalcomponent *t = tapahtuma.get();
        // What was lent goes back before the event is freed, whatever happens in between.
        const CPalautus palautus { t, Lainatut };
        const auto lainaa = [this, t](icalproperty *pOminaisuus) {
            icalcomponent_add_property(t, pOminaisuus);
            Lainatut.push_back(pOminaisuus);
        };

        const std::array<char, 9> numerot = Numeroina(pPaiva);
        char uid[64];
        ::stpcpy(::stpcpy(::stpcpy(std::copy_n(numerot.data(), 8, uid), "-"), pLaji), "@kuuvaro");
        icalcomponent_add_property(t, icalproperty_new_uid(uid));
        lainaa(Leima);
        icalcomponent_add_property(t, Paivamaara(ICAL_DTSTART_PROPERTY, pPaiva));
        // An all-day event ends at the start of the next day. The last day of 9999 has no next
        // day that iCalendar can write, and takes its one day as a duration instead.
        if (const QDate seuraava = pPaiva.addDays(1); seuraava.year() <= 9999) {
            icalcomponent_add_property(t, Paivamaara(ICAL_DTEND_PROPERTY, seuraava));
        } else {
            icaldurationtype paiva = icaldurationtype_null_duration();
            paiva.days = 1;
            icalcomponent_add_property(t, icalproperty_new_duration(paiva));
        }
        icalcomponent_add_property(
            t, Suomeksi(icalproperty_new_summary(pTekstit.Otsikko.toUtf8().constData())));
        for (const QString &luokka : pTekstit.Luokat) {
            // A category twice in one event gets a second property of its own.
            if (icalproperty *jaettu = Luokka(luokka); !icalproperty_get_parent(jaettu))
                lainaa(jaettu);
            else
                icalcomponent_add_property(
                    t, Suomeksi(icalproperty_new_categories(luokka.toUtf8().constData())));
        }
        lainaa(Vapaa);
        if (Muistutus >= 0) {
            // Shown pMuistutus minutes before the day starts, in the day's own (floating) time.
            icalcomponent *halytys = icalcomponent_new_valarm();
            icalcomponent_add_property(halytys, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(halytys,
                Suomeksi(icalproperty_new_description(pTekstit.Otsikko.toUtf8().constData())));
            icaltriggertype laukaisu {};
            laukaisu.time = icaltime_null_time();
            laukaisu.duration = icaldurationtype_from_int(-Muistutus * 60);
            icalcomponent_add_property(halytys, icalproperty_new_trigger(laukaisu));
            icalcomponent_add_component(t, halytys);
        }

        char *teksti = icalcomponent_as_ical_string_r(t);
        Ok = Kirjoita(QByteArrayView(teksti));
        icalmemory_free_buffer(teksti);
        Tapahtumia += int(Ok);
    }

    bool Ok = true; // false once the writing has failed
    int Tapahtumia = 0; // handed out
    int Muistutus = -1; // minutes before each event's day that its reminder shows; -1 for none

private:
    struct CPalautus
    {
        icalcomponent *Tapahtuma;
        std::vector<icalproperty *> &Lainatut;
        ~CPalautus()
        {
            for (icalproperty *lainattu : Lainatut)
                icalcomponent_remove_property(Tapahtuma, lainattu);
            Lainatut.clear(); // keeps its room for the next event
        }
    };

    icalproperty *Luokka(const QString &pLuokka)
    {
        for (const auto &[nimi, ominaisuus] : Luokat) {
            if (nimi == pLuokka)
                return ominaisuus;
        }
        return Luokat
            .emplace_back(
                pLuokka, Suomeksi(icalproperty_new_categories(pLuokka.toUtf8().constData())))
            .second;
    }

    const Kirjoitin &Kirjoita;
    icalproperty *Leima;
    icalproperty *Vapaa;
    std::vector<std::pair<QString, icalproperty *>> Luokat;
    std::vector<icalproperty *> Lainatut; // in the event being made
};

// The events of day pPaiva.
void LisaaPaiva(CTapahtumavirta &pVirta, QDate pPaiva, const CPaivanTekstit &pTekstit)
{
    pVirta.Lisaa(pPaiva, "nimipaivat", pTekstit.Nimet);
    pVirta.Lisaa(pPaiva, "juhlat", pTekstit.Juhlat);
}

// Every event of years pAlku..pLoppu into pKirjoita, between the calendar's own lines; how many
// events, or nothing when pKirjoita failed.
// Precondition: TarkistaPaivat(pAlkuperaiset, pAlku, pLoppu) is empty.
template <typename F>
std::optional<int> KirjoitaKalenteri(const char *pNimi, int pMuistutus, const QDateTime &pLeima,
    const Kirjoitin &pKirjoita, F pTapahtumat);

std::optional<int> KirjoitaTapahtumat(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita)
{
    return KirjoitaKalenteri(Kalenterinimi, -1, pLeima, pKirjoita, [&](CTapahtumavirta &virta) {
        CPaivanMuisti<CPaivanTekstit> muisti(pAlkuperaiset);
        PaivaTekstit tekstit;
        for (int vuosi = pAlku; vuosi <= pLoppu && virta.Ok; ++vuosi) {
            ValmisteleVuosi(pAlkuperaiset, vuosi, OhjelmanJuhlasaannot(), tekstit);
            JokaPaiva(vuosi, [&](int pKuukausi, int pPaiva) {
                LisaaPaiva(virta, QDate(vuosi, pKuukausi, pPaiva),
                    muisti.Hae(pPaiva, pKuukausi, tekstit.Paiva(pKuukausi, pPaiva), PaivanTekstit));
                return virta.Ok;
            });
        }
    });
}

// The calendar named pNimi with the events pTapahtumat(virta) adds, every one with a reminder
// pMuistutus minutes before its day (none for -1); how many events, or nothing when pKirjoita
// failed.
template <typename F>
std::optional<int> KirjoitaKalenteri(const char *pNimi, int pMuistutus, const QDateTime &pLeima,
    const Kirjoitin &pKirjoita, F pTapahtumat)
{
    const icaltimetype leima = icaltime_from_timet_with_zone(
        pLeima.toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
    const QByteArray tuote = QByteArrayLiteral("-//Kuuvaro//Kuuvaro ") + KuuvaronVersio + "//FI";

    Komponentti kalenteri(icalcomponent_new_vcalendar());
    icalcomponent *juuri = kalenteri.get();
    icalcomponent_add_property(juuri, icalproperty_new_version("2.0"));
    icalcomponent_add_property(juuri, icalproperty_new_prodid(tuote.constData()));
    icalcomponent_add_property(juuri, icalproperty_new_calscale("GREGORIAN"));
    // No METHOD: the file is a calendar to import, not an iTIP message (RFC 5546), whose
    // PUBLISH would want an ORGANIZER for every event.
    // NAME is RFC 7986's calendar name; many programs still read only the older X-WR-CALNAME.
    icalcomponent_add_property(juuri, Suomeksi(icalproperty_new_name(pNimi)));
    icalproperty *wrNimi = icalproperty_new_x(pNimi);
    icalproperty_set_x_name(wrNimi, "X-WR-CALNAME");
    icalcomponent_add_property(juuri, wrNimi);

    // The calendar without its events is its opening lines and its END line, and the events go
    // between them as libical would have written them inside it.
    char *kuori = icalcomponent_as_ical_string_r(juuri);
    const QByteArrayView teksti(kuori);
    const qsizetype loppu = teksti.lastIndexOf(QByteArrayView("END:VCALENDAR"));
    CTapahtumavirta virta(pKirjoita, leima);
    virta.Muistutus = pMuistutus;
    virta.Ok = pKirjoita(teksti.first(loppu));
    if (virta.Ok)
        pTapahtumat(virta);
    if (virta.Ok)
        virta.Ok = pKirjoita(teksti.sliced(loppu));
    icalmemory_free_buffer(kuori);
    if (!virta.Ok)
        return std::nullopt;
    return virta.Tapahtumia;
}

// What a writer that failed leaves to say, when it has no words of its own.
Tulos Keskeytyi()
{
    return Tulos::Epaonnistui(
        QStringLiteral("Kalenteria ei voitu kirjoittaa loppuun: kirjoittaminen epäonnistui."));
}

} // namespace

Tulos TarkistaVientivuodet(int pAlku, int pLoppu)
{
    for (const int vuosi : { pAlku, pLoppu }) {
        if (vuosi < 1 || vuosi > 9999)
            return Tulos::Epaonnistui(
                QStringLiteral("Vuosi %1 ei kelpaa: vuoden pitää olla välillä 1–9999.").arg(vuosi));
    }
    if (pLoppu < pAlku)
        return Tulos::Epaonnistui(
            QStringLiteral("Vuosiväli %1–%2 on väärin päin: ensin pienempi vuosi.")
                .arg(pAlku)
                .arg(pLoppu));
    if (pLoppu - pAlku + 1 > IcalEnintaanVuosia)
        return Tulos::Epaonnistui(
            QStringLiteral("Vuosiväli %1–%2 on %3 vuotta: kerralla voi viedä enintään %4 vuotta.")
                .arg(pAlku)
                .arg(pLoppu)
                .arg(pLoppu - pAlku + 1)
                .arg(IcalEnintaanVuosia));
    return Tulos::Onnistui();
}

Tulos KirjoitaIcal(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita)
{
    if (QString syy = TarkistaPaivat(pAlkuperaiset, pAlku, pLoppu); !syy.isEmpty())
        return Tulos::Epaonnistui(std::move(syy));
    if (!KirjoitaTapahtumat(pAlkuperaiset, pAlku, pLoppu, pLeima, pKirjoita))
        return Keskeytyi();
    return Tulos::Onnistui();
}

QByteArray IcalTeksti(
    const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu, const QDateTime &pLeima)
{
    QByteArray tulos;
    KirjoitaIcal(pAlkuperaiset, pAlku, pLoppu, pLeima, [&tulos](QByteArrayView pPala) {
        tulos += pPala;
        return true;
    });
    return tulos;
}

Vientitulos VieIcal(
    const QByteArray &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu)
{
    Vientitulos tulos;
    const auto epaonnistui = [&tulos](QString pSyy) {
        tulos.Ok = false;
        tulos.Syy = std::move(pSyy);
        return tulos;
    };
    if (Tulos vuodet = TarkistaVientivuodet(pAlku, pLoppu); !vuodet.Ok)
        return epaonnistui(std::move(vuodet.Syy));
    // Every day is checked before the file is touched: a day that cannot be written leaves it as
    // it was, and a pipe is not even opened.
    if (QString syy = TarkistaPaivat(pAlkuperaiset, pAlku, pLoppu); !syy.isEmpty())
        return epaonnistui(std::move(syy));
    const QDateTime leima = QDateTime::currentDateTimeUtc();
    int tapahtumia = 0;
    static_cast<Kirjoitustulos &>(tulos) = KirjoitaTiedostoon(
        pPolku,
        [&](const Kirjoitin &pKirjoita) {
            const std::optional<int> kirjoitettu =
                KirjoitaTapahtumat(pAlkuperaiset, pAlku, pLoppu, leima, pKirjoita);
            tapahtumia = kirjoitettu.value_or(0);
            return kirjoitettu ? Tulos::Onnistui() : Keskeytyi();
        },
        QFile::decodeName(pPolku));
    if (tulos.Ok)
        tulos.Tapahtumia = tapahtumia;
    return tulos;
}

Vientitulos VieIcal(const QString &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu)
{
    return VieIcal(QFile::encodeName(pPolku), pAlkuperaiset, pAlku, pLoppu);
}

Tulos KirjoitaMuistettavatIcal(const PaivaTekstit &pAlkuperaiset,
    const QList<Muistettava> &pMerkinnat, int pAlku, int pLoppu, int pMuistutus,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita)
{
    for (const Muistettava &merkinta : pMerkinnat) {
        if (!KelpaaTekstiksi(merkinta.Naytettava()))
            return Tulos::Epaonnistui(
                QStringLiteral("Muistettavaa nimeä ”%1” ei voi viedä: siinä on ohjausmerkkejä.")
                    .arg(merkinta.Nimi));
    }
    const QList<MuistettavaPaiva> paivat =
        MuistettavatValilla(pMerkinnat, pAlkuperaiset, QDate(pAlku, 1, 1), QDate(pLoppu, 12, 31));
    const std::optional<int> kirjoitettu = KirjoitaKalenteri("Kuuvaro – muistettavat nimipäivät",
        pMuistutus, pLeima, pKirjoita, [&](CTapahtumavirta &virta) {
            for (const MuistettavaPaiva &paiva : paivat) {
                if (!virta.Ok)
                    break;
                // The person, not the name alone, makes the UID: two Ainos are two events, and a
                // later export updates each.
                const QByteArray tunnus = "muistettava-"
                    + QCryptographicHash::hash(
                        paiva.Merkinta.Rivina().toUtf8(), QCryptographicHash::Sha256)
                          .toHex()
                          .left(16);
                virta.Lisaa(paiva.Paiva, tunnus.constData(),
                    { QStringLiteral("Nimipäivä: ") + paiva.Merkinta.Naytettava(),
                        { QStringLiteral("Nimipäivä") } });
            }
        });
    return kirjoitettu ? Tulos::Onnistui() : Keskeytyi();
}

QString NimetPuuttuisivat(const QString &pPolku, const Lataustulos &pTulos)
{
    if (pTulos.Kokonainen())
        return {};
    return LatausVirhe(pPolku, pTulos)
        + QStringLiteral(" Kalenteria ei viety, koska siitä puuttuisivat nimipäivät.");
}
