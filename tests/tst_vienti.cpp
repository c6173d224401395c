// The iCalendar export read back with libical, the library the desktop calendars use, on the
// shipped name-day file.

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <map>

#include "nimet/Nimipaivat.h"
#include "nimet/Paivantiedot.h"
#include "vienti/IcalVienti.h"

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
    void VieIcalKorvaaVainOnnistuessaan();

private:
    PaivaTekstit Alkuperaiset {};
};

void tst_vienti::initTestCase()
{
    PaivaTekstit nimet {};
    QVERIFY(LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), nimet, Alkuperaiset).Ok);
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
    QCOMPARE(TarkistaVientivuodet(alku, loppu).isEmpty(), kelpaa);
}

// 2026: 362 days with names (365 days less 1.1., 6.11. and 25.12.) and 36 with feasts: 22 fixed
// and the 15 moveable ones on 14 days, as Rogation Sunday is Mother's Day, 10 May.
void tst_vienti::Vuosi2026()
{
    const QList<Tapahtuma> tapahtumat = Lue(IcalTeksti(Alkuperaiset, 2026, 2026));
    QCOMPARE(tapahtumat.size(), 398);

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
    QCOMPARE(alku.size(), 398);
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

void tst_vienti::VieIcalKorvaaVainOnnistuessaan()
{
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kalenteri.ics"));
    QFile vanha(polku);
    QVERIFY(vanha.open(QIODevice::WriteOnly));
    vanha.write("vanha\n");
    vanha.close();

    // Bad years: the old file stays and nothing is written beside it.
    const Vientitulos huono = VieIcal(polku, Alkuperaiset, 2026, 2200);
    QVERIFY(!huono.Ok);
    QVERIFY(huono.Virhe.contains(QLatin1String("100")));
    QVERIFY(vanha.open(QIODevice::ReadOnly));
    QCOMPARE(vanha.readAll(), "vanha\n");
    vanha.close();

    const Vientitulos hyva = VieIcal(polku, Alkuperaiset, 2026, 2026);
    QVERIFY2(hyva.Ok, qPrintable(hyva.Virhe));
    QVERIFY(vanha.open(QIODevice::ReadOnly));
    QCOMPARE(Lue(vanha.readAll()).size(), 398);
    QCOMPARE(
        QDir(kansio.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "kalenteri.ics" });
}

QTEST_GUILESS_MAIN(tst_vienti)
#include "tst_vienti.moc"
