#pragma once

#include <QString>

class QWidget;

// The program's help document, compiled into the program.
inline const QString KuuvaronOhjetiedosto = QStringLiteral(":/ohje/Kuuvaro.html");

// Registers pTiedosto as the program's help document (a file name or a ":/" resource) and, the
// first time, makes F1 open it from every window of the program, modal dialogs included.
void AsetaOhjetiedosto(const QString &pTiedosto);

// The registered help document; empty until AsetaOhjetiedosto has been called.
QString Ohjetiedosto();

// Opens the help window at the document's contents, usable above whatever modal dialog is
// open. pMista is the widget where the help was asked for (null when unknown).
void NaytaOhje(QWidget *pMista = nullptr);

// Presses F1 on behalf of the user: the key goes to the focused widget, or to pIkkuna when
// nothing has the focus, and is handled as a real F1 would be.
void LahetaF1(QWidget *pIkkuna);
