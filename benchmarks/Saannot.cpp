/*
 * Times the calendar rules with no window, in five rounds. Each round times Easter and every rule
 * in force for the years 1..9999, then times preparing each year's day texts into a copy of the
 * given file. The fastest per-year time of each is kept, and a checksum of the results is printed.
 */
#include "Mittaukset.h"

#include <QElapsedTimer>

#include <algorithm>

#include "Juhlasaannot.h"
#include "Kalenterisaannot.h"
#include "Yhteiset.h"

namespace Penkki {

// Easter and the rules table's feasts of every year 1..9999, best of five rounds.
void Saannot(const PaivaTekstit &pTiedosto)
{
    const Juhlasaannot &saannot = OhjelmanJuhlasaannot();
    qint64 summa = 0; // read at the end, so the compiler cannot drop the work
    double parasSaannot = 1e300;
    double parasTekstit = 1e300;
    for (int kierros = 0; kierros < 5; ++kierros) {
        QElapsedTimer kello;
        kello.start();
        for (int v = 1; v <= 9999; ++v) {
            const QDate p = LaskePaasiainen(v);
            summa += p.toJulianDay();
            for (const JuhlaSaanto &saanto : saannot.Rivit) {
                if (saanto.Voimassa(v))
                    summa += SaannonPaiva(saanto, p).toJulianDay();
            }
        }
        // Nanoseconds per year for this round. The smallest over the five rounds is kept, which
        // leaves out rounds slowed by other load.
        parasSaannot = std::min(parasSaannot, double(kello.nsecsElapsed()) / 9999.0);

        // A fresh copy each round, so every round starts from the same texts.
        PaivaTekstit nimet = pTiedosto;
        kello.start();
        for (int v = 1; v <= 9999; ++v)
            ValmisteleVuosi(pTiedosto, v, saannot, nimet);
        parasTekstit = std::min(parasTekstit, double(kello.nsecsElapsed()) / 9999.0);
        // Reads one prepared text into the checksum, so the second loop's work is used too.
        summa += nimet.Paiva(1, 1).Teksti().size();
    }
    Tulosta("\n2. Säännöt yksin, vuodet 1..9999, paras viidestä kierroksesta:\n");
    Tulosta(
        "   pääsiäinen ja taulun voimassa olevat juhlat  %8.3f µs/vuosi\n", parasSaannot / 1000.0);
    Tulosta("   vuoden päivätekstit (palautus, karkauspäivä, pyhät)  %8.3f µs/vuosi\n",
        parasTekstit / 1000.0);
    Tulosta("   (tarkistussumma %lld)\n", static_cast<long long>(summa));
}

} // namespace Penkki
