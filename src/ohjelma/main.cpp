#include "Ikkuna.h"
#include "Komentorivi.h"

int main(int argc, char *argv[])
{
    // The options that print and end are read and run before anything graphical exists: no
    // QApplication, so no display is opened, no platform plugin loaded and no font read for them.
    if (const std::optional<int> tila = AjaKomentorivi(argc, argv))
        return *tila;

    AsetaSovelluksenTiedot();
    return AjaIkkuna(argc, argv);
}
