/*
 * Fills a month's grid of day cells from the name-day texts, resetting every cell on each call.
 * Cells are numbered from 1 and stored at index b - 1; day d goes to cell EnsimmainenRuutu + d -
 * 1, counted from Monday. Holidays, flags and today are marked, then each cell is coloured from
 * the colour table. Week numbers, colour changes and remembered items work on the month set by
 * NaytaKuukausi, so that call must come first.
 */
#include "KuukausiMalli.h"

#include "Viikot.h"

void CKuukausiMalli::NaytaKuukausi(
    int pVuosi, int pKuukausi, const PaivaTekstit &pNimet, QDate pTanaan, const VariTaulu &pVarit)
{
    VuosiNyt = pVuosi;
    KuukausiNyt = pKuukausi;
    TanaanNyt = pTanaan;
    Varit = pVarit;

    // Every drawing starts clean: nothing of the month before stays but the Sunday column.
    for (int b = 1; b <= Ruutuja; ++b) {
        Paivaruutu &ruutu = Ruudut[b - 1];
        ruutu = Paivaruutu();
        // Cells whose Sarake is 6 are marked Sunday whether or not they hold a day.
        ruutu.Sunnuntai = Sarake(b) == 6;
        ruutu.Tag = ruutu.Sunnuntai ? Ruutulaji::Sunnuntai : Ruutulaji::Arkipaiva;
    }

    const QDate ensimmainen(pVuosi, pKuukausi, 1);
    // dayOfWeek (1..7) puts the first day in the cell of its weekday. A month starting on a
    // Wednesday puts day 1 in cell 3 and day 31 in cell 33.
    EnsimmainenRuutu = ensimmainen.dayOfWeek();
    for (int d = 1; d <= ensimmainen.daysInMonth(); ++d) {
        const int b = EnsimmainenRuutu + d - 1;
        Paivaruutu &ruutu = Ruudut[b - 1];
        ruutu.Paiva = d;
        const Paivateksti &paiva = pNimet.Paiva(pKuukausi, d);
        if (paiva.Pyha)
            MerkitsePyhaksi(b);
        if (paiva.Liputus)
            LisaaLippu(b);
        ruutu.Tiedot = paiva;
    }

    if (pTanaan.year() == pVuosi && pTanaan.month() == pKuukausi)
        Ruudut[EnsimmainenRuutu + pTanaan.day() - 2].Tanaan = true;

    for (Paivaruutu &ruutu : Ruudut)
        Varita(ruutu);
}

void CKuukausiMalli::NaytaViikkonumerot(QDate pViikkoAnkkuri)
{
    Viikot = LaskeViikkonumerot(VuosiNyt, KuukausiNyt, pViikkoAnkkuri);
}

void CKuukausiMalli::MuutaVari(int pIndeksi, const VariTaulu &pVarit)
{
    // Only colour indices 0..5 are accepted; any other index changes nothing.
    if (pIndeksi < 0 || pIndeksi > 5)
        return;
    Varit[pIndeksi] = pVarit[pIndeksi];
    for (Paivaruutu &ruutu : Ruudut)
        Varita(ruutu);
}

int CKuukausiMalli::RuutuPaivalle(int pPaiva) const
{
    // Returns 0 before any month is shown, since KuukausiNyt is tested before a QDate is built
    // from it, and 0 for a day the month lacks.
    if (KuukausiNyt == 0 || pPaiva < 1 || pPaiva > QDate(VuosiNyt, KuukausiNyt, 1).daysInMonth())
        return 0;
    return EnsimmainenRuutu + pPaiva - 1;
}

QDate CKuukausiMalli::Paivamaara(int b) const
{
    const int paiva = b >= 1 && b <= Ruutuja ? Ruutu(b).Paiva : 0;
    // Empty cells keep Paiva 0 and give an invalid date.
    return paiva > 0 ? QDate(VuosiNyt, KuukausiNyt, paiva) : QDate();
}

// A holiday on a Sunday stays a Sunday cell; one on a weekday becomes a holiday cell.
void CKuukausiMalli::MerkitsePyhaksi(int b)
{
    Paivaruutu &ruutu = Ruudut[b - 1];
    ruutu.Pyha = true;
    if (ruutu.Tag != Ruutulaji::Sunnuntai)
        ruutu.Tag = Ruutulaji::Pyhapaiva;
}

void CKuukausiMalli::LisaaLippu(int b)
{
    Ruudut[b - 1].Liputus = true;
}

// Weekday cells take colour 2, Sunday and holiday cells colour 3, every cell background 1.
void CKuukausiMalli::Varita(Paivaruutu &pRuutu) const
{
    pRuutu.Tekstivari = Varit[pRuutu.Tag == Ruutulaji::Arkipaiva ? 2 : 3];
    pRuutu.Taustavari = Varit[1];
}

void CKuukausiMalli::MerkitseMuistettavat(const CMuistettavienHakemisto &pHakemisto)
{
    for (Paivaruutu &ruutu : Ruudut)
        ruutu.Muistettavat =
            ruutu.Paiva > 0 ? pHakemisto.Paivan(ruutu.Tiedot) : QList<Muistettava>();
}
