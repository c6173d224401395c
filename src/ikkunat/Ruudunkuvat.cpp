/*
 * Keeps day-cell pictures in a cache priced in kB, keyed by everything a cell shows. A key's first
 * request only marks it seen and returns null; its second draws and keeps the picture. AsetaKoko
 * empties both the cache and the seen set whenever the size or scale changes.
 */
#include "Ruudunkuvat.h"

#include <QPainter>
#include <QtMath>

#include "KuukausiMalli.h"

#include <memory>

size_t qHash(const Ruudunavain &pAvain, size_t pSiemen)
{
    return qHashMulti(pSiemen, pAvain.Paiva, pAvain.Teksti, pAvain.Tekstivari, pAvain.Taustavari,
        pAvain.Liputus, pAvain.Koko.width(), pAvain.Koko.height(), pAvain.Zoomaus, pAvain.Suhde);
}

void CRuudunkuvat::AsetaKoko(QSize pKoko, qreal pSuhde)
{
    if (pKoko == Koko && pSuhde == Suhde)
        return;
    Koko = pKoko;
    Suhde = pSuhde;
    Kuvat.clear();
    Nahdyt.clear();
    const qint64 tavuja =
        qint64(qCeil(pKoko.width() * pSuhde)) * qCeil(pKoko.height() * pSuhde) * 4;
    const qint64 soluja = qint64(KuukausiaKuvina) * CKuukausiMalli::Paivaruutuja;
    Kuvat.setMaxCost(qsizetype(soluja * (tavuja / 1024 + 1)));
}

const QPixmap *CRuudunkuvat::Hae(Ruudunavain pAvain, const std::function<void(QPainter &)> &pPiirra)
{
    if (const QPixmap *kuva = Kuvat.object(pAvain))
        return kuva;
    if (!Nahdyt.contains(pAvain)) {
        // Clearing the whole set bounds its memory, at the price of forgetting which cells were
        // seen.
        if (Nahdyt.size() >= NahtyjaEnintaan)
            Nahdyt.clear();
        Nahdyt.insert(std::move(pAvain));
        return nullptr;
    }
    auto kuva = std::make_unique<QPixmap>(pAvain.Koko * pAvain.Suhde);
    kuva->setDevicePixelRatio(pAvain.Suhde);
    {
        QPainter maalari(kuva.get());
        pPiirra(maalari);
    }
    // Priced like the budget, in kB rounded up, so the counts compare.
    const int kt = int(qint64(kuva->width()) * kuva->height() * kuva->depth() / 8 / 1024) + 1;
    const QPixmap *tulos = kuva.get();
    // QCache refuses and deletes a picture dearer than the whole budget; the caller then draws in
    // place.
    if (!Kuvat.insert(pAvain, kuva.release(), kt))
        return nullptr;
    return tulos;
}
