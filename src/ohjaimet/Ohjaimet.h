#pragma once

#include <QRect>
#include <QString>

class QFont;
class QKeyEvent;
class QPainter;
class QPushButton;
class QWidget;

// Small helpers that every window of the program uses on its controls.

// ("lblKuukausi", 5): "lblKuukausi(5)", the name of element 5 of a control array, as the controls
// are written.
QString OhjaimenNimi(const char *pNimi, int pIndeksi);

// Colours are &H00BBGGRR values and go through the palette, so that they can be read back. A
// colour set on a window reaches every control in it that has none of its own: a window that
// chooses its background chooses its text colour too, or a dark desktop theme would draw light
// text on it.
void AsetaTekstinvari(QWidget *pOhjain, qint32 pVari);
void AsetaTaustavari(QWidget *pOhjain, qint32 pVari);
qint32 Taustavari(const QWidget *pOhjain);

// The keyboard focus mark of a clickable label or a grid cell: a dotted black rectangle on a white
// one along pAlue, which shows on any colour, light or dark.
void PiirraKohdistusmerkki(QPainter &pMaalari, const QRect &pAlue);

// Whether a font family is installed, without asking fontconfig for each name.
bool OnFonttiperhe(const QString &pPerhe);

// A push button named pNimi, read out as its caption without the access-key mark. It is never
// a default button: in this program's windows Enter presses only the focused button.
QPushButton *LuoPainike(
    QWidget *pVanhempi, const char *pNimi, const QString &pTeksti, const QRect &pAlue = {});

// Enter presses the focused button, as Space does: there is no default button for it to fall back
// on. Enter is Return, or the keypad's Enter, with no other modifier. Returns true when pTapahtuma
// is Enter: pKohdistettu has been clicked if it is a push button, and the key is accepted.
bool PainaEnterilla(QWidget *pKohdistettu, QKeyEvent *pTapahtuma);

// The designed fonts are old Windows faces. Where they are missing, Liberation Sans and Serif
// stand in: they were drawn to the metrics of Arial and Times, so the texts keep the widths the
// controls were laid out for. DejaVu is the last resort. A family without "Sans" is a serif one.
// The points are those of a 96 dpi screen, so that a text keeps to the twips of its control
// whatever the desktop's font resolution; pMittakaava is the window's zoom.
QFont Fontti(const QString &pPerhe, qreal pPisteet, bool pLihava = false, qreal pMittakaava = 1);

// The old default dialog font, for controls without a font of their own.
QFont Dialogifontti(qreal pMittakaava = 1);

// About the width a window needs for its title bar to show pOtsikko whole. The window manager's
// font is not known to Qt: the title-bar font it offers, in bold as most window managers draw
// titles, stands in, with room beside the text for the window's icon and three buttons as wide as
// the bar is tall.
int OtsikkorivinLeveys(const QString &pOtsikko);
