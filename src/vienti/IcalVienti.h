#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "Muistettavat.h"
#include "Nimipaivat.h"
#include "Tallennus.h"
#include "Tulos.h"

// The calendar's days as an iCalendar file (RFC 5545) that desktop and phone calendars import.
//
// Every day gives at most two all-day events, one for each kind of day text:
// - "YYYYMMDD-nimipaivat@kuuvaro": the day's names ("Nimipäivät: Niilo, Niko, ..."), category
//   Nimipäivä;
// - "YYYYMMDD-juhlat@kuuvaro": the day's feasts and flag days together, by their full names
//   ("Aleksis Kiven päivä"), with the day's kinds as categories (KuvaaPaiva): Pyhäpäivä for a
//   holiday, Liputuspäivä for a flag day, both on Midsummer Day; Juhlapäivä for a feast that is
//   neither (Shrove Tuesday).
// The day and the kind make the UID, so a later export of the same years updates the imported
// events instead of adding them twice. Each event is free time (TRANSP:TRANSPARENT). The days are
// what the window shows for that year: the leap rule and the moveable feasts applied.

// Years one export may hold: a century is some 70 000 events, which calendar programs still take.
inline constexpr int IcalEnintaanVuosia = 100;

// Whether the years pAlku..pLoppu can be exported; if not, one Finnish line says why (a year
// outside 1–9999, a range backwards or longer than IcalEnintaanVuosia years).
Tulos TarkistaVientivuodet(int pAlku, int pLoppu);

// The iCalendar text of years pAlku..pLoppu from the file's day texts pAlkuperaiset (as
// LueNimipaivat fills them; each year is prepared with ValmisteleVuosi), handed to pKirjoita an
// event at a time, so that a century takes no more memory than a year; pKirjoita returning false
// stops it. pLeima is every event's DTSTAMP. A day whose text cannot make a valid event (control
// characters, broken UTF-16: a name-day file read in the wrong encoding) is never left out quietly:
// every day is checked before the first piece, and then nothing is handed out and the result says
// which day. A writer that failed fails the whole: the text is not all there. Precondition:
// TarkistaVientivuodet(pAlku, pLoppu) is Ok.
Tulos KirjoitaIcal(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita);

// The same text whole, for a few years: empty when a day cannot make its events (KirjoitaIcal
// says which).
QByteArray IcalTeksti(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu,
    const QDateTime &pLeima = QDateTime::currentDateTimeUtc());

// What an export into a file tells: as KirjoitaTiedostoon, and how many events it wrote.
struct Vientitulos : Kirjoitustulos
{
    int Tapahtumia = 0;
};

// Writes the iCalendar text, event by event, into the file that the bytes pPolku name, as
// KirjoitaTiedostoon (Tallennus.h) writes: a regular file is replaced only when everything
// was written, a pipe or a character device is written into, anything else and a link someone
// else planted are refused. On any failure an existing file stays as it was and nothing new is
// left behind. Checks the years and every day first (TarkistaVientivuodet, then the days'
// texts), so a day that cannot be written touches nothing, not even a pipe.
Vientitulos VieIcal(
    const QByteArray &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu);

// The same for a name as text, which the file system's encoding (QFile::encodeName) turns into
// bytes: a name from a file dialog.
Vientitulos VieIcal(
    const QString &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu);

// The days of the remembered names pMerkinnat in years pAlku..pLoppu as a calendar of their own:
// an all-day event for each remembered name on the day the calendar of that year gives it
// ("Nimipäivä: Aino (äiti)"), its UID made of the date and the entry, each with a reminder
// (VALARM, DISPLAY) pMuistutus minutes before the day begins in local time (360: 18:00 the day
// before). An entry with control characters fails the whole before anything is handed out.
// Precondition: TarkistaVientivuodet(pAlku, pLoppu) is Ok.
Tulos KirjoitaMuistettavatIcal(const PaivaTekstit &pAlkuperaiset,
    const QList<Muistettava> &pMerkinnat, int pAlku, int pLoppu, int pMuistutus,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita);

// The first words of a refusal to export a calendar that would lack its names: the name-day file
// was not found or not read whole (pTulos as LueNimipaivatiedosto gave it; pPolku empty when it
// was not found). A script that exports the same years again would otherwise replace a full
// calendar by the feasts alone without anyone noticing. Empty when the file was read whole.
QString NimetPuuttuisivat(const QString &pPolku, const Lataustulos &pTulos);
