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

// The largest colour, white: &H00FFFFFF. A value above it has bits no colour has.
inline constexpr qint32 SuurinVari = 0x00FFFFFF;

// Colour pIndeksi as stored: its value when the stored text gives a colour of 0 .. SuurinVari, or
// nothing when the key is absent, out of that range, or damaged (the default applies).
std::optional<qint32> LueTallennettuVari(QSettings &pAsetukset, int pIndeksi);

// Whether colour pIndeksi is stored, but as no colour: a text with no number at its start ("#zzz",
// "abc", an empty value) or a number outside 0 .. SuurinVari. Such a value is damage: reading it
// as 0 would paint black, and six of them black on black. It is left in the store as it is.
bool OnVaurioitunutVari(QSettings &pAsetukset, int pIndeksi);

// The settings file, found as QSettings finds it, without reading it.
QString AsetusTiedosto();
