#pragma once

#include <QDate>

#include <array>

// ISO 8601 week numbers for the rows of a month: weeks run Monday to Sunday, and week 1 of a year
// is the week that holds the year's first Thursday. Years 1..9999, proleptic Gregorian.

// A day inside week 1 of pVuosi: 1 January when it falls on Monday to Thursday, otherwise the
// Monday after it.
QDate LaskeViikkoAnkkuri(int pVuosi);

// The index of the Monday-to-Sunday week that holds pPaiva: two days of the same week have the
// same index, and the difference of two indices is the number of Mondays between them.
qint64 ViikkoIndeksi(QDate pPaiva);

// The week numbers of the six rows of month pKuukausi of pVuosi, row 0 holding day 1.
// pAnkkuri is LaskeViikkoAnkkuri(pVuosi). A first row that belongs to the last week of the
// previous year reads 52 or 53, and rows after the year's last week read the next year's 1 and 2:
// every row, with or without a day of the month, has the ISO week of its Monday.
std::array<int, 6> LaskeViikkonumerot(int pVuosi, int pKuukausi, QDate pAnkkuri);
