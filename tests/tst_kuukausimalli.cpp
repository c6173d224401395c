#include <QTest>

#include "KuukausiMalli.h"
#include "Nimipaivat.h"
#include "Viikot.h"

// The month as the grid shows it and a screen reader reads it: where the days go, what marks
// them, their colours and the rows' week numbers, without a window.
class tst_kuukausimalli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void Sijoittelu_data();
    void Sijoittelu();
    void SunnuntaiSarake();
    void Merkinnat_data();
    void Merkinnat();
    void UusiKuukausiAlkaaPuhtaana();
    void TamaPaiva();
    void Viikkonumerot();
    void MuutaVari_data();
    void MuutaVari();

private:
    CKuukausiMalli Kuukausi(
        int pVuosi, int pKuukausi, QDate pTanaan = {}, const VariTaulu &pVarit = OletusVarit) const;
    PaivaTekstit Tiedosto;
};

namespace {
const qint32 Musta = 0x00000000, Punainen = 0x000000FF, Valkoinen = 0x00FFFFFF;
} // namespace

void tst_kuukausimalli::initTestCase()
{
    PaivaTekstit kopio;
    QVERIFY(LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), Tiedosto, kopio).Kokonainen());
}

// Month pKuukausi of pVuosi as the window draws it, from the shipped file prepared for the year.
CKuukausiMalli tst_kuukausimalli::Kuukausi(
    int pVuosi, int pKuukausi, QDate pTanaan, const VariTaulu &pVarit) const
{
    PaivaTekstit nimet;
    ValmisteleVuosi(Tiedosto, pVuosi, OhjelmanJuhlasaannot(), nimet);
    CKuukausiMalli malli;
    malli.NaytaKuukausi(pVuosi, pKuukausi, nimet, pTanaan, pVarit);
    malli.NaytaViikkonumerot(LaskeViikkoAnkkuri(pVuosi));
    return malli;
}

void tst_kuukausimalli::Sijoittelu_data()
{
    QTest::addColumn<QDate>("kuukausi");
    QTest::addColumn<int>("ensimmainen");
    QTest::addColumn<int>("paivia");
    // clang-format off
    QTest::newRow("feb-1999-monday")    << QDate(1999, 2, 1)  << 1 << 28;
    QTest::newRow("mar-1998-sunday-31") << QDate(1998, 3, 1)  << 7 << 31;
    QTest::newRow("feb-2024-leap")      << QDate(2024, 2, 1)  << 4 << 29;
    QTest::newRow("feb-2100-not-leap")  << QDate(2100, 2, 1)  << 1 << 28;
    QTest::newRow("jan-1-year-one")     << QDate(1, 1, 1)     << 1 << 31;
    QTest::newRow("dec-9999")           << QDate(9999, 12, 1) << 3 << 31;
    // clang-format on
}

// Day d stands in cell (weekday of day 1) + d - 1; the sixth row shows only when it holds a day.
void tst_kuukausimalli::Sijoittelu()
{
    QFETCH(QDate, kuukausi);
    QFETCH(int, ensimmainen);
    QFETCH(int, paivia);
    const CKuukausiMalli malli = Kuukausi(kuukausi.year(), kuukausi.month());
    for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b) {
        const int d = b - ensimmainen + 1;
        const bool kuussa = d >= 1 && d <= paivia;
        QCOMPARE(malli.Ruutu(b).Paiva, kuussa ? d : 0);
        QCOMPARE(
            malli.Paivamaara(b), kuussa ? QDate(kuukausi.year(), kuukausi.month(), d) : QDate());
        if (kuussa)
            QCOMPARE(malli.RuutuPaivalle(d), b);
    }
    QCOMPARE(malli.RuutuPaivalle(paivia + 1), 0);
    QCOMPARE(malli.ViikkoNakyy(5), ensimmainen + paivia - 1 >= 36);
    QVERIFY(malli.ViikkoNakyy(4));
}

// February 1999 has no holidays: the cells show only the grid's own kinds.
void tst_kuukausimalli::SunnuntaiSarake()
{
    const CKuukausiMalli malli = Kuukausi(1999, 2);
    for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b) {
        const bool sunnuntai = b % 7 == 0;
        const Paivaruutu &ruutu = malli.Ruutu(b);
        QCOMPARE(ruutu.Sunnuntai, sunnuntai);
        QCOMPARE(ruutu.Tag, sunnuntai ? Ruutulaji::Sunnuntai : Ruutulaji::Arkipaiva);
        QCOMPARE(ruutu.Tekstivari, sunnuntai ? Punainen : Musta);
        QCOMPARE(ruutu.Taustavari, Valkoinen);
    }
}

void tst_kuukausimalli::Merkinnat_data()
{
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<Ruutulaji>("tag");
    QTest::addColumn<bool>("pyha");
    QTest::addColumn<bool>("liputus");
    QTest::addColumn<QString>("alku"); // the visible text begins so, its marker gone
    // clang-format off
    QTest::newRow("good-friday-colour-only")  << QDate(1998, 4, 10) << Ruutulaji::Pyhapaiva << true  << false << "Pitkäperjantai ";
    QTest::newRow("easter-sunday-stays-sun") << QDate(1998, 4, 12) << Ruutulaji::Sunnuntai << true  << false << "Pääsiäisp. ";
    QTest::newRow("mothers-day-flag-only")    << QDate(1998, 5, 10) << Ruutulaji::Sunnuntai << false << true  << "Äitienp. ";
    QTest::newRow("midsummer-both")           << QDate(1998, 6, 20) << Ruutulaji::Pyhapaiva << true  << true  << "Juhannusp. ";
    QTest::newRow("runeberg-flag-weekday")    << QDate(1999, 2, 5)  << Ruutulaji::Arkipaiva << false << true  << "Runebergin\u00A0p. ";
    QTest::newRow("plain-day")                << QDate(1999, 2, 3)  << Ruutulaji::Arkipaiva << false << false << "Valo";
    QTest::newRow("leap-day-without-names")   << QDate(2024, 2, 29) << Ruutulaji::Arkipaiva << false << false << "";
    // clang-format on
}

void tst_kuukausimalli::Merkinnat()
{
    QFETCH(QDate, paiva);
    QFETCH(Ruutulaji, tag);
    QFETCH(bool, pyha);
    QFETCH(bool, liputus);
    QFETCH(QString, alku);
    const CKuukausiMalli malli = Kuukausi(paiva.year(), paiva.month());
    const Paivaruutu &ruutu = malli.Ruutu(malli.RuutuPaivalle(paiva.day()));
    QCOMPARE(ruutu.Tag, tag);
    QCOMPARE(ruutu.Pyha, pyha);
    QCOMPARE(ruutu.Liputus, liputus);
    QCOMPARE(ruutu.Tekstivari, tag == Ruutulaji::Arkipaiva ? Musta : Punainen);
    if (alku.isEmpty())
        QVERIFY2(ruutu.Teksti().isEmpty(), qPrintable(ruutu.Teksti()));
    else
        QVERIFY2(ruutu.Teksti().startsWith(alku), qPrintable(ruutu.Teksti()));
    QVERIFY(alku.isEmpty() || !QStringLiteral(",.:").contains(ruutu.Teksti().front()));
}

// A holiday's mark goes with its month: the weekday cell of Good Friday 1998 is an ordinary one in
// the next month, which starts in the same cell.
void tst_kuukausimalli::UusiKuukausiAlkaaPuhtaana()
{
    PaivaTekstit nimet;
    ValmisteleVuosi(Tiedosto, 1998, OhjelmanJuhlasaannot(), nimet);
    CKuukausiMalli malli;
    malli.NaytaKuukausi(1998, 4, nimet, QDate(1998, 4, 1), OletusVarit);
    const int b = malli.RuutuPaivalle(10);
    QCOMPARE(malli.Ruutu(b).Tag, Ruutulaji::Pyhapaiva);
    malli.NaytaKuukausi(1998, 6, nimet, QDate(1998, 4, 1), OletusVarit);
    for (int c = 1; c <= CKuukausiMalli::Ruutuja; ++c) {
        QCOMPARE(malli.Ruutu(c).Tanaan, false);
        if (malli.Ruutu(c).Paiva != 19 && malli.Ruutu(c).Paiva != 20) // Midsummer Eve and Day
            QCOMPARE(malli.Ruutu(c).Tag, c % 7 == 0 ? Ruutulaji::Sunnuntai : Ruutulaji::Arkipaiva);
    }
}

void tst_kuukausimalli::TamaPaiva()
{
    const QDate tanaan(2024, 2, 10); // a Saturday: February 2024 starts in cell 4
    const CKuukausiMalli helmikuu = Kuukausi(2024, 2, tanaan);
    for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b)
        QCOMPARE(helmikuu.Ruutu(b).Tanaan, b == 13);
    QCOMPARE(helmikuu.Tanaan(), tanaan);
    for (const CKuukausiMalli &muu : { Kuukausi(2024, 3, tanaan), Kuukausi(2025, 2, tanaan) }) {
        for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b)
            QVERIFY(!muu.Ruutu(b).Tanaan);
    }
}

// The rows' numbers come from the week rule of the year (checked for every month of 1..9999 in
// tst_funktiot); here, that the model holds them for the month it draws.
void tst_kuukausimalli::Viikkonumerot()
{
    const CKuukausiMalli tammikuu = Kuukausi(2010, 1);
    const int odotetut[] = { 53, 1, 2, 3, 4, 5 };
    for (int r = 0; r < CKuukausiMalli::Riveja; ++r)
        QCOMPARE(tammikuu.Viikko(r), odotetut[r]);
    const CKuukausiMalli joulukuu = Kuukausi(2008, 12);
    QCOMPARE(joulukuu.Viikko(4), 1);
    QVERIFY(!joulukuu.ViikkoNakyy(5));
}

void tst_kuukausimalli::MuutaVari_data()
{
    QTest::addColumn<int>("indeksi");
    for (int i = 0; i <= 5; ++i)
        QTest::addRow("colour-%d", i) << i;
}

// A new colour reaches exactly the cells of its kind: 2 the weekday cells, 3 the Sunday and holiday
// cells (May 1998: Vappu and Ascension Day on weekdays), 1 every background.
void tst_kuukausimalli::MuutaVari()
{
    QFETCH(int, indeksi);
    CKuukausiMalli malli = Kuukausi(1998, 5);
    VariTaulu varit = OletusVarit;
    varit[indeksi] = 0x00123456;
    malli.MuutaVari(indeksi, varit);
    for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b) {
        const Paivaruutu &ruutu = malli.Ruutu(b);
        QCOMPARE(ruutu.Tekstivari, varit[ruutu.Tag == Ruutulaji::Arkipaiva ? 2 : 3]);
        QCOMPARE(ruutu.Taustavari, varit[1]);
    }
    QCOMPARE(malli.Vari(indeksi), 0x00123456);
    QCOMPARE(malli, Kuukausi(1998, 5, QDate(), varit));
}

QTEST_GUILESS_MAIN(tst_kuukausimalli)
#include "tst_kuukausimalli.moc"
