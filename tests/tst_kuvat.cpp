// The icon and the flag are drawn from SVG at build time and compiled in. These tests draw them
// again from the SVG sources with the build's own drawing code, and require the compiled-in
// pictures and what the program makes of them to be those pixels: no stale or lossy picture, and
// at every drawn size the drawn one, never one scaled from another.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTest>

#include "Kuvake.h"
#include "KuvatSvgsta.h"

namespace {

const QString Lahde = QStringLiteral(KUUVARO_LAHDE "/src/ikkunat/resurssit/");

// The icon drawn from its source, pKoko pixels square.
QPixmap KuvakeSvgsta(int pKoko)
{
    QSvgRenderer piirtaja(Lahde + "kuvake.svg");
    return PiirraKuvake(piirtaja, pKoko);
}

QPixmap LippuSvgsta(qreal pPikselisuhde)
{
    QSvgRenderer piirtaja(Lahde + "lippu.svg");
    return PiirraLippu(piirtaja, pPikselisuhde);
}

// Pictures are compared as the screen gets them: premultiplied, whatever format the file had.
QImage Pikselit(const QPixmap &pKuva)
{
    return pKuva.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool Lahella(QColor pVari, QColor pOdotettu)
{
    return qAbs(pVari.red() - pOdotettu.red()) <= 8 && qAbs(pVari.green() - pOdotettu.green()) <= 8
        && qAbs(pVari.blue() - pOdotettu.blue()) <= 8 && pVari.alpha() == 255;
}

const QColor Sininen(0x00, 0x2f, 0x6c);

} // namespace

class tst_kuvat : public QObject
{
    Q_OBJECT

private slots:
    void kuvakkeenKoot_data();
    void kuvakkeenKoot();
    void kuvakeMuissaKoissa_data();
    void kuvakeMuissaKoissa();
    void lippu_data();
    void lippu();
    void lippuMuillaSuhteilla_data();
    void lippuMuillaSuhteilla();
};

void tst_kuvat::kuvakkeenKoot_data()
{
    QTest::addColumn<int>("koko");
    for (const int koko : KuvakkeenKoot)
        QTest::addRow("%d", koko) << koko;
}

// Every drawn size: the file, the picture the about box takes and the icon's pixmap.
void tst_kuvat::kuvakkeenKoot()
{
    QFETCH(int, koko);
    const QImage odotettu = Pikselit(KuvakeSvgsta(koko));
    QCOMPARE(odotettu.size(), QSize(koko, koko));
    QCOMPARE(Pikselit(QPixmap(":/resurssit/" + KuvakkeenTiedosto(koko))), odotettu);
    QCOMPARE(Pikselit(KuuvaronKuvakeKuvana(QSize(koko, koko), 1.0)), odotettu);
    QCOMPARE(Pikselit(KuuvaronKuvake().pixmap(QSize(koko, koko), 1.0)), odotettu);
}

// Sizes that are not drawn come from the next larger one, or the largest; the red header band
// lies at (10, 18) of the 64-unit drawing.
void tst_kuvat::kuvakeMuissaKoissa_data()
{
    QTest::addColumn<QSize>("koko");
    QTest::addColumn<qreal>("tiheys");
    QTest::addColumn<bool>("piirretty");
    QTest::newRow("32 @2: piirretty 64") << QSize(32, 32) << 2.0 << true;
    QTest::newRow("32 @1,5: piirretty 48") << QSize(32, 32) << 1.5 << true;
    QTest::newRow("40 @1: 48:sta") << QSize(40, 40) << 1.0 << false;
    QTest::newRow("32 @1,25: 48:sta") << QSize(32, 32) << 1.25 << false;
    QTest::newRow("200 @2: 256:sta") << QSize(200, 200) << 2.0 << false;
}

void tst_kuvat::kuvakeMuissaKoissa()
{
    QFETCH(QSize, koko);
    QFETCH(qreal, tiheys);
    QFETCH(bool, piirretty);
    const QPixmap kuva = KuuvaronKuvakeKuvana(koko, tiheys);
    QCOMPARE(kuva.size(), koko * tiheys);
    QCOMPARE(kuva.devicePixelRatio(), tiheys);
    if (piirretty) {
        QImage odotettu = Pikselit(KuvakeSvgsta(qRound(koko.width() * tiheys)));
        odotettu.setDevicePixelRatio(tiheys);
        QCOMPARE(Pikselit(kuva), odotettu);
    }
    const QImage pikselit = kuva.toImage();
    const qreal mittakaava = kuva.width() / 64.0;
    const QColor otsikko(0xd3, 0x2f, 0x2f);
    QVERIFY(Lahella(pikselit.pixelColor((QPointF(10, 18) * mittakaava).toPoint()), otsikko));
    QCOMPARE(pikselit.pixelColor(0, 0).alpha(), 0);
}

void tst_kuvat::lippu_data()
{
    QTest::addColumn<qreal>("suhde");
    // The common screen ratios, and the window's zoom steps up to 250 % on an ordinary screen.
    for (const qreal suhde : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 })
        QTest::addRow("%g", suhde) << suhde;
}

// At these pixel ratios the flag is the one drawn from its source, pixel for pixel: a picture
// drawn for them, not one scaled from another.
void tst_kuvat::lippu()
{
    QFETCH(qreal, suhde);
    const QPixmap odotettu = LippuSvgsta(suhde);
    const QPixmap kuva = LippuKuva(suhde);
    QCOMPARE(kuva.size(), odotettu.size());
    QCOMPARE(kuva.devicePixelRatio(), suhde);
    QCOMPARE(Pikselit(kuva), Pikselit(odotettu));
}

// Other ratios get a flag of the right size, scaled from a drawn one: the cross where it belongs
// and the band above the flag transparent.
void tst_kuvat::lippuMuillaSuhteilla_data()
{
    QTest::addColumn<qreal>("suhde");
    QTest::addColumn<QSize>("pikselit");
    QTest::newRow("1,1") << 1.1 << QSize(18, 18);
    QTest::newRow("3,5") << 3.5 << QSize(56, 56);
    QTest::newRow("4") << 4.0 << QSize(64, 64);
}

void tst_kuvat::lippuMuillaSuhteilla()
{
    QFETCH(qreal, suhde);
    QFETCH(QSize, pikselit);
    const QPixmap kuva = LippuKuva(suhde);
    QCOMPARE(kuva.size(), pikselit);
    QCOMPARE(kuva.devicePixelRatio(), suhde);
    // The cross meets at (6.5, 5.5) of the 18 × 11 flag, which starts (16 − 16 · 11/18) / 2
    // logical pixels from the top.
    const qreal yla = (16 - 16 * 11.0 / 18) / 2;
    const QPointF risti(6.5 * 16 / 18, yla + 5.5 * 16 / 18);
    const QImage kuvanPikselit = kuva.toImage();
    QVERIFY(Lahella(kuvanPikselit.pixelColor((risti * suhde).toPoint()), Sininen));
    QCOMPARE(kuvanPikselit.pixelColor(pikselit.width() / 2, 0).alpha(), 0);
}

QTEST_MAIN(tst_kuvat)
#include "tst_kuvat.moc"
