#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <variant>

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

// How a rule finds its day in a year: one kind of rule each, with only the fields it has.
// Weekdays count 1 = Monday ... 7 = Sunday.
struct KiinteaPaiva // "24.6."
{
    int Paiva = 0;
    int Kuukausi = 0;
    bool operator==(const KiinteaPaiva &) const = default;
};
struct PaasiaisestaPaivia // "pääsiäinen+39"
{
    int Paivia = 0;
    bool operator==(const PaasiaisestaPaivia &) const = default;
};
struct ViikonpaivaValilla // "la 20.6.–26.6.": the weekday in a week of dates
{
    int Viikonpaiva = 0;
    int Paiva = 0;
    int Kuukausi = 0;
    int LoppuPaiva = 0;
    int LoppuKuukausi = 0;
    bool operator==(const ViikonpaivaValilla &) const = default;
};
struct MonesSunnuntai // "2. su 1.5. alkaen": the n-th Sunday counted from a date
{
    int Monesko = 0;
    int Paiva = 0;
    int Kuukausi = 0;
    bool operator==(const MonesSunnuntai &) const = default;
};
struct ViimeinenViikonpaiva // "viimeinen la 8"
{
    int Viikonpaiva = 0;
    int Kuukausi = 0;
    bool operator==(const ViimeinenViikonpaiva &) const = default;
};
struct MarianSunnuntai // "marianpäivä": LaskeMarianPaiva
{
    bool operator==(const MarianSunnuntai &) const = default;
};
using Paivasaanto = std::variant<KiinteaPaiva, PaasiaisestaPaivia, ViikonpaivaValilla,
    MonesSunnuntai, ViimeinenViikonpaiva, MarianSunnuntai>;

// One row of the feast-rules table: a feast's rule for the years Alkaen..Asti (both included).
struct JuhlaSaanto
{
    QString Tunnus;
    Juhla Tiedot;
    Paivasaanto Saanto;
    int Alkaen = 1;
    int Asti = 9999;
    // Where the feast stands among those a year puts in front of a day's text: a day of two reads
    // the one entered later first. 0 for a feast entered after the numbered ones, in the table's
    // order. The same on every row of a feast.
    int Syotto = 0;
    // Labels an older name-day file carries for the feast.
    QStringList VanhatLyhenteet;

    bool Voimassa(int pVuosi) const { return Alkaen <= pVuosi && pVuosi <= Asti; }
};

// Which day was the leap day in the years Alkaen..Asti: until 1999 the 24th of February, whose
// names and those of the days after it moved a day later in a leap year; from 2000 on the 29th,
// nobody's name day.
struct Karkauskausi
{
    bool NimetSiirtyvat = false; // the leap day was 24 February
    int Alkaen = 1;
    int Asti = 9999;

    bool Voimassa(int pVuosi) const { return Alkaen <= pVuosi && pVuosi <= Asti; }
    bool operator==(const Karkauskausi &) const = default;
};

// What a year's preparation needs of a table, worked out once when the table is read: each feast
// by a number, the days on which a name-day file may carry a feast's label with the labels that
// may stand there, and the rows in the order they are entered. Rows are indices into Rivit.
struct Juhlahakemisto
{
    struct Lyhenne
    {
        QString Teksti;
        int Juhla;
    };
    struct Tiedostopaiva
    {
        int Paiva;
        int Kuukausi;
        QList<Lyhenne> Lyhenteet;
    };
    struct Rivi
    {
        int Saanto;
        int Juhla;
    };
    // A label that a name-day file may carry for a feast of the table, with the feast as the
    // newest row has it (a file is read before any year is chosen), the longest first: a label
    // that begins another is tried after it.
    struct TunnettuLyhenne
    {
        QString Teksti;
        int Juhla;
        ::Juhla Tiedot;
    };

    QList<Tiedostopaiva> Tiedostopaivat;
    QList<Rivi> Rivit; // in the order they are entered
    QList<QList<int>> JuhlanRivit; // by the feast's number
    QStringList Juhlat; // the feasts' ids by number
    // The feasts whose present rule is a fixed date are the name file's own: shown only when the
    // file carries their label, as a file of the user's own may leave them out.
    QList<bool> Tiedoston;
    QList<TunnettuLyhenne> TunnetutLyhenteet;
    std::array<std::array<bool, 13>, 32> Tiedostopaivalla {};
};

// The table read: its rows in the table's order, the leap-day eras, and one line for each row
// that could not be read ("rivi 7: tuntematon sääntö ..."). Rows with an error are left out.
struct Juhlasaannot
{
    QList<JuhlaSaanto> Rivit;
    QList<Karkauskausi> Karkauspaivat;
    QStringList Virheet;
    Juhlahakemisto Hakemisto;

    // The row of feast number pJuhla (Hakemisto) in force in pVuosi, or nullptr.
    const JuhlaSaanto *VuodenRivi(int pJuhla, int pVuosi) const;
    // Whether the names of 24..28 February move a day later in pVuosi (a leap year or not).
    bool NimetSiirtyvat(int pVuosi) const;
};

// The rows with this id are the leap-day eras: `24.2.` or `29.2.`, nothing else.
inline constexpr char KarkauspaivanTunnus[] = "karkauspaiva";

// Reads the tab-separated table (header line, `#` comments, the columns tunnus, lyhenne, nimi,
// saanto, pyha, liputus, alkaen, asti, syotto, vanhat, lahde). Never fails as a whole: a bad row is
// reported in Virheet and skipped, and two rows of one feast whose years overlap or whose entry
// places differ are both reported and the later one skipped.
Juhlasaannot LueJuhlasaannot(QStringView pTeksti);

// The table built into the program, read once.
const Juhlasaannot &OhjelmanJuhlasaannot();

// The day of pSaanto in the year of pPaasiainen (that year's Easter Sunday); invalid when the
// rule names a date the year does not have.
QDate SaannonPaiva(const Paivasaanto &pSaanto, QDate pPaasiainen);
inline QDate SaannonPaiva(const JuhlaSaanto &pSaanto, QDate pPaasiainen)
{
    return SaannonPaiva(pSaanto.Saanto, pPaasiainen);
}

// Whether pTeksti, read with a no-break space as a space, is pLyhenne.
bool OnLyhenne(QStringView pTeksti, QStringView pLyhenne);

// The feast of pSaannot whose cell label is pLyhenne (a no-break space read as a space) as it was
// in pVuosi, or nullptr: a label the table does not know, or a feast that had no rule that year.
const Juhla *TunnettuJuhla(const Juhlasaannot &pSaannot, QStringView pLyhenne, int pVuosi);

// A label read out: "p." is "päivä", "sunn." "sunnuntai", "2. x" "Toinen x".
QString AvattuLyhenne(const QStringList &pSanat);
