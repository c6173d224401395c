#include "Komentorivi.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

#include "IcalVienti.h"
#include "Nimihaku.h"
#include "Nimipaivat.h"
#include "Paivantiedot.h"
#include "Versio.h"

namespace {

// One option as --help shows it and as the manual page lists it under its own .TP entry.
struct Valitsin
{
    QStringList Nimet;
    const char16_t *Arvo; // what follows the option in the help; empty for none
    bool OttaaArvon; // whether the option itself takes the next argument
    const char16_t *Selitys;
};

// --paiva takes no value of its own: its date, when there is one, is the one positional argument.
const Valitsin Valitsimet[] = {
    { { "h", "help" }, u"", false, u"Tulostaa tämän ohjeen ja päättyy." },
    { { "v", "version" }, u"", false, u"Tulostaa Kuuvaron version ja päättyy." },
    { { "paiva" }, u"[PP.KK.VVVV]", false,
        u"Tulostaa päivästä yhden rivin: viikonpäivän, päivämäärän, viikkonumeron, päivän pyhät "
        u"ja liputuspäivät sekä nimipäivät. Ilman päivämäärää tämä päivä." },
    { { "etsi" }, u"NIMI", true,
        u"Tulostaa päivän, jona NIMI viettää nimipäiväänsä. Osa nimestä riittää, eikä isoilla "
        u"ja pienillä kirjaimilla ole eroa." },
    { { "vuosi" }, u"VVVV", true, u"Vuosi, jonka päivän --etsi kertoo. Oletuksena kuluva vuosi." },
    { { "ical" }, u"VVVV[-VVVV]", true,
        u"Kirjoittaa vuoden tai vuosivälin nimipäivät, pyhät ja liputuspäivät "
        u"iCalendar-tiedostoksi (RFC 5545), enintään 100 vuotta kerralla." },
    { { "o", "tiedosto" }, u"TIEDOSTO", true,
        u"Tiedosto, johon --ical kirjoittaa; oletuksena (ja kun TIEDOSTO on -) vakiotuloste. "
        u"Olemassa oleva tiedosto korvataan vasta, kun koko vienti onnistui." },
};

// Options that Qt's GUI application reads itself, with whether they take a value. They belong to
// the window (a session manager restores a program with -session), so they are no error here.
const std::pair<const char *, bool> QtValitsimet[] = { { "platform", true },
    { "platformpluginpath", true }, { "platformtheme", true }, { "plugin", true },
    { "qwindowgeometry", true }, { "qwindowicon", true }, { "qwindowtitle", true },
    { "reverse", false }, { "session", true }, { "display", true }, { "geometry", true },
    { "style", true }, { "stylesheet", true }, { "widgetcount", false }, { "nograb", false },
    { "dograb", false }, { "qmljsdebugger", true } };

// "-o" or "--tiedosto", as a user types an option.
QString Kirjoitettuna(const QString &pNimi)
{
    return (pNimi.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + pNimi;
}

const Valitsin *EtsiValitsin(const QString &pNimi)
{
    for (const Valitsin &valitsin : Valitsimet) {
        if (valitsin.Nimet.contains(pNimi))
            return &valitsin;
    }
    return nullptr;
}

// pTeksti in lines of at most 79 columns, the later ones indented by pSisennys.
QString Rivita(const QString &pTeksti, qsizetype pAlku, qsizetype pSisennys)
{
    QString tulos;
    qsizetype sarake = pAlku;
    for (const QString &sana : pTeksti.split(u' ', Qt::SkipEmptyParts)) {
        if (sarake > pSisennys && sarake + 1 + sana.size() > 79) {
            tulos += u'\n' + QString(pSisennys, u' ');
            sarake = pSisennys;
        } else if (sarake > pSisennys) {
            tulos += u' ';
            ++sarake;
        }
        tulos += sana;
        sarake += sana.size();
    }
    return tulos;
}

// A command that needs no values.
Kasky Pelkka(Kasky::Laji pLaji)
{
    Kasky kasky;
    kasky.Tyyppi = pLaji;
    return kasky;
}

Kasky Virhe(const QString &pTeksti)
{
    Kasky kasky;
    kasky.Tyyppi = Kasky::Laji::Virhe;
    kasky.Virhe = pTeksti;
    return kasky;
}

// Option pNimi as the user typed it ("-hv", "--hv"), found among pArgumentit; Kirjoitettuna when
// it is not there.
QString KirjoitettuValitsin(const QString &pNimi, const QStringList &pArgumentit)
{
    for (qsizetype i = 1; i < pArgumentit.size(); ++i) {
        const QString &argumentti = pArgumentit[i];
        if (argumentti == QLatin1String("--"))
            break;
        const qsizetype viivat = argumentti.startsWith(QLatin1String("--")) ? 2 : 1;
        if (argumentti.startsWith(u'-') && argumentti.sliced(viivat).section(u'=', 0, 0) == pNimi)
            return argumentti.first(viivat) + pNimi;
    }
    return Kirjoitettuna(pNimi);
}

// Why an unknown option pKirjoitettu is not read: "-hv" is one long option here, not -h and -v.
QString TuntematonValitsin(const QString &pKirjoitettu)
{
    QString virhe = QStringLiteral("Tuntematon valitsin ”%1”.").arg(pKirjoitettu);
    if (pKirjoitettu.size() < 3 || pKirjoitettu.startsWith(QLatin1String("--")))
        return virhe;
    QStringList erikseen;
    for (const QChar kirjain : QStringView(pKirjoitettu).sliced(1)) {
        const Valitsin *valitsin = EtsiValitsin(QString(kirjain));
        if (!valitsin || valitsin->OttaaArvon)
            return virhe;
        erikseen << u'-' + QString(kirjain);
    }
    return virhe.chopped(1)
        + QStringLiteral(": lyhyet valitsimet annetaan erikseen, esimerkiksi %1.")
              .arg(erikseen.join(u' '));
}

// Why QCommandLineParser refused the arguments, in Finnish: its own text is English.
QString JasennysVirhe(const QCommandLineParser &pJasennin, const QStringList &pArgumentit)
{
    if (const QStringList tuntemattomat = pJasennin.unknownOptionNames(); !tuntemattomat.isEmpty())
        return TuntematonValitsin(KirjoitettuValitsin(tuntemattomat.first(), pArgumentit));
    for (qsizetype i = 1; i < pArgumentit.size(); ++i) {
        const QString &argumentti = pArgumentit[i];
        if (argumentti == QLatin1String("--"))
            break;
        static const QRegularExpression muoto(QStringLiteral("^--?([^=]+)(=.*)?$"));
        const QRegularExpressionMatch osuma = muoto.match(argumentti);
        const Valitsin *valitsin = osuma.hasMatch() ? EtsiValitsin(osuma.captured(1)) : nullptr;
        if (!valitsin)
            continue;
        if (valitsin->OttaaArvon && !osuma.hasCaptured(2) && i + 1 == pArgumentit.size())
            return QStringLiteral("Valitsimen %1 jälkeen puuttuu %2.")
                .arg(Kirjoitettuna(osuma.captured(1)), QString::fromUtf16(valitsin->Arvo));
        if (!valitsin->OttaaArvon && osuma.hasCaptured(2))
            return QStringLiteral("Valitsin %1 ei ota arvoa.")
                .arg(Kirjoitettuna(osuma.captured(1)));
    }
    return QStringLiteral("Komentoriviä ei voitu lukea (%1).").arg(pJasennin.errorText());
}

bool OnNumeroita(QStringView pTeksti)
{
    return !pTeksti.isEmpty() && std::all_of(pTeksti.begin(), pTeksti.end(), [](QChar pMerkki) {
        return pMerkki >= u'0' && pMerkki <= u'9';
    });
}

// A number as typed, leading zeros allowed everywhere ("06.12.2026", "--vuosi 02027"); 0 when it
// is not one or has more than pNumeroita digits of its own.
int LueLuku(QStringView pTeksti, qsizetype pNumeroita)
{
    if (!OnNumeroita(pTeksti))
        return 0;
    while (pTeksti.size() > 1 && pTeksti.front() == u'0')
        pTeksti = pTeksti.sliced(1);
    return pTeksti.size() <= pNumeroita ? pTeksti.toInt() : 0;
}

// A year as typed: 1..9999, leading zeros allowed. 0 when it is not one.
int LueVuosi(const QString &pTeksti)
{
    return LueLuku(pTeksti, 4);
}

// What is wrong with the year pVuosi, which LueVuosi refused, quoted as typed.
QString VuosiVirhe(const QString &pVuosi)
{
    if (!OnNumeroita(pVuosi))
        return QStringLiteral("”%1” ei ole vuosiluku: vuoden pitää olla luku välillä 1–9999.")
            .arg(pVuosi);
    return QStringLiteral("Vuosi ”%1” ei kelpaa: vuoden pitää olla välillä 1–9999.").arg(pVuosi);
}

// "PP.KK.VVVV" into pKasky.Paiva, or why not.
Tulos LuePaiva(const QString &pTeksti, Kasky &pKasky)
{
    static const QRegularExpression muoto(QStringLiteral("^(\\d+)\\.(\\d+)\\.(\\d+)$"));
    const QRegularExpressionMatch osuma = muoto.match(pTeksti);
    if (!osuma.hasMatch())
        return Tulos::Epaonnistui(
            QStringLiteral("Päivämäärä ”%1” ei ole muotoa PP.KK.VVVV.").arg(pTeksti));
    const int vuosi = LueVuosi(osuma.captured(3));
    if (vuosi == 0)
        return Tulos::Epaonnistui(VuosiVirhe(osuma.captured(3)));
    pKasky.Paiva =
        QDate(vuosi, LueLuku(osuma.capturedView(2), 2), LueLuku(osuma.capturedView(1), 2));
    if (!pKasky.Paiva.isValid())
        return Tulos::Epaonnistui(
            QStringLiteral("Päivämäärää ”%1” ei ole kalenterissa.").arg(pTeksti));
    return Tulos::Onnistui();
}

// "VVVV" or "VVVV-VVVV" into pKasky.Alku and pKasky.Loppu, or why not.
Tulos LueVuosivali(const QString &pTeksti, Kasky &pKasky)
{
    static const QRegularExpression muoto(QStringLiteral("^(\\d+)(?:[-–](\\d+))?$"));
    const QRegularExpressionMatch osuma = muoto.match(pTeksti);
    if (!osuma.hasMatch())
        return Tulos::Epaonnistui(
            QStringLiteral("Vuosiväli ”%1” ei ole muotoa VVVV tai VVVV-VVVV.").arg(pTeksti));
    const QString loppu = osuma.hasCaptured(2) ? osuma.captured(2) : osuma.captured(1);
    for (const QString &vuosi : { osuma.captured(1), loppu }) {
        if (LueVuosi(vuosi) == 0)
            return Tulos::Epaonnistui(VuosiVirhe(vuosi));
    }
    pKasky.Alku = LueVuosi(osuma.captured(1));
    pKasky.Loppu = LueVuosi(loppu);
    return TarkistaVientivuodet(pKasky.Alku, pKasky.Loppu);
}

// Our options, and Qt's own hidden from the help.
void LisaaValitsimet(QCommandLineParser &pJasennin)
{
    // Qt's own options are written with one dash (-style); ours have long names with two.
    pJasennin.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Valitsin &valitsin : Valitsimet) {
        pJasennin.addOption(valitsin.OttaaArvon
                ? QCommandLineOption(valitsin.Nimet, QString(), QString::fromUtf16(valitsin.Arvo))
                : QCommandLineOption(valitsin.Nimet));
    }
    for (const auto &[nimi, arvo] : QtValitsimet) {
        QCommandLineOption valitsin(
            QLatin1String(nimi), QString(), arvo ? QStringLiteral("arvo") : QString());
        valitsin.setFlags(QCommandLineOption::HiddenFromHelp);
        pJasennin.addOption(valitsin);
    }
}

// The arguments as the parser takes them: "--paiva=6.12.2026" is read as "--paiva 6.12.2026",
// and an empty list gets a program name.
QStringList Esikasitelty(const QStringList &pArgumentit)
{
    QStringList argumentit;
    for (const QString &argumentti : pArgumentit) {
        if (argumentti.startsWith(QLatin1String("--paiva="))) {
            argumentit << QStringLiteral("--paiva") << argumentti.sliced(8);
        } else {
            argumentit << argumentti;
        }
    }
    if (argumentit.isEmpty())
        argumentit << QStringLiteral("kuuvaro");
    return argumentit;
}

// A repeated option would have the last one win silently (-o A -o B writes only B): fails on
// the first option given twice.
Tulos ToistettuValitsin(const QCommandLineParser &pJasennin, const QStringList &pArgumentit)
{
    QList<const Valitsin *> annetut;
    for (const QString &nimi : pJasennin.optionNames()) {
        const Valitsin *valitsin = EtsiValitsin(nimi);
        if (valitsin && annetut.contains(valitsin))
            return Tulos::Epaonnistui(
                QStringLiteral("Valitsin ”%1” on annettu useammin kuin kerran: anna kukin "
                               "valitsin vain kerran.")
                    .arg(KirjoitettuValitsin(nimi, pArgumentit)));
        annetut << valitsin;
    }
    return Tulos::Onnistui();
}

// Fails on options that do not go together and on positional arguments where none belongs.
Tulos YhdistelmaVirhe(const QCommandLineParser &pJasennin)
{
    const bool paiva = pJasennin.isSet(QStringLiteral("paiva"));
    const bool etsi = pJasennin.isSet(QStringLiteral("etsi"));
    const bool ical = pJasennin.isSet(QStringLiteral("ical"));
    if (int(paiva) + int(etsi) + int(ical) > 1)
        return Tulos::Epaonnistui(QStringLiteral("Valitse yksi: --paiva, --etsi tai --ical."));
    const QStringList vapaat = pJasennin.positionalArguments();
    if (vapaat.size() > (paiva ? 1 : 0))
        return Tulos::Epaonnistui(
            QStringLiteral("Ylimääräinen argumentti ”%1”.").arg(vapaat.last()));
    if (pJasennin.isSet(QStringLiteral("vuosi")) && !etsi)
        return Tulos::Epaonnistui(QStringLiteral("--vuosi käy vain valitsimen --etsi kanssa."));
    if (pJasennin.isSet(QStringLiteral("tiedosto")) && !ical)
        return Tulos::Epaonnistui(QStringLiteral("-o käy vain valitsimen --ical kanssa."));
    return Tulos::Onnistui();
}

// The command of options that go together, with its values read.
Kasky LueKasky(const QCommandLineParser &pJasennin)
{
    Kasky kasky;
    Tulos tulos;
    if (pJasennin.isSet(QStringLiteral("paiva"))) {
        kasky.Tyyppi = Kasky::Laji::Paiva;
        if (const QStringList vapaat = pJasennin.positionalArguments(); !vapaat.isEmpty())
            tulos = LuePaiva(vapaat.first(), kasky);
    } else if (pJasennin.isSet(QStringLiteral("etsi"))) {
        kasky.Tyyppi = Kasky::Laji::Etsi;
        kasky.Nimi = pJasennin.value(QStringLiteral("etsi"));
        if (kasky.Nimi.isEmpty())
            tulos = Tulos::Epaonnistui(QStringLiteral("Anna etsittävä nimi: --etsi NIMI."));
        if (pJasennin.isSet(QStringLiteral("vuosi"))) {
            const QString vuosi = pJasennin.value(QStringLiteral("vuosi"));
            kasky.Vuosi = LueVuosi(vuosi);
            if (kasky.Vuosi == 0)
                tulos = Tulos::Epaonnistui(VuosiVirhe(vuosi));
        }
    } else if (pJasennin.isSet(QStringLiteral("ical"))) {
        kasky.Tyyppi = Kasky::Laji::Ical;
        tulos = LueVuosivali(pJasennin.value(QStringLiteral("ical")), kasky);
        kasky.Tiedosto = pJasennin.value(QStringLiteral("tiedosto"));
        if (pJasennin.isSet(QStringLiteral("tiedosto")) && kasky.Tiedosto.isEmpty())
            tulos = Tulos::Epaonnistui(QStringLiteral("Anna tiedoston nimi: -o TIEDOSTO."));
    }
    return tulos.Ok ? kasky : Virhe(tulos.Syy);
}

// Text to a stream as UTF-8, whatever the locale: the texts are Finnish.
void Kirjoita(std::FILE *pVirta, const QString &pTeksti)
{
    const QByteArray tavut = pTeksti.toUtf8();
    std::fwrite(tavut.constData(), 1, size_t(tavut.size()), pVirta);
}

// pTeksti with its control characters written out as C writes them ("\n", "\x1B"): a message
// quotes what the user typed, and a newline or a terminal's escape sequence in an argument must
// neither break the message into lines nor steer the terminal.
QString Nakyvaksi(const QString &pTeksti)
{
    QString tulos;
    tulos.reserve(pTeksti.size());
    for (const QChar merkki : pTeksti) {
        const char16_t koodi = merkki.unicode();
        const bool ohjaus =
            koodi < 0x20 || (koodi >= 0x7F && koodi <= 0x9F) || koodi == 0x2028 || koodi == 0x2029;
        if (!ohjaus) {
            tulos += merkki;
            continue;
        }
        static constexpr char16_t kirjaimet[] = u"abtnvfr";
        tulos += u'\\';
        if (koodi >= 0x07 && koodi <= 0x0D)
            tulos += QChar(kirjaimet[koodi - 0x07]);
        else if (koodi <= 0xFF)
            tulos += u'x' + QString::number(koodi, 16).toUpper().rightJustified(2, u'0');
        else
            tulos += u'u' + QString::number(koodi, 16).toUpper();
    }
    return tulos;
}

void Varoita(std::FILE *pVirheet, const QString &pTeksti)
{
    Kirjoita(pVirheet, QStringLiteral("kuuvaro: ") + Nakyvaksi(pTeksti) + u'\n');
}

// The file's day texts, as the window reads them at start-up. A missing or short file is told on
// pVirheet and the command goes on with what there is, as the window does after its message.
PaivaTekstit LueTiedosto(std::FILE *pVirheet)
{
    PaivaTekstit nimet {};
    PaivaTekstit alkuperaiset {};
    QStringList ohitetut;
    const QString polku = EtsiNimipaivatiedosto(&ohitetut);
    for (const QString &rivi : std::as_const(ohitetut))
        Varoita(pVirheet, rivi);
    Lataustulos tulos;
    if (!polku.isEmpty())
        tulos = LueNimipaivatiedosto(polku, nimet, alkuperaiset);
    // The window's words, and what the output lacks because of them. A file read whole or in
    // part says what is missing or was not read as it stands itself; where it is follows, so
    // that its owner can mend it.
    if (tulos.Kokonainen() || tulos.Vajaa()) {
        const QString viesti = (LatausVirhe(polku, tulos) + u' ' + tulos.Varoitus).trimmed();
        if (!viesti.isEmpty())
            Varoita(pVirheet, viesti + QStringLiteral(" Tiedosto: ") + polku);
        return alkuperaiset;
    }
    Varoita(pVirheet,
        LatausVirhe(polku, tulos)
            + QStringLiteral(" Nimipäivät ja kiinteät juhla- ja liputuspäivät puuttuvat, mukana "
                             "ovat vain liikkuvat pyhät."));
    return alkuperaiset;
}

// An argument as text. A file name need not be UTF-8: each byte that is not part of UTF-8 becomes
// one of U+DC80..U+DCFF, a half of a surrogate pair that UTF-8 never gives, so that Tavuina gets
// back exactly the bytes typed and -o writes the file they name, not one named by U+FFFD.
QString Tekstina(const char *pArgumentti)
{
    const QByteArrayView tavut(pArgumentti);
    QString tulos;
    for (qsizetype i = 0; i < tavut.size();) {
        const auto tavu = uchar(tavut[i]);
        const qsizetype pituus = tavu < 0x80 ? 1
            : tavu < 0xc2                    ? 0
            : tavu < 0xe0                    ? 2
            : tavu < 0xf0                    ? 3
            : tavu < 0xf5                    ? 4
                                             : 0;
        if (pituus > 0 && i + pituus <= tavut.size()) {
            // What decodes and encodes back to the same bytes is UTF-8 (no overlong forms, no
            // surrogates); U+FFFD written out in UTF-8 is itself.
            const QByteArrayView merkki = tavut.sliced(i, pituus);
            const QString teksti = QString::fromUtf8(merkki);
            if (teksti.toUtf8() == merkki) {
                tulos += teksti;
                i += pituus;
                continue;
            }
        }
        tulos += QChar(char16_t(0xdc00 + tavu));
        ++i;
    }
    return tulos;
}

// The bytes that Tekstina read pTeksti from.
QByteArray Tavuina(const QString &pTeksti)
{
    QByteArray tulos;
    for (qsizetype i = 0; i < pTeksti.size(); ++i) {
        const QChar merkki = pTeksti[i];
        if (merkki.isHighSurrogate() && i + 1 < pTeksti.size() && pTeksti[i + 1].isLowSurrogate()) {
            tulos += QStringView(pTeksti).sliced(i, 2).toUtf8();
            ++i;
        } else if (merkki.unicode() >= 0xdc80 && merkki.unicode() <= 0xdcff) {
            tulos += char(merkki.unicode() - 0xdc00);
        } else {
            tulos += QStringView(&merkki, 1).toUtf8();
        }
    }
    return tulos;
}

int Etsi(const Kasky &pKasky, QDate pTanaan, std::FILE *pUlos, std::FILE *pVirheet)
{
    const int vuosi = pKasky.Vuosi > 0 ? pKasky.Vuosi : pTanaan.year();
    const PaivaTekstit tekstit = VuodenTekstit(LueTiedosto(pVirheet), vuosi);
    const QList<Nimiosuma> osumat = HaeNimea(tekstit, pKasky.Nimi);
    if (osumat.isEmpty()) {
        Varoita(pVirheet,
            QStringLiteral("Nimeä ”%1” ei löytynyt vuoden %2 kalenterista.")
                .arg(pKasky.Nimi)
                .arg(vuosi));
        return NimeaEiLoytynyt;
    }
    // The window's own words, with the year the search was made for; the best match and its
    // day's line first, then every other match one line each.
    const QDate paiva = NimipaivanPaiva(osumat.front().Paiva, vuosi);
    QString teksti = OsumanLause(osumat.front(), pKasky.Nimi, vuosi, true) + u'\n'
        + PaivanTiedot(paiva, tekstit) + u'\n';
    for (qsizetype i = 1; i < osumat.size(); ++i)
        teksti += OsumanLause(osumat[i], pKasky.Nimi, vuosi, true) + u'\n';
    Kirjoita(pUlos, teksti);
    return KomentoOnnistui;
}

int Ical(const Kasky &pKasky, std::FILE *pUlos, std::FILE *pVirheet)
{
    const PaivaTekstit alkuperaiset = LueTiedosto(pVirheet);
    if (pKasky.Tiedosto.isEmpty() || pKasky.Tiedosto == QLatin1String("-")) {
        // A failed write stops the export; the caller reports it from the stream's error flag.
        if (const Tulos tulos = KirjoitaIcal(alkuperaiset, pKasky.Alku, pKasky.Loppu,
                QDateTime::currentDateTimeUtc(),
                [pUlos](QByteArrayView pPala) {
                    return std::fwrite(pPala.data(), 1, size_t(pPala.size()), pUlos)
                        == size_t(pPala.size());
                });
            !tulos.Ok) {
            Varoita(pVirheet, tulos.Syy);
            return VirheellinenSyote;
        }
        return KomentoOnnistui;
    }
    if (const Tulos tulos =
            VieIcal(Tavuina(pKasky.Tiedosto), alkuperaiset, pKasky.Alku, pKasky.Loppu);
        !tulos.Ok) {
        Varoita(pVirheet, tulos.Syy);
        return VirheellinenSyote;
    }
    return KomentoOnnistui;
}

} // namespace

void AsetaSovelluksenTiedot()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationVersion(QLatin1String(KuuvaronVersio));
}

Kasky JasennaKomentorivi(const QStringList &pArgumentit)
{
    QCommandLineParser jasennin;
    LisaaValitsimet(jasennin);
    const QStringList argumentit = Esikasitelty(pArgumentit);
    if (!jasennin.parse(argumentit))
        return Virhe(JasennysVirhe(jasennin, argumentit));
    if (const Tulos kerran = ToistettuValitsin(jasennin, argumentit); !kerran.Ok)
        return Virhe(kerran.Syy);
    if (jasennin.isSet(QStringLiteral("help")))
        return Pelkka(Kasky::Laji::Ohje);
    if (jasennin.isSet(QStringLiteral("version")))
        return Pelkka(Kasky::Laji::Versio);
    if (const Tulos yhdistelma = YhdistelmaVirhe(jasennin); !yhdistelma.Ok)
        return Virhe(yhdistelma.Syy);
    return LueKasky(jasennin);
}

QString OhjeTeksti()
{
    constexpr qsizetype sisennys = 26;
    QString teksti = QStringLiteral("Käyttö: kuuvaro [VALITSIN]...\n\n")
        + Rivita(QStringLiteral("Suomalainen ikuinen kalenteri nimipäivineen. Ilman valitsimia "
                                "Kuuvaro avaa kalenteri-ikkunan tai, jos se on jo auki, nostaa "
                                "sen esiin. Valitsimien kanssa se tulostaa pyydetyn tiedon "
                                "avaamatta ikkunaa eikä tarvitse näyttöä."),
            0, 0)
        + QStringLiteral("\n\nValitsimet:\n");
    for (const Valitsin &valitsin : Valitsimet) {
        QString vasen = valitsin.Nimet.size() == 2
            ? QStringLiteral("  -%1, --%2").arg(valitsin.Nimet[0], valitsin.Nimet[1])
            : QStringLiteral("      --%1").arg(valitsin.Nimet[0]);
        if (valitsin.Arvo[0] != u'\0')
            vasen += u' ' + QString::fromUtf16(valitsin.Arvo);
        // A left column too wide for its place puts the description on a line of its own.
        if (vasen.size() + 2 > sisennys)
            vasen += u'\n' + QString(sisennys, u' ');
        else
            vasen = vasen.leftJustified(sisennys);
        teksti += vasen + Rivita(QString::fromUtf16(valitsin.Selitys), sisennys, sisennys) + u'\n';
    }
    // The manual page says the same in its PALUUARVO and TIEDOSTOT sections, word for word as
    // far as tests/tarkista_valitsimet.py holds them together.
    teksti += QStringLiteral("\nPaluuarvo:\n"
                             "  0  onnistui\n"
                             "  1  nimeä ei löytynyt (--etsi); ilman valitsimia: näyttöä ei voitu "
                             "avata\n"
                             "  2  ")
        + Rivita(QStringLiteral("virheellinen syöte: päivämäärä, jota ei ole, vuosi välin "
                                "1–9999 ulkopuolelta, yli 100 vuoden tai väärin päin annettu "
                                "vuosiväli, tuntematon tai toistettu valitsin, tiedosto, johon "
                                "ei voi kirjoittaa, tai vakiotuloste, johon ei voi kirjoittaa"),
            5, 5)
        + QStringLiteral("\n\nNimipäiväluettelo:\n  ")
        + Rivita(QStringLiteral("Nimet.Dat luetaan ensimmäisestä paikasta, josta se löytyy: "
                                "nykyinen kansio, ~/.local/share/Kuuvaro/Kuuvaro, "
                                "/usr/local/share/Kuuvaro/Kuuvaro, /usr/share/Kuuvaro/Kuuvaro, "
                                "~/.local/share/kuuvaro, /usr/local/share/kuuvaro, "
                                "/usr/share/kuuvaro, ohjelman kansion ../share/kuuvaro ja "
                                "ohjelman oma kansio. XDG_DATA_HOME korvaa kansion "
                                "~/.local/share ja XDG_DATA_DIRS kansiot /usr/local/share ja "
                                "/usr/share. Tiedosto on UTF-8-, Windows-1252- tai "
                                "UTF-16-tekstiä; UTF-16 tunnetaan tavujärjestysmerkistä."),
            2, 2)
        + QStringLiteral("\n\nEsimerkkejä:\n"
                         "  kuuvaro --paiva 6.12.2026\n"
                         "  kuuvaro --etsi seija --vuosi 2027\n"
                         "  kuuvaro --ical 2027-2030 -o kalenteri.ics\n");
    return teksti;
}

int AjaKasky(const Kasky &pKasky, QDate pTanaan, std::FILE *pUlos, std::FILE *pVirheet)
{
    int tila = KomentoOnnistui;
    switch (pKasky.Tyyppi) {
    case Kasky::Laji::Ikkuna:
        return KomentoOnnistui;
    case Kasky::Laji::Virhe:
        Varoita(pVirheet, pKasky.Virhe + QStringLiteral(" Ohje: kuuvaro --help"));
        return VirheellinenSyote;
    case Kasky::Laji::Ohje:
        Kirjoita(pUlos, OhjeTeksti());
        break;
    case Kasky::Laji::Versio:
        Kirjoita(pUlos, QStringLiteral("Kuuvaro %1\n").arg(QLatin1String(KuuvaronVersio)));
        break;
    case Kasky::Laji::Paiva: {
        const QDate paiva = pKasky.Paiva.isValid() ? pKasky.Paiva : pTanaan;
        Kirjoita(
            pUlos, PaivanTiedot(paiva, VuodenTekstit(LueTiedosto(pVirheet), paiva.year())) + u'\n');
        break;
    }
    case Kasky::Laji::Etsi:
        tila = Etsi(pKasky, pTanaan, pUlos, pVirheet);
        break;
    case Kasky::Laji::Ical:
        tila = Ical(pKasky, pUlos, pVirheet);
        break;
    }
    // A full disk or a closed pipe behind standard output is an error too, not a silent success.
    if (std::fflush(pUlos) != 0 || std::ferror(pUlos)) {
        Varoita(pVirheet, QStringLiteral("Vakiotulosteeseen ei voitu kirjoittaa."));
        return VirheellinenSyote;
    }
    return tila;
}

std::optional<int> AjaKomentorivi(int &argc, char **argv)
{
    QStringList argumentit;
    for (int i = 0; i < argc; ++i)
        argumentit << Tekstina(argv[i]);
    const Kasky kasky = JasennaKomentorivi(argumentit);
    if (kasky.Tyyppi == Kasky::Laji::Ikkuna)
        return std::nullopt;
    AsetaSovelluksenTiedot();
    // No GUI: the name-day file is looked for in the data folders and beside the executable,
    // which Qt answers only once an application object exists.
    QCoreApplication sovellus(argc, argv);
    return AjaKasky(kasky, QDate::currentDate(), stdout, stderr);
}
