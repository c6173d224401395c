#include "Kalenterisaannot.h"

// The result lies in [pAlku, pAlku + 6].
QDate EnsimmainenViikonpaiva(QDate pAlku, int pViikonpaiva)
{
    const int ero = (pViikonpaiva - pAlku.dayOfWeek() + 7) % 7; // [0, 6]
    return pAlku.addDays(ero);
}

bool OnKarkausvuosi(int pVuosi)
{
    if (pVuosi % 4 != 0)
        return false;
    return pVuosi % 100 != 0 || pVuosi % 400 == 0;
}

// ISO 8601: a year has 53 weeks when it starts on a Thursday, or on a Wednesday in a leap year,
// because then its last day is a Thursday or Friday and week 53 still holds its Thursday.
bool On53Viikkoa(int pVuosi)
{
    const int viikonpaiva = QDate(pVuosi, 1, 1).dayOfWeek();
    return viikonpaiva == Qt::Thursday || (viikonpaiva == Qt::Wednesday && OnKarkausvuosi(pVuosi));
}

// Gregorian Easter Sunday by Oudin's integer computus (1940) in the form of Claus Tøndering's
// "Calendar FAQ", 2.9.1. All divisions truncate; for years 1..9999 every operand is
// non-negative and no intermediate exceeds 16 bits (the largest, Y + Y / 4, is 12498).
QDate LaskePaasiainen(int pVuosi)
{
    const int Y = pVuosi;
    const int G = Y % 19; // golden number - 1, [0, 18]
    const int C = Y / 100; // [0, 99]
    const int H = (C - C / 4 - (8 * C + 13) / 25 + 19 * G + 15) % 30; // epact-based, [0, 29]
    // Days from 21 March to the Paschal full moon, [0, 28]; H / 28 is 0 or 1.
    const int I = H - (H / 28) * (1 - (H / 28) * (29 / (H + 1)) * ((21 - G) / 11));
    const int J = (Y + Y / 4 + I + 2 - C + C / 4) % 7; // weekday of the full moon, [0, 6]
    const int L = I - J; // [-6, 28]
    const int kuukausi = 3 + (L + 40) / 44; // 3 or 4
    const int paiva = L + 28 - 31 * (kuukausi / 4); // 22..31 in March, 1..25 in April
    return QDate(Y, kuukausi, paiva);
}

// The Finnish church keeps the Annunciation on the Sunday of 22-28 March, unless that Sunday is
// Palm Sunday or Easter: then it moves to the Sunday before Palm Sunday.
QDate LaskeMarianPaiva(QDate pPaasiainen)
{
    const QDate sunnuntai = EnsimmainenViikonpaiva(QDate(pPaasiainen.year(), 3, 22), Qt::Sunday);
    const QDate palmusunnuntai = pPaasiainen.addDays(-7);
    if (sunnuntai == palmusunnuntai)
        return sunnuntai.addDays(-7);
    if (sunnuntai == pPaasiainen)
        return palmusunnuntai.addDays(-7);
    return sunnuntai;
}
