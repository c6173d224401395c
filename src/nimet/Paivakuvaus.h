#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A day in words, for a screen reader and for the command line: what the cell shows, written out.

// A day text taken apart: the labels of its feasts and holidays written out in full
// ("Itsenäisyysp." reads "Itsenäisyyspäivä"), its marker, and its names.
struct PaivanKuvaus
{
    QStringList Juhlat;
    bool Pyha = false;
    bool Liputus = false;
    QStringList Nimet;

    bool operator==(const PaivanKuvaus &) const = default;
};

// pPaivaTeksti is a day text as the tables hold it, marker included. The names are the run of
// single words separated by ", " at its end; what stands before them are labels. A label ends at
// a word with a full stop or before a word with a capital initial, so "Kaatuneiden muistop.
// Rukoussunn." is two labels and "Lapsen oikeuksien p." one. A text of one bare word is a name,
// unless it is a moveable feast's label.
PaivanKuvaus KuvaaPaiva(const QString &pPaivaTeksti);

// "maanantai" ... "sunnuntai" for 1..7.
QString ViikonpaivanNimi(int pViikonpaiva);

// "sunnuntai 6. joulukuuta 2026".
QString PaivanNimi(QDate pPaiva);

// What a screen reader says of the day after its name: "Itsenäisyyspäivä, liputuspäivä.
// Nimipäivät: Niilo, Niko, Niki, Niklas, Nikolai". A holiday on a Sunday is not called one: the
// day's name already says sunnuntai. Empty for a day with nothing on it.
QString PaivanSelitys(QDate pPaiva, const PaivanKuvaus &pKuvaus);

// One line for the day: "sunnuntai 6.12.2026, viikko 49: Itsenäisyyspäivä (liputuspäivä).
// Nimipäivät: Niilo, Niko, Niki, Niklas, Nikolai".
QString PaivanRivi(QDate pPaiva, int pViikko, const PaivanKuvaus &pKuvaus);
