// 11. The printed calendars from the command line beside pcal, Debian's PostScript calendar,
// turned into PDF with ps2pdf: a month and a year, wall time (median of five runs, the spawn to
// the end of the process, output into a file), file size, and the instructions of Kuuvaro's
// month under callgrind with and without its start-up. No display is needed.

#include "Mittaukset.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Yhteiset.h"

namespace {

using namespace Penkki;

// One command-line output to time: its display name, the program and arguments to start, and the
// file it must write. The measured median time and the size of the last file are stored here, with
// -1 meaning not measured.
struct CTuloste
{
    QString Nimi;
    QString Ohjelma;
    QStringList Argumentit;
    QString Tiedosto;
    double Aika = -1; // ms
    qint64 Koko = -1; // bytes
};

// The median wall time of pKertoja runs, or -1 if a run failed or wrote no file.
double Aika(CTuloste &pTuloste, int pKertoja)
{
    std::vector<double> ajat;
    for (int kerta = 0; kerta < pKertoja; ++kerta) {
        // Removing the previous output first means a run that writes nothing fails the size check,
        // instead of finding the last run's file.
        QFile::remove(pTuloste.Tiedosto);
        QProcess prosessi;
        // Both output streams go to the null device, so nothing from the child is kept or has to
        // be read.
        prosessi.setStandardOutputFile(QProcess::nullDevice());
        prosessi.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer kello;
        kello.start();
        prosessi.start(pTuloste.Ohjelma, pTuloste.Argumentit);
        // Waits up to 120 s. A timeout, a crash or a non-zero exit code ends all runs at once with
        // -1, before any median is taken.
        if (!prosessi.waitForFinished(120000) || prosessi.exitStatus() != QProcess::NormalExit
            || prosessi.exitCode() != 0)
            return -1;
        ajat.push_back(double(kello.nsecsElapsed()) / 1e6);
        // Koko keeps the size from the last successful run.
        pTuloste.Koko = QFileInfo(pTuloste.Tiedosto).size();
        if (pTuloste.Koko <= 0)
            return -1;
    }
    return Mediaani(ajat);
}

} // namespace

namespace Penkki {

bool Tulostus()
{
    QTemporaryDir kansio;
    const QString kuuvaro = QStringLiteral(KUUVARO_OHJELMA);
    const QString kuukausi = kansio.filePath(QStringLiteral("kuukausi.pdf"));
    const QString vuosi = kansio.filePath(QStringLiteral("vuosi.pdf"));
    // Index 0 is the month and 1 the year; the goals at the end read these positions.
    std::vector<CTuloste> tulosteet = {
        { QStringLiteral("kuuvaro kuukausi"), kuuvaro,
            { QStringLiteral("--pdf"), QStringLiteral("6.2027"), QStringLiteral("-o"), kuukausi },
            kuukausi },
        { QStringLiteral("kuuvaro vuosi + nimet"), kuuvaro,
            { QStringLiteral("--pdf"), QStringLiteral("2027"), QStringLiteral("-o"), vuosi },
            vuosi },
    };
    // The pcal rows are added only when both pcal and ps2pdf are found on the path. They then
    // become items 2 and 3.
    const bool pcal = !QStandardPaths::findExecutable(QStringLiteral("pcal")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("ps2pdf")).isEmpty();
    if (pcal) {
        const QString pKuukausi = kansio.filePath(QStringLiteral("pcal-kuukausi.pdf"));
        const QString pVuosi = kansio.filePath(QStringLiteral("pcal-vuosi.pdf"));
        // Runs through the shell so pcal's PostScript can be piped into ps2pdf. ps2pdf reads
        // standard input because of '-' and writes the quoted PDF path.
        tulosteet.push_back({ QStringLiteral("pcal | ps2pdf kuukausi"), QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("pcal 6 2027 | ps2pdf - '%1'").arg(pKuukausi) },
            pKuukausi });
        tulosteet.push_back({ QStringLiteral("pcal | ps2pdf vuosi"), QStringLiteral("/bin/sh"),
            { QStringLiteral("-c"), QStringLiteral("pcal -w 2027 | ps2pdf - '%1'").arg(pVuosi) },
            pVuosi });
    }

    Tulosta("\n11. Tulosteet komentoriviltä (PDF; mediaani 5 ajosta):\n");
    Tulosta("   %s %10s %10s\n", Sarake(QString(), 26).constData(), "aika", "koko");
    for (CTuloste &tuloste : tulosteet) {
        tuloste.Aika = Aika(tuloste, 5);
        if (tuloste.Aika < 0) {
            Tulosta("   %s epäonnistui\n", Sarake(tuloste.Nimi, 26).constData());
            // A failed kuuvaro output ends the part with false. A failed pcal row only prints and
            // continues, leaving its Aika at -1.
            if (tuloste.Ohjelma == kuuvaro)
                return false;
            continue;
        }
        Tulosta("   %s %7.1f ms %7.1f kB\n", Sarake(tuloste.Nimi, 26).constData(), tuloste.Aika,
            double(tuloste.Koko) / 1024);
    }
    if (!pcal)
        Tulosta("   (pcal tai ps2pdf puuttuu: make bench asentaa ne)\n");
    else
        Tulosta("   (pcal: vuosi yhdellä sivulla ilman nimiä; Kuuvaro: vuosi ja nimiluettelo)\n");

    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    double kuukaudenKaskyt = -1;
    if (!valgrind.isEmpty()) {
        // The count for the month run, minus the count for --version, gives the month's
        // instructions beyond start-up. Both counts must be positive for the difference to be
        // used.
        const double kaikki = Kaskyja(valgrind, kuuvaro, tulosteet[0].Argumentit);
        const double kaynnistys = Kaskyja(valgrind, kuuvaro, { QStringLiteral("--version") });
        if (kaikki > 0 && kaynnistys > 0) {
            kuukaudenKaskyt = (kaikki - kaynnistys) / 1e6;
            Tulosta("   kuukausi: %.1f M käskyä, käynnistys (--version) %.1f M, ero %.1f M\n",
                kaikki / 1e6, kaynnistys / 1e6, kuukaudenKaskyt);
        }
    } else {
        Tulosta("   (valgrind puuttuu: make bench asentaa sen)\n");
    }

    // The pcal year is item 3, which exists only when pcal was found. Otherwise the ratio is -1
    // and the goal is not met.
    const double pcalVuosi = tulosteet.size() > 3 ? tulosteet[3].Aika : -1;
    Tavoite(QStringLiteral("tuloste: vuosi + nimet, aika suhteessa pcal | ps2pdf"), "< 1,0",
        pcalVuosi > 0 ? tulosteet[1].Aika / pcalVuosi : -1, "%.2f",
        pcalVuosi > 0 && tulosteet[1].Aika < pcalVuosi);
    Tavoite(QStringLiteral("tuloste: kuukauden käskyt käynnistyksen jälkeen"), "< 100 M",
        kuukaudenKaskyt, "%.1f M", kuukaudenKaskyt >= 0 && kuukaudenKaskyt < 100);
    // Koko here is always a measured size, because a failed kuuvaro row already returned false.
    Tavoite(QStringLiteral("tuloste: kuukauden koko"), "≤ 60 kB", double(tulosteet[0].Koko) / 1024,
        "%.1f kB", tulosteet[0].Koko <= 60 * 1024);
    Tavoite(QStringLiteral("tuloste: vuoden ja nimiluettelon koko"), "≤ 150 kB",
        double(tulosteet[1].Koko) / 1024, "%.1f kB", tulosteet[1].Koko <= 150 * 1024);
    return true;
}

} // namespace Penkki
