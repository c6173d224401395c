#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's icon, a torn-off calendar page, drawn from the compiled-in SVG.

// The icon in the usual sizes of title bars, task bars and launchers.
QIcon KuuvaronKuvake();

// The icon as one picture of pKoko logical pixels for a screen of pixel ratio pTiheys.
QPixmap KuuvaronKuvakeKuvana(QSize pKoko, qreal pTiheys);

// Gives every window of the program the icon. Call once from main(), after the application
// object exists.
void AsetaSovelluksenKuvake();
