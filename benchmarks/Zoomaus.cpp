#include "Mittaukset.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

#include "Xpalvelin.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

namespace Penkki {

QLineEdit *AktiivinenVuosiruutu(frmKalenteri &pIkkuna)
{
    pIkkuna.move(0, 0);
    pIkkuna.show();
    pIkkuna.activateWindow();
    if (!QTest::qWaitForWindowExposed(&pIkkuna) || !QTest::qWaitForWindowActive(&pIkkuna)) {
        Tulosta("   ikkuna ei tullut näkyviin\n");
        return nullptr;
    }
    auto *vuosi = pIkkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
    if (!vuosi)
        Tulosta("   vuosiruutu puuttuu\n");
    return vuosi;
}

// The zoom in a real window, in a process of its own on xcb like NappainVaihdot: Ctrl++ four
// times from 100 % to 200 % and Ctrl+- four times back, each timed from the key to the end of the
// window's repaint() at its new size; then the year change typed as in NappainVaihdot, in blocks
// at 100 % and 200 % in turn, so that a slow spell of the machine falls on both.
int ZoomausVaihdot(int pMaara)
{
    frmKalenteri ikkuna(Tanaan);
    QLineEdit *txtVuosi = AktiivinenVuosiruutu(ikkuna);
    if (!txtVuosi)
        return 1;
    if (ikkuna.SuurinZoomaus() < 200) {
        Tulosta("   näyttö ei riitä 200 %%:n ikkunalle\n");
        return 1;
    }
    txtVuosi->setFocus();
    txtVuosi->end(false);

    const auto zoomausNappain = [&](bool pSuurenna) {
        const int ennen = ikkuna.Zoomaus();
        const QSize koko = ikkuna.size();
        const qint64 alku = Nyt();
        QTest::keyClick(txtVuosi, pSuurenna ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        ikkuna.repaint();
        const double ms = double(Nyt() - alku) / 1e6;
        const bool vaihtui =
            ikkuna.Zoomaus() == ennen + (pSuurenna ? 25 : -25) && ikkuna.size() != koko;
        return vaihtui ? ms : -1.0;
    };
    // Each round goes up to 200 % and back: every step both ways is measured alike. The first
    // round is not counted.
    std::vector<double> suurennus;
    std::vector<double> pienennys;
    const int kierroksia = std::max(3, pMaara / 8);
    for (int kierros = 0; kierros <= kierroksia; ++kierros) {
        for (int suunta = 0; suunta < 2; ++suunta) {
            for (int askel = 0; askel < 4; ++askel) {
                const double ms = zoomausNappain(suunta == 0);
                if (ms < 0) {
                    Tulosta("   Ctrl+%c ei vaihtanut zoomausta (%d %%)\n", suunta == 0 ? '+' : '-',
                        ikkuna.Zoomaus());
                    return 1;
                }
                QCoreApplication::processEvents();
                if (kierros > 0)
                    (suunta == 0 ? suurennus : pienennys).push_back(ms);
            }
        }
    }

    int askel = 0;
    const auto vuosiNappain = [&] { return VuodenNappain(txtVuosi, ikkuna, askel); };
    std::vector<double> vuosi[2]; // 100 %, 200 %
    const int lohkoja = 8;
    const int lohkossa = std::max(10, pMaara / lohkoja);
    for (int lohko = 0; lohko < 2 * lohkoja; ++lohko) {
        const int zoomaus = lohko % 2 == 0 ? 100 : 200;
        ikkuna.Zoomaa(zoomaus);
        txtVuosi->setFocus();
        // A few keys at the new size first: its fonts and layouts are made on the first paints.
        for (int i = 0; i < lohkossa + 5; ++i) {
            const double ms = vuosiNappain();
            QCoreApplication::processEvents();
            if (ms < 0 || ikkuna.Zoomaus() != zoomaus) {
                Tulosta("   näppäin ei vaihtanut vuotta\n");
                return 1;
            }
            if (i >= 5)
                vuosi[zoomaus == 200].push_back(ms);
        }
    }

    Tulosta("   %s %9s %9s\n", Sarake(QString(), 44).constData(), "mediaani", "p90");
    std::vector<double> kaikki = suurennus;
    kaikki.insert(kaikki.end(), pienennys.begin(), pienennys.end());
    const std::pair<const char *, const std::vector<double> *> rivit[] = {
        { "Ctrl++ (100 → 125 → … → 200 %)", &suurennus },
        { "Ctrl+- (200 → 175 → … → 100 %)", &pienennys },
        { "zoomauksen askel, kaikki", &kaikki },
        { "vuoden vaihto näppäimin, 100 %", &vuosi[0] },
        { "vuoden vaihto näppäimin, 200 %", &vuosi[1] },
    };
    for (const auto &[nimi, ajat] : rivit)
        Tulosta("   %s %6.3f ms %6.3f ms\n", Sarake(QString::fromUtf8(nimi), 44).constData(),
            Prosenttipiste(*ajat, 0.5), Prosenttipiste(*ajat, 0.9));
    Tulosta("tulos %.6f %.6f %.6f\n", Prosenttipiste(kaikki, 0.5), Prosenttipiste(vuosi[0], 0.5),
        Prosenttipiste(vuosi[1], 0.5));
    return 0;
}

// Runs ZoomausVaihdot in a process of its own on the X server and passes its figures on.
bool ZoomausNappaimin(const CKoti &pKoti, int pMaara, CTulokset &pTulokset)
{
    Tulosta("\n6. (jatkuu) Zoomaus näppäimin ja vuoden vaihto 100 % ja 200 % "
            "näppäimestä uudelleenmaalauksen loppuun (xcb):\n");
    const auto luvut = XcbAjo(pKoti, "--xcb-zoomaus", pMaara);
    if (!luvut)
        return false;
    pTulokset.ZoomausAskel = luvut->value(0).toDouble();
    pTulokset.Vuosi100 = luvut->value(1).toDouble();
    pTulokset.Vuosi200 = luvut->value(2).toDouble();
    return true;
}

} // namespace Penkki
