/*
 * Keeps the calendar window's state without needing a display: the shown year and month with their
 * week-1 anchor, today from a fixed date or a replaceable clock, and the zoom step. Every month
 * change goes through Aseta. It recomputes the anchor only when the year changes and emits Vaihtui
 * with the month shown before. The single-shot midnight timer and Tarkista emit PaivaVaihtui and
 * then re-arm the timer. The fitting functions try steps from 125 up to 800 in 25s and keep the
 * last one that fits.
 */
#include "KalenterinTila.h"

#include <QTimer>

#include <cmath>

#include "Viikot.h"

namespace {

// The size at step pProsentti, rounded as the window's twips are.
int Mitoita(int pPikselit, int pProsentti)
{
    // Rounds half away from zero. Examples: 200 px at 125 % is lround(250.0) = 250, and 201 px is
    // lround(251.25) = 251.
    return static_cast<int>(std::lround(pPikselit * (pProsentti / 100.0)));
}

} // namespace

CKalenterinTila::CKalenterinTila(QDate pKiinteaTanaan, QObject *parent)
    : QObject(parent)
    , KiinteaTanaan(pKiinteaTanaan)
    , Kello([] { return QDateTime::currentDateTime(); })
{
    const QDate tanaan = Tanaan();
    VuosiNyt = tanaan.year();
    KuukausiNyt = tanaan.month();
    // The anchor has to match VuosiNyt before any week numbers are read, and Aseta keeps it in
    // step from here on.
    Ankkuri = LaskeViikkoAnkkuri(VuosiNyt);
}

void CKalenterinTila::Aseta(int pVuosi, int pKuukausi)
{
    // The old values are copied first because the fields are overwritten before Vaihtui reports
    // them.
    const int vuosi = VuosiNyt, kuukausi = KuukausiNyt;
    if (pVuosi == vuosi && pKuukausi == kuukausi)
        return;
    // Week 1 moves only with the year, so a month change inside the year keeps the anchor.
    if (pVuosi != vuosi)
        Ankkuri = LaskeViikkoAnkkuri(pVuosi);
    VuosiNyt = pVuosi;
    KuukausiNyt = pKuukausi;
    emit Vaihtui(vuosi, kuukausi);
}

void CKalenterinTila::ValitseKuukausi(int pKuukausi)
{
    if (pKuukausi >= 1 && pKuukausi <= 12)
        Aseta(VuosiNyt, pKuukausi);
}

bool CKalenterinTila::ValitseVuosi(int pVuosi)
{
    if (pVuosi < EnsimmainenVuosi || pVuosi > ViimeinenVuosi || pVuosi == VuosiNyt)
        return false;
    Aseta(pVuosi, KuukausiNyt);
    return true;
}

void CKalenterinTila::SiirryPaivaan(QDate pPaiva)
{
    if (pPaiva.isValid() && pPaiva.year() >= EnsimmainenVuosi && pPaiva.year() <= ViimeinenVuosi)
        Aseta(pPaiva.year(), pPaiva.month());
}

int CKalenterinTila::LueVuosi(const QString &pTeksti)
{
    // An empty string fails at once. A sign or a space fails the digit loop, so "-5" and " 2024"
    // both give 0. A digit string too long for int also gives 0, because toInt fails.
    bool numero = !pTeksti.isEmpty();
    for (const QChar merkki : pTeksti)
        numero = numero && merkki >= QLatin1Char('0') && merkki <= QLatin1Char('9');
    return numero ? pTeksti.toInt() : 0;
}

QDate CKalenterinTila::Tanaan() const
{
    return KiinteaTanaan.isValid() ? KiinteaTanaan : Kello().date();
}

QDate CKalenterinTila::MerkitseTanaan()
{
    MerkittyTanaan = Tanaan();
    return MerkittyTanaan;
}

void CKalenterinTila::AsetaKello(std::function<QDateTime()> pKello)
{
    Kello = std::move(pKello);
}

// A precise timer, because a coarse one may be off by minutes over hours; one second late, so the
// clock has turned. Midnight is the clock's own, in its time zone: a day may be 23 or 25 hours.
void CKalenterinTila::AjastaKeskiyo()
{
    // A fixed today never changes, so no timer is created.
    if (KiinteaTanaan.isValid())
        return;
    if (!tmrKeskiyo) {
        tmrKeskiyo = new QTimer(this);
        tmrKeskiyo->setObjectName(QStringLiteral("tmrKeskiyo"));
        tmrKeskiyo->setSingleShot(true);
        tmrKeskiyo->setTimerType(Qt::PreciseTimer);
        connect(tmrKeskiyo, &QTimer::timeout, this, &CKalenterinTila::Keskiyo_Timer);
    }
    const QDateTime nyt = Kello();
    QDateTime keskiyo = nyt;
    // Example: at 23:59:30 the next midnight is 30 000 ms away, so the timer is started for 31 000
    // ms.
    keskiyo.setDate(nyt.date().addDays(1));
    keskiyo.setTime(QTime(0, 0));
    tmrKeskiyo->start(static_cast<int>(nyt.msecsTo(keskiyo)) + 1000);
}

void CKalenterinTila::Keskiyo_Timer()
{
    emit PaivaVaihtui();
    // The timer is single-shot, so it is re-armed here and only one wait is ever pending.
    AjastaKeskiyo();
}

void CKalenterinTila::Tarkista()
{
    // A view that was never marked holds an invalid date, which differs from any real today, so it
    // counts as out of date.
    if (MerkittyTanaan == Tanaan())
        return;
    emit PaivaVaihtui();
    AjastaKeskiyo();
}

void CKalenterinTila::AloitaZoomaus(std::optional<int> pTallennettu, int pSuurin, int pMukava)
{
    // With pSuurin 300: a stored 150 stays 150, a stored 130 or 75 becomes 100, and a stored 900
    // is bounded to 300.
    const bool askel =
        pTallennettu && *pTallennettu >= PieninZoomaus && *pTallennettu % ZoomauksenAskel == 0;
    const int alku = !pTallennettu ? pMukava : askel ? *pTallennettu : PieninZoomaus;
    ZoomausNyt = qBound(PieninZoomaus, alku, pSuurin);
}

bool CKalenterinTila::Zoomaa(int pProsentti, int pSuurin)
{
    if (SuurennettuNyt)
        return false;
    const int zoomaus = qBound(PieninZoomaus, pProsentti, pSuurin);
    if (zoomaus == ZoomausNyt)
        return false;
    ZoomausNyt = zoomaus;
    return true;
}

int CKalenterinTila::Rullaa(int pKulma)
{
    // 120 eighths of a degree, 15 degrees, is a notch of a common wheel.
    constexpr int Lovi = 120;
    // Example: touchpad turns of 50, 50 and 50 sum to 150, so one notch is returned and 30 is
    // kept. Division truncates toward zero, so a lone -50 gives 0 notches and is kept. Turns in
    // opposite directions cancel in the sum.
    RullanKertyma += pKulma;
    const int lovia = RullanKertyma / Lovi;
    RullanKertyma -= lovia * Lovi;
    return lovia;
}

bool CKalenterinTila::AsetaSuurennettu(bool pSuurennettu)
{
    if (pSuurennettu == SuurennettuNyt)
        return false;
    SuurennettuNyt = pSuurennettu;
    if (SuurennettuNyt)
        EnnenSuurennusta = ZoomausNyt;
    else
        ZoomausNyt = EnnenSuurennusta;
    return true;
}

void CKalenterinTila::SovitaSuurennettuun(QSize pAlue, QSize pSuunniteltu)
{
    if (SuurennettuNyt)
        ZoomausNyt = SuurinMahtuva(pAlue, pSuunniteltu);
}

int CKalenterinTila::MukavaZoomaus(int pKorkeus, int pSuunniteltu)
{
    int mukava = PieninZoomaus;
    for (int z = PieninZoomaus + ZoomauksenAskel; z <= ZoomausRaja; z += ZoomauksenAskel) {
        // The 55 % test stays in integers. For a 1080 px screen and a 600 px design, 125 % gives
        // 750 * 100 = 75000, which is over 1080 * 55 = 59400, so the step stays 100.
        if (Mitoita(pSuunniteltu, z) * 100 > pKorkeus * 55)
            break;
        mukava = z;
    }
    return mukava;
}

int CKalenterinTila::SuurinMahtuva(QSize pTila, QSize pSuunniteltu)
{
    int suurin = PieninZoomaus;
    for (int z = PieninZoomaus + ZoomauksenAskel; z <= ZoomausRaja; z += ZoomauksenAskel) {
        // Sizes only grow with the step, so the first step that overflows either side ends the
        // search. Example: a 1000x700 design in 1920x1040 fits at 125 (1250x875), but at 150 the
        // height 1050 overflows, so the result is 125.
        if (Mitoita(pSuunniteltu.width(), z) > pTila.width()
            || Mitoita(pSuunniteltu.height(), z) > pTila.height())
            break;
        suurin = z;
    }
    return suurin;
}
