#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSize>

#include <functional>
#include <optional>

class QTimer;

// What the main window shows and at what size, kept apart from the window: the month and the year,
// today and its turn at midnight, and the zoom step with its bookkeeping while the desktop keeps
// the window maximised. The window forwards its controls' input here and redraws on the signals;
// the rules can be driven without a display.
class CKalenterinTila : public QObject
{
    Q_OBJECT
public:
    // The years the calendar shows.
    static constexpr int EnsimmainenVuosi = 1, ViimeinenVuosi = 9999;
    // The zoom steps, in per cent: the designed size and up in quarters, as far as the screen
    // holds.
    static constexpr int PieninZoomaus = 100, ZoomauksenAskel = 25, ZoomausRaja = 800;

    // The month of "today" is shown first. An invalid pKiinteaTanaan makes today the clock's, read
    // anew at every redraw; a valid one fixes it, so that a window can be built on any date.
    explicit CKalenterinTila(QDate pKiinteaTanaan = QDate(), QObject *parent = nullptr);

    // The shown month
    // ------------------------------------------------------------------------------

    int Vuosi() const { return VuosiNyt; }
    int Kuukausi() const { return KuukausiNyt; }
    // A day inside week 1 of the shown year, for the week numbers (Viikot.h).
    QDate ViikkoAnkkuri() const { return Ankkuri; }

    // Month pKuukausi (1..12) of the shown year; the shown month again changes nothing.
    void ValitseKuukausi(int pKuukausi);
    // Year pVuosi, in the shown month. False, and nothing changes, when it is the shown year or no
    // year of the calendar.
    bool ValitseVuosi(int pVuosi);
    // The month of pPaiva in its year, in one change: a move into another year never shows the
    // new month in the old year first.
    void SiirryPaivaan(QDate pPaiva);

    // The year a year box holds: only decimal digits are a year, and 0 stands for none.
    static int LueVuosi(const QString &pTeksti);

    // Today --------------------------------------------------------------------------------------

    QDate Tanaan() const;
    // Today, noted as the day the shown month now marks.
    QDate MerkitseTanaan();
    // A view left open overnight moves its today marker just after midnight: arms the timer on
    // the real clock (none runs for a fixed today).
    void AjastaKeskiyo();
    // The window was activated. The timer does not run while the machine sleeps: a view marked on
    // an earlier day is brought up to date.
    void Tarkista();
    // The clock that "today" and the timer read: the system's local time unless a test sets one.
    void AsetaKello(std::function<QDateTime()> pKello);

    // The zoom -----------------------------------------------------------------------------------

    int Zoomaus() const { return ZoomausNyt; }
    bool Suurennettu() const { return SuurennettuNyt; }
    // The step to keep in the settings: maximised, the one the window goes back to.
    int TallennettavaZoomaus() const { return SuurennettuNyt ? EnnenSuurennusta : ZoomausNyt; }

    // The start-up step from the stored one: a stored value that is no step (not a number, below
    // the designed size, between steps) is the designed size, and one above pSuurin is pSuurin.
    // With nothing stored the step is pMukava (MukavaZoomaus), as far as pSuurin allows.
    void AloitaZoomaus(std::optional<int> pTallennettu, int pSuurin, int pMukava = PieninZoomaus);
    // To step pProsentti, or the nearest in the designed size .. pSuurin. Maximised, the window
    // already shows the largest step its area holds, and nothing changes. Returns whether the step
    // changed.
    bool Zoomaa(int pProsentti, int pSuurin);
    // A turn of the wheel by pKulma eighths of a degree: small turns (a touchpad's) add up to
    // notches. Returns the whole notches turned, up positive, and keeps the rest.
    int Rullaa(int pKulma);

    // The desktop maximised or restored the window. Maximised, the step is kept to go back to;
    // restored, the window goes back to it. Returns whether the state changed.
    bool AsetaSuurennettu(bool pSuurennettu);
    // Maximised, the step is the largest at which the designed size pSuunniteltu fits pAlue.
    void SovitaSuurennettuun(QSize pAlue, QSize pSuunniteltu);

    // The largest step at which the designed size pSuunniteltu, scaled and rounded to pixels, fits
    // in pTila; the designed size when none does.
    static int SuurinMahtuva(QSize pTila, QSize pSuunniteltu);
    // The step a first start takes on a screen whose available height is pKorkeus: the largest at
    // which the designed height pSuunniteltu, rounded to pixels, is at most 55 % of it, so that
    // the names are read without leaning in and the window still leaves room beside it; the
    // designed size on a screen too small for any.
    static int MukavaZoomaus(int pKorkeus, int pSuunniteltu);

signals:
    // The shown month changed from month pEntinenKuukausi of pEntinenVuosi to the one now shown.
    void Vaihtui(int pEntinenVuosi, int pEntinenKuukausi);
    // Today is another day than the one the shown month marks.
    void PaivaVaihtui();

private:
    void Aseta(int pVuosi, int pKuukausi);
    void Keskiyo_Timer();

    const QDate KiinteaTanaan;
    std::function<QDateTime()> Kello;
    QDate MerkittyTanaan; // the day the today marker was last placed for
    QTimer *tmrKeskiyo = nullptr;

    int VuosiNyt = 1;
    int KuukausiNyt = 1;
    QDate Ankkuri;

    int ZoomausNyt = PieninZoomaus;
    int RullanKertyma = 0; // wheel turns not yet a whole notch
    bool SuurennettuNyt = false; // maximised by the desktop
    int EnnenSuurennusta = PieninZoomaus; // the step to go back to from maximised
};
