#include <QTest>

#include "CKalenteriFunktiot.h"
#include "Viikot.h"

class tst_funktiot : public QObject
{
    Q_OBJECT

private slots:
    void OnKarkausvuosi_data();
    void OnKarkausvuosi();
    void On53Viikkoa_data();
    void On53Viikkoa();
    void VuosisaannotKaikillaVuosilla();
    void LaskePaasiainen_data();
    void LaskePaasiainen();
    void PaasiainenKaikillaVuosilla();
    void Pyhat1998_data();
    void Pyhat1998();
    void LaskeMarianPaiva_data();
    void LaskeMarianPaiva();
    void PaivamaaraAlueetKaikillaVuosilla();
    void LaskeViikkoAnkkuri_data();
    void LaskeViikkoAnkkuri();
    void LaskeViikkonumerot_data();
    void LaskeViikkonumerot();
    void ViikkonumerotKaikillaVuosilla();
};

void tst_funktiot::OnKarkausvuosi_data()
{
    QTest::addColumn<int>("pVuosi");
    QTest::addColumn<bool>("odotettu");
    // clang-format off
    QTest::newRow("1900-century")  << 1900 << false;
    QTest::newRow("1996")          << 1996 << true;
    QTest::newRow("1998")          << 1998 << false;
    QTest::newRow("2000-400th")    << 2000 << true;
    QTest::newRow("2100-century")  << 2100 << false;
    QTest::newRow("2400-400th")    << 2400 << true;
    QTest::newRow("4-first")       << 4    << true;
    // clang-format on
}

void tst_funktiot::OnKarkausvuosi()
{
    QFETCH(int, pVuosi);
    QFETCH(bool, odotettu);
    QCOMPARE(CKalenteriFunktiot().OnKarkausvuosi(pVuosi), odotettu);
}

void tst_funktiot::On53Viikkoa_data()
{
    QTest::addColumn<int>("pVuosi");
    QTest::addColumn<bool>("odotettu");
    // clang-format off
    QTest::newRow("1998-thursday")        << 1998 << true;
    QTest::newRow("1992-wednesday-leap")  << 1992 << true;
    QTest::newRow("2020-wednesday-leap")  << 2020 << true;
    QTest::newRow("2015-thursday")        << 2015 << true;
    QTest::newRow("2019-tuesday")         << 2019 << false;
    QTest::newRow("2016-friday-leap")     << 2016 << false;
    QTest::newRow("2003-wednesday")       << 2003 << false;
    // clang-format on
}

void tst_funktiot::On53Viikkoa()
{
    QFETCH(int, pVuosi);
    QFETCH(bool, odotettu);
    QCOMPARE(CKalenteriFunktiot().On53Viikkoa(pVuosi), odotettu);
}

// Independent oracles from QDate: its leap-year rule, and 28 December always lies in the
// year's last ISO week.
void tst_funktiot::VuosisaannotKaikillaVuosilla()
{
    const CKalenteriFunktiot funktiot;
    for (int vuosi = 1; vuosi <= 9999; ++vuosi) {
        if (funktiot.OnKarkausvuosi(vuosi) != QDate::isLeapYear(vuosi))
            QFAIL(qPrintable(QStringLiteral("OnKarkausvuosi(%1)").arg(vuosi)));
        if (funktiot.On53Viikkoa(vuosi) != (QDate(vuosi, 12, 28).weekNumber() == 53))
            QFAIL(qPrintable(QStringLiteral("On53Viikkoa(%1)").arg(vuosi)));
    }
}

void tst_funktiot::LaskePaasiainen_data()
{
    QTest::addColumn<int>("pVuosi");
    QTest::addColumn<QDate>("odotettu");
    // clang-format off
    QTest::newRow("1998")           << 1998 << QDate(1998, 4, 12);
    QTest::newRow("2000")           << 2000 << QDate(2000, 4, 23);
    QTest::newRow("2008-in-march")  << 2008 << QDate(2008, 3, 23);
    QTest::newRow("2011")           << 2011 << QDate(2011, 4, 24);
    QTest::newRow("2024")           << 2024 << QDate(2024, 3, 31);
    QTest::newRow("2038-latest")    << 2038 << QDate(2038, 4, 25);
    QTest::newRow("1818-earliest")  << 1818 << QDate(1818, 3, 22);
    QTest::newRow("2285-earliest")  << 2285 << QDate(2285, 3, 22);
    QTest::newRow("1583-first")     << 1583 << QDate(1583, 4, 10);
    QTest::newRow("1954-april-18")  << 1954 << QDate(1954, 4, 18);
    QTest::newRow("1981-april-19")  << 1981 << QDate(1981, 4, 19);
    QTest::newRow("2049-april-18")  << 2049 << QDate(2049, 4, 18);
    QTest::newRow("2076-april-19")  << 2076 << QDate(2076, 4, 19);
    // clang-format on
}

void tst_funktiot::LaskePaasiainen()
{
    QFETCH(int, pVuosi);
    QFETCH(QDate, odotettu);
    CKalenteriFunktiot funktiot;
    QCOMPARE(funktiot.LaskePaasiainen(pVuosi), odotettu);
}

// Gauss's rule, written independently of the computus under test (Meeus/Jones/Butcher), must
// agree every year, and Easter is always a Sunday from 22 March to 25 April.
void tst_funktiot::PaasiainenKaikillaVuosilla()
{
    CKalenteriFunktiot funktiot;
    for (int y = 1; y <= 9999; ++y) {
        const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
        const int f = (b + 8) / 25, g = (b - f + 1) / 3;
        const int h = (19 * a + b - d - g + 15) % 30;
        const int i = c / 4, k = c % 4;
        const int l = (32 + 2 * e + 2 * i - h - k) % 7;
        const int m = (a + 11 * h + 22 * l) / 451;
        const int kuukausi = (h + l - 7 * m + 114) / 31;
        const int paiva = (h + l - 7 * m + 114) % 31 + 1;

        const QDate paasiainen = funktiot.LaskePaasiainen(y);
        if (paasiainen != QDate(y, kuukausi, paiva))
            QFAIL(qPrintable(QStringLiteral("Easter %1: %2").arg(y).arg(paasiainen.toString())));
        if (paasiainen.dayOfWeek() != Qt::Sunday || paasiainen < QDate(y, 3, 22)
            || paasiainen > QDate(y, 4, 25))
            QFAIL(qPrintable(QStringLiteral("Easter %1 out of range").arg(y)));
    }
}

void tst_funktiot::Pyhat1998_data()
{
    QTest::addColumn<QString>("pyha");
    QTest::addColumn<QDate>("odotettu");
    // clang-format off
    QTest::newRow("shrove-sunday")   << "LaskiaisSunnuntai"        << QDate(1998, 2, 22);
    QTest::newRow("shrove-tuesday")  << "LaskiaisTiistai"          << QDate(1998, 2, 24);
    QTest::newRow("annunciation")    << "MarianPaiva"              << QDate(1998, 3, 22);
    QTest::newRow("palm-sunday")     << "PalmuSunnuntai"           << QDate(1998, 4, 5);
    QTest::newRow("good-friday")     << "PitkaPerjantai"           << QDate(1998, 4, 10);
    QTest::newRow("easter-monday")   << "ToinenPaasiaisPaiva"      << QDate(1998, 4, 13);
    QTest::newRow("mothers-day")     << "Aitienpaiva"              << QDate(1998, 5, 10);
    QTest::newRow("rogation-sunday") << "RukousSunnuntai"          << QDate(1998, 5, 17);
    QTest::newRow("remembrance")     << "KaatuneidenMuistoPaiva"   << QDate(1998, 5, 17);
    QTest::newRow("ascension")       << "HelaTorstai"              << QDate(1998, 5, 21);
    QTest::newRow("pentecost")       << "Helluntai"                << QDate(1998, 5, 31);
    QTest::newRow("midsummer")       << "Juhannus"                 << QDate(1998, 6, 20);
    QTest::newRow("all-saints")      << "PyhainPaiva"              << QDate(1998, 10, 31);
    QTest::newRow("fathers-day")     << "IsanPaiva"                << QDate(1998, 11, 8);
    // clang-format on
}

static QDate Laske(const CKalenteriFunktiot &pFunktiot, const QString &pPyha, int pVuosi)
{
    if (pPyha == "LaskiaisSunnuntai")
        return pFunktiot.LaskeLaskiaisSunnuntai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "LaskiaisTiistai")
        return pFunktiot.LaskeLaskiaisTiistai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "MarianPaiva")
        return pFunktiot.LaskeMarianPaiva(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "PalmuSunnuntai")
        return pFunktiot.LaskePalmuSunnuntai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "PitkaPerjantai")
        return pFunktiot.LaskePitkaPerjantai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "ToinenPaasiaisPaiva")
        return pFunktiot.LaskeToinenPaasiaisPaiva(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "Aitienpaiva")
        return pFunktiot.LaskeAitienpaiva(pVuosi);
    if (pPyha == "RukousSunnuntai")
        return pFunktiot.LaskeRukousSunnuntai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "KaatuneidenMuistoPaiva")
        return pFunktiot.LaskeKaatuneidenMuistoPaiva(pVuosi);
    if (pPyha == "HelaTorstai")
        return pFunktiot.LaskeHelaTorstai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "Helluntai")
        return pFunktiot.LaskeHelluntai(pFunktiot.LaskePaasiainen(pVuosi));
    if (pPyha == "Juhannus")
        return pFunktiot.LaskeJuhannus(pVuosi);
    if (pPyha == "PyhainPaiva")
        return pFunktiot.LaskePyhainPaiva(pVuosi);
    if (pPyha == "IsanPaiva")
        return pFunktiot.LaskeIsanPaiva(pVuosi);
    return {};
}

void tst_funktiot::Pyhat1998()
{
    QFETCH(QString, pyha);
    QFETCH(QDate, odotettu);
    QCOMPARE(Laske(CKalenteriFunktiot(), pyha, 1998), odotettu);
}

void tst_funktiot::LaskeMarianPaiva_data()
{
    QTest::addColumn<int>("pVuosi");
    QTest::addColumn<QDate>("odotettu");
    // clang-format off
    QTest::newRow("2024-on-palm-sunday")  << 2024 << QDate(2024, 3, 17);
    QTest::newRow("2008-on-easter")       << 2008 << QDate(2008, 3, 9);
    QTest::newRow("1998-neither")         << 1998 << QDate(1998, 3, 22);
    QTest::newRow("2025-march-23")        << 2025 << QDate(2025, 3, 23);
    // clang-format on
}

void tst_funktiot::LaskeMarianPaiva()
{
    QFETCH(int, pVuosi);
    QFETCH(QDate, odotettu);
    const CKalenteriFunktiot funktiot;
    QCOMPARE(funktiot.LaskeMarianPaiva(funktiot.LaskePaasiainen(pVuosi)), odotettu);
}

// Every feast of every year on its weekday and inside its window of dates.
void tst_funktiot::PaivamaaraAlueetKaikillaVuosilla()
{
    struct Alue
    {
        const char *pyha;
        int viikonpaiva;
        int alkuKk, alkuPv, loppuKk, loppuPv;
    };
    // clang-format off
    const Alue alueet[] = {
        { "LaskiaisSunnuntai",      7, 2, 1,   3, 7 },
        { "LaskiaisTiistai",        2, 2, 3,   3, 9 },
        { "MarianPaiva",            7, 3, 8,   3, 28 },
        { "PalmuSunnuntai",         7, 3, 15,  4, 18 },
        { "PitkaPerjantai",         5, 3, 20,  4, 23 },
        { "ToinenPaasiaisPaiva",    1, 3, 23,  4, 26 },
        { "RukousSunnuntai",        7, 4, 26,  5, 30 },
        { "HelaTorstai",            4, 4, 30,  6, 3 },
        { "Helluntai",              7, 5, 10,  6, 13 },
        { "Aitienpaiva",            7, 5, 8,   5, 14 },
        { "KaatuneidenMuistoPaiva", 7, 5, 15,  5, 21 },
        { "Juhannus",               6, 6, 20,  6, 26 },
        { "PyhainPaiva",            6, 10, 31, 11, 6 },
        { "IsanPaiva",              7, 11, 8,  11, 14 },
    };
    // clang-format on
    const CKalenteriFunktiot funktiot;
    for (int vuosi = 1; vuosi <= 9999; ++vuosi) {
        const QDate paasiainen = funktiot.LaskePaasiainen(vuosi);
        for (const Alue &alue : alueet) {
            const QDate pvm = Laske(funktiot, QString::fromLatin1(alue.pyha), vuosi);
            // Shrove Sunday's window reaches 29 February only in leap years; QDate(y, 3, 7)
            // bounds both cases.
            const QDate alku(vuosi, alue.alkuKk, alue.alkuPv);
            const QDate loppu(vuosi, alue.loppuKk, alue.loppuPv);
            if (pvm.dayOfWeek() != alue.viikonpaiva || pvm < alku || pvm > loppu)
                QFAIL(qPrintable(QStringLiteral("%1 %2: %3")
                                     .arg(QString::fromLatin1(alue.pyha))
                                     .arg(vuosi)
                                     .arg(pvm.toString(Qt::ISODate))));
        }
        const QDate marianpaiva = funktiot.LaskeMarianPaiva(paasiainen);
        if (marianpaiva == funktiot.LaskePalmuSunnuntai(paasiainen) || marianpaiva == paasiainen)
            QFAIL(qPrintable(
                QStringLiteral("Annunciation on Palm Sunday or Easter in %1").arg(vuosi)));
    }
}

void tst_funktiot::LaskeViikkoAnkkuri_data()
{
    QTest::addColumn<int>("vuosi");
    QTest::addColumn<QDate>("odotettu");
    QTest::newRow("2010-friday-next-monday") << 2010 << QDate(2010, 1, 4);
    QTest::newRow("2011-saturday") << 2011 << QDate(2011, 1, 3);
    QTest::newRow("2012-sunday") << 2012 << QDate(2012, 1, 2);
    QTest::newRow("1998-thursday-itself") << 1998 << QDate(1998, 1, 1);
    QTest::newRow("2024-monday-itself") << 2024 << QDate(2024, 1, 1);
    QTest::newRow("1-monday") << 1 << QDate(1, 1, 1);
}

void tst_funktiot::LaskeViikkoAnkkuri()
{
    QFETCH(int, vuosi);
    QFETCH(QDate, odotettu);
    QCOMPARE(::LaskeViikkoAnkkuri(vuosi), odotettu);
}

void tst_funktiot::LaskeViikkonumerot_data()
{
    QTest::addColumn<QDate>("kuukausi");
    QTest::addColumn<QList<int>>("rivit");
    // clang-format off
    QTest::newRow("jan-2010-friday")    << QDate(2010, 1, 1)  << QList<int>{ 53, 1, 2, 3, 4, 5 };
    QTest::newRow("jan-2011-saturday")  << QDate(2011, 1, 1)  << QList<int>{ 52, 1, 2, 3, 4, 5 };
    QTest::newRow("jan-1998-thursday")  << QDate(1998, 1, 1)  << QList<int>{ 1, 2, 3, 4, 5, 6 };
    QTest::newRow("dec-2008-to-week-1") << QDate(2008, 12, 1) << QList<int>{ 49, 50, 51, 52, 1, 2 };
    QTest::newRow("dec-2009-53-weeks")  << QDate(2009, 12, 1) << QList<int>{ 49, 50, 51, 52, 53, 1 };
    QTest::newRow("dec-2025-to-week-2") << QDate(2025, 12, 1) << QList<int>{ 49, 50, 51, 52, 1, 2 };
    QTest::newRow("dec-2026-53-weeks")  << QDate(2026, 12, 1) << QList<int>{ 49, 50, 51, 52, 53, 1 };
    QTest::newRow("dec-9999-last")      << QDate(9999, 12, 1) << QList<int>{ 48, 49, 50, 51, 52, 1 };
    QTest::newRow("mar-1998-six-rows")  << QDate(1998, 3, 1)  << QList<int>{ 9, 10, 11, 12, 13, 14 };
    QTest::newRow("feb-1999-empty-5th") << QDate(1999, 2, 1)  << QList<int>{ 5, 6, 7, 8, 9, 10 };
    QTest::newRow("jan-1-monday")       << QDate(1, 1, 1)     << QList<int>{ 1, 2, 3, 4, 5, 6 };
    // clang-format on
}

// The rows without a day are numbered on as well, by the ISO week of their Monday; none of them
// is shown except the empty fifth row of a February that starts on a Monday.
void tst_funktiot::LaskeViikkonumerot()
{
    QFETCH(QDate, kuukausi);
    QFETCH(QList<int>, rivit);
    const std::array<int, 6> viikot = ::LaskeViikkonumerot(kuukausi.year(), kuukausi.month(),
        ::LaskeViikkoAnkkuri(kuukausi.year()), CKalenteriFunktiot());
    QCOMPARE(QList<int>(viikot.begin(), viikot.end()), rivit);
}

// Every row numbers the ISO week of its Monday, and so every day of the month its own week, in
// every month of every year the calendar shows.
void tst_funktiot::ViikkonumerotKaikillaVuosilla()
{
    const CKalenteriFunktiot funktiot;
    for (int vuosi = 1; vuosi <= 9999; ++vuosi) {
        const QDate ankkuri = ::LaskeViikkoAnkkuri(vuosi);
        for (int m = 1; m <= 12; ++m) {
            const QDate eka(vuosi, m, 1);
            const std::array<int, 6> viikot = ::LaskeViikkonumerot(vuosi, m, ankkuri, funktiot);
            for (int r = 0; r < 6; ++r) {
                const QDate maanantai = eka.addDays(1 - eka.dayOfWeek() + 7 * r);
                if (viikot[r] != maanantai.weekNumber())
                    QFAIL(qPrintable(QStringLiteral("%1/%2: row %3 reads %4")
                                         .arg(m)
                                         .arg(vuosi)
                                         .arg(r)
                                         .arg(viikot[r])));
            }
            for (int d = 1; d <= eka.daysInMonth(); ++d) {
                const int rivi = (eka.dayOfWeek() + d - 2) / 7;
                if (viikot[rivi] != QDate(vuosi, m, d).weekNumber())
                    QFAIL(qPrintable(QStringLiteral("%1.%2.%3: row %4 reads %5")
                                         .arg(d)
                                         .arg(m)
                                         .arg(vuosi)
                                         .arg(rivi)
                                         .arg(viikot[rivi])));
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_funktiot)
#include "tst_funktiot.moc"
