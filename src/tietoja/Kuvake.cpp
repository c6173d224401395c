#include "tietoja/Kuvake.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const QString KuvakeTiedosto = QStringLiteral(":/resurssit/kuvake.svg");

// Set once main() has given the application the icon.
bool SovelluksellaKuvake = false;

QPixmap Piirra(QSvgRenderer &pPiirtaja, QSize pKoko, qreal pTiheys)
{
    QPixmap kuva(pKoko * pTiheys);
    kuva.setDevicePixelRatio(pTiheys);
    kuva.fill(Qt::transparent);
    QPainter maalari(&kuva);
    maalari.setRenderHint(QPainter::Antialiasing);
    // The painter works in logical pixels; the renderer fills them at the pixmap's own density.
    pPiirtaja.render(&maalari, QRectF(QPointF(0, 0), QSizeF(pKoko)));
    return kuva;
}
} // namespace

QPixmap KuuvaronKuvakeKuvana(QSize pKoko, qreal pTiheys)
{
    QSvgRenderer piirtaja(KuvakeTiedosto);
    return Piirra(piirtaja, pKoko, pTiheys);
}

QIcon KuuvaronKuvake()
{
    // Drawing the eight sizes took a tenth of the start-up, and the main window asks for the icon
    // right after main() has given it to the application: it gets the application's copy.
    if (SovelluksellaKuvake)
        return QGuiApplication::windowIcon();

    // Rendered once per size rather than through the SVG icon plugin, so the icon does not
    // depend on which Qt plugins the system happens to have. The drawing is parsed once.
    QSvgRenderer piirtaja(KuvakeTiedosto);
    QIcon kuvake;
    for (const int koko : { 16, 22, 24, 32, 48, 64, 128, 256 })
        kuvake.addPixmap(Piirra(piirtaja, QSize(koko, koko), 1.0));
    return kuvake;
}

void AsetaSovelluksenKuvake()
{
    QGuiApplication::setWindowIcon(KuuvaronKuvake());
    SovelluksellaKuvake = true;
}
