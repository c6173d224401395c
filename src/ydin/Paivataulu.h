#pragma once

#include <QString>

#include <array>

// What the name-day file's readers share: the days of the tables and where a label ends.

// Days of month pKuukausi in a leap year: the tables always carry 29 February. A table, as a
// year's preparation walks every day and a date would take itself apart each time.
inline constexpr int PaiviaTaulussa(int pKuukausi)
{
    constexpr std::array<int, 13> paivia { 0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return paivia[pKuukausi];
}

// Where a label of pPituus characters at pKohta of pTeksti ends, the space after it included.
inline qsizetype LyhenteenLoppu(const QString &pTeksti, qsizetype pKohta, qsizetype pPituus)
{
    return qMin(pKohta + pPituus + 1, pTeksti.size());
}
