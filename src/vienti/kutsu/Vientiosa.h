#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "IcalVienti.h"

// The iCalendar export as the window and the command line call it: libical lives in the export's
// own private library (Osat.h), loaded by the first export, so that a program that never
// exports neither maps nor initialises it. These do what KirjoitaIcal and VieIcal
// (IcalVienti.h) do; when the library cannot be loaded, nothing is written and the
// result says why.

Tulos KirjoitaIcalOsasta(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita);

Tulos VieIcalOsasta(
    const QByteArray &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu);
Tulos VieIcalOsasta(
    const QString &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu);

// What the export library hands out, by the name IcalOsanNimi.
struct IcalOsanFunktiot
{
    Tulos (*Kirjoita)(const PaivaTekstit &, int, int, const QDateTime &, const Kirjoitin &);
    Tulos (*Vie)(const QByteArray &, const PaivaTekstit &, int, int);
};
using IcalOsa = const IcalOsanFunktiot *(*)();
inline constexpr char IcalOsanTiedosto[] = "ical.so";
inline constexpr char IcalOsanNimi[] = "kuuvaro_ical";
