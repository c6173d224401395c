#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// The program's icon, a torn-off calendar page, and the flag of flag days. Both are drawn from
// their SVG sources (src/ikkunat/resurssit) into PNG files at build time and compiled in.

// The icon in the usual sizes of title bars, task bars and launchers.
QIcon KuuvaronKuvake();

// The icon as one picture of pKoko logical pixels for a screen of pixel ratio pTiheys.
QPixmap KuuvaronKuvakeKuvana(QSize pKoko, qreal pTiheys);

// A button's picture drawn by pPiirra in a square of 16 × 16 units whenever a size is asked
// for: nothing is drawn before the button is painted, and every zoom step gets it sharp.
QIcon PiirrettyKuvake(std::function<void(QPainter &)> pPiirra);

// Gives every window of the program the icon, once the first window has been painted. Call once
// from main(), after the application object exists.
void AsetaSovelluksenKuvake();

// The flag at its own 18:11 proportions, centred in a transparent square of LippuKuvanKoko
// logical pixels, for a screen of pixel ratio pPikselisuhde.
QPixmap LippuKuva(qreal pPikselisuhde);

// What the build draws, and where the program finds it. The flag is drawn for each zoom step of
// the main window up to 250 % and for the common screen ratios, so that it is only ever made
// smaller from a drawn one, never stretched.
inline constexpr int KuvakkeenKoot[] = { 16, 22, 24, 32, 48, 64, 128, 256 };
inline constexpr int LippuKuvanKoko = 16;
inline constexpr qreal LipunPikselisuhteet[] = { 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0 };

inline QString KuvakkeenTiedosto(int pKoko)
{
    return QStringLiteral("kuvake-%1.png").arg(pKoko);
}

// Named by percent, not "@2x": Qt reads a pixel ratio from that suffix, and only for whole ones.
inline QString LipunTiedosto(qreal pPikselisuhde)
{
    return QStringLiteral("lippu-%1.png").arg(qRound(pPikselisuhde * 100));
}
