#pragma once

#include <QString>

// Kuuvaro's private libraries: the window and the iCalendar export are loaded only by the calls
// that need them, so that a command-line call maps neither the graphical libraries nor libical.
//
// They are looked for in one folder only, found from the executable's own location (the folder
// the build gave, relative to it), never from the environment: nobody can plant a library that
// Kuuvaro would load instead.

// The function pNimi of the private library pTiedosto (a file name without a folder), which is
// loaded on the first call and stays loaded. nullptr when the library or the function is
// missing; then pVirhe, when given, says why in Finnish.
void *OsanFunktio(const char *pTiedosto, const char *pNimi, QString *pVirhe = nullptr);
