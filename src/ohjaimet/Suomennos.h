#pragma once

// Qt's own texts in Finnish: the buttons of its message boxes and the whole of its file dialog,
// which the window's export uses. Loads Qt's Finnish translation (qtbase_fi, from the package
// qt6-translations-l10n) and, in front of it, the few texts it lacks or words otherwise than
// Kuuvaro: Qt 6 names a folder in the dialog's type column under a context that the translation,
// made for Qt 5, does not have ("Folder"), and its "Peru" is "Peruuta" in Kuuvaro's own dialogs.
// Call once, with the application object made; the translators live as long as the program.
void AsennaSuomennos();
