// A year change as the user makes it, in a window on the X server: a key into the year box, timed
// until the window has been repainted; against Qt's month view turning a page. Runs in a process
// of its own on xcb (see main()), and prints its figures and a line for the goals.

#include "Mittaukset.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "Twipit.h"
#include "Xpalvelin.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

namespace Penkki {

// One key in the year box, Backspace and a digit in turn so that every key is a year change
// (2024, 202, 2025, 202, ...), and the window painted at once. The milliseconds from the key to
// the end of the paint, or -1 when the box did not take the key.
double VuodenNappain(QLineEdit *pVuosi, QWidget &pIkkuna, int &pAskel)
{
    const bool pois = pAskel % 2 == 0;
    const int numero = (pAskel / 2 + 5) % 10;
    ++pAskel;
    const QString odotettu =
        pois ? pVuosi->text().chopped(1) : pVuosi->text() + QString::number(numero);
    const qint64 alku = Nyt();
    if (pois)
        QTest::keyClick(pVuosi, Qt::Key_Backspace);
    else
        QTest::keyClick(pVuosi, char('0' + numero));
    pIkkuna.repaint();
    const double ms = double(Nyt() - alku) / 1e6;
    return pVuosi->text() == odotettu ? ms : -1.0;
}

QCalendarWidget *VertailuKalenteri(QWidget &pIkkuna, QPoint pPaikka)
{
    pIkkuna.setFixedSize(Twipit(8430), Twipit(6690));
    auto *asettelu = new QVBoxLayout(&pIkkuna);
    asettelu->setContentsMargins(0, 0, 0, 0);
    auto *kalenteri = new QCalendarWidget(&pIkkuna);
    kalenteri->setSelectedDate(Tanaan);
    asettelu->addWidget(kalenteri);
    pIkkuna.move(pPaikka);
    pIkkuna.show();
    return kalenteri;
}

int NappainVaihdot(int pMaara)
{
    frmKalenteri ikkuna(Tanaan);
    ikkuna.move(0, 0);
    ikkuna.show();

    QWidget kalenteriIkkuna;
    QCalendarWidget *kalenteri = VertailuKalenteri(kalenteriIkkuna, QPoint(600, 0));

    if (!QTest::qWaitForWindowExposed(&ikkuna) || !QTest::qWaitForWindowExposed(&kalenteriIkkuna)) {
        Tulosta("   ikkunat eivät tulleet näkyviin\n");
        return 1;
    }
    auto *txtVuosi = ikkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
    auto *nakyma = kalenteri->findChild<QTableView *>();
    if (!txtVuosi || !nakyma) {
        Tulosta("   vuosiruutu tai kalenterin näkymä puuttuu\n");
        return 1;
    }
    txtVuosi->setFocus();
    txtVuosi->end(false);

    // Page Down and Page Up in turn, so every key turns the page.
    int kuuvaronAskel = 0;
    int kalenterinAskel = 0;
    const auto kuuvaronNappain = [&] { return VuodenNappain(txtVuosi, ikkuna, kuuvaronAskel); };
    const auto kalenterinNappain = [&] {
        const int kuukausi = kalenteri->monthShown();
        const bool alas = kalenterinAskel++ % 2 == 0;
        const qint64 alku = Nyt();
        QTest::keyClick(nakyma, alas ? Qt::Key_PageDown : Qt::Key_PageUp);
        kalenteriIkkuna.repaint();
        const double ms = double(Nyt() - alku) / 1e6;
        return kalenteri->monthShown() != kuukausi ? ms : -1.0;
    };

    // Paint requests and the like are handled between keys, as between the user's keystrokes,
    // and not counted. The first twenty of each are not counted either.
    std::vector<double> kuuvaro;
    std::vector<double> kalenteriAjat;
    for (int i = 0; i < pMaara + 20; ++i) {
        double ajat[2] = { -1, -1 };
        for (int j = 0; j < 2; ++j) {
            // Who goes first alternates, so neither always follows the other's cache misses.
            if ((i + j) % 2 == 0)
                ajat[0] = kuuvaronNappain();
            else
                ajat[1] = kalenterinNappain();
            QCoreApplication::processEvents();
        }
        if (ajat[0] < 0 || ajat[1] < 0) {
            Tulosta("   näppäin ei vaihtanut %s\n", ajat[0] < 0 ? "vuotta" : "sivua");
            return 1;
        }
        if (i >= 20) {
            kuuvaro.push_back(ajat[0]);
            kalenteriAjat.push_back(ajat[1]);
        }
    }

    Tulosta("   %s %9s %9s\n", Sarake(QString(), 44).constData(), "mediaani", "p90");
    Tulosta("   %s %6.3f ms %6.3f ms\n",
        Sarake(QStringLiteral("kuuvaro: vuosiruutuun Backspace tai numero"), 44).constData(),
        Prosenttipiste(kuuvaro, 0.5), Prosenttipiste(kuuvaro, 0.9));
    Tulosta("   %s %6.3f ms %6.3f ms\n",
        Sarake(QStringLiteral("QCalendarWidget: Page Down tai Page Up"), 44).constData(),
        Prosenttipiste(kalenteriAjat, 0.5), Prosenttipiste(kalenteriAjat, 0.9));
    Tulosta("tulos %.6f %.6f\n", Prosenttipiste(kuuvaro, 0.5), Prosenttipiste(kalenteriAjat, 0.5));
    return 0;
}

// Runs NappainVaihdot in a process of its own on the X server and passes its figures on.
bool VuodenVaihtoNappaimin(const CKoti &pKoti, int pMaara, CTulokset &pTulokset)
{
    Tulosta("\n6. Vuoden vaihto näppäimestä uudelleenmaalauksen loppuun (xcb), %d kumpaakin "
            "vuorotellen:\n",
        pMaara);
    const auto luvut = XcbAjo(pKoti, "--xcb-vaihdot", pMaara);
    if (!luvut)
        return false;
    pTulokset.VaihtoKuuvaro = luvut->value(0).toDouble();
    pTulokset.VaihtoKalenteri = luvut->value(1).toDouble();
    return true;
}

} // namespace Penkki
