#pragma once

#include <QCache>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// What a day cell shows, all of it: two cells with the same key look the same to the pixel.
struct Ruudunavain
{
    int Paiva = 0;
    QString Teksti;
    qint32 Tekstivari = 0;
    qint32 Taustavari = 0;
    bool Liputus = false;
    QSize Koko; // of the cell, which rounding may make a pixel larger in some columns
    int Zoomaus = 100;
    qreal Suhde = 1; // device pixels per pixel
    bool operator==(const Ruudunavain &) const = default;
};

size_t qHash(const Ruudunavain &pAvain, size_t pSiemen = 0);

// The glyphs of a cell's names and number cost far more to draw than a ready picture of the cell
// to copy, the more so the larger the window: at 200 % a cell has four times the pixels. A month's
// days keep their texts from year to year, so as the user goes through the years of one month the
// same cells come back, each in another column. A cell is kept as a picture from the second time
// it is drawn: one seen only once (the first paint, a month looked at once) costs no memory and no
// extra copy. The pictures are kept up to a budget, the least used going first.
//
// The budget follows the cells' size: browsing the years of a month brings back its days in every
// weekday and with the moveable feasts, some KuukausiaKuvina months' worth of cells, and a budget
// that holds fewer misses on every key once the cells are large. Pictures of another size are
// dropped when the size changes, so a session that has been through the large zoom steps keeps
// only what the present step needs.
class CRuudunkuvat
{
public:
    static constexpr int KuukausiaKuvina = 2;
    // The cells to be kept are pKoko at pSuhde device pixels per pixel (the larger of a column's
    // rounded sizes).
    void AsetaKoko(QSize pKoko, qreal pSuhde);
    // The budget in kB.
    int Budjetti() const { return int(Kuvat.maxCost()); }

    // The picture of the cell pAvain when one is kept or the cell is worth one now, drawn by
    // pPiirra into a picture of pAvain.Koko at pAvain.Suhde; null when the cell is to be drawn
    // where it stands.
    const QPixmap *Hae(Ruudunavain pAvain, const std::function<void(QPainter &)> &pPiirra);
    // How many cells are kept as pictures.
    int Maara() const { return int(Kuvat.size()); }

private:
    static constexpr qsizetype NahtyjaEnintaan = 2048;
    QSize Koko;
    qreal Suhde = 0;
    QCache<Ruudunavain, QPixmap> Kuvat { 0 };
    QSet<Ruudunavain> Nahdyt;
};
