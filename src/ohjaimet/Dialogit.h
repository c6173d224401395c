#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QDialog;
class QFont;
class QKeyEvent;
class QLabel;
class QWidget;

// The zoom of the program: the main window's step (1 at the designed size), which every window
// and popup of the program's own follows: dialogs, message boxes, the help, menus and tooltips.
// Setting it scales the tooltips' font at once.
void AsetaOhjelmanZoomaus(qreal pZoomaus);
qreal OhjelmanZoomaus();

// The font the desktop gives pOhjain's kind of control (a menu, a message box), scaled to the
// program's zoom.
QFont ZoomattuFontti(const QWidget *pOhjain);

// Gives a window that the desktop lays out (a message box, an input dialog, a menu) the desktop's
// font at the program's zoom, before it is shown: its layout then sizes it to the larger text.
void ZoomaaPonnahdus(QWidget *pIkkuna);

// A modal message box titled "Kuuvaro" with pPainikkeet, at the program's zoom; returns the button
// pressed. Escape answers with the box's escape button (No, or OK when that is the only one).
QMessageBox::StandardButton NaytaViesti(QWidget *pOmistaja, QMessageBox::Icon pIkoni,
    const QString &pTeksti, QMessageBox::StandardButtons pPainikkeet = QMessageBox::Ok,
    const QString &pOtsikko = QString());

// Helpers for the program's fixed-size dialogs: their frame, their keys and their font.

// A fixed-size dialog of pLeveys × pKorkeus twips with a title but no buttons on its title bar.
void AlustaKiinteaDialogi(QDialog *pDialogi, double pLeveys, double pKorkeus);

// Scales a window built at the designed size to the main window's zoom pZoomaus (1 at the
// designed size): its fixed size, the places of its named controls and every font set in it.
// Places are scaled by their edges, so that controls that met still meet. A window inside it (a
// dialog it opens) gets the same zoom and keeps its place on the screen.
void ZoomaaIkkuna(QWidget *pIkkuna, qreal pZoomaus);

// The dialogs have no default button: Enter presses only a focused button. Escape cancels the
// dialog (reject), as on every desktop. Returns true when pTapahtuma was one of those keys and is
// now handled.
bool KasitteleDialoginNappain(QDialog *pDialogi, QKeyEvent *pTapahtuma);

// Gives the dialog its 8 pt sans-serif font. The texts were laid out for MS Sans Serif, which is
// narrower than the fonts that stand in for it elsewhere, so the size is stepped down until the
// text of every label in pSovitettavat fits on one line in the width the label was given.
void AsetaDialoginFontti(QDialog *pDialogi, const QList<QLabel *> &pSovitettavat);
