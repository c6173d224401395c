#include "Mittaukset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>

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
    for (const auto &kierros : kierrokset) {
        const std::vector<double> ajat = VuodenVaihdot(ikkuna, kierros.Maalaa);
        Tulosta("   %-34s %8.3f %8.3f %8.3f %8.3f\n", kierros.Nimi, Prosenttipiste(ajat, 0.5),
            Prosenttipiste(ajat, 0.9), Prosenttipiste(ajat, 0.99),
            *std::max_element(ajat.begin(), ajat.end()));
    }
    Tulosta("   tavoite: mediaani < 0,5 ms, p99 < 2 ms (käsittelijä)\n");
}

} // namespace Penkki
