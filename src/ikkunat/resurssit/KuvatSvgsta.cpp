#include "KuvatSvgsta.h"

#include <QPainter>
#include <QSvgRenderer>

#include "Kuvake.h"

QPixmap PiirraKuvake(QSvgRenderer &pPiirtaja, int pKoko)
{
    QPixmap kuva(pKoko, pKoko);
    kuva.fill(Qt::transparent);
    QPainter maalari(&kuva);
    maalari.setRenderHint(QPainter::Antialiasing);
    pPiirtaja.render(&maalari, QRectF(0, 0, pKoko, pKoko));
    return kuva;
}

QPixmap PiirraLippu(QSvgRenderer &pPiirtaja, qreal pPikselisuhde)
{
    QPixmap kuva(QSize(LippuKuvanKoko, LippuKuvanKoko) * pPikselisuhde);
    kuva.setDevicePixelRatio(pPikselisuhde);
    kuva.fill(Qt::transparent);
    const QSizeF luonnollinen = pPiirtaja.defaultSize();
    const qreal korkeus = LippuKuvanKoko * luonnollinen.height() / luonnollinen.width();
    QPainter maalari(&kuva);
    pPiirtaja.render(&maalari, QRectF(0, (LippuKuvanKoko - korkeus) / 2, LippuKuvanKoko, korkeus));
    return kuva;
}
