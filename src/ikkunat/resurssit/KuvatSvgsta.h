#pragma once

#include <QPixmap>

class QSvgRenderer;

// How the program's pictures are drawn from their SVG sources. The build draws its PNG files with
// these (piirra_kuvat.cpp), and tst_kuvat draws with them again to check what the program shows.

// The icon, filling a square of pKoko pixels.
QPixmap PiirraKuvake(QSvgRenderer &pPiirtaja, int pKoko);

// The flag at its own proportions, centred in a square of LippuKuvanKoko logical pixels, drawn at
// the pixel density of the screen it is for.
QPixmap PiirraLippu(QSvgRenderer &pPiirtaja, qreal pPikselisuhde);
