#include "Mittaukset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include "Xpalvelin.h"
#include "Yhteiset.h"

namespace Penkki {

std::vector<COhjelma> Ohjelmat(const QString &pVertailu)
{
    const QString paljas = QStringLiteral(KUUVARO_PALJAS);
    std::vector<COhjelma> ohjelmat = {
        { QStringLiteral("tyhjä ikkuna"), QStringLiteral("tyhja"), paljas, {} },
        { QStringLiteral("yhden sanan ikkuna"), QStringLiteral("sana"), paljas,
            { QStringLiteral("--teksti") } },
        { QStringLiteral("QCalendarWidget"), QStringLiteral("qcalendarwidget"), paljas,
            { QStringLiteral("--kalenteri") } },
        { QStringLiteral("kuuvaro"), QStringLiteral("kuuvaro"), QStringLiteral(KUUVARO_OHJELMA),
            {} },
    };
    // Another build of the program, to see what a change did, measured in the same way.
    if (!pVertailu.isEmpty())
        ohjelmat.push_back({ QStringLiteral("vertailtava kuuvaro"), QStringLiteral("vertailtava"),
            pVertailu, {} });
    return ohjelmat;
}

// pKierrokset rounds in which every program starts once, in an order that turns round by round,
// after one unmeasured start of each that fills the caches of the disk and of fontconfig, as any
// start after the first finds them.
bool Kaynnistykset(std::vector<COhjelma> &pOhjelmat, const CKoti &pKoti, int pKierrokset)
{
    const int n = int(pOhjelmat.size());
    for (COhjelma &ohjelma : pOhjelmat)
        Kaynnista(ohjelma.Polku, ohjelma.Argumentit, pKoti.Kansio.path(), pKoti.Ymparisto);
    for (int i = 0; i < pKierrokset; ++i) {
        for (int j = 0; j < n; ++j) {
            COhjelma &ohjelma = pOhjelmat[(i + j) % n];
            const auto tulos =
                Kaynnista(ohjelma.Polku, ohjelma.Argumentit, pKoti.Kansio.path(), pKoti.Ymparisto);
            if (!tulos) {
                Tulosta("   %s ei raportoinut maalausta\n", qPrintable(ohjelma.Nimi));
                return false;
            }
            ohjelma.Ajat.push_back(tulos->Ms);
            ohjelma.Sovellus.push_back(tulos->SovellusMs);
            ohjelma.Muisti.push_back(double(tulos->Kt) / 1024.0);
        }
    }

    Tulosta("\n4. Käynnistys prosessin alusta ensimmäiseen maalattuun ikkunaan (xcb), %d "
            "kierrosta:\n",
        pKierrokset);
    Tulosta("   %s %9s %9s %9s %16s %22s %12s\n", Sarake(QString(), 22).constData(), "mediaani",
        "pienin", "suurin", "josta Qt:n alku", "÷ tyhjä (kvartiilit)", "huippumuisti");
    for (const COhjelma &ohjelma : pOhjelmat) {
        // The machine's speed drifts over a run, so each program is compared with the empty
        // window of the same round, and the median of those ratios is the figure.
        std::vector<double> suhteet;
        for (std::size_t i = 0; i < ohjelma.Ajat.size(); ++i)
            suhteet.push_back(ohjelma.Ajat[i] / pOhjelmat[Tyhja].Ajat[i]);
        Tulosta("   %s %6.1f ms %6.1f ms %6.1f ms %13.1f ms %6.2f× (%.2f..%.2f) %9.1f MB\n",
            Sarake(ohjelma.Nimi, 22).constData(), Mediaani(ohjelma.Ajat),
            *std::min_element(ohjelma.Ajat.begin(), ohjelma.Ajat.end()),
            *std::max_element(ohjelma.Ajat.begin(), ohjelma.Ajat.end()), Mediaani(ohjelma.Sovellus),
            Prosenttipiste(suhteet, 0.5), Prosenttipiste(suhteet, 0.25),
            Prosenttipiste(suhteet, 0.75), Mediaani(ohjelma.Muisti));
    }
    Tulosta(
        "   (Qt:n alku: prosessin alusta QApplication-olion syntyyn, kirjastojen lataus mukana;\n"
        "    huippumuisti: VmHWM ensimmäisessä maalauksessa, mediaani, MB = 2^20 tavua)\n");
    return true;
}

// Each program once under callgrind, which counts the same instructions whatever else the machine
// does: the figure to watch where the clock is noisy. The profiles are kept in pProfiilit when it
// is given, for callgrind_annotate.
bool Kaskyt(std::vector<COhjelma> &pOhjelmat, const CKoti &pKoti, const QString &pProfiilit)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        Tulosta("\n5. valgrind puuttuu: make bench asentaa sen\n");
        return false;
    }
    QTemporaryDir valiaikainen;
    const QString kansio = pProfiilit.isEmpty() ? valiaikainen.path() : pProfiilit;
    QDir().mkpath(kansio);
    for (COhjelma &ohjelma : pOhjelmat) {
        const QString profiili =
            QDir(kansio).absoluteFilePath(QStringLiteral("callgrind.out.") + ohjelma.Tunnus);
        QFile::remove(profiili);
        // The meter goes in through env, so that valgrind's own start-up scripts run without it;
        // callgrind follows the exec and the profile ends up holding the program alone.
        QProcess prosessi;
        prosessi.setProcessEnvironment(pKoti.Ymparisto);
        prosessi.setWorkingDirectory(pKoti.Kansio.path());
        prosessi.setStandardOutputFile(QProcess::nullDevice());
        prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        prosessi.start(valgrind,
            QStringList { QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
                QStringLiteral("--trace-children=yes"),
                QStringLiteral("--callgrind-out-file=") + profiili, QStringLiteral("env"),
                QStringLiteral("LD_PRELOAD=" KUUVARO_MITTARI), ohjelma.Polku }
                + ohjelma.Argumentit);
        if (!prosessi.waitForFinished(600000) || prosessi.exitCode() != 0) {
            prosessi.kill();
            prosessi.waitForFinished();
            Tulosta("\n5. %s ei päässyt callgrindin alla maalaukseen\n", qPrintable(ohjelma.Nimi));
            return false;
        }
        ohjelma.Kaskyt = Kaskyja(profiili);
    }

    Tulosta("\n5. Käskyjä ensimmäiseen maalaukseen (callgrind, xcb, koko prosessi):\n");
    Tulosta("   %s %12s %10s %14s\n", Sarake(QString(), 22).constData(), "miljoonaa", "÷ tyhjä",
        "÷ yksi sana");
    for (const COhjelma &ohjelma : pOhjelmat)
        Tulosta("   %s %12.1f %9.2f× %13.2f×\n", Sarake(ohjelma.Nimi, 22).constData(),
            ohjelma.Kaskyt / 1e6, ohjelma.Kaskyt / pOhjelmat[Tyhja].Kaskyt,
            ohjelma.Kaskyt / pOhjelmat[Sana].Kaskyt);
    if (!pProfiilit.isEmpty())
        Tulosta("   profiilit: %s/callgrind.out.*\n", qPrintable(QDir(kansio).absolutePath()));
    return true;
}

} // namespace Penkki
