#include "Mittaukset.h"

#include <QElapsedTimer>

#include <algorithm>

#include "CKalenteriFunktiot.h"
#include "Yhteiset.h"

namespace Penkki {

// Easter and the fifteen feasts of every year 1..9999, best of five rounds.
void Saannot(const PaivaTekstit &pTiedosto)
{
    const CKalenteriFunktiot funktiot;
    qint64 summa = 0; // read at the end, so the compiler cannot drop the work
    double parasSaannot = 1e300;
    double parasTekstit = 1e300;
    for (int kierros = 0; kierros < 5; ++kierros) {
        QElapsedTimer kello;
        kello.start();
        for (int v = 1; v <= 9999; ++v) {
            const QDate p = funktiot.LaskePaasiainen(v);
            summa += p.toJulianDay();
            const QDate paivat[] = { funktiot.LaskeLaskiaisSunnuntai(p),
                funktiot.LaskeLaskiaisTiistai(p), funktiot.LaskeMarianPaiva(p),
                funktiot.LaskePalmuSunnuntai(p), funktiot.LaskePitkaPerjantai(p),
                funktiot.LaskeToinenPaasiaisPaiva(p), funktiot.LaskeRukousSunnuntai(p),
                funktiot.LaskeAitienpaiva(v), funktiot.LaskeKaatuneidenMuistoPaiva(v),
                funktiot.LaskeHelaTorstai(p), funktiot.LaskeHelluntai(p), funktiot.LaskeJuhannus(v),
                funktiot.LaskePyhainPaiva(v), funktiot.LaskeIsanPaiva(v) };
            for (const QDate &paiva : paivat)
                summa += paiva.toJulianDay();
        }
        parasSaannot = std::min(parasSaannot, double(kello.nsecsElapsed()) / 9999.0);

        PaivaTekstit nimet = pTiedosto;
        kello.start();
        for (int v = 1; v <= 9999; ++v)
            ValmisteleVuosi(pTiedosto, v, nimet);
        parasTekstit = std::min(parasTekstit, double(kello.nsecsElapsed()) / 9999.0);
        summa += nimet[1][1].Teksti.size();
    }
    Tulosta("\n2. Säännöt yksin, vuodet 1..9999, paras viidestä kierroksesta:\n");
    Tulosta("   pääsiäinen ja 14 muuta pyhää            %8.3f µs/vuosi\n", parasSaannot / 1000.0);
    Tulosta("   vuoden päivätekstit (palautus, karkauspäivä, pyhät)  %8.3f µs/vuosi\n",
        parasTekstit / 1000.0);
    Tulosta("   (tarkistussumma %lld)\n", static_cast<long long>(summa));
}

} // namespace Penkki
