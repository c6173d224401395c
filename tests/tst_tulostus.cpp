// The printed calendars read as their user reads them: the PDF through poppler's pdftotext,
// pdffonts, pdfinfo and pdftoppm and through qpdf, on the shipped name-day file.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "Nimipaivat.h"
#include "Paivantiedot.h"
#include "Tuloste.h"

namespace {

struct Ajettu
{
    int Tila = -1;
    QByteArray Ulos;
};

Ajettu Aja(const QString &pOhjelma, const QStringList &pArgumentit)
{
    QProcess prosessi;
    prosessi.start(pOhjelma, pArgumentit);
    if (!prosessi.waitForFinished(60000) || prosessi.exitStatus() != QProcess::NormalExit)
        return {};
    return { prosessi.exitCode(), prosessi.readAllStandardOutput() };
}

QString Teksti(const QString &pPdf, const QString &pTapa, int pSivu)
{
    const QString sivu = QString::number(pSivu);
    return QString::fromUtf8(Aja(QStringLiteral("pdftotext"),
        { pTapa, QStringLiteral("-f"), sivu, QStringLiteral("-l"), sivu, pPdf,
            QStringLiteral("-") })
                                 .Ulos);
}

// A day's text in the order the page gives it, its white space as one space.
QString PaivanTeksti(QDate pPaiva, const Paivateksti &pTeksti, Asettelu pLaji)
{
    QStringList juhlat;
    for (const Juhla &juhla : pTeksti.Juhlat)
        juhlat << (juhla.Nimi.isEmpty() ? juhla.Lyhenne : juhla.Nimi);
    QStringList osat { QString::number(pPaiva.day()) };
    if (pLaji == Asettelu::Nimiluettelo) {
        static const char *const viikonpaivat[] = { "ma", "ti", "ke", "to", "pe", "la", "su" };
        osat << QLatin1String(viikonpaivat[pPaiva.dayOfWeek() - 1]) << pTeksti.Nimilista << juhlat;
    } else {
        osat << juhlat << pTeksti.Nimilista;
    }
    osat.removeAll(QString());
    return osat.join(u' ').simplified();
}

PaivaTekstit &Alkuperaiset()
{
    static PaivaTekstit alkuperaiset = [] {
        PaivaTekstit nimet, tiedoston;
        LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), nimet, tiedoston);
        return tiedoston;
    }();
    return alkuperaiset;
}

// How many pixels of pKuva within pAlue are darker than mid-grey.
int Tummia(const QImage &pKuva, const QRect &pAlue)
{
    int tummia = 0;
    for (int y = pAlue.top(); y <= pAlue.bottom(); ++y)
        for (int x = pAlue.left(); x <= pAlue.right(); ++x)
            tummia += qGray(pKuva.pixel(x, y)) < 128;
    return tummia;
}

} // namespace

class tst_tulostus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void Asiakirjat_data();
    void Asiakirjat();
    void PyhaErottuuHarmaana();

private:
    QTemporaryDir Kansio;
};

void tst_tulostus::initTestCase()
{
    QVERIFY(Kansio.isValid());
    PaivaTekstit nimet, tiedoston;
    QVERIFY(LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), nimet, tiedoston).Kokonainen());
    for (const char *tyokalu : { "pdftotext", "pdffonts", "pdfinfo", "pdftoppm", "qpdf" })
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tyokalu)).isEmpty(), tyokalu);
}

// Each row: the pages, the paper, and the page's size in points as pdfinfo gives it. Months with
// the busiest days (24.6.2027, 9.12.2027, 17.5.1998) are printed at A4 and at Letter.
void tst_tulostus::Asiakirjat_data()
{
    QTest::addColumn<QList<Tulostesivu>>("sivut");
    QTest::addColumn<int>("paperi");
    QTest::addColumn<QString>("koko");
    const QString a4vaaka = QStringLiteral("842 x 595 pts (A4)");
    const QString a4pysty = QStringLiteral("595 x 842 pts (A4)");
    const QString letter = QStringLiteral("792 x 612 pts (letter)");
    QTest::newRow("kesäkuu 2026") << KuukaudenSivut(2026, 6) << int(QPageSize::A4) << a4vaaka;
    QTest::newRow("helmikuu 1996") << KuukaudenSivut(1996, 2) << int(QPageSize::A4) << a4vaaka;
    QTest::newRow("joulukuu 1917") << KuukaudenSivut(1917, 12) << int(QPageSize::A4) << a4vaaka;
    QTest::newRow("kesäkuu 1949") << KuukaudenSivut(1949, 6) << int(QPageSize::A4) << a4vaaka;
    QTest::newRow("kesäkuu 2027 Letter")
        << KuukaudenSivut(2027, 6) << int(QPageSize::Letter) << letter;
    QTest::newRow("joulukuu 2027") << KuukaudenSivut(2027, 12) << int(QPageSize::A4) << a4vaaka;
    QTest::newRow("joulukuu 2027 Letter")
        << KuukaudenSivut(2027, 12) << int(QPageSize::Letter) << letter;
    QTest::newRow("toukokuu 1998") << KuukaudenSivut(1998, 5) << int(QPageSize::A4) << a4vaaka;
    QTest::newRow("toukokuu 1998 Letter")
        << KuukaudenSivut(1998, 5) << int(QPageSize::Letter) << letter;
    QTest::newRow("vuosi 2027") << VuodenSivut(2027) + NimiluettelonSivut(2027)
                                << int(QPageSize::A4) << a4pysty;
    QTest::newRow("vuosi 9999") << VuodenSivut(9999) + NimiluettelonSivut(9999)
                                << int(QPageSize::A4) << a4pysty;
    QTest::newRow("vuosi 2027 Letter")
        << VuodenSivut(2027) + NimiluettelonSivut(2027) << int(QPageSize::Letter)
        << QStringLiteral("612 x 792 pts (letter)");
    // Smaller paper, which the print dialog offers: the page's type and spacing shrink with it.
    QTest::newRow("kesäkuu 2027 A5")
        << KuukaudenSivut(2027, 6) << int(QPageSize::A5) << QStringLiteral("595 x 420 pts (A5)");
    QTest::newRow("kuukaudet 2027 A3")
        << KuukausienSivut(2027) << int(QPageSize::A3) << QStringLiteral("1191 x 842 pts (A3)");
}

void tst_tulostus::Asiakirjat()
{
    QFETCH(QList<Tulostesivu>, sivut);
    QFETCH(int, paperi);
    QFETCH(QString, koko);
    const QByteArray pdf = PdfTuloste(sivut, Alkuperaiset(), QPageSize::PageSizeId(paperi));
    QVERIFY(pdf.startsWith("%PDF-"));
    const QString polku = Kansio.filePath(QStringLiteral("tuloste.pdf"));
    QFile tiedosto(polku);
    QVERIFY(tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tiedosto.write(pdf);
    tiedosto.close();

    const QString tiedot = QString::fromUtf8(Aja(QStringLiteral("pdfinfo"), { polku }).Ulos);
    QVERIFY2(tiedot.contains(QStringLiteral("Pages:           %1\n").arg(sivut.size())),
        qPrintable(tiedot));
    QVERIFY2(tiedot.contains(QStringLiteral("Page size:       ") + koko), qPrintable(tiedot));
    QVERIFY2(tiedot.contains(QStringLiteral("Title:           ") + TulosteenOtsikko(sivut)),
        qPrintable(tiedot));

    // Every font embedded: the rows under pdffonts' two heading lines, "emb" the third last
    // column but two.
    const QStringList fontit = QString::fromUtf8(Aja(QStringLiteral("pdffonts"), { polku }).Ulos)
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);
    QVERIFY(!fontit.isEmpty());
    for (const QString &fontti : fontit) {
        const QStringList sarakkeet = fontti.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(sarakkeet.size() >= 7 && sarakkeet[sarakkeet.size() - 5] == QLatin1String("yes"),
            qPrintable(fontti));
    }

    const Ajettu tarkistus = Aja(QStringLiteral("qpdf"), { QStringLiteral("--check"), polku });
    QVERIFY2(tarkistus.Tila == 0 && tarkistus.Ulos.contains("No syntax or stream encoding errors"),
        tarkistus.Ulos.constData());

    // Every day of every page whole and in order: its number, feasts and names one after another
    // in the text as drawn, nothing cut short and no name broken; in the layout as the eye reads
    // it no "…" and every name whole on its line.
    for (qsizetype s = 0; s < sivut.size(); ++s) {
        const Tulostesivu &sivu = sivut[s];
        const QString jarjestys = Teksti(polku, QStringLiteral("-raw"), int(s) + 1).simplified();
        const QString asettelu = Teksti(polku, QStringLiteral("-layout"), int(s) + 1);
        QVERIFY(!asettelu.contains(QChar(0x2026)));
        QVERIFY(!asettelu.contains(QStringLiteral("...")));
        if (sivu.Laji == Asettelu::Vuosi) {
            for (int k = 1; k <= 12; ++k)
                QVERIFY(asettelu.contains(KuukaudenNimi(k)));
            continue;
        }
        const PaivaTekstit tekstit = VuodenTekstit(Alkuperaiset(), sivu.Vuosi);
        const int viimeinen = sivu.Laji == Asettelu::Kuukausi ? sivu.Kuukausi : sivu.Kuukausi + 5;
        // The name list draws month by month, each month's days from the top.
        qsizetype kohta = 0;
        for (int k = sivu.Kuukausi; k <= viimeinen; ++k) {
            for (QDate paiva(sivu.Vuosi, k, 1); paiva.month() == k; paiva = paiva.addDays(1)) {
                const Paivateksti &teksti = tekstit.Paiva(paiva);
                const QString odotettu = PaivanTeksti(paiva, teksti, sivu.Laji);
                const qsizetype loytyi = jarjestys.indexOf(odotettu, kohta);
                QVERIFY2(loytyi >= 0, qPrintable(paiva.toString(Qt::ISODate) + u' ' + odotettu));
                kohta = loytyi + odotettu.size();
                for (const QString &nimi : teksti.Nimet()) {
                    const QRegularExpression kokonainen(
                        QStringLiteral("(^|\\s)%1(,|\\s|$)").arg(QRegularExpression::escape(nimi)));
                    QVERIFY2(asettelu.contains(kokonainen), qPrintable(nimi));
                }
            }
        }
    }
}

// In black and white a holiday's number is still told from a weekday's: the same digit, "6", on
// Independence Day (a Monday in 2027) and on 6 October 2027 (a Wednesday), drawn in greyscale,
// has more dark pixels.
void tst_tulostus::PyhaErottuuHarmaana()
{
    const QString polku = Kansio.filePath(QStringLiteral("kuukaudet.pdf"));
    QFile tiedosto(polku);
    QVERIFY(tiedosto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tiedosto.write(PdfTuloste(KuukausienSivut(2027), Alkuperaiset()));
    tiedosto.close();
    const int dpi = 150;
    int tummia[2] = {};
    for (int i = 0; i < 2; ++i) {
        const QString sivu = QString::number(i == 0 ? 10 : 12);
        // Where the word "6" is, from pdftotext's boxes in points.
        const QString laatikot = QString::fromUtf8(Aja(QStringLiteral("pdftotext"),
            { QStringLiteral("-bbox"), QStringLiteral("-f"), sivu, QStringLiteral("-l"), sivu,
                polku, QStringLiteral("-") })
                                                       .Ulos);
        static const QRegularExpression sana(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">6</word>"));
        const QRegularExpressionMatch osuma = sana.match(laatikot);
        QVERIFY2(osuma.hasMatch(), qPrintable(laatikot.left(2000)));
        const QString kuva = Kansio.filePath(QStringLiteral("sivu") + sivu);
        QCOMPARE(Aja(QStringLiteral("pdftoppm"),
                     { QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                         QStringLiteral("-f"), sivu, QStringLiteral("-l"), sivu,
                         QStringLiteral("-singlefile"), polku, kuva })
                     .Tila,
            0);
        const QImage harmaa(kuva + QStringLiteral(".pgm"));
        QVERIFY(!harmaa.isNull());
        const auto pikseleina = [&osuma, dpi](int pSarake) {
            return qRound(osuma.captured(pSarake).toDouble() * dpi / 72);
        };
        tummia[i] = Tummia(harmaa,
            QRect(QPoint(pikseleina(1), pikseleina(2)), QPoint(pikseleina(3), pikseleina(4))));
    }
    QVERIFY2(tummia[0] > 0 && tummia[1] > tummia[0] * 1.2,
        qPrintable(QStringLiteral("%1 %2").arg(tummia[0]).arg(tummia[1])));
}

QTEST_MAIN(tst_tulostus)
#include "tst_tulostus.moc"
