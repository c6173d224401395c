// 10. The command line as a status-bar script calls it, a day's line and a name's day, beside the
// system's own one-shot date programs cal and date and, when given, another build of Kuuvaro:
// each call's instructions under callgrind, its wall time from the spawn to its end in rounds
// where every program runs once in an order that turns round by round, and its peak memory
// through GNU time as part 9 takes it. Output goes to /dev/null; no display is needed.

#include "Mittaukset.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Yhteiset.h"

extern char **environ;

using namespace Penkki;

namespace {

struct CKomento
{
    QString Nimi;
    QString Polku;
    QStringList Argumentit;
    int Vertailtava = -1; // the index of the same call of the other build, if any
    std::vector<double> Ajat = {}; // ms
    std::vector<double> Muisti = {}; // MB
    double Kaskyt = -1;
};

// One run of pKomento with its standard output thrown away, in milliseconds from the spawn to the
// end of the process; -1 if it did not start or did not end with 0. posix_spawn shares this
// process's memory until the exec, so the bench's own size costs the child nothing.
double Ajo(const CKomento &pKomento)
{
    QByteArrayList osat { QFile::encodeName(pKomento.Polku) };
    for (const QString &argumentti : pKomento.Argumentit)
        osat.append(argumentti.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &osa : osat)
        argv.push_back(osa.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t toimet;
    posix_spawn_file_actions_init(&toimet);
    posix_spawn_file_actions_addopen(&toimet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t lapsi = 0;
    const qint64 alku = Nyt();
    const int virhe = posix_spawn(&lapsi, argv[0], &toimet, nullptr, argv.data(), environ);
    int tila = 0;
    const bool loppui = virhe == 0 && waitpid(lapsi, &tila, 0) == lapsi;
    const qint64 loppu = Nyt();
    posix_spawn_file_actions_destroy(&toimet);
    if (!loppui || !WIFEXITED(tila) || WEXITSTATUS(tila) != 0)
        return -1;
    return double(loppu - alku) / 1e6;
}

// The calls measured: each of Kuuvaro's followed by the same call of pVertailu, then cal and
// date for the month and the day of the first call, where they are installed.
std::vector<CKomento> Komennot(const QString &pVertailu)
{
    const QStringList kutsut[] = {
        { QStringLiteral("--paiva"), QStringLiteral("6.12.2026") },
        { QStringLiteral("--etsi"), QStringLiteral("Niilo") },
    };
    std::vector<CKomento> komennot;
    for (const QStringList &kutsu : kutsut) {
        const QString loppu = QLatin1Char(' ') + kutsu.join(QLatin1Char(' '));
        komennot.push_back(
            { QStringLiteral("kuuvaro") + loppu, QStringLiteral(KUUVARO_OHJELMA), kutsu });
        if (!pVertailu.isEmpty()) {
            komennot.back().Vertailtava = int(komennot.size());
            komennot.push_back({ QStringLiteral("vertailtava") + loppu, pVertailu, kutsu });
        }
    }
    const QStringList muut[] = {
        { QStringLiteral("cal"), QStringLiteral("12"), QStringLiteral("2026") },
        { QStringLiteral("date"), QStringLiteral("-d"), QStringLiteral("2026-12-06") },
    };
    for (const QStringList &muu : muut) {
        const QString polku = QStandardPaths::findExecutable(muu[0]);
        if (polku.isEmpty())
            Tulosta("   (%s puuttuu: make bench asentaa sen)\n", qPrintable(muu[0]));
        else
            komennot.push_back({ muu.join(QLatin1Char(' ')), polku, muu.mid(1) });
    }
    return komennot;
}

} // namespace

namespace Penkki {

bool Komentorivi(const QString &pVertailu, int pKierrokset)
{
    Tulosta("\n10. Komentorivi ilman näyttöä: käskyt, aika %d kierroksella vuorotellen ja "
            "huippumuisti:\n",
        pKierrokset);
    std::vector<CKomento> komennot = Komennot(pVertailu);
    const int n = int(komennot.size());

    // One unmeasured run of each fills the disk cache, as any call after the first finds it.
    for (const CKomento &komento : komennot) {
        if (Ajo(komento) < 0) {
            Tulosta("   %s ei onnistunut\n", qPrintable(komento.Nimi));
            return false;
        }
    }
    for (int i = 0; i < pKierrokset; ++i) {
        for (int j = 0; j < n; ++j) {
            CKomento &komento = komennot[(i + j) % n];
            const double ms = Ajo(komento);
            if (ms < 0) {
                Tulosta("   %s ei onnistunut\n", qPrintable(komento.Nimi));
                return false;
            }
            komento.Ajat.push_back(ms);
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (CKomento &komento : komennot) {
            if (const std::optional<double> huippu =
                    Huippumuisti(komento.Polku, komento.Argumentit))
                komento.Muisti.push_back(*huippu);
        }
    }
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    for (CKomento &komento : komennot) {
        if (!valgrind.isEmpty())
            komento.Kaskyt = Kaskyja(valgrind, komento.Polku, komento.Argumentit);
    }

    // printf pads bytes, and the headings and ratios hold letters like ä and ×.
    const auto oikealle = [](const QString &pTeksti, int pLeveys) {
        return pTeksti.rightJustified(pLeveys).toUtf8();
    };
    Tulosta("   %s %s %s %s %s %s %s\n", Sarake(QString(), 30).constData(),
        oikealle(QStringLiteral("M käskyä"), 9).constData(),
        oikealle(QStringLiteral("mediaani"), 9).constData(),
        oikealle(QStringLiteral("pienin"), 9).constData(),
        oikealle(QStringLiteral("suurin"), 9).constData(),
        oikealle(QStringLiteral("÷ vertailtava (kvartiilit)"), 27).constData(),
        oikealle(QStringLiteral("huippumuisti"), 12).constData());
    // The wall times of a call against the other build's, round by round: the machine's speed
    // drifts over a run, less so within a round.
    const auto suhteet = [&komennot](const CKomento &pKomento) {
        std::vector<double> tulos;
        if (pKomento.Vertailtava < 0)
            return tulos;
        const CKomento &toinen = komennot[std::size_t(pKomento.Vertailtava)];
        for (std::size_t i = 0; i < pKomento.Ajat.size(); ++i)
            tulos.push_back(pKomento.Ajat[i] / toinen.Ajat[i]);
        return tulos;
    };
    for (const CKomento &komento : komennot) {
        char kaskyja[16] = "-";
        if (komento.Kaskyt >= 0)
            std::snprintf(kaskyja, sizeof kaskyja, "%.2f", komento.Kaskyt / 1e6);
        QString suhde;
        if (const std::vector<double> s = suhteet(komento); !s.empty())
            suhde = QStringLiteral("%1× (%2..%3)")
                        .arg(Prosenttipiste(s, 0.5), 0, 'f', 2)
                        .arg(Prosenttipiste(s, 0.25), 0, 'f', 2)
                        .arg(Prosenttipiste(s, 0.75), 0, 'f', 2);
        Tulosta("   %s %9s %6.2f ms %6.2f ms %6.2f ms %s %9.1f MB\n",
            Sarake(komento.Nimi, 30).constData(), kaskyja, Mediaani(komento.Ajat),
            *std::min_element(komento.Ajat.begin(), komento.Ajat.end()),
            *std::max_element(komento.Ajat.begin(), komento.Ajat.end()),
            oikealle(suhde, 27).constData(), Mediaani(komento.Muisti));
    }
    if (valgrind.isEmpty())
        Tulosta("   (valgrind puuttuu: make bench asentaa sen)\n");
    Tulosta("   (aika: käynnistyksestä prosessin loppuun, mediaani; huippumuisti: GNU timen "
            "suurin RSS,\n    mediaani 3 ajosta, MB = 2^20 tavua)\n");

    // The program is linked the ordinary way, window and all: a command costs what starting a
    // Qt Widgets program that prints costs (loading the libraries is most of it; Qt Print
    // Support alone adds about 1.8 M), about 22 M instructions, and no more. Its time is no longer
    // held against the build before it, which loaded the window and the export from libraries of
    // their own to be lighter than this.
    for (const CKomento &komento : komennot) {
        if (komento.Polku != QLatin1String(KUUVARO_OHJELMA))
            continue;
        const QString valitsin = komento.Argumentit.value(0);
        Tavoite(QStringLiteral("%1: käskyjä").arg(valitsin), "≤ 23 M",
            komento.Kaskyt < 0 ? -1 : komento.Kaskyt / 1e6, "%.2f M", komento.Kaskyt <= 23e6);
    }
    return true;
}

} // namespace Penkki
