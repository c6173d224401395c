#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>

#include "nimet/Juhlasaannot.h"
#include "nimet/Tulos.h"

class CKalenteriFunktiot;
class QIODevice;

// Day texts indexed [day 1..31][month 1..12]; index 0 of both is unused so that the indices
// read as dates. February always has entry 29, in common years too.
using PaivaTekstit = std::array<std::array<QString, 13>, 32>;

// The name-day file's name, the same wherever it is found.
inline constexpr char NimipaivaTiedostonNimi[] = "Nimet.Dat";

// Fields in the name-day file: every day of a leap year in calendar order.
inline constexpr int NimipaivaKenttia = 366;

// What the reader managed. It fails when the file could not be read at all, and Syy says why in
// Finnish ("lukuoikeus puuttuu"), to follow the file's name in a message; a file that was read,
// however short, is no failure, and Luettu tells how many of its fields were stored.
struct Lataustulos : Tulos
{
    int Luettu = 0;
    // Every field of the file was there.
    bool Kokonainen() const { return Ok && Luettu == NimipaivaKenttia; }
};

// A name-day file of the right form is about 12 kB. Reading stops here whatever the file holds:
// a field not finished by then counts as not read.
inline constexpr qint64 NimipaivaTiedostonRaja = 1024 * 1024;

// Fills pNimet and pAlkuperaiset from a name-day file, field by field in calendar order, and
// stops at the 366th field, at the end of the data or at NimipaivaTiedostonRaja bytes; fields not
// read stay as they were. Reads from pLahde only as far as the fields need. The fields are read
// as UTF-8 when the bytes they came from are valid UTF-8 (a leading BOM is skipped), otherwise
// as Windows-1252. A file that starts with a UTF-16 byte-order mark (what Windows Notepad saves
// as "Unicode") is UTF-16, read up to the bound. Bytes with a NUL among them are no text of
// those kinds (UTF-16 without its mark, a binary file): nothing is stored and Virhe says so.
Lataustulos LueNimipaivat(QIODevice &pLahde, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset);
Lataustulos LueNimipaivat(
    const QByteArray &pSisalto, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset);

// LueNimipaivat on the file pPolku, which must be a regular file: anything else (a FIFO, a
// device) is not read, and neither is a file that cannot be opened; the result then says why.
Lataustulos LueNimipaivatiedosto(
    const QString &pPolku, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset);

// Why the name-day file was not read whole, as one Finnish sentence that the window and the
// command line both show: pPolku is where EtsiNimipaivatiedosto found it (empty for nowhere) and
// pTulos what LueNimipaivatiedosto made of it. Empty when every field was read.
QString LatausVirhe(const QString &pPolku, const Lataustulos &pTulos);

// Where the name-day file is: the current directory first, then the user's and the installed data
// directories (…/share/kuuvaro), then beside the executable. An empty string when none has it.
QString EtsiNimipaivatiedosto();

// pNimet <- pAlkuperaiset for every day of a leap year.
void PalautaNimet(PaivaTekstit &pNimet, const PaivaTekstit &pAlkuperaiset);

// The year-dependent part of the day texts, run once on a fresh copy of the file's texts: the
// feasts by their rules in pVuosi (OhjelmanJuhlasaannot). A label the file carries for a
// fixed-date feast stays where the file has it when the year's rule puts the feast there, with the
// year's kinds, and is dropped otherwise; then SovitaKarkauspaiva; then every other feast of the
// year is put in front of its day's text.
void ValmisteleVuosi(PaivaTekstit &pNimet, int pVuosi, const CKalenteriFunktiot &pFunktiot);

// Moves the end of February for pVuosi (see the definition for the two almanac rules).
void SovitaKarkauspaiva(PaivaTekstit &pNimet, int pVuosi, const CKalenteriFunktiot &pFunktiot);

// Puts one feast label, with its marker ("," holiday, "." flag day, ":" both, or empty), in front
// of the day text of pPvm.
void LisaaMerkinta(PaivaTekstit &pNimet, QDate pPvm, QString pMerkki, const QString &pTeksti);

// The marker that leads a day text (',', '.' or ':'), or a null QChar.
QChar Merkki(const QString &pTeksti);

// A day text without its marker: what the user reads.
QString NakyvaTeksti(const QString &pTeksti);

// A day of the tables: day 1..31 and month 1..12, or 0 and 0 for none. February 29 is a day of the
// tables in every year.
struct Nimipaiva
{
    int Paiva = 0;
    int Kuukausi = 0;
    bool Loytyi() const { return Paiva > 0; }
    bool operator==(const Nimipaiva &) const = default;
};

// The first day, in calendar order, whose whole text (marker and feast labels included) holds
// pHaettava, letter case ignored. Every table day is searched, February's entry 29 in every year:
// in a common year the 28th holds its names too and comes first. An empty pHaettava finds nothing.
Nimipaiva EtsiNimi(const PaivaTekstit &pNimet, const QString &pHaettava);
