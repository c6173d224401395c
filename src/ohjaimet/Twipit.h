#pragma once

#include <QRect>

#include <cmath>

// The windows keep their designed geometry in twips (1/1440 inch). At 96 dpi and the designed
// size a pixel is 15 twips; Qt scales logical pixels for high-DPI screens, and a window the user
// zooms passes its own scale, 1 at the designed size.
inline constexpr double TwipejaPikselissa = 15.0;

inline int Twipit(double pTwipit, double pMittakaava = 1)
{
    return static_cast<int>(std::lround(pTwipit * pMittakaava / TwipejaPikselissa));
}

// Edges are rounded, not sizes: rectangles that meet in twips meet in pixels at every scale.
inline QRect TwipAlue(
    double pVasen, double pYla, double pLeveys, double pKorkeus, double pMittakaava = 1)
{
    const int vasen = Twipit(pVasen, pMittakaava), yla = Twipit(pYla, pMittakaava);
    return QRect(vasen, yla, Twipit(pVasen + pLeveys, pMittakaava) - vasen,
        Twipit(pYla + pKorkeus, pMittakaava) - yla);
}
