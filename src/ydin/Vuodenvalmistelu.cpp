#include "Nimipaivat.h"

#include <QVarLengthArray>

#include "Kalenterisaannot.h"
#include "Paivataulu.h"

namespace {

// Per feast of the table's Juhlahakemisto, for one year: whether the file carries its label, and
// whether the label stays where the file has it.
struct CVuodenJuhla
{
    bool Loytyi = false;
    bool Paikallaan = false;
};

using VuodenJuhlat = QVarLengthArray<CVuodenJuhla, 96>;

// The labels the file carries at the front of day pPaiva, as the year of pPaasiainen had them:
// a feast that the year keeps on this day keeps its label as the file writes it, with the year's
// name and kinds; one that had no rule that year, or a rule that puts it on another day, is taken
// off (the other day gets it with the feasts the file does not carry). pJuhlat says which feasts
// were there and which stay. A day without such labels is left as the file has it.
void SovitaTiedostonLyhenteet(Paivateksti &pTeksti, const Juhlahakemisto::Tiedostopaiva &pPaiva,
    QDate pPaasiainen, const Juhlasaannot &pSaannot, VuodenJuhlat &pJuhlat)
{
    const int vuosi = pPaasiainen.year();
    // The year's row of each label read, or nullptr for a label the year takes off.
    QVarLengthArray<const JuhlaSaanto *, 4> saannot;
    bool poistettu = false;
    bool muuttui = false;
    for (const Juhla &tiedoston : std::as_const(pTeksti.Juhlat)) {
        const Juhlahakemisto::Lyhenne *lyhenne = nullptr;
        for (const Juhlahakemisto::Lyhenne &ehdokas : pPaiva.Lyhenteet) {
            if (OnLyhenne(tiedoston.Lyhenne, ehdokas.Teksti)) {
                lyhenne = &ehdokas;
                break;
            }
        }
        if (!lyhenne)
            break;
        CVuodenJuhla &juhla = pJuhlat[lyhenne->Juhla];
        juhla.Loytyi = true;
        const JuhlaSaanto *saanto = pSaannot.VuodenRivi(lyhenne->Juhla, vuosi);
        if (saanto && !juhla.Paikallaan
            && SaannonPaiva(*saanto, pPaasiainen) == QDate(vuosi, pPaiva.Kuukausi, pPaiva.Paiva)) {
            juhla.Paikallaan = true;
            muuttui = muuttui || tiedoston.Pyha != saanto->Tiedot.Pyha
                || tiedoston.Liputus != saanto->Tiedot.Liputus
                || (OnLyhenne(tiedoston.Lyhenne, saanto->Tiedot.Lyhenne)
                    && tiedoston.Nimi != saanto->Tiedot.Nimi);
        } else {
            saanto = nullptr;
            poistettu = true;
        }
        saannot << saanto;
    }
    if (saannot.isEmpty())
        return;

    // The year's kinds stand for the file's marks: a label the year drops takes its kinds along.
    bool pyha = false;
    bool liputus = false;
    for (const JuhlaSaanto *saanto : std::as_const(saannot)) {
        pyha = pyha || (saanto && saanto->Tiedot.Pyha);
        liputus = liputus || (saanto && saanto->Tiedot.Liputus);
    }
    for (qsizetype i = saannot.size(); i < pTeksti.Juhlat.size(); ++i) {
        pyha = pyha || pTeksti.Juhlat[i].Pyha;
        liputus = liputus || pTeksti.Juhlat[i].Liputus;
    }
    pTeksti.Pyha = pyha;
    pTeksti.Liputus = liputus;
    // A day the year leaves as the file has it keeps sharing the file's list of feasts.
    if (!poistettu && !muuttui)
        return;

    QList<Juhla> pidetyt;
    for (qsizetype i = 0; i < saannot.size(); ++i) {
        if (const JuhlaSaanto *saanto = saannot[i]) {
            Juhla pidetty = pTeksti.Juhlat[i];
            if (OnLyhenne(pidetty.Lyhenne, saanto->Tiedot.Lyhenne))
                pidetty.Nimi = saanto->Tiedot.Nimi;
            pidetty.Pyha = saanto->Tiedot.Pyha;
            pidetty.Liputus = saanto->Tiedot.Liputus;
            pidetyt << pidetty;
        }
    }
    pidetyt += pTeksti.Juhlat.sliced(saannot.size());
    pTeksti.Juhlat = pidetyt;
}

// The labels the program knows on a day where no rule puts their feasts (a file of the user's
// own), with the year's names and kinds; a feast without a rule that year keeps the file's.
void SovitaMuutLyhenteet(Paivateksti &pPaiva, int pVuosi, const Juhlasaannot &pSaannot)
{
    for (qsizetype i = 0; i < pPaiva.Juhlat.size(); ++i) {
        const Juhla *vuoden = TunnettuJuhla(pSaannot, pPaiva.Juhlat[i].Lyhenne, pVuosi);
        if (!vuoden)
            continue;
        const Juhla &juhla = pPaiva.Juhlat[i];
        if (juhla.Nimi != vuoden->Nimi || juhla.Pyha != vuoden->Pyha
            || juhla.Liputus != vuoden->Liputus) {
            Juhla uusi = juhla;
            uusi.Nimi = vuoden->Nimi;
            uusi.Pyha = vuoden->Pyha;
            uusi.Liputus = vuoden->Liputus;
            pPaiva.Juhlat[i] = uusi;
        }
        pPaiva.Pyha = pPaiva.Pyha || vuoden->Pyha;
        pPaiva.Liputus = pPaiva.Liputus || vuoden->Liputus;
    }
}

} // namespace

void ValmisteleVuosi(const PaivaTekstit &pAlkuperaiset, int pVuosi, const Juhlasaannot &pSaannot,
    PaivaTekstit &pNimet)
{
    const Juhlahakemisto &hakemisto = pSaannot.Hakemisto;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            // Every year starts from the file's days; a copy shares their data.
            Paivateksti &paiva = pNimet.Paiva(m, d);
            paiva = pAlkuperaiset.Paiva(m, d);
            if (!paiva.Juhlat.isEmpty() && !hakemisto.Tiedostopaivalla[d][m])
                SovitaMuutLyhenteet(paiva, pVuosi, pSaannot);
        }
    }
    const QDate paasiainen = LaskePaasiainen(pVuosi);
    VuodenJuhlat juhlat(hakemisto.Juhlat.size());
    for (const Juhlahakemisto::Tiedostopaiva &paiva : hakemisto.Tiedostopaivat)
        SovitaTiedostonLyhenteet(
            pNimet.Paiva(paiva.Kuukausi, paiva.Paiva), paiva, paasiainen, pSaannot, juhlat);
    SovitaKarkauspaiva(pNimet, pVuosi, pSaannot);
    for (const Juhlahakemisto::Rivi &rivi : hakemisto.Rivit) {
        const JuhlaSaanto &saanto = pSaannot.Rivit[rivi.Saanto];
        const CVuodenJuhla &juhla = juhlat[rivi.Juhla];
        if (!saanto.Voimassa(pVuosi) || juhla.Paikallaan
            || (hakemisto.Tiedoston[rivi.Juhla] && !juhla.Loytyi))
            continue;
        if (const QDate paiva = SaannonPaiva(saanto, paasiainen); paiva.isValid())
            LisaaJuhla(pNimet.Paiva(paiva.month(), paiva.day()), saanto.Tiedot);
    }
}

void LisaaJuhla(Paivateksti &pPaiva, const Juhla &pJuhla)
{
    pPaiva.Juhlat.prepend(pJuhla);
    pPaiva.Pyha = pPaiva.Pyha || pJuhla.Pyha;
    pPaiva.Liputus = pPaiva.Liputus || pJuhla.Liputus;
}
