#pragma once

#include <QList>
#include <QString>

class QDialog;
class QKeyEvent;
class QLabel;
class QWidget;

// Helpers shared by the colour dialog and the colour picker.

// ("lblVari", 3): "lblVari(3)", the name of element 3 of a control array.
QString OhjaimenNimi(const char *pNimi, int pIndeksi);

// Paints pOhjain's background with pVari (&H00BBGGRR) through its palette, so that the colour
// can be read back with Taustavari.
void AsetaTaustavari(QWidget *pOhjain, qint32 pVari);
qint32 Taustavari(const QWidget *pOhjain);

// A fixed-size dialog of pLeveys × pKorkeus twips with a title but no buttons on its title bar.
void AlustaKiinteaDialogi(QDialog *pDialogi, double pLeveys, double pKorkeus);

// The dialogs have no default and no cancel button: Enter presses only a focused button and
// Escape does nothing. Returns true when pTapahtuma was one of those keys and is now handled.
bool KasitteleDialoginNappain(QDialog *pDialogi, QKeyEvent *pTapahtuma);

// Gives the dialog its 8 pt sans-serif font. The texts were laid out for MS Sans Serif, which is
// narrower than the fonts that stand in for it elsewhere, so the size is stepped down until the
// text of every label in pSovitettavat fits on one line in the width the label was given.
void AsetaDialoginFontti(QDialog *pDialogi, const QList<QLabel *> &pSovitettavat);
