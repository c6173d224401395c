#include "Viikot.h"

#include "Kalenterisaannot.h"

QDate LaskeViikkoAnkkuri(int pVuosi)
{
    QDate ankkuri(pVuosi, 1, 1);
    if (ankkuri.dayOfWeek() > Qt::Thursday)
        ankkuri = ankkuri.addDays(8 - ankkuri.dayOfWeek());
    return ankkuri;
}

// Julian day 0 was a Monday, and the division floors, so every week gets its own index for any
// valid date.
qint64 ViikkoIndeksi(QDate pPaiva)
{
    const qint64 jd = pPaiva.toJulianDay();
    return (jd >= 0 ? jd : jd - 6) / 7;
}

std::array<int, 6> LaskeViikkonumerot(int pVuosi, int pKuukausi, QDate pAnkkuri)
{
    const QDate ensimmainen(pVuosi, pKuukausi, 1);
    // 0 when day 1 lies in the last week of the previous year; at most 53 - 5.
    const int s = static_cast<int>(1 + ViikkoIndeksi(ensimmainen) - ViikkoIndeksi(pAnkkuri));
    std::array<int, 6> viikot {};
    int alku = 0;
    if (s == 0) {
        viikot[0] = On53Viikkoa(pVuosi - 1) ? 53 : 52;
        alku = 1;
    }
    // Rows past the year's last week hold the next year's weeks 1 and 2.
    const int viikkoja = On53Viikkoa(pVuosi) ? 53 : 52;
    for (int r = alku; r <= 5; ++r)
        viikot[r] = s + r > viikkoja ? s + r - viikkoja : s + r;
    return viikot;
}
