// The parts of the bench, a file for each part or pair of parts; kuuvaro_bench.cpp runs those
// asked for. Parts 1-3 and 8 run in this process offscreen, 4-7 on the bench's own X server,
// 9, 10 and 11 as command-line programs without a display.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "Nimipaivat.h"

class QCalendarWidget;
class QLineEdit;
class QPoint;
class QWidget;
class frmKalenteri;

namespace Penkki {

struct CKoti;

// A program measured at start-up: the shipped Kuuvaro and the yardsticks of paljas.cpp.
struct COhjelma
{
    QString Nimi;
    QString Tunnus; // names its callgrind profile
    QString Polku;
    QStringList Argumentit;
    std::vector<double> Ajat = {};
    std::vector<double> Sovellus = {};
    std::vector<double> Muisti = {}; // MB
    double Kaskyt = -1; // instructions to the first paint
};

// Indices into the list of programs.
enum { Tyhja, Sana, Kalenteri, Kuuvaro, Vertailtava };

// The programs of parts 4 and 5, with pVertailu last when it is given.
std::vector<COhjelma> Ohjelmat(const QString &pVertailu);

// What the goals are stated in, gathered from the parts that were run; -1 where a part was not.
struct CTulokset
{
    double VaihtoKuuvaro = -1, VaihtoKalenteri = -1;
    double ZoomausAskel = -1, Vuosi100 = -1, Vuosi200 = -1;
    // Instructions per year change: the dearest step ÷ QCalendarWidget's page change, and the
    // largest ratio of a step to the step below it.
    double PortaatKallein = -1, PortaatJyrkin = -1;
    // Resident MB after a session through every step, beyond one at 100 % only.
    double IstuntoLisa = -1e9;
    // Milliseconds of a month change, the slowest, with a day of 900 kB in the name-day file.
    double PitkaPaiva = -1;
    double Esikatselu = -1; // the print preview's first opening, ms
};

// 1. The year change through the year box (Vuodenvaihto.cpp).
void VuodenVaihto();
// 2. The date rules alone (Saannot.cpp).
void Saannot(const PaivaTekstit &pTiedosto);
// 3. A name search that finds nothing (Haku.cpp).
void Haku(const PaivaTekstit &pTiedosto);
// 4 and 5. Start-up time, memory and instructions against the yardsticks (Kaynnistys.cpp).
bool Kaynnistykset(std::vector<COhjelma> &pOhjelmat, const CKoti &pKoti, int pKierrokset);
bool Kaskyt(std::vector<COhjelma> &pOhjelmat, const CKoti &pKoti, const QString &pProfiilit);
// 6. The year change by keys (Nappaimet.cpp) and the zoom (Zoomaus.cpp): the measuring runs in a
// child of the bench on the X server, started by the second function of each pair.
double VuodenNappain(QLineEdit *pVuosi, QWidget &pIkkuna, int &pAskel);
// QCalendarWidget on the bench's day, filling pIkkuna at the main window's client size, shown at
// pPaikka: the peer whose page change the year change is set beside.
QCalendarWidget *VertailuKalenteri(QWidget &pIkkuna, QPoint pPaikka);
// Shows pIkkuna at the screen's corner and makes it the active window, whose shortcuts (zoom,
// print) the keys reach even with no window manager; its year box, or nothing (said) when the
// window did not come up.
QLineEdit *AktiivinenVuosiruutu(frmKalenteri &pIkkuna);
int NappainVaihdot(int pMaara);
bool VuodenVaihtoNappaimin(const CKoti &pKoti, int pMaara, CTulokset &pTulokset);
int ZoomausVaihdot(int pMaara);
bool ZoomausNappaimin(const CKoti &pKoti, int pMaara, CTulokset &pTulokset);
// ... and every zoom step on a screen of its own, 1920 × 1440 (Portaat.cpp): instructions per year
// change under callgrind, and the memory a session keeps.
int PortaidenKaskyt(int pMaara);
int Istunto(int pMaara, bool pKaikki);
bool ZoomausportaatNappaimin(int pMaara, CTulokset &pTulokset);
// 6, the print preview from Ctrl+P (Esikatselu.cpp), the same way.
int EsikatseluAjat(int pMaara);
bool EsikatseluNappaimin(const CKoti &pKoti, CTulokset &pTulokset);
// 7. Start-up with a huge name-day file (SuuriTiedosto.cpp).
bool SuuriTiedosto(const CKoti &pKoti);
// ... and month changes with one day of 900 kB in the name-day file (offscreen, this process).
void PitkaPaiva(CTulokset &pTulokset);
// 8. A flood on the one-window socket (Tulva.cpp).
void Tulva();
// 9. The iCalendar export (Vienti.cpp).
bool Vienti(const QString &pVertailu);
// 10. The command line beside cal and date (Komentorivi.cpp).
bool Komentorivi(const QString &pVertailu, int pKierrokset);
// 11. The printed calendars as PDF beside pcal and ps2pdf (Tulostus.cpp).
bool Tulostus();
// The goals of parts 4-6 (Tavoitteet.cpp).
void Tavoitteet(const std::vector<COhjelma> &pOhjelmat, const CTulokset &pTulokset);

} // namespace Penkki
