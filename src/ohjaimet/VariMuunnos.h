#pragma once

#include <QColor>

#include "Varit.h"

// A stored colour &H00BBGGRR as the painter's QColor and back. QColor belongs to QtGui, so
// these live in the GUI library and keep the colour table itself QtCore-only.
QColor VariQColoriksi(qint32 pVari);
qint32 QColorVariksi(const QColor &pVari);
