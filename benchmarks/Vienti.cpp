#include "Mittaukset.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include "Yhteiset.h"

namespace Penkki {

// The iCalendar export of one year and of a hundred: peak memory (median of three runs, into a
// file and to standard output), and the instructions a year adds, from callgrind's count of one
// year and of ten. The export writes event by event, so a century should take hardly more memory
// than a year.
bool Vienti(const QString &pVertailu)
{
    QTemporaryDir kansio;
    const QString tiedosto = kansio.filePath(QStringLiteral("vienti.ics"));
    const QString vuosi = QStringLiteral("2027");
    const QString vuosisata = QStringLiteral("2027-2126");
    const QStringList ajot[3] = { { QStringLiteral("--ical"), vuosi, QStringLiteral("-o"),
                                      tiedosto },
        { QStringLiteral("--ical"), vuosisata, QStringLiteral("-o"), tiedosto },
        { QStringLiteral("--ical"), vuosisata } };
    std::vector<std::pair<QString, QString>> ohjelmat = { { QStringLiteral("kuuvaro"),
        QStringLiteral(KUUVARO_OHJELMA) } };
    if (!pVertailu.isEmpty())
        ohjelmat.push_back({ QStringLiteral("vertailtava kuuvaro"), pVertailu });
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));

    Tulosta("\n9. iCalendar-vienti: huippumuisti (mediaani 3 ajosta) ja käskyt vuotta kohden:\n");
    Tulosta("   %s %11s %11s %18s %10s %15s\n", Sarake(QString(), 20).constData(), "1 vuosi",
        "100 vuotta", "100 v tulosteeseen", "ero", "M käskyä/v");
    double ero = -1;
    double vuodessa = -1;
    for (const auto &[nimi, polku] : ohjelmat) {
        double muisti[3];
        for (int i = 0; i < 3; ++i) {
            std::vector<double> naytteet;
            for (int kerta = 0; kerta < 3; ++kerta) {
                const std::optional<double> huippu = Huippumuisti(polku, ajot[i]);
                if (!huippu) {
                    Tulosta(
                        "   %s ei vienyt vuosia %s\n", qPrintable(nimi), qPrintable(ajot[i][1]));
                    return false;
                }
                naytteet.push_back(*huippu);
            }
            muisti[i] = Mediaani(naytteet);
        }
        // Ten years against one: what a year adds, without the start-up that both share.
        double kaskyt = -1;
        if (!valgrind.isEmpty()) {
            const double yksi = Kaskyja(valgrind, polku, ajot[0]);
            const double kymmenen = Kaskyja(valgrind, polku,
                { QStringLiteral("--ical"), QStringLiteral("2027-2036"), QStringLiteral("-o"),
                    tiedosto });
            if (yksi > 0 && kymmenen > 0)
                kaskyt = (kymmenen - yksi) / 9 / 1e6;
        }
        char kaskyja[16] = "-";
        if (kaskyt >= 0)
            std::snprintf(kaskyja, sizeof kaskyja, "%.1f", kaskyt);
        Tulosta("   %s %8.1f MB %8.1f MB %15.1f MB %+7.1f MB %13s\n", Sarake(nimi, 20).constData(),
            muisti[0], muisti[1], muisti[2], muisti[1] - muisti[0], kaskyja);
        if (ero < 0) {
            ero = std::max(0.0, muisti[1] - muisti[0]);
            vuodessa = kaskyt;
        }
    }
    if (valgrind.isEmpty())
        Tulosta("   (valgrind puuttuu: make bench asentaa sen)\n");
    Tulosta("   (MB = 2^20 tavua; käskyt: callgrind, vuodet 2027–2036 miinus vuosi 2027, ÷ 9)\n");
    Tavoite(QStringLiteral("vienti: 100 vuoden huippumuisti − 1 vuoden"), "≤ +10 MB", ero,
        "%+.1f MB", ero <= 10);
    Tavoite(QStringLiteral("vienti: käskyjä vuotta kohden"), "≤ 20 M", vuodessa, "%.1f M",
        vuodessa <= 20);
    return true;
}

} // namespace Penkki
