#pragma once

#include <QString>

#include <array>
#include <optional>

class QSettings;

// The six colours of the main window, each &H00BBGGRR (red in the low byte):
// 0 background, 1 cell background, 2 weekday text, 3 Sunday and holiday text,
// 4 week-number text, 5 other texts.
using VariTaulu = std::array<qint32, 6>;

inline constexpr VariTaulu OletusVarit { 0x00DDF3F9, 0x00FFFFFF, 0x00000000, 0x000000FF, 0x00000000,
    0x00000000 };

// The per-user settings store of the program, which CAsetukset (Asetukset.h) owns. Application and
// organisation are both "Kuuvaro", in Qt's native per-user format.
QString AsetusSovellus();

// "Väri0" ... "Väri5".
QString VariAvain(int pIndeksi);

// Reads key pAvain of section "Asetukset", or pOletus when the key is absent.
QString LueAsetus(QSettings &pAsetukset, const QString &pAvain, const QString &pOletus);

// Writes pArvo under key pAvain of section "Asetukset"; a failure is ignored.
void TallennaAsetus(QSettings &pAsetukset, const QString &pAvain, const QString &pArvo);

// Removes the six colour keys of section "Asetukset", and nothing else; a failure is ignored.
void PoistaVarit(QSettings &pAsetukset);

// Colour pIndeksi as stored: its value when the stored text gives a colour of 0 or more, or
// nothing when the key is absent, negative or out of the 32-bit range, or damaged (the default
// applies).
std::optional<qint32> LueTallennettuVari(QSettings &pAsetukset, int pIndeksi);

// Whether colour pIndeksi is stored as a text with no number at its start ("#zzz", "abc", an
// empty value). Such a value is damage, not a colour: reading it as 0 would paint black, and
// six of them black on black.
bool OnVaurioitunutVari(QSettings &pAsetukset, int pIndeksi);
