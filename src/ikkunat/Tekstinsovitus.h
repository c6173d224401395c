#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <array>
#include <iterator>
#include <memory>
#include <utility>

#include "Nimipaivat.h"

// A day text is fitted by going down these steps until it fits the cell: the designed size, two
// smaller sizes, each then narrowed. The sizes are pixels of the designed window; a step is used
// only while its letters stay readable on the screen: at least 8 of the screen's own pixels high
// and narrowed to no less than 90 %. A sharper screen thus lets smaller designed sizes through.
// Where the last readable step stands above that floor (8.75 screen pixels at 125 %), the floor
// itself, 8 screen pixels at 90 %, is one step more.
struct Porras
{
    qreal Pikselit;
    int Venytys; // per cent of the normal width
};
inline constexpr Porras Portaat[] = { { 9, 100 }, { 8, 100 }, { 8, 90 }, { 7, 100 }, { 7, 90 },
    { 6, 100 }, { 6, 90 }, { 5, 100 }, { 5, 90 }, { 4, 100 }, { 4, 90 } };
inline constexpr int PortaitaKpl = int(std::size(Portaat));
inline constexpr qreal PieninNaytonPikselikoko = 8;

// The steps readable at pMittakaava screen pixels per designed pixel; the first always is.
int LuettaviaPortaita(qreal pMittakaava);

// How a day text was fitted into its cell: the step of the fitting ladder (0 is the designed
// size; the floor step, when there is one, comes after the last readable one), whether it had to
// be cut short with "…", and the font it got: its height in the screen's own pixels and its width
// in per cent.
struct Tekstinsovitus
{
    int Porras = 0;
    bool Lyhennetty = false;
    qreal NaytonPikselit = 0;
    int Venytys = 100;
    QString Naytetty; // the text as drawn, lines apart
    bool LihavatLyhenteet = false; // the feasts' labels in a heavier weight than the names
    QStringList Korostetut; // the names drawn bold and underlined, as shown
};

// The fitting ladder: a day's text laid out in the room under a cell's number at the largest
// readable step it fits, and what it laid out kept, as a month's texts come back with every year
// shown.
class CTekstinSovitin
{
public:
    struct Asettelu
    {
        QTextLayout Teksti;
        Tekstinsovitus Tulos;
    };

    // Day pPaiva's text laid out in pAlue with the steps' fonts pFontit, for pMittakaava screen
    // pixels per designed pixel. The names of pKorostetut (the user's remembered ones, letter
    // case ignored) are bold and underlined, and fitted so.
    const Asettelu &Asettele(const Paivateksti &pPaiva,
        const std::array<QFont, PortaitaKpl> &pFontit, QSize pAlue, qreal pMittakaava,
        const QStringList &pKorostetut = {}) const;
    void Unohda() { Asettelut.clear(); }
    // Forgets what it laid out once it keeps more than pEnintaan texts.
    void Karsi(qsizetype pEnintaan)
    {
        if (Asettelut.size() > pEnintaan)
            Asettelut.clear();
    }

private:
    // By the day's labels and names (one line each) and the scale they were laid out for.
    mutable QHash<std::pair<QString, qreal>, std::shared_ptr<Asettelu>> Asettelut;
};
