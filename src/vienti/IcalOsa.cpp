// The export library's one entry: the functions of IcalVienti.h, which need libical.
#include "IcalVienti.h"
#include "Vientiosa.h"

extern "C" __attribute__((visibility("default"))) const IcalOsanFunktiot *kuuvaro_ical()
{
    static constexpr IcalOsanFunktiot funktiot { &KirjoitaIcal, &VieIcal };
    return &funktiot;
}
