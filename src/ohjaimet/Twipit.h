#pragma once

#include <QRect>

#include <cmath>

// The windows keep their designed geometry in twips (1/1440 inch). At 96 dpi a pixel is 15 twips;
// Qt scales logical pixels for high-DPI screens, so this one factor holds everywhere.
inline constexpr double TwipejaPikselissa = 15.0;

inline int Twipit(double pTwipit)
{
    return static_cast<int>(std::lround(pTwipit / TwipejaPikselissa));
}

inline QRect TwipAlue(double pVasen, double pYla, double pLeveys, double pKorkeus)
{
    return QRect(Twipit(pVasen), Twipit(pYla), Twipit(pLeveys), Twipit(pKorkeus));
}
