#pragma once

#include <QRect>
#include <QtMath>

// The windows keep their designed geometry in twips; at 96 dpi there are 15 twips in a pixel.
// Qt scales the pixels for high-DPI screens itself.
inline int Twipit(double pTwipit)
{
    return qRound(pTwipit / 15.0);
}

inline QRect TwipAlue(double vasen, double yla, double leveys, double korkeus)
{
    return QRect(Twipit(vasen), Twipit(yla), Twipit(leveys), Twipit(korkeus));
}
