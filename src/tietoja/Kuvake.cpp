#include "tietoja/Kuvake.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

namespace {
const QString KuvakeTiedosto = QStringLiteral(":/resurssit/kuvake.svg");
} // namespace

QPixmap KuuvaronKuvakeKuvana(QSize pKoko, qreal pTiheys)
{
    QPixmap kuva(pKoko * pTiheys);
    kuva.setDevicePixelRatio(pTiheys);
    kuva.fill(Qt::transparent);
    QSvgRenderer piirtaja(KuvakeTiedosto);
    QPainter maalari(&kuva);
    maalari.setRenderHint(QPainter::Antialiasing);
    // The painter works in logical pixels; the renderer fills them at the pixmap's own density.
    piirtaja.render(&maalari, QRectF(QPointF(0, 0), QSizeF(pKoko)));
    return kuva;
}

QIcon KuuvaronKuvake()
{
    // Rendered once per size rather than through the SVG icon plugin, so the icon does not
    // depend on which Qt plugins the system happens to have.
    QIcon kuvake;
    for (const int koko : { 16, 22, 24, 32, 48, 64, 128, 256 })
        kuvake.addPixmap(KuuvaronKuvakeKuvana(QSize(koko, koko), 1.0));
    return kuvake;
}

void AsetaSovelluksenKuvake()
{
    QGuiApplication::setWindowIcon(KuuvaronKuvake());
}
