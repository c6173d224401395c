#pragma once

class QTextEdit;
class QWidget;

// The keyboard focus, plain to see in every window of the program. Qt's styles mark a focused
// control only after a key has moved the focus, and some controls (scroll bars) never: a user who
// tabs on from the year box cannot tell where the next key goes.

// From the first call on, the control that has the focus in any window of the program carries a
// ring around it, from the moment it gets the focus, however it got it. The ring is black or
// white, whichever stands out more from the ground around the control (at least 4.5 : 1), with a
// pixel of that ground between the ring and the control. Calling it again does nothing more.
void NaytaKohdistus();

// pOhjain draws its own focus mark (on a part of itself, as the grid marks one day): no ring.
// With pOma false it gets the ring again.
void KaytaOmaaKohdistusmerkkia(QWidget *pOhjain, bool pOma = true);
bool KayttaaOmaaKohdistusmerkkia(const QWidget *pOhjain);

// A link that the keyboard has reached in pTeksti is drawn in reverse, in the base colour on the
// link colour, in place of the style's thin dotted box.
void KorostaKohdistettuLinkki(QTextEdit *pTeksti);
