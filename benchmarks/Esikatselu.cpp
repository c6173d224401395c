#include "Mittaukset.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QTest>

#include "Xpalvelin.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

namespace Penkki {

// The print preview in a real window, in a process of its own on xcb like ZoomausVaihdot: Ctrl+P
// timed from the key to the end of the preview's first repaint on the screen, the first opening
// (fonts, the printer list from CUPS and the pages made for the first time) and pMaara later
// ones, each closed before the next.
int EsikatseluAjat(int pMaara)
{
    frmKalenteri ikkuna(Tanaan);
    // The shortcut is the window's, taken where the keyboard focus is, as the zoom's.
    QLineEdit *vuosi = AktiivinenVuosiruutu(ikkuna);
    if (!vuosi)
        return 1;
    vuosi->setFocus();
    std::vector<double> ajat;
    for (int kerta = 0; kerta <= pMaara; ++kerta) {
        const qint64 alku = Nyt();
        QTest::keyClick(vuosi, Qt::Key_P, Qt::ControlModifier);
        QPointer<QPrintPreviewDialog> dialogi =
            ikkuna.findChild<QPrintPreviewDialog *>(QStringLiteral("frmTulostus"));
        if (!dialogi) {
            Tulosta("   Ctrl+P ei avannut esikatselua (%d. kerta)\n", kerta + 1);
            return 1;
        }
        if (!QTest::qWaitForWindowExposed(dialogi, 10000)) {
            Tulosta("   esikatselu ei tullut näkyviin\n");
            return 1;
        }
        dialogi->repaint();
        ajat.push_back(double(Nyt() - alku) / 1e6);
        dialogi->close();
        for (int i = 0; i < 100 && dialogi; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // With no window manager nobody gives the window back its focus.
        ikkuna.activateWindow();
        if (!QTest::qWaitForWindowActive(&ikkuna)) {
            Tulosta("   ikkuna ei palannut aktiiviseksi\n");
            return 1;
        }
    }
    const std::vector<double> myohemmat(ajat.begin() + 1, ajat.end());
    Tulosta("   %s %9.1f ms\n", Sarake(QStringLiteral("ensimmäinen avaus"), 44).constData(),
        ajat.front());
    Tulosta("   %s %9.1f ms\n",
        Sarake(QStringLiteral("myöhemmät, mediaani (%1)").arg(myohemmat.size()), 44).constData(),
        Mediaani(myohemmat));
    Tulosta("tulos %.6f %.6f\n", ajat.front(), Mediaani(myohemmat));
    return 0;
}

// Runs EsikatseluAjat in a process of its own on the X server and passes its figures on.
bool EsikatseluNappaimin(const CKoti &pKoti, CTulokset &pTulokset)
{
    Tulosta("\n6. (jatkuu) Tulostuksen esikatselu Ctrl+P:stä näkyviin ja maalatuksi (xcb):\n");
    const auto luvut = XcbAjo(pKoti, "--xcb-esikatselu", 10);
    if (!luvut)
        return false;
    pTulokset.Esikatselu = luvut->value(0).toDouble();
    return true;
}

} // namespace Penkki
