#include "Mittaukset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

#include "Muistettavat.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

using namespace Penkki;

namespace {

// Years 1..9999 typed into the year box of a shown window, each timed from the text change until
// the handler has redrawn the month; with pMaalaa also until the window has been painted.
std::vector<double> VuodenVaihdot(frmKalenteri &pIkkuna, bool pMaalaa)
{
    auto *txtVuosi = pIkkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
    std::vector<double> ajat;
    ajat.reserve(9999);
    QElapsedTimer kello;
    for (int v = 1; v <= 9999; ++v) {
        const QString teksti = QString::number(v);
        kello.start();
        txtVuosi->setText(teksti);
        if (pMaalaa)
            pIkkuna.repaint();
        ajat.push_back(double(kello.nsecsElapsed()) / 1e6);
        // Paint requests and deferred deletions are handled between changes, as between the
        // user's keystrokes, and not counted.
        QCoreApplication::processEvents();
    }
    return ajat;
}

} // namespace

namespace Penkki {

void VuodenVaihto()
{
    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    Tulosta("\n1. Vuoden vaihto vuosiruudun kautta, vuodet 1..9999 (ms):\n");
    Tulosta("   %-34s %8s %8s %8s %8s\n", "", "mediaani", "p90", "p99", "suurin");
    const struct
    {
        const char *Nimi;
        bool Maalaa;
    } kierrokset[] = {
        { "käsittelijä, 1. kierros", false },
        { "käsittelijä, 2. kierros", false },
        { "käsittelijä + ikkunan maalaus", true },
    };
    double ilman = 0;
    for (const auto &kierros : kierrokset) {
        const std::vector<double> ajat = VuodenVaihdot(ikkuna, kierros.Maalaa);
        Tulosta("   %-34s %8.3f %8.3f %8.3f %8.3f\n", kierros.Nimi, Prosenttipiste(ajat, 0.5),
            Prosenttipiste(ajat, 0.9), Prosenttipiste(ajat, 0.99),
            *std::max_element(ajat.begin(), ajat.end()));
        ilman = Prosenttipiste(ajat, 0.5);
    }
    Tulosta("   tavoite: mediaani < 0,5 ms, p99 < 2 ms (käsittelijä)\n");

    // The same with 50 remembered names, the first name of every seventh day: the grid marks them
    // in every month it shows. The file goes into the run's own settings folder.
    PaivaTekstit nimet {}, alkuperaiset {};
    LueNimipaivatiedosto(QStringLiteral("Nimet.Dat"), nimet, alkuperaiset);
    QByteArray rivit;
    int lisatty = 0;
    for (const Paivateksti &paiva : alkuperaiset) {
        if (lisatty < 50 && !paiva.Nimilista.isEmpty()
            && (&paiva - &*alkuperaiset.begin()) % 7 == 0) {
            rivit += paiva.Nimet().constFirst().toUtf8() + " — ystävä\n";
            ++lisatty;
        }
    }
    const QString polku = MuistettavienPolku();
    QDir().mkpath(QFileInfo(polku).absolutePath());
    QFile tiedosto(polku);
    if (!tiedosto.open(QIODevice::WriteOnly) || tiedosto.write(rivit) != rivit.size())
        return;
    tiedosto.close();
    frmKalenteri muistavainen(Tanaan);
    muistavainen.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const std::vector<double> ajat = VuodenVaihdot(muistavainen, true);
    QFile::remove(polku);
    const double kanssa = Prosenttipiste(ajat, 0.5);
    Tulosta("   %-34s %8.3f %8.3f %8.3f %8.3f\n", "+ maalaus, 50 muistettavaa", kanssa,
        Prosenttipiste(ajat, 0.9), Prosenttipiste(ajat, 0.99),
        *std::max_element(ajat.begin(), ajat.end()));
    const double suhde = ilman > 0 ? kanssa / ilman : -1;
    Tavoite(QStringLiteral("vuoden vaihto 50 muistettavalla ÷ ilman (mediaani)"), "≤ 1,1", suhde,
        "%.2f×", suhde >= 0 && suhde <= 1.1);
}

} // namespace Penkki
