/*
 * Helpers shared by the bench: a monotonic clock, nearest-rank percentiles, column padding and
 * goal lines, and two outside measurements of a program, its peak memory from GNU time and its
 * instruction count from callgrind.
 */
#include "Yhteiset.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

namespace Penkki {

qint64 Nyt()
{
    timespec nyt {};
    clock_gettime(CLOCK_MONOTONIC, &nyt);
    // Seconds times 10⁹ plus the nanoseconds. A qint64 holds about 292 years of this.
    return static_cast<qint64>(nyt.tv_sec) * 1000000000LL + nyt.tv_nsec;
}

// The samples are taken by value, so sorting leaves the caller's order alone.
double Prosenttipiste(std::vector<double> pNaytteet, double pOsuus)
{
    if (pNaytteet.empty())
        return 0.0;
    std::sort(pNaytteet.begin(), pNaytteet.end());
    // The rank is rounded. With 11 samples and 0.9, 9.0 + 0.5 gives index 9. With 10 samples and
    // 0.5, 4.5 + 0.5 gives index 5, the upper middle. The min stops a share above 1 from
    // overrunning.
    const auto indeksi = static_cast<std::size_t>(pOsuus * double(pNaytteet.size() - 1) + 0.5);
    return pNaytteet[std::min(indeksi, pNaytteet.size() - 1)];
}

double Mediaani(const std::vector<double> &pNaytteet)
{
    return pNaytteet.empty() ? -1 : Prosenttipiste(pNaytteet, 0.5);
}

QByteArray Sarake(const QString &pTeksti, int pLeveys)
{
    // Pads in characters before encoding, so "ä" takes one column though it is two bytes.
    return pTeksti.leftJustified(pLeveys).toUtf8();
}

void Tavoite(
    const QString &pKuvaus, const char *pRaja, double pArvo, const char *pMuoto, bool pTayttyy)
{
    if (pArvo < 0) {
        Tulosta("   %s %s  (ei mitattu tässä ajossa)\n", Sarake(pKuvaus, 54).constData(), pRaja);
        return;
    }
    char arvo[32];
    // The formatted value is cut to 31 bytes if it is longer.
    std::snprintf(arvo, sizeof arvo, pMuoto, pArvo);
    Tulosta("   %s %s %9s  %s\n", Sarake(pKuvaus, 54).constData(),
        Sarake(QString::fromUtf8(pRaja), 9).constData(), arvo, pTayttyy ? "täyttyy" : "ei täyty");
}

std::optional<double> Huippumuisti(const QString &pOhjelma, const QStringList &pArgumentit)
{
    QTemporaryDir kansio;
    const QString tulos = kansio.filePath(QStringLiteral("huippu"));
    QProcess prosessi;
    prosessi.setStandardOutputFile(QProcess::nullDevice());
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // %M is the maximum resident size in kilobytes, written to the file named after -o.
    prosessi.start(QStringLiteral("/usr/bin/time"),
        QStringList {
            QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), tulos, pOhjelma }
            + pArgumentit);
    if (!prosessi.waitForFinished(600000) || prosessi.exitStatus() != QProcess::NormalExit
        || prosessi.exitCode() != 0)
        return std::nullopt;
    QFile tiedosto(tulos);
    bool luku = false;
    const double kt = tiedosto.open(QIODevice::ReadOnly)
        ? tiedosto.readAll().trimmed().split('\n').last().toDouble(&luku)
        : 0;
    // Kilobytes to MB: 51 200 gives 50.
    return luku ? std::optional<double>(kt / 1024.0) : std::nullopt;
}

double Kaskyja(const QString &pProfiili)
{
    QFile tiedosto(pProfiili);
    if (!tiedosto.open(QIODevice::ReadOnly))
        return -1;
    while (!tiedosto.atEnd()) {
        const QByteArray rivi = tiedosto.readLine().trimmed();
        // The first figure after the colon is taken, the count of the profile's first event.
        if (rivi.startsWith("summary:") || rivi.startsWith("totals:"))
            return rivi.mid(rivi.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

double Kaskyja(const QString &pValgrind, const QString &pOhjelma, const QStringList &pArgumentit)
{
    QTemporaryDir kansio;
    const QString profiili = kansio.filePath(QStringLiteral("callgrind.out"));
    QProcess prosessi;
    prosessi.setStandardOutputFile(QProcess::nullDevice());
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prosessi.start(pValgrind,
        QStringList { QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
            QStringLiteral("--callgrind-out-file=") + profiili, pOhjelma }
            + pArgumentit);
    // On a timeout or a nonzero exit the process is killed if still running, and the result is -1.
    if (!prosessi.waitForFinished(600000) || prosessi.exitCode() != 0) {
        prosessi.kill();
        prosessi.waitForFinished();
        return -1;
    }
    return Kaskyja(profiili);
}

} // namespace Penkki
