// The iCalendar export read back with libical, the library the desktop calendars use, on the
// shipped name-day file.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <algorithm>
#include <cstring>
#include <map>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "IcalVienti.h"
#include "Nimipaivat.h"
#include "Paivantiedot.h"
#include "Tallennus.h"

namespace {

struct Tapahtuma
{
    QString Uid;
    QDate Alku;
    QDate Loppu; // DTSTART + DURATION when there is no DTEND
    QString Otsikko;
    QSet<QString> Luokat;
    bool Vapaa = false;
    QDateTime Leima;
};

QDate Paivaksi(icaltimetype pAika)
{
    return pAika.is_date ? QDate(pAika.year, pAika.month, pAika.day) : QDate();
}

// The events of an export as libical parses them; fails the test on anything it cannot parse.
QList<Tapahtuma> Lue(const QByteArray &pIcal)
{
    QList<Tapahtuma> tapahtumat;
    icalcomponent *kalenteri = icalparser_parse_string(pIcal.constData());
    if (!kalenteri || icalcomponent_isa(kalenteri) != ICAL_VCALENDAR_COMPONENT)
        return tapahtumat;
    for (icalcomponent *t = icalcomponent_get_first_component(kalenteri, ICAL_VEVENT_COMPONENT); t;
         t = icalcomponent_get_next_component(kalenteri, ICAL_VEVENT_COMPONENT)) {
        Tapahtuma tapahtuma;
        tapahtuma.Uid = QString::fromUtf8(icalcomponent_get_uid(t));
        tapahtuma.Alku = Paivaksi(icalcomponent_get_dtstart(t));
        if (icalcomponent_get_first_property(t, ICAL_DTEND_PROPERTY))
            tapahtuma.Loppu = Paivaksi(icalcomponent_get_dtend(t));
        else if (icalproperty *kesto = icalcomponent_get_first_property(t, ICAL_DURATION_PROPERTY))
            tapahtuma.Loppu = tapahtuma.Alku.addDays(icalproperty_get_duration(kesto).days);
        tapahtuma.Otsikko = QString::fromUtf8(icalcomponent_get_summary(t));
        for (icalproperty *p = icalcomponent_get_first_property(t, ICAL_CATEGORIES_PROPERTY); p;
             p = icalcomponent_get_next_property(t, ICAL_CATEGORIES_PROPERTY))
            tapahtuma.Luokat << QString::fromUtf8(icalproperty_get_categories(p));
        icalproperty *vapaa = icalcomponent_get_first_property(t, ICAL_TRANSP_PROPERTY);
        tapahtuma.Vapaa = vapaa && icalproperty_get_transp(vapaa) == ICAL_TRANSP_TRANSPARENT;
        const icaltimetype leima = icalcomponent_get_dtstamp(t);
        tapahtuma.Leima = QDateTime(QDate(leima.year, leima.month, leima.day),
            QTime(leima.hour, leima.minute, leima.second), Qt::UTC);
        tapahtumat << tapahtuma;
    }
    icalcomponent_free(kalenteri);
    return tapahtumat;
}

QByteArray LueTiedosto(const QString &pPolku)
{
    QFile tiedosto(pPolku);
    return tiedosto.open(QIODevice::ReadOnly) ? tiedosto.readAll() : QByteArray();
}

void Kirjoita(const QString &pPolku, const QByteArray &pSisalto)
{
    QFile tiedosto(pPolku);
    QVERIFY(tiedosto.open(QIODevice::WriteOnly));
    tiedosto.write(pSisalto);
}

mode_t Laji(const QString &pPolku)
{
    struct stat tila
    {
    };
    return ::lstat(QFile::encodeName(pPolku).constData(), &tila) == 0 ? tila.st_mode & S_IFMT : 0;
}

// Someone else, for files that must not be the user's own.
constexpr uid_t Nobody = 65534;

} // namespace

class tst_vienti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void Vuodet_data();
    void Vuodet();
    void Vuosi2026();
    void Helmikuu_data();
    void Helmikuu();
    void KalenterinAlkuJaLoppu();
    void SamatUiditJokaVienissa();
    void VuosivaliTapahtumittain_data();
    void VuosivaliTapahtumittain();
    void KirjoittajaPysayttaa_data();
    void KirjoittajaPysayttaa();
    void TekijanVirhe_data();
    void TekijanVirhe();
    void VieIcalKorvaaVainOnnistuessaan();
    void LibicalinRajoitukset();
    void RikkinainenTeksti_data();
    void RikkinainenTeksti();
    void Kohteet_data();
    void Kohteet();
    void Linkit_data();
    void Linkit();
    void JaanteetSiivotaan_data();
    void JaanteetSiivotaan();
    void KokorajaYlittyy();
    void Muistettavat();

private:
    PaivaTekstit Alkuperaiset {};
};

void tst_vienti::initTestCase()
{
    PaivaTekstit nimet {};
    QVERIFY(
        LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), nimet, Alkuperaiset).Kokonainen());
}

void tst_vienti::Vuodet_data()
{
    QTest::addColumn<int>("alku");
    QTest::addColumn<int>("loppu");
    QTest::addColumn<bool>("kelpaa");
    QTest::newRow("one-year") << 2026 << 2026 << true;
    QTest::newRow("first-100-years") << 1 << 100 << true;
    QTest::newRow("last-100-years") << 9900 << 9999 << true;
    QTest::newRow("101-years") << 2000 << 2100 << false;
    QTest::newRow("backwards") << 2027 << 2026 << false;
    QTest::newRow("year-0") << 0 << 5 << false;
    QTest::newRow("year-10000") << 9999 << 10000 << false;
}

void tst_vienti::Vuodet()
{
    QFETCH(int, alku);
    QFETCH(int, loppu);
    QFETCH(bool, kelpaa);
    QCOMPARE(TarkistaVientivuodet(alku, loppu).Ok, kelpaa);
}

// 2026: 362 days with names (365 days less 1.1., 6.11. and 25.12.) and 37 with feasts: 22 fixed
// and the 16 moveable ones on 15 days, as Rogation Sunday is Mother's Day, 10 May.
void tst_vienti::Vuosi2026()
{
    const QList<Tapahtuma> tapahtumat = Lue(IcalTeksti(Alkuperaiset, 2026, 2026));
    QCOMPARE(tapahtumat.size(), 399);

    QSet<QString> uidit;
    std::map<QString, const Tapahtuma *> uidilla;
    for (const Tapahtuma &t : tapahtumat) {
        QVERIFY2(!uidit.contains(t.Uid), qPrintable(t.Uid));
        uidit << t.Uid;
        uidilla[t.Uid] = &t;
        QVERIFY(t.Alku.isValid());
        QCOMPARE(t.Loppu, t.Alku.addDays(1));
        QVERIFY(t.Vapaa);
        QVERIFY(!t.Luokat.isEmpty());
    }

    const auto tapahtuma = [&](const char *pUid) -> const Tapahtuma & {
        static const Tapahtuma puuttuu;
        const auto loytyi = uidilla.find(QLatin1String(pUid));
        return loytyi == uidilla.end() ? puuttuu : *loytyi->second;
    };
    // A day with names and a feast is two events, each with its own kind.
    QCOMPARE(tapahtuma("20261206-nimipaivat@kuuvaro").Otsikko,
        "Nimipäivät: Niilo, Niko, Niki, Niklas, Nikolai");
    QCOMPARE(tapahtuma("20261206-nimipaivat@kuuvaro").Luokat, QSet<QString> { "Nimipäivä" });
    QCOMPARE(tapahtuma("20261206-juhlat@kuuvaro").Otsikko, "Itsenäisyyspäivä");
    QCOMPARE(tapahtuma("20261206-juhlat@kuuvaro").Luokat,
        (QSet<QString> { "Pyhäpäivä", "Liputuspäivä" }));
    QCOMPARE(tapahtuma("20261206-juhlat@kuuvaro").Alku, QDate(2026, 12, 6));
    // Easter Sunday and Midsummer Day on their dates.
    QCOMPARE(tapahtuma("20260405-juhlat@kuuvaro").Otsikko, "Pääsiäispäivä");
    QCOMPARE(tapahtuma("20260405-juhlat@kuuvaro").Luokat, QSet<QString> { "Pyhäpäivä" });
    QCOMPARE(tapahtuma("20260620-juhlat@kuuvaro").Otsikko, "Juhannuspäivä");
    QCOMPARE(tapahtuma("20260620-juhlat@kuuvaro").Luokat,
        (QSet<QString> { "Pyhäpäivä", "Liputuspäivä" }));
    // Two feasts on one day share the event; a feast without a marker is a plain feast day.
    QCOMPARE(tapahtuma("20260510-juhlat@kuuvaro").Otsikko, "Äitienpäivä, Rukoussunnuntai");
    QCOMPARE(tapahtuma("20260217-juhlat@kuuvaro").Otsikko, "Laskiaistiistai");
    QCOMPARE(tapahtuma("20260217-juhlat@kuuvaro").Luokat, QSet<QString> { "Juhlapäivä" });
}

// The end of February in the four cases of the leap rules: the days of the month that have a
// name-day event, from the 22nd on.
void tst_vienti::Helmikuu_data()
{
    QTest::addColumn<int>("vuosi");
    QTest::addColumn<QList<int>>("nimipaivat");
    QTest::addColumn<QString>("viimeinen"); // the names of the month's last day; empty: none
    QTest::newRow("2023-common") << 2023 << QList<int> { 22, 23, 24, 25, 26, 27, 28 } << "Onni";
    // Since 2000 the leap day is nobody's and Onni stays on the 28th.
    QTest::newRow("2024-leap-29-nobodys")
        << 2024 << QList<int> { 22, 23, 24, 25, 26, 27, 28 } << "";
    QTest::newRow("1996-leap-24-nobodys")
        << 1996 << QList<int> { 22, 23, 25, 26, 27, 28, 29 } << "Onni";
    QTest::newRow("1900-common-century")
        << 1900 << QList<int> { 22, 23, 24, 25, 26, 27, 28 } << "Onni";
}

void tst_vienti::Helmikuu()
{
    QFETCH(int, vuosi);
    QFETCH(QList<int>, nimipaivat);
    QFETCH(QString, viimeinen);

    QList<int> saadut;
    QString viimeisenOtsikko;
    const QDate viimeinenPaiva = QDate(vuosi, 3, 1).addDays(-1);
    for (const Tapahtuma &t : Lue(IcalTeksti(Alkuperaiset, vuosi, vuosi))) {
        if (t.Alku.month() != 2 || t.Alku.day() < 22 || !t.Luokat.contains("Nimipäivä"))
            continue;
        saadut << t.Alku.day();
        if (t.Alku == viimeinenPaiva)
            viimeisenOtsikko = t.Otsikko;
    }
    QCOMPARE(saadut, nimipaivat);
    if (viimeinen.isEmpty())
        QCOMPARE(viimeisenOtsikko, QString());
    else
        QVERIFY2(viimeisenOtsikko.endsWith(viimeinen), qPrintable(viimeisenOtsikko));
}

// Years 1 and 9999 are written as they are (libical's own date setters stop at 3000), and the
// last day of the calendar, with no next day to end at, lasts one day by its duration.
void tst_vienti::KalenterinAlkuJaLoppu()
{
    const QList<Tapahtuma> alku = Lue(IcalTeksti(Alkuperaiset, 1, 1));
    // Year 1 has names every day and only the church's feasts: none of the 14 fixed-date days of
    // independent Finland and her flags, nor Mother's, Father's or the remembrance day, nor the
    // nature day; instead Whit Monday.
    QCOMPARE(alku.size(), 379);
    QCOMPARE(alku.first().Alku, QDate(1, 1, 1));
    QCOMPARE(alku.first().Uid, "00010101-juhlat@kuuvaro");

    const QList<Tapahtuma> loppu = Lue(IcalTeksti(Alkuperaiset, 9999, 9999));
    QVERIFY(!loppu.isEmpty());
    for (const Tapahtuma &t : loppu) {
        QCOMPARE(t.Alku.year(), 9999);
        QCOMPARE(t.Loppu, t.Alku.addDays(1));
    }
    QCOMPARE(loppu.last().Uid, "99991231-nimipaivat@kuuvaro");
}

// A later export of the same years updates the imported events: same UIDs, a newer stamp.
void tst_vienti::SamatUiditJokaVienissa()
{
    const QDateTime eka(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    const QDateTime toka(QDate(2027, 6, 1), QTime(8, 30), Qt::UTC);
    const QList<Tapahtuma> a = Lue(IcalTeksti(Alkuperaiset, 2025, 2027, eka));
    const QList<Tapahtuma> b = Lue(IcalTeksti(Alkuperaiset, 2025, 2027, toka));
    QCOMPARE(a.size(), b.size());
    QVERIFY(a.size() > 3 * 390);
    for (qsizetype i = 0; i < a.size(); ++i) {
        QCOMPARE(a[i].Uid, b[i].Uid);
        QCOMPARE(a[i].Leima, eka);
        QCOMPARE(b[i].Leima, toka);
    }
}

// A range comes out an event at a time, and is exactly its years exported one by one: each
// year's events, in order, between the same opening and END lines. The rows cross the leap-day
// rule's change, the years libical's date setter takes, and both ends of the calendar.
void tst_vienti::VuosivaliTapahtumittain_data()
{
    QTest::addColumn<int>("alku");
    QTest::addColumn<int>("loppu");
    QTest::newRow("first-years") << 1 << 3;
    QTest::newRow("leap-rule-changes") << 1995 << 2001;
    QTest::newRow("around-3000") << 2999 << 3002;
    QTest::newRow("last-years") << 9997 << 9999;
}

void tst_vienti::VuosivaliTapahtumittain()
{
    QFETCH(int, alku);
    QFETCH(int, loppu);
    const QDateTime leima(QDate(2026, 12, 14), QTime(4, 5, 6), Qt::UTC);

    QByteArray kerralla;
    qsizetype suurin = 0;
    const Tulos tulos = KirjoitaIcal(Alkuperaiset, alku, loppu, leima, [&](QByteArrayView pPala) {
        kerralla += pPala;
        suurin = std::max(suurin, pPala.size());
        return true;
    });
    QVERIFY2(tulos.Ok, qPrintable(tulos.Syy));
    QVERIFY2(suurin < 1024, qPrintable(QString::number(suurin)));

    QByteArray vuosittain;
    for (int vuosi = alku; vuosi <= loppu; ++vuosi) {
        const QByteArray teksti = IcalTeksti(Alkuperaiset, vuosi, vuosi, leima);
        const qsizetype tapahtumat = teksti.indexOf("BEGIN:VEVENT");
        const qsizetype pois = teksti.lastIndexOf("END:VCALENDAR");
        QVERIFY(tapahtumat > 0 && pois > tapahtumat);
        if (vuosi == alku)
            vuosittain += teksti.first(tapahtumat);
        vuosittain += teksti.sliced(tapahtumat, pois - tapahtumat);
        if (vuosi == loppu)
            vuosittain += teksti.sliced(pois);
    }
    QCOMPARE(kerralla, vuosittain);
    QCOMPARE(Lue(kerralla).size(), kerralla.count("BEGIN:VEVENT"));
}

// A writer that fails stops the export: no event is made for it after that, and the export
// says it failed, the last piece written or not.
void tst_vienti::KirjoittajaPysayttaa_data()
{
    QTest::addColumn<int>("onnistuvia"); // pieces the writer takes before it fails
    QTest::newRow("fails-at-the-third-piece") << 2;
    // The opening lines and the 399 events of 2026 go through; the END line does not.
    QTest::newRow("fails-at-the-end-line") << 1 + 399;
}

void tst_vienti::KirjoittajaPysayttaa()
{
    QFETCH(int, onnistuvia);
    int kutsut = 0;
    const Tulos tulos = KirjoitaIcal(Alkuperaiset, 2026, 2026, QDateTime::currentDateTimeUtc(),
        [&](QByteArrayView) { return ++kutsut <= onnistuvia; });
    QVERIFY(!tulos.Ok);
    QVERIFY(!tulos.Syy.isEmpty());
    QCOMPARE(kutsut, onnistuvia + 1);
}

// A text that fails while it is being made leaves a regular file as it was and nothing beside
// it, however much was already written; the maker's reason is given as it stands.
void tst_vienti::TekijanVirhe_data()
{
    QTest::addColumn<int>("kilotavua"); // written before the failure
    QTest::newRow("nothing-written") << 0;
    QTest::newRow("past-the-buffer") << 300;
}

void tst_vienti::TekijanVirhe()
{
    QFETCH(int, kilotavua);
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kalenteri.ics"));
    Kirjoita(polku, "vanha\n");
    const QByteArray kilo(1024, 'x');
    const Tulos tulos = KirjoitaTiedostoon(
        QFile::encodeName(polku),
        [&](const Kirjoitin &pKirjoita) {
            for (int i = 0; i < kilotavua; ++i)
                pKirjoita(kilo);
            return Tulos::Epaonnistui(QStringLiteral("Tekstiä ei voitu tehdä."));
        },
        polku);
    QVERIFY(!tulos.Ok);
    QCOMPARE(tulos.Syy, QStringLiteral("Tekstiä ei voitu tehdä."));
    QCOMPARE(LueTiedosto(polku), "vanha\n");
    QCOMPARE(QDir(kansio.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "kalenteri.ics" });
}

void tst_vienti::VieIcalKorvaaVainOnnistuessaan()
{
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kalenteri.ics"));
    QFile vanha(polku);
    QVERIFY(vanha.open(QIODevice::WriteOnly));
    vanha.write("vanha\n");
    vanha.close();

    // Bad years: the old file stays and nothing is written beside it.
    const Tulos huono = VieIcal(polku, Alkuperaiset, 2026, 2200);
    QVERIFY(!huono.Ok);
    QVERIFY(huono.Syy.contains(QLatin1String("100")));
    QVERIFY(vanha.open(QIODevice::ReadOnly));
    QCOMPARE(vanha.readAll(), "vanha\n");
    vanha.close();

    const Tulos hyva = VieIcal(polku, Alkuperaiset, 2026, 2026);
    QVERIFY2(hyva.Ok, qPrintable(hyva.Syy));
    QVERIFY(vanha.open(QIODevice::ReadOnly));
    QCOMPARE(Lue(vanha.readAll()).size(), 399);
    QCOMPARE(
        QDir(kansio.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "kalenteri.ics" });
}

// libical's own check of what each component must and may hold, iTIP's rules among them: with
// METHOD:PUBLISH every event would need an ORGANIZER.
void tst_vienti::LibicalinRajoitukset()
{
    icalcomponent *kalenteri =
        icalparser_parse_string(IcalTeksti(Alkuperaiset, 2026, 2026).constData());
    QVERIFY(kalenteri);
    const bool kelpaa = icalrestriction_check(kalenteri);
    QString ensimmainen;
    if (icalproperty *virhe = icalcomponent_get_first_property(
            icalcomponent_get_first_real_component(kalenteri), ICAL_XLICERROR_PROPERTY))
        ensimmainen = QString::fromUtf8(icalproperty_get_xlicerror(virhe));
    const int virheita = icalcomponent_count_errors(kalenteri);
    icalcomponent_free(kalenteri);
    QVERIFY2(kelpaa, qPrintable(ensimmainen));
    QCOMPARE(virheita, 0);
}

// A day whose text cannot make an event (a UTF-16 file read as 8-bit gives NULs) stops the export
// with the day named, and an old file stays: no quietly missing events.
void tst_vienti::RikkinainenTeksti_data()
{
    QTest::addColumn<QString>("nimi");
    QTest::newRow("nul") << QStringLiteral("N") + QChar(0) + QStringLiteral("iilo");
    QTest::newRow("control-character") << QStringLiteral("Nii\x01lo");
    QTest::newRow("lone-surrogate") << QStringLiteral("Niilo") + QChar(0xd800);
    QTest::newRow("noncharacter") << QStringLiteral("Niilo") + QChar(0xffff);
    // The names are checked one by one, not only as the list the day keeps them in.
    QTest::newRow("empty-name-in-list") << QStringLiteral("Elmo, , Elmeri");
    QTest::newRow("control-character-in-last-name") << QStringLiteral("Elmo, Elmeri, Nii\x01lo");
}

void tst_vienti::RikkinainenTeksti()
{
    QFETCH(QString, nimi);
    PaivaTekstit tekstit = Alkuperaiset;
    tekstit.Paiva(6, 15) = LueKentanPaiva(nimi);

    QCOMPARE(IcalTeksti(tekstit, 2026, 2026), QByteArray());

    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kalenteri.ics"));
    Kirjoita(polku, "vanha\n");
    const Tulos tulos = VieIcal(polku, tekstit, 2026, 2026);
    QVERIFY(!tulos.Ok);
    QVERIFY2(tulos.Syy.contains(QLatin1String("15.6.2026")), qPrintable(tulos.Syy));
    QCOMPARE(LueTiedosto(polku), "vanha\n");
    QCOMPARE(QDir(kansio.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "kalenteri.ics" });
}

// What lies at the name decides: a regular file is replaced whole (keeping its permissions and
// owner, breaking its hard links), a pipe or a character device is written into, anything else is
// refused; the kind of what is at the name never changes.
void tst_vienti::Kohteet_data()
{
    QTest::addColumn<QString>("laji");
    QTest::addColumn<bool>("onnistuu");
    QTest::addColumn<QString>("syy");
    QTest::newRow("new-file") << "uusi" << true << "";
    QTest::newRow("regular-file-keeps-mode-and-owner") << "tavallinen" << true << "";
    QTest::newRow("fifo-written-into") << "fifo" << true << "";
    QTest::newRow("null-device-written-into") << "null" << true << "";
    QTest::newRow("full-device-is-a-full-disk") << "full" << false << "levy on täynnä";
    QTest::newRow("folder-refused") << "kansio" << false << "se on kansio";
    QTest::newRow("socket-refused") << "pistoke" << false << "pistoke";
}

void tst_vienti::Kohteet()
{
    QFETCH(QString, laji);
    QFETCH(bool, onnistuu);
    QFETCH(QString, syy);

    QTemporaryDir kansio;
    QString polku = kansio.filePath(QStringLiteral("kohde"));
    QByteArray nimi = QFile::encodeName(polku);
    QProcess lukija; // a pipe's reader, writing what it read into a file
    if (laji == QLatin1String("tavallinen")) {
        Kirjoita(polku, "vanha\n");
        QCOMPARE(::chmod(nimi.constData(), 0640), 0);
        if (::geteuid() == 0)
            QCOMPARE(::chown(nimi.constData(), Nobody, Nobody), 0);
        QCOMPARE(
            ::link(nimi.constData(), QFile::encodeName(kansio.filePath("kova")).constData()), 0);
    } else if (laji == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(nimi.constData(), 0600), 0);
        lukija.setStandardOutputFile(kansio.filePath(QStringLiteral("luettu")));
        lukija.start(QStringLiteral("cat"), { polku });
        QVERIFY(lukija.waitForStarted());
    } else if (laji == QLatin1String("null") || laji == QLatin1String("full")) {
        // As root the test's own device node: a faulty export must not replace the system's. A
        // user cannot make one, nor replace the system's in /dev.
        if (::mknod(nimi.constData(), S_IFCHR | 0666, makedev(1, laji == "null" ? 3 : 7)) != 0) {
            polku = QLatin1String("/dev/") + laji;
            nimi = QFile::encodeName(polku);
        }
    } else if (laji == QLatin1String("kansio")) {
        QVERIFY(QDir(kansio.path()).mkdir(QStringLiteral("kohde")));
    } else if (laji == QLatin1String("pistoke")) {
        const int pistoke = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un osoite {};
        osoite.sun_family = AF_UNIX;
        QVERIFY(size_t(nimi.size()) < sizeof osoite.sun_path);
        std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()));
        QCOMPARE(::bind(pistoke, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite), 0);
        ::close(pistoke);
    }
    struct stat ennen
    {
    };
    ::lstat(nimi.constData(), &ennen);
    const QStringList tiedostot =
        QDir(kansio.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const Tulos tulos = VieIcal(polku, Alkuperaiset, 2026, 2026);
    if (lukija.state() != QProcess::NotRunning && !lukija.waitForFinished(10000))
        lukija.kill();
    QCOMPARE(tulos.Ok, onnistuu);
    QVERIFY2(tulos.Syy.contains(syy), qPrintable(tulos.Syy));
    if (!onnistuu)
        QVERIFY2(tulos.Syy.startsWith(QStringLiteral("Tiedostoon %1 ").arg(polku)),
            qPrintable(tulos.Syy));

    struct stat jalkeen
    {
    };
    QCOMPARE(::lstat(nimi.constData(), &jalkeen), 0);
    QCOMPARE(
        jalkeen.st_mode & S_IFMT, laji == QLatin1String("uusi") ? S_IFREG : ennen.st_mode & S_IFMT);
    QCOMPARE(QDir(kansio.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        laji == QLatin1String("uusi") ? QStringList { "kohde" } : tiedostot);
    if (laji == QLatin1String("uusi") || laji == QLatin1String("tavallinen"))
        QCOMPARE(Lue(LueTiedosto(polku)).size(), 399);
    if (laji == QLatin1String("tavallinen")) {
        QCOMPARE(jalkeen.st_mode & 07777, mode_t(0640));
        QCOMPARE(jalkeen.st_uid, ennen.st_uid);
        QCOMPARE(jalkeen.st_gid, ennen.st_gid);
        QCOMPARE(LueTiedosto(kansio.filePath(QStringLiteral("kova"))), "vanha\n");
    } else if (laji == QLatin1String("fifo")) {
        QCOMPARE(Lue(LueTiedosto(kansio.filePath(QStringLiteral("luettu")))).size(), 399);
    } else if (laji != QLatin1String("uusi")) {
        QCOMPARE(jalkeen.st_ino, ennen.st_ino);
        QCOMPARE(jalkeen.st_rdev, ennen.st_rdev);
    }
}

// In a shared folder (sticky and writable by all, as /tmp) a link is followed only when it is the
// writer's own or the folder owner's; one that someone else planted, also on the way to the file
// or later in a chain of links, is refused with the target untouched.
void tst_vienti::Linkit_data()
{
    QTest::addColumn<QString>("nimi");
    QTest::addColumn<bool>("seurataan");
    QTest::addColumn<bool>("vieras"); // needs a link that belongs to another user
    QTest::newRow("own-link") << "oma" << true << false;
    QTest::newRow("folder-owners-link") << "nobodyn/linkki" << true << true;
    QTest::newRow("planted-link") << "vieras" << false << true;
    QTest::newRow("planted-link-in-a-chain") << "ketju" << false << true;
    QTest::newRow("planted-link-to-a-folder") << "vieras-kansio/uusi.ics" << false << true;
}

void tst_vienti::Linkit()
{
    QFETCH(QString, nimi);
    QFETCH(bool, seurataan);
    QFETCH(bool, vieras);
    if (vieras && ::geteuid() != 0)
        QSKIP("only root can give a link to another user");

    QTemporaryDir kansio;
    const auto polku = [&kansio](const char *pNimi) {
        return QFile::encodeName(kansio.filePath(QLatin1String(pNimi)));
    };
    QCOMPARE(::chmod(polku("."), 01777), 0);
    Kirjoita(kansio.filePath(QStringLiteral("kohde.ics")), "vanha\n");
    QVERIFY(QDir(kansio.path()).mkdir(QStringLiteral("alikansio")));
    QCOMPARE(::symlink("kohde.ics", polku("oma")), 0);
    if (vieras) {
        QCOMPARE(::symlink("kohde.ics", polku("vieras")), 0);
        QCOMPARE(::lchown(polku("vieras"), Nobody, Nobody), 0);
        QCOMPARE(::symlink("vieras", polku("ketju")), 0);
        QCOMPARE(::symlink("alikansio", polku("vieras-kansio")), 0);
        QCOMPARE(::lchown(polku("vieras-kansio"), Nobody, Nobody), 0);
        QVERIFY(QDir(kansio.path()).mkdir(QStringLiteral("nobodyn")));
        QCOMPARE(::chown(polku("nobodyn"), Nobody, Nobody), 0);
        QCOMPARE(::chmod(polku("nobodyn"), 01777), 0);
        QCOMPARE(::symlink("../kohde.ics", polku("nobodyn/linkki")), 0);
        QCOMPARE(::lchown(polku("nobodyn/linkki"), Nobody, Nobody), 0);
    }

    const Tulos tulos = VieIcal(kansio.filePath(nimi), Alkuperaiset, 2026, 2026);
    QCOMPARE(tulos.Ok, seurataan);
    const QByteArray kohde = LueTiedosto(kansio.filePath(QStringLiteral("kohde.ics")));
    if (seurataan) {
        QCOMPARE(Lue(kohde).size(), 399);
    } else {
        QVERIFY2(tulos.Syy.contains(QLatin1String("symbolinen linkki")), qPrintable(tulos.Syy));
        QCOMPARE(kohde, "vanha\n");
        QVERIFY(!QFile::exists(kansio.filePath(QStringLiteral("alikansio/uusi.ics"))));
    }
    for (const char *linkki : { "oma", "vieras", "ketju", "vieras-kansio", "nobodyn/linkki" }) {
        const QString linkinPolku = kansio.filePath(QLatin1String(linkki));
        QVERIFY(Laji(linkinPolku) == S_IFLNK || (!vieras && Laji(linkinPolku) == 0));
    }
    QCOMPARE(QDir(kansio.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks),
        QStringList { "kohde.ics" });
}

// What a killed export left in the folder is removed by the next export into it: the program's own
// temporaries, and nothing else. Each row plants one thing beside the target.
void tst_vienti::JaanteetSiivotaan_data()
{
    QTest::addColumn<QString>("nimi");
    QTest::addColumn<QString>("laji");
    QTest::addColumn<bool>("poistetaan");
    QTest::newRow("left-by-a-killed-export") << ".kuuvaro-3k9z1q.tmp"
                                             << "oma" << true;
    QTest::newRow("held-by-a-running-export") << ".kuuvaro-3k9z1r.tmp"
                                              << "lukittu" << false;
    QTest::newRow("another-programs-name") << ".kuuvaro-3k9z1s.tmp~"
                                           << "oma" << false;
    QTest::newRow("not-a-base-36-number") << ".kuuvaro-3K9Z.tmp"
                                          << "oma" << false;
    QTest::newRow("a-users-own-file") << "kuuvaro-3k9z1t.tmp"
                                      << "oma" << false;
    QTest::newRow("hard-linked-elsewhere") << ".kuuvaro-3k9z1u.tmp"
                                           << "kova-linkki" << false;
    QTest::newRow("symbolic-link") << ".kuuvaro-3k9z1v.tmp"
                                   << "linkki" << false;
    QTest::newRow("folder") << ".kuuvaro-3k9z1w.tmp"
                            << "kansio" << false;
    QTest::newRow("another-users") << ".kuuvaro-3k9z1x.tmp"
                                   << "vieras" << false;
}

void tst_vienti::JaanteetSiivotaan()
{
    QFETCH(QString, nimi);
    QFETCH(QString, laji);
    QFETCH(bool, poistetaan);
    if (laji == QLatin1String("vieras") && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");

    QTemporaryDir kansio;
    const QString polku = kansio.filePath(nimi);
    const QByteArray tavut = QFile::encodeName(polku);
    const QString kohde = kansio.filePath(QStringLiteral("kalenteri.ics"));
    Kirjoita(kohde, "vanha\n");
    int lukko = -1;
    const auto vapauta = qScopeGuard([&lukko] {
        if (lukko >= 0)
            ::close(lukko);
    });
    if (laji == QLatin1String("kansio")) {
        QVERIFY(QDir(kansio.path()).mkdir(nimi));
    } else if (laji == QLatin1String("linkki")) {
        QCOMPARE(::symlink("kalenteri.ics", tavut.constData()), 0);
    } else {
        Kirjoita(polku, "kesken\n");
        if (laji == QLatin1String("lukittu")) {
            lukko = ::open(tavut.constData(), O_RDONLY | O_CLOEXEC);
            QCOMPARE(::flock(lukko, LOCK_EX), 0);
        } else if (laji == QLatin1String("kova-linkki")) {
            QCOMPARE(::link(tavut.constData(),
                         QFile::encodeName(kansio.filePath(QStringLiteral("toinen"))).constData()),
                0);
        } else if (laji == QLatin1String("vieras")) {
            QCOMPARE(::chown(tavut.constData(), Nobody, Nobody), 0);
        }
    }

    const Tulos tulos = VieIcal(kohde, Alkuperaiset, 2026, 2026);
    QVERIFY2(tulos.Ok, qPrintable(tulos.Syy));
    QCOMPARE(Lue(LueTiedosto(kohde)).size(), 399);
    QCOMPARE(Laji(polku) == 0, poistetaan);
    // Nothing else is taken, and nothing of the export's own stays beside the target.
    QStringList jaaneet =
        QDir(kansio.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    jaaneet.removeAll(QStringLiteral("kalenteri.ics"));
    jaaneet.removeAll(QStringLiteral("toinen"));
    QCOMPARE(jaaneet, poistetaan ? QStringList() : QStringList { nimi });
}

// An export past the file-size limit (ulimit -f) fails with its reason, keeps the old file and
// leaves nothing beside it. The limit's signal would end the whole program: the window's export
// runs in this process, so the test would not live to fail.
void tst_vienti::KokorajaYlittyy()
{
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kalenteri.ics"));
    Kirjoita(polku, "vanha\n");
    rlimit entinen {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &entinen), 0);
    rlimit raja = entinen;
    raja.rlim_cur = 16 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &raja), 0);
    const Tulos tulos = VieIcal(polku, Alkuperaiset, 2026, 2027);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &entinen), 0);

    QVERIFY(!tulos.Ok);
    QCOMPARE(tulos.Syy,
        QStringLiteral("Tiedostoon %1 ei voitu kirjoittaa: tiedosto on liian suuri.").arg(polku));
    QCOMPARE(LueTiedosto(polku), "vanha\n");
    QCOMPARE(QDir(kansio.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { "kalenteri.ics" });
    sigset_t odottavat;
    sigemptyset(&odottavat);
    QCOMPARE(::sigpending(&odottavat), 0);
    QVERIFY(!sigismember(&odottavat, SIGXFSZ));
}

// Only the remembered names, each on the day that year's calendar gives it, with its reminder the
// evening before: valid by libical's rules, and each person an event of their own.
void tst_vienti::Muistettavat()
{
    using namespace Qt::StringLiterals;
    const QList<Muistettava> omat { { u"Onni"_s, u"kummipoika"_s }, { u"Aino"_s, u"äiti"_s },
        { u"Aino"_s, u"työkaveri"_s }, { u"Xyzzy"_s, {} } };
    QByteArray teksti;
    const Tulos tulos = KirjoitaMuistettavatIcal(Alkuperaiset, omat, 1992, 2028, 6 * 60,
        QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC), [&teksti](QByteArrayView pPala) {
            teksti += pPala;
            return true;
        });
    QVERIFY(tulos.Ok);
    icalcomponent *kalenteri = icalparser_parse_string(teksti.constData());
    QVERIFY(kalenteri);
    QVERIFY(icalrestriction_check(kalenteri));
    int halytyksia = 0;
    for (icalcomponent *t = icalcomponent_get_first_component(kalenteri, ICAL_VEVENT_COMPONENT); t;
         t = icalcomponent_get_next_component(kalenteri, ICAL_VEVENT_COMPONENT)) {
        icalcomponent *halytys = icalcomponent_get_first_component(t, ICAL_VALARM_COMPONENT);
        QVERIFY(halytys);
        const icaltriggertype laukaisu = icalproperty_get_trigger(
            icalcomponent_get_first_property(halytys, ICAL_TRIGGER_PROPERTY));
        QCOMPARE(icaldurationtype_as_int(laukaisu.duration), -6 * 3600);
        ++halytyksia;
    }
    icalcomponent_free(kalenteri);

    const QList<Tapahtuma> tapahtumat = Lue(teksti);
    QCOMPARE(halytyksia, tapahtumat.size());
    QCOMPARE(tapahtumat.size(), 3 * (2028 - 1992 + 1)); // Xyzzy is no name of the list
    QSet<QString> uidit;
    for (const Tapahtuma &t : tapahtumat)
        uidit << t.Uid;
    QCOMPARE(uidit.size(), tapahtumat.size());
    const auto paiva = [&tapahtumat](int pVuosi, const QString &pOtsikko) {
        for (const Tapahtuma &t : tapahtumat) {
            if (t.Alku.year() == pVuosi && t.Otsikko == pOtsikko)
                return t.Alku;
        }
        return QDate();
    };
    QCOMPARE(paiva(2027, u"Nimipäivä: Aino (äiti)"_s), QDate(2027, 5, 10));
    QCOMPARE(paiva(2027, u"Nimipäivä: Aino (työkaveri)"_s), QDate(2027, 5, 10));
    QCOMPARE(paiva(2027, u"Nimipäivä: Onni (kummipoika)"_s), QDate(2027, 2, 28));
    QCOMPARE(paiva(1992, u"Nimipäivä: Onni (kummipoika)"_s), QDate(1992, 2, 29));
    QCOMPARE(paiva(2028, u"Nimipäivä: Onni (kummipoika)"_s), QDate(2028, 2, 28));
}

QTEST_GUILESS_MAIN(tst_vienti)
#include "tst_vienti.moc"
