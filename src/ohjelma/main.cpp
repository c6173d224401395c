#include <cstdio>

#include "Komentorivi.h"
#include "Osat.h"

int main(int argc, char *argv[])
{
    // The options that print and end are read before anything graphical exists: no display, and
    // not even the graphical libraries are loaded for them.
    if (const std::optional<int> tila = AjaKomentorivi(argc, argv))
        return *tila;

    AsetaSovelluksenTiedot();
    using Ikkuna = int (*)(int &, char **);
    QString virhe;
    const auto ikkuna =
        reinterpret_cast<Ikkuna>(OsanFunktio("ikkuna.so", "kuuvaro_ikkuna", &virhe));
    if (!ikkuna) {
        std::fprintf(stderr, "kuuvaro: %s\n", virhe.toUtf8().constData());
        return 1;
    }
    return ikkuna(argc, argv);
}
