#include "Kentat.h"

#include "Tavut.h"

namespace {

bool OnErotin(char pTavu)
{
    return pTavu == ',' || pTavu == '\n' || pTavu == '\r';
}

} // namespace

// Reads one field at pKohta and moves pKohta past the comma or line end that ends it (CR LF
// counts as one line end). Returns false when no whole field is there: the data ends before a
// field starts, or the bound cuts a field short. The separators are ASCII, which no byte of a
// UTF-8 sequence is, so the fields can be found before the text is decoded.
//
// A quoted field runs to the next quote, commas and line ends included; what follows the closing
// quote on its line is dropped. A quote that is never closed takes the rest of the data: the
// field is kept, so a file cut inside its last field still gives all the days before it.
bool LueKentta(CTavut &pTavut, qsizetype &pKohta, Kentta &pKentta)
{
    while (pTavut.On(pKohta) && pTavut[pKohta] == ' ')
        ++pKohta;
    if (!pTavut.On(pKohta))
        return false;

    qsizetype k = pKohta;
    if (pTavut[k] == '"') {
        pKentta.Alku = ++k;
        while (pTavut.On(k) && pTavut[k] != '"')
            ++k;
        if (pTavut.RajaVastassa())
            return false;
        pKentta.Loppu = k;
        if (pTavut.On(k))
            ++k;
        while (pTavut.On(k) && !OnErotin(pTavut[k]))
            ++k;
    } else {
        pKentta.Alku = k;
        while (pTavut.On(k) && !OnErotin(pTavut[k]))
            ++k;
        if (pTavut.RajaVastassa())
            return false;
        pKentta.Loppu = k;
    }

    if (pTavut.On(k))
        k += pTavut[k] == '\r' && pTavut.On(k + 1) && pTavut[k + 1] == '\n' ? 2 : 1;
    pKohta = k;
    return true;
}
