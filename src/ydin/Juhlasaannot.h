#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class CKalenteriFunktiot;

// A feast as the calendar knows it in some year: the label of its cell, its full name, and the
// kinds of day it makes. The kinds belong to the feast, whatever weekday it falls on.
struct Juhla
{
    QString Lyhenne;
    QString Nimi;
    bool Pyha = false;
    bool Liputus = false;

    bool operator==(const Juhla &) const = default;
};

// How a rule finds its day in a year.
enum class Saantolaji {
    Kiintea, // a fixed date
    Paasiainen, // days from Easter Sunday
    ViikonpaivaValilla, // a weekday on or after one date and on or before another
    MonesSunnuntai, // the n-th Sunday counted from a date
    ViimeinenViikonpaiva, // the last weekday of a month
    Marianpaiva, // the Annunciation Sunday
};

// One row of the feast-rules table: a feast's rule for the years Alkaen..Asti (both included).
struct JuhlaSaanto
{
    QString Tunnus;
    Juhla Tiedot;
    Saantolaji Laji = Saantolaji::Kiintea;
    int Paiva = 0; // Kiintea, ViikonpaivaValilla, MonesSunnuntai: the (first) date
    int Kuukausi = 0; // ditto; ViimeinenViikonpaiva: the month
    int LoppuPaiva = 0; // ViikonpaivaValilla: the last date
    int LoppuKuukausi = 0;
    int Viikonpaiva = 0; // 1 = Monday ... 7 = Sunday
    int Luku = 0; // Paasiainen: days from Easter; MonesSunnuntai: which Sunday
    int Alkaen = 1;
    int Asti = 9999;

    bool Voimassa(int pVuosi) const { return Alkaen <= pVuosi && pVuosi <= Asti; }
};

// The table read: its rows in the table's order, and one line for each row that could not be
// read ("rivi 7: tuntematon sääntö ..."). Rows with an error are left out.
struct Juhlasaannot
{
    QList<JuhlaSaanto> Rivit;
    QStringList Virheet;
};

// The id of the row that says which day is the leap day: `24.2.` (the names of 24-28 February
// move a day later in a leap year) or `29.2.`.
inline constexpr char KarkauspaivanTunnus[] = "karkauspaiva";

// Reads the tab-separated table (header line, `#` comments, the columns tunnus, lyhenne, nimi,
// saanto, pyha, liputus, alkaen, asti, lahde). Never fails as a whole: a bad row is reported in
// Virheet and skipped, and two rows of one feast whose years overlap are both reported and the
// later one skipped.
Juhlasaannot LueJuhlasaannot(QStringView pTeksti);

// The table built into the program, read once.
const Juhlasaannot &OhjelmanJuhlasaannot();

// The day of pSaanto in the year of pPaasiainen (that year's Easter Sunday); invalid when the
// rule names a date the year does not have.
QDate SaannonPaiva(
    const JuhlaSaanto &pSaanto, QDate pPaasiainen, const CKalenteriFunktiot &pFunktiot);

// Whether pTeksti, read with a no-break space as a space, is pLyhenne.
bool OnLyhenne(QStringView pTeksti, QStringView pLyhenne);

// The feast whose cell label is pLyhenne (a no-break space read as a space) as it was in pVuosi,
// or nullptr: a label the program does not know, or a feast that had no rule that year.
const Juhla *TunnettuJuhla(QStringView pLyhenne, int pVuosi);
