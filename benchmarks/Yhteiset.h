// What the parts of the bench share: the day the window opens on, the clock, percentiles, printing
// in columns and the goal lines, and two measurements of a program run from outside, its peak
// memory and its instructions.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

namespace Penkki {

// The day the window is opened on: May, a month with flag days and a weekday holiday.
inline const QDate Tanaan(2024, 5, 10);

// CLOCK_MONOTONIC in nanoseconds.
qint64 Nyt();

// The value below which pOsuus of the samples lie (nearest rank).
double Prosenttipiste(std::vector<double> pNaytteet, double pOsuus);

// The median, or -1 when there are no samples.
double Mediaani(const std::vector<double> &pNaytteet);

// A text without arguments is printed as it is, so that no % in it is taken for a format.
void Tulosta(const char *pMuoto, auto... pArvot)
{
    if constexpr (sizeof...(pArvot) == 0)
        std::fputs(pMuoto, stdout);
    else
        std::printf(pMuoto, pArvot...);
    std::fflush(stdout);
}

// A name padded to pLeveys characters: printf pads bytes, and the names hold letters like ä.
QByteArray Sarake(const QString &pTeksti, int pLeveys);

// The goals are printed, never asserted: the figures vary with the machine. A negative pArvo
// stands for a figure that this run did not measure.
void Tavoite(
    const QString &pKuvaus, const char *pRaja, double pArvo, const char *pMuoto, bool pTayttyy);

// The peak memory in MB of one run of pOhjelma in the working folder, its standard output thrown
// away; nothing if it did not end well. GNU time starts the program and reports it: the kernel
// keeps, as a process's peak, the memory it had before its exec, and a child spawned straight from
// here has this program's memory until then, so its own figure would be this program's size.
std::optional<double> Huippumuisti(const QString &pOhjelma, const QStringList &pArgumentit);

// The total of the events line of a callgrind profile: every instruction the process ran.
double Kaskyja(const QString &pProfiili);

// Instructions of one run of pOhjelma under callgrind; -1 if it could not be counted.
double Kaskyja(const QString &pValgrind, const QString &pOhjelma, const QStringList &pArgumentit);

} // namespace Penkki
