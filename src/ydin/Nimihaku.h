#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "Nimipaivat.h"

// Looking a name up in a year's day texts: what the window's "Etsi nimi" and `kuuvaro --etsi`
// answer, from one place, so that both give the same days in the same order.

// How a name holds what was searched for, the best first.
enum class Osumanlaji {
    Sama, // the whole name: "anna" is Anna
    Alku, // the name begins with it: "mar" in Marja
    Osa, // inside the name: "anna" in Janna
};

// A name or a feast that holds what was searched for, as the tables write it.
struct Nimiosuma
{
    QString Nimi; // "Janna", "Helatorstai"
    Nimipaiva Paiva;
    bool Juhla = false; // a feast, which is no name and is answered as a day of the year
    Osumanlaji Laji = Osumanlaji::Osa;

    bool operator==(const Nimiosuma &) const = default;
};

// pHaettava as the search compares it: letter case and accents ignored ("é" is "e"), but å, ä
// and ö stay letters of their own, as in Finnish; a no-break space is a space, and white space
// at either end is dropped.
QString HakuMuoto(QStringView pTeksti);

// The names and feasts of pNimet that hold pHaettava, the best first. A whole name wins, then
// the names that begin with it; part of a name counts only when no name begins with it, and then
// in calendar order, so the first day from January is the last resort. Feasts (full name or
// label) go by the same kinds, after the names of their kind. Within a kind the order is the
// calendar's. A name listed on February's entry 29 and on the 28th (a common year's table) is
// given once, at the 28th. A pHaettava with no letter or digit finds nothing.
QList<Nimiosuma> HaeNimea(const PaivaTekstit &pNimet, const QString &pHaettava);

// "9.12.", or "14.5.2026." with pVuosi > 0. February's entry 29 in a common year is the 28th,
// where the names are shown.
QString OsumanPaiva(const Nimiosuma &pOsuma, int pVuosi);

// One sentence for one match: "Antamasi nimen nimipäivä on 9.12." for the name that was asked
// for, "Nimi Janna: nimipäivä 12.4." for another, "Helatorstai on 14.5.2026." for a feast (a
// feast's day always with pVuosi: it moves from year to year). The names' dates carry the year
// only when pNimenVuosi.
QString OsumanLause(
    const Nimiosuma &pOsuma, const QString &pHaettava, int pVuosi, bool pNimenVuosi);

// The window's answer to a search with the matches pOsumat (HaeNimea, not empty): the best
// match's sentence, and when more were found, "anna: Anna 9.12. — muita: Anneli 9.12., …" with
// at most pMuitaEnintaan others.
QString HaunVastaus(
    const QList<Nimiosuma> &pOsumat, const QString &pHaettava, int pVuosi, int pMuitaEnintaan = 8);
