#include "Nimipaivat.h"

#include "Kalenterisaannot.h"

namespace {

// The feasts and names of day pJatko follow those of pPaiva.
void Liita(Paivateksti &pPaiva, const Paivateksti &pJatko)
{
    pPaiva.Juhlat += pJatko.Juhlat;
    if (pPaiva.Nimilista.isEmpty())
        pPaiva.Nimilista = pJatko.Nimilista;
    else if (!pJatko.Nimilista.isEmpty())
        pPaiva.Nimilista += QStringLiteral(", ") + pJatko.Nimilista;
    pPaiva.Pyha = pPaiva.Pyha || pJatko.Pyha;
    pPaiva.Liputus = pPaiva.Liputus || pJatko.Liputus;
}

// Until 1996 the Finnish almanac's leap day was 24 February, and in leap years the names of 24 to
// 27 February moved one day later. Entry 28 holds what belongs to 28 February itself, entry 29
// the names of the month's last day.
void SiirraHelmikuunNimet(PaivaTekstit &pNimet)
{
    Liita(pNimet.Paiva(2, 28), pNimet.Paiva(2, 27));
    pNimet.Paiva(2, 27) = Paivateksti();
    for (int b = 27; b >= 25; --b) {
        Liita(pNimet.Paiva(2, b), pNimet.Paiva(2, b - 1));
        pNimet.Paiva(2, b - 1) = Paivateksti();
    }
}

} // namespace

// Two almanac rules, the table's leap-day eras: until the leap year 1996 the leap day was
// 24 February and the names after it moved; from 2000 on the leap day is 29 February, nobody's
// name day, and no name moves. In every year without 29 February the names of the month's last
// day (entry 29) are shown on the 28th; entry 29 itself stays, unshown but still searched.
void SovitaKarkauspaiva(PaivaTekstit &pNimet, int pVuosi, const Juhlasaannot &pSaannot)
{
    const bool karkausvuosi = OnKarkausvuosi(pVuosi);
    if (karkausvuosi && pSaannot.NimetSiirtyvat(pVuosi)) {
        SiirraHelmikuunNimet(pNimet);
        return;
    }
    Liita(pNimet.Paiva(2, 28), pNimet.Paiva(2, 29));
    if (karkausvuosi)
        pNimet.Paiva(2, 29) = Paivateksti();
}
