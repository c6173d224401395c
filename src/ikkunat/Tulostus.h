#pragma once

#include "Nimipaivat.h"

class QIcon;
class QPrintPreviewDialog;
class QWidget;

// The window's print: Qt's print preview, where the user picks the layout (the shown month, the
// shown year on one page, the year's name list), and in Qt's own dialogs the printer, the paper,
// the orientation and "Print to file" (PDF). The pages are those of --pdf (Tuloste.h).
//
// Opens the preview over pIsanta without waiting for it (QDialog::open): nothing stops while it
// is up, and it deletes itself, with its printer, when closed. pAlkuperaiset are the name-day
// file's days; the preview draws from its own copy, so the window may read the file again
// meanwhile. Returns the dialog, named frmTulostus; its layout choice is cboAsettelu.
QPrintPreviewDialog *AvaaTulostus(
    QWidget *pIsanta, int pVuosi, int pKuukausi, const PaivaTekstit &pAlkuperaiset);

// The print button's picture, a printer, drawn as lines so that it is sharp at every zoom.
QIcon TulostinKuvake();
