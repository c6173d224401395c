#include <QHash>
#include <QTest>

#include "Juhlasaannot.h"
#include "Kalenterisaannot.h"
#include "Nimipaivat.h"
#include "Viikot.h"

using namespace Qt::StringLiterals;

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
    void JuhlatKaikillaVuosilla();
    void OmaTaulu();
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
    QCOMPARE(::OnKarkausvuosi(pVuosi), odotettu);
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
    QCOMPARE(::On53Viikkoa(pVuosi), odotettu);
}

// Independent oracles from QDate: its leap-year rule, and 28 December always lies in the
// year's last ISO week.
void tst_funktiot::VuosisaannotKaikillaVuosilla()
{
    for (int vuosi = 1; vuosi <= 9999; ++vuosi) {
        if (::OnKarkausvuosi(vuosi) != QDate::isLeapYear(vuosi))
            QFAIL(qPrintable(QStringLiteral("OnKarkausvuosi(%1)").arg(vuosi)));
        if (::On53Viikkoa(vuosi) != (QDate(vuosi, 12, 28).weekNumber() == 53))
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
    QCOMPARE(::LaskePaasiainen(pVuosi), odotettu);
}

// Gauss's rule, written independently of the computus under test (Meeus/Jones/Butcher), must
// agree every year, and Easter is always a Sunday from 22 March to 25 April.
void tst_funktiot::PaasiainenKaikillaVuosilla()
{
    for (int y = 1; y <= 9999; ++y) {
        const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
        const int f = (b + 8) / 25, g = (b - f + 1) / 3;
        const int h = (19 * a + b - d - g + 15) % 30;
        const int i = c / 4, k = c % 4;
        const int l = (32 + 2 * e + 2 * i - h - k) % 7;
        const int m = (a + 11 * h + 22 * l) / 451;
        const int kuukausi = (h + l - 7 * m + 114) / 31;
        const int paiva = (h + l - 7 * m + 114) % 31 + 1;

        const QDate paasiainen = ::LaskePaasiainen(y);
        if (paasiainen != QDate(y, kuukausi, paiva))
            QFAIL(qPrintable(QStringLiteral("Easter %1: %2").arg(y).arg(paasiainen.toString())));
        if (paasiainen.dayOfWeek() != Qt::Sunday || paasiainen < QDate(y, 3, 22)
            || paasiainen > QDate(y, 4, 25))
            QFAIL(qPrintable(QStringLiteral("Easter %1 out of range").arg(y)));
    }
}

void tst_funktiot::Pyhat1998_data()
{
    QTest::addColumn<QString>("tunnus");
    QTest::addColumn<QDate>("odotettu");
    // clang-format off
    QTest::newRow("shrove-sunday")   << u"laskiaissunnuntai"_s       << QDate(1998, 2, 22);
    QTest::newRow("shrove-tuesday")  << u"laskiaistiistai"_s         << QDate(1998, 2, 24);
    QTest::newRow("annunciation")    << u"marianpaiva"_s             << QDate(1998, 3, 22);
    QTest::newRow("palm-sunday")     << u"palmusunnuntai"_s          << QDate(1998, 4, 5);
    QTest::newRow("good-friday")     << u"pitkaperjantai"_s          << QDate(1998, 4, 10);
    QTest::newRow("easter-monday")   << u"toinen_paasiaispaiva"_s    << QDate(1998, 4, 13);
    QTest::newRow("mothers-day")     << u"aitienpaiva"_s             << QDate(1998, 5, 10);
    QTest::newRow("rogation-sunday") << u"rukoussunnuntai"_s         << QDate(1998, 5, 17);
    QTest::newRow("remembrance")     << u"kaatuneiden_muistopaiva"_s << QDate(1998, 5, 17);
    QTest::newRow("ascension")       << u"helatorstai"_s             << QDate(1998, 5, 21);
    QTest::newRow("pentecost")       << u"helluntaipaiva"_s          << QDate(1998, 5, 31);
    QTest::newRow("midsummer")       << u"juhannuspaiva"_s           << QDate(1998, 6, 20);
    QTest::newRow("all-saints")      << u"pyhainpaiva"_s             << QDate(1998, 10, 31);
    QTest::newRow("fathers-day")     << u"isanpaiva"_s               << QDate(1998, 11, 8);
    // clang-format on
}

// The program's rules table gives the feasts of 1998 as that year's almanac has them.
void tst_funktiot::Pyhat1998()
{
    QFETCH(QString, tunnus);
    QFETCH(QDate, odotettu);
    const Juhlasaannot &saannot = OhjelmanJuhlasaannot();
    const auto rivi = std::find_if(saannot.Rivit.cbegin(), saannot.Rivit.cend(),
        [&](const JuhlaSaanto &pRivi) { return pRivi.Tunnus == tunnus && pRivi.Voimassa(1998); });
    QVERIFY(rivi != saannot.Rivit.cend());
    QCOMPARE(SaannonPaiva(*rivi, ::LaskePaasiainen(1998)), odotettu);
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
    QCOMPARE(::LaskeMarianPaiva(::LaskePaasiainen(pVuosi)), odotettu);
}

namespace {

// The weekday a rule names and the dates it may fall on in pVuosi, read from the rule itself and
// not through SaannonPaiva; weekday 0 for a rule of a fixed date.
struct Alue
{
    int Viikonpaiva = 0;
    QDate Alku;
    QDate Loppu;
};

Alue SaannonAlue(const Paivasaanto &pSaanto, int pVuosi)
{
    struct CAlue
    {
        int Vuosi;
        Alue operator()(const KiinteaPaiva &p) const
        {
            const QDate paiva(Vuosi, p.Kuukausi, p.Paiva);
            return { 0, paiva, paiva };
        }
        // Easter is a Sunday from 22 March to 25 April.
        Alue operator()(const PaasiaisestaPaivia &p) const
        {
            return { (Qt::Sunday - 1 + p.Paivia % 7 + 7) % 7 + 1,
                QDate(Vuosi, 3, 22).addDays(p.Paivia), QDate(Vuosi, 4, 25).addDays(p.Paivia) };
        }
        Alue operator()(const ViikonpaivaValilla &p) const
        {
            return { p.Viikonpaiva, QDate(Vuosi, p.Kuukausi, p.Paiva),
                QDate(Vuosi, p.LoppuKuukausi, p.LoppuPaiva) };
        }
        Alue operator()(const MonesSunnuntai &p) const
        {
            const QDate alku = QDate(Vuosi, p.Kuukausi, p.Paiva).addDays(7 * (p.Monesko - 1));
            return { Qt::Sunday, alku, alku.addDays(6) };
        }
        Alue operator()(const ViimeinenViikonpaiva &p) const
        {
            const QDate viimeinen = QDate(Vuosi, p.Kuukausi, 1).addMonths(1).addDays(-1);
            return { p.Viikonpaiva, viimeinen.addDays(-6), viimeinen };
        }
        // The Sunday of 22-28 March or, away from Palm Sunday, one or two weeks before it.
        Alue operator()(const MarianSunnuntai &) const
        {
            return { Qt::Sunday, QDate(Vuosi, 3, 8), QDate(Vuosi, 3, 28) };
        }
    };
    return std::visit(CAlue { pVuosi }, pSaanto);
}

} // namespace

// The rules as the program runs them: every year 1..9999 prepared from the shipped name-day file
// the way the program prepares it, every row of the rules table in force that year puts its feast
// on exactly one day of the year, on the weekday the rule names, inside the rule's dates, with the
// row's name and kinds.
void tst_funktiot::JuhlatKaikillaVuosilla()
{
    PaivaTekstit alkuperaiset;
    PaivaTekstit nimet;
    QVERIFY(
        LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), nimet, alkuperaiset).Kokonainen());
    const Juhlasaannot &saannot = OhjelmanJuhlasaannot();
    QVERIFY(saannot.Virheet.isEmpty());
    int tarkistettuja = 0;
    for (int vuosi = 1; vuosi <= 9999; ++vuosi) {
        ValmisteleVuosi(alkuperaiset, vuosi, saannot, nimet);
        const QDate paasiainen = ::LaskePaasiainen(vuosi);
        // Every feast of the year by its label, walked once: a walk per rule made this test
        // too slow for the sanitizers' build.
        QHash<QString, QList<std::pair<QDate, Juhla>>> vuodenJuhlat;
        for (QDate paiva(vuosi, 1, 1); paiva.year() == vuosi; paiva = paiva.addDays(1)) {
            for (const Juhla &juhla : nimet.Paiva(paiva.month(), paiva.day()).Juhlat)
                vuodenJuhlat[QString(juhla.Lyhenne).replace(QChar(0xA0), u' ')]
                    << std::pair(paiva, juhla);
        }
        for (const JuhlaSaanto &rivi : saannot.Rivit) {
            if (!rivi.Voimassa(vuosi))
                continue;
            QList<QDate> paivat;
            for (const auto &[paiva, juhla] : vuodenJuhlat.value(rivi.Tiedot.Lyhenne)) {
                paivat << paiva;
                if (juhla.Nimi != rivi.Tiedot.Nimi || juhla.Pyha != rivi.Tiedot.Pyha
                    || juhla.Liputus != rivi.Tiedot.Liputus)
                    QFAIL(qPrintable(u"%1 %2: %3 (%4 %5)"_s.arg(rivi.Tunnus)
                                         .arg(vuosi)
                                         .arg(juhla.Nimi)
                                         .arg(juhla.Pyha)
                                         .arg(juhla.Liputus)));
            }
            const Alue alue = SaannonAlue(rivi.Saanto, vuosi);
            if (paivat.size() != 1 || paivat[0] < alue.Alku || paivat[0] > alue.Loppu
                || (alue.Viikonpaiva != 0 && paivat[0].dayOfWeek() != alue.Viikonpaiva))
                QFAIL(qPrintable(
                    u"%1 %2: %3"_s.arg(rivi.Tunnus)
                        .arg(vuosi)
                        .arg(paivat.isEmpty() ? u"-"_s : paivat[0].toString(Qt::ISODate))));
            if (std::holds_alternative<MarianSunnuntai>(rivi.Saanto)
                && (paivat[0] == paasiainen || paivat[0] == paasiainen.addDays(-7)))
                QFAIL(qPrintable(u"Annunciation on Palm Sunday or Easter in %1"_s.arg(vuosi)));
            ++tarkistettuja;
        }
    }
    QVERIFY(tarkistettuja > 9999 * 20);
}

// The year's preparation follows the table it is given: a feast of a table of the test's own
// stands on its day, the program's feasts do not, and the table's leap-day era moves the names.
void tst_funktiot::OmaTaulu()
{
    const Juhlasaannot taulu = LueJuhlasaannot(
        u"tunnus\tlyhenne\tnimi\tsaanto\tpyha\tliputus\talkaen\tasti\tsyotto\tvanhat\tlahde\n"
        "karkauspaiva\t\t\t24.2.\t0\t0\t\t\t\t\t\n"
        "koe\tKoep.\tKoepäivä\tpääsiäinen+3\t0\t1\t2000\t\t\t\t\n"
        "joulu\tJoulu\tJoulu\t25.12.\t1\t0\t\t\t\t\t\n"_s);
    QVERIFY2(taulu.Virheet.isEmpty(), qPrintable(taulu.Virheet.join(u'\n')));
    // A name of its own for every day: "Naa" for 1.1., "Nbx" for 24.2., "NaE" for 31.1.
    const auto nimi = [](int pPaiva, int pKuukausi) {
        return u"N"_s + QChar(u'a' + pKuukausi - 1)
            + QChar(pPaiva <= 26 ? u'a' + pPaiva - 1 : u'A' + pPaiva - 27);
    };
    PaivaTekstit tiedosto;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= QDate(2000, m, 1).daysInMonth(); ++d)
            tiedosto.Paiva(m, d) = LueKentanPaiva(nimi(d, m), taulu);
    }
    tiedosto.Paiva(12, 25) = LueKentanPaiva(u",Joulu Nimi"_s, taulu);
    PaivaTekstit vuosi;
    ValmisteleVuosi(tiedosto, 2024, taulu, vuosi);
    const QDate koepaiva = ::LaskePaasiainen(2024).addDays(3);
    for (QDate paiva(2024, 1, 1); paiva.year() == 2024; paiva = paiva.addDays(1)) {
        const Paivateksti &p = vuosi.Paiva(paiva.month(), paiva.day());
        QList<Juhla> odotetut;
        if (paiva == koepaiva)
            odotetut << Juhla { u"Koep."_s, u"Koepäivä"_s, false, true };
        if (paiva == QDate(2024, 12, 25))
            odotetut << Juhla { u"Joulu"_s, u"Joulu"_s, true, false };
        QVERIFY2(p.Juhlat == odotetut,
            qPrintable(paiva.toString(Qt::ISODate) + u": "_s
                + (p.Juhlat.isEmpty() ? QString() : p.Juhlat[0].Lyhenne)));
    }
    // 24 February is the leap day of this table's every year: the names of the 24th move on.
    QCOMPARE(vuosi.Paiva(2, 25).Nimilista, nimi(24, 2));
    QCOMPARE(vuosi.Paiva(2, 24).Nimilista, QString());
    ValmisteleVuosi(tiedosto, 1999, taulu, vuosi);
    QVERIFY(std::none_of(vuosi.begin(), vuosi.end(), [](const Paivateksti &pPaiva) {
        return std::any_of(pPaiva.Juhlat.cbegin(), pPaiva.Juhlat.cend(),
            [](const Juhla &pJuhla) { return pJuhla.Lyhenne == u"Koep."_s; });
    }));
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
    const std::array<int, 6> viikot = ::LaskeViikkonumerot(
        kuukausi.year(), kuukausi.month(), ::LaskeViikkoAnkkuri(kuukausi.year()));
    QCOMPARE(QList<int>(viikot.begin(), viikot.end()), rivit);
}

// Every row numbers the ISO week of its Monday, and so every day of the month its own week, in
// every month of every year the calendar shows.
void tst_funktiot::ViikkonumerotKaikillaVuosilla()
{
    for (int vuosi = 1; vuosi <= 9999; ++vuosi) {
        const QDate ankkuri = ::LaskeViikkoAnkkuri(vuosi);
        for (int m = 1; m <= 12; ++m) {
            const QDate eka(vuosi, m, 1);
            const std::array<int, 6> viikot = ::LaskeViikkonumerot(vuosi, m, ankkuri);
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
