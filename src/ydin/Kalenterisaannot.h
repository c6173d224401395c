#pragma once

#include <QDate>

// The calendar's date rules, as pure functions of their arguments. Years are proleptic Gregorian,
// 1..9999 in practice. Weekdays count Monday = 1 ... Sunday = 7, as QDate::dayOfWeek() does. The
// feasts themselves are rows of the rules table (Juhlasaannot.h); these are what the rows stand on.

bool OnKarkausvuosi(int pVuosi);

// Whether ISO 8601 gives pVuosi a week 53.
bool On53Viikkoa(int pVuosi);

// Gregorian Easter Sunday of pVuosi.
QDate LaskePaasiainen(int pVuosi);

// The Annunciation Sunday of the Finnish church in the year of pPaasiainen, that year's Easter.
QDate LaskeMarianPaiva(QDate pPaasiainen);

// The first day on or after pAlku that is weekday pViikonpaiva. Precondition: pAlku.isValid().
QDate EnsimmainenViikonpaiva(QDate pAlku, int pViikonpaiva);
