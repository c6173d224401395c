#pragma once

#include <QRect>

#include <cmath>

// The windows are laid out in twips, 1/1440 inch: 15 twips make one pixel at 96 dpi, and Qt
// scales pixels for screens of higher density.
inline int Twipit(double pTwipit)
{
    return int(std::lround(pTwipit / 15.0));
}

inline QRect TwipAlue(double vasen, double yla, double leveys, double korkeus)
{
    return QRect(Twipit(vasen), Twipit(yla), Twipit(leveys), Twipit(korkeus));
}
