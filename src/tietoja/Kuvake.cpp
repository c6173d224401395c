#include "tietoja/Kuvake.h"

#include <QGuiApplication>
#include <QImageReader>

#include <iterator>

namespace {
const QString Kansio = QStringLiteral(":/resurssit/");

// Set once main() has given the application the icon.
bool SovelluksellaKuvake = false;

// Read as PNG without asking the image format plugins first: finding out that none of them
// reads PNG loads every one of them (the SVG plugin and Qt SVG among them), which took a third of
// the icon's cost.
QPixmap Lue(const QString &pTiedosto)
{
    QImageReader lukija(Kansio + pTiedosto, "png");
    lukija.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lukija.read());
}

// pKuva as pPikselit device pixels at pTiheys: the drawn size where there is one, otherwise a
// larger one scaled down, which keeps more of the drawing than a smaller one scaled up.
QPixmap Mitoita(QPixmap pKuva, QSize pPikselit, qreal pTiheys)
{
    if (pKuva.size() != pPikselit)
        pKuva = pKuva.scaled(pPikselit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pKuva.setDevicePixelRatio(pTiheys);
    return pKuva;
}
} // namespace

QPixmap KuuvaronKuvakeKuvana(QSize pKoko, qreal pTiheys)
{
    const QSize pikselit = pKoko * pTiheys;
    int koko = *std::rbegin(KuvakkeenKoot);
    for (const int piirretty : KuvakkeenKoot) {
        if (piirretty >= pikselit.width() && piirretty >= pikselit.height()) {
            koko = piirretty;
            break;
        }
    }
    return Mitoita(Lue(KuvakkeenTiedosto(koko)), pikselit, pTiheys);
}

QIcon KuuvaronKuvake()
{
    // The main window asks for the icon right after main() has given it to the application: it
    // gets the application's copy.
    if (SovelluksellaKuvake)
        return QGuiApplication::windowIcon();

    // QIcon::addFile would read each file at once too (Qt 6.4 does not defer it), and through the
    // image format plugins; the X11 platform asks for every size as soon as a window has the icon.
    QIcon kuvake;
    for (const int koko : KuvakkeenKoot)
        kuvake.addPixmap(Lue(KuvakkeenTiedosto(koko)));
    return kuvake;
}

void AsetaSovelluksenKuvake()
{
    QGuiApplication::setWindowIcon(KuuvaronKuvake());
    SovelluksellaKuvake = true;
}

QPixmap LippuKuva(qreal pPikselisuhde)
{
    qreal suhde = *std::rbegin(LipunPikselisuhteet);
    for (const qreal piirretty : LipunPikselisuhteet) {
        if (piirretty >= pPikselisuhde) {
            suhde = piirretty;
            break;
        }
    }
    return Mitoita(Lue(LipunTiedosto(suhde)), QSize(LippuKuvanKoko, LippuKuvanKoko) * pPikselisuhde,
        pPikselisuhde);
}
