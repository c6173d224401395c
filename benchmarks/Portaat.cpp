// Every zoom step the screen allows, on an X server tall enough for 300 %: the instructions of a
// year change by key at each step against QCalendarWidget's page change at its one size, counted
// by callgrind around the keys alone; and the memory a session keeps after it has visited every
// step, against a session of as many keys at 100 %.

#include "Mittaukset.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <valgrind/callgrind.h>

#include "Xpalvelin.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

namespace Penkki {

namespace {

    // The screen of this part: 300 % of the designed window and its frame fit its height.
    const QSize Naytto(1920, 1440);

    // The window at 100 % on the screen, active and with the keyboard in the year box; null, with
    // the reason printed, when it did not come up.
    QLineEdit *Valmista(frmKalenteri &pIkkuna)
    {
        pIkkuna.move(0, 0);
        pIkkuna.show();
        pIkkuna.activateWindow();
        if (!QTest::qWaitForWindowExposed(&pIkkuna) || !QTest::qWaitForWindowActive(&pIkkuna)) {
            Tulosta("   ikkuna ei tullut näkyviin\n");
            return nullptr;
        }
        auto *txtVuosi = pIkkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
        if (!txtVuosi)
            Tulosta("   vuosiruutu puuttuu\n");
        return txtVuosi;
    }

    // The zoom steps from 100 % to the largest the screen holds.
    std::vector<int> Portaat(const frmKalenteri &pIkkuna)
    {
        std::vector<int> portaat;
        for (int z = 100; z <= pIkkuna.SuurinZoomaus(); z += 25)
            portaat.push_back(z);
        return portaat;
    }

    // Resident and peak memory of this process in kB, from /proc.
    std::pair<long, long> Muisti()
    {
        QFile tila(QStringLiteral("/proc/self/status"));
        long rss = -1, huippu = -1;
        if (tila.open(QIODevice::ReadOnly)) {
            for (const QByteArray &rivi : tila.readAll().split('\n')) {
                if (rivi.startsWith("VmRSS:"))
                    rss = rivi.mid(6).trimmed().split(' ').value(0).toLong();
                else if (rivi.startsWith("VmHWM:"))
                    huippu = rivi.mid(6).trimmed().split(' ').value(0).toLong();
            }
        }
        return { rss, huippu };
    }

} // namespace

// Under callgrind, started with instrumentation off: QCalendarWidget's Page Down and Page Up at
// 100 %, then at every step the year scroll bar's Down arrow, each key the next year, as a user
// browses the years of one month: every key brings that month's days in other weekdays and
// with other moveable feasts, so the cells that come back are many more than one month's. Each
// step first has keys enough to make its fonts, layouts and pictures. Only the key and the
// repaint it causes are counted; each block is dumped as a profile of its own, in the order
// printed on the tulos line.
int PortaidenKaskyt(int pMaara)
{
    QWidget kalenteriIkkuna;
    QCalendarWidget *kalenteri = VertailuKalenteri(kalenteriIkkuna, QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(&kalenteriIkkuna)) {
        Tulosta("   QCalendarWidget ei tullut näkyviin\n");
        return 1;
    }
    auto *nakyma = kalenteri->findChild<QTableView *>();
    if (!nakyma) {
        Tulosta("   kalenterin näkymä puuttuu\n");
        return 1;
    }
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < pMaara + 20; ++i) {
        const int kuukausi = kalenteri->monthShown();
        if (i >= 20)
            CALLGRIND_TOGGLE_COLLECT;
        QTest::keyClick(nakyma, i % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        kalenteriIkkuna.repaint();
        if (i >= 20)
            CALLGRIND_TOGGLE_COLLECT;
        QCoreApplication::processEvents();
        if (kalenteri->monthShown() == kuukausi) {
            Tulosta("   näppäin ei vaihtanut sivua\n");
            return 1;
        }
    }
    CALLGRIND_DUMP_STATS_AT("QCalendarWidget");
    kalenteriIkkuna.close();

    frmKalenteri ikkuna(Tanaan);
    QLineEdit *txtVuosi = Valmista(ikkuna);
    if (!txtVuosi)
        return 1;
    auto *scrlVuosi = ikkuna.findChild<QScrollBar *>(QStringLiteral("scrlVuosi"));
    if (!scrlVuosi) {
        Tulosta("   vuoden vierityspalkki puuttuu\n");
        return 1;
    }
    const std::vector<int> portaat = Portaat(ikkuna);
    QByteArray tulos = "tulos";
    for (const int z : portaat) {
        ikkuna.Zoomaa(z);
        scrlVuosi->setFocus();
        QCoreApplication::processEvents();
        // 28 years: the weekdays of a month repeat, and the feasts mostly, so the pictures are
        // made by then.
        for (int i = 0; i < pMaara + 28; ++i) {
            const int vuosi = ikkuna.NaytettyVuosi();
            if (i >= 28)
                CALLGRIND_TOGGLE_COLLECT;
            QTest::keyClick(scrlVuosi, Qt::Key_Down);
            ikkuna.repaint();
            if (i >= 28)
                CALLGRIND_TOGGLE_COLLECT;
            QCoreApplication::processEvents();
            if (ikkuna.NaytettyVuosi() == vuosi || ikkuna.Zoomaus() != z) {
                Tulosta("   näppäin ei vaihtanut vuotta (%d %%)\n", z);
                return 1;
            }
        }
        CALLGRIND_DUMP_STATS_AT("kuuvaro");
        tulos += ' ' + QByteArray::number(z);
    }
    Tulosta("%s\n", tulos.constData());
    return 0;
}

// A session of year changes by key: pMaara keys at each step the screen holds (pKaikki) or as
// many keys at 100 % only, then pMaara keys back at 100 %. Prints the memory then.
int Istunto(int pMaara, bool pKaikki)
{
    frmKalenteri ikkuna(Tanaan);
    QLineEdit *txtVuosi = Valmista(ikkuna);
    if (!txtVuosi)
        return 1;
    std::vector<int> portaat = Portaat(ikkuna);
    if (!pKaikki)
        std::fill(portaat.begin(), portaat.end(), 100);
    portaat.push_back(100);
    int askel = 0;
    for (const int z : portaat) {
        ikkuna.Zoomaa(z);
        txtVuosi->setFocus();
        txtVuosi->end(false);
        for (int i = 0; i < pMaara; ++i) {
            if (VuodenNappain(txtVuosi, ikkuna, askel) < 0) {
                Tulosta("   näppäin ei vaihtanut vuotta (%d %%)\n", z);
                return 1;
            }
            QCoreApplication::processEvents();
        }
    }
    const auto [rss, huippu] = Muisti();
    Tulosta("tulos %ld %ld %zu\n", rss, huippu, portaat.size() - 1);
    return 0;
}

bool ZoomausportaatNappaimin(int pMaara, CTulokset &pTulokset)
{
    CXvfb xvfb;
    if (!xvfb.Kaynnista(Naytto))
        return false;
    const CKoti koti(xvfb.Naytto);
    const int kaskyja = std::max(10, pMaara / 10);
    Tulosta("\n6. (jatkuu) Vuoden vaihto näppäimin jokaisella zoomausportaalla (xcb %dx%d), "
            "käskyt näppäintä kohden callgrindilla, %d näppäintä kullakin:\n",
        Naytto.width(), Naytto.height(), kaskyja);
    QTemporaryDir kansio;
    const QString profiili = kansio.filePath(QStringLiteral("callgrind.out"));
    const auto portaat = XcbAjo(koti, "--xcb-portaat", kaskyja, profiili);
    if (!portaat)
        return false;
    // The dumps are numbered in the order they were made: QCalendarWidget first.
    const auto dumppi = [&](int pNumero) {
        return Kaskyja(profiili + QLatin1Char('.') + QString::number(pNumero)) / kaskyja;
    };
    const double kalenteri = dumppi(1);
    Tulosta("   %s %12.2f M\n",
        Sarake(QStringLiteral("QCalendarWidget: Page Down tai Page Up, 100 %"), 44).constData(),
        kalenteri / 1e6);
    double edellinen = -1, kallein = -1, jyrkin = -1;
    for (int i = 0; i < portaat->size(); ++i) {
        const double kaskyt = dumppi(i + 2);
        const double suhde = edellinen > 0 ? kaskyt / edellinen : -1;
        Tulosta("   %s %12.2f M",
            Sarake(QStringLiteral("kuuvaro: vierityspalkin alanuoli, %1 %")
                       .arg(QString::fromLatin1(portaat->at(i))),
                44)
                .constData(),
            kaskyt / 1e6);
        if (suhde > 0)
            Tulosta("   %.2f× edelliseen", suhde);
        Tulosta("\n");
        kallein = std::max(kallein, kaskyt);
        jyrkin = std::max(jyrkin, suhde);
        edellinen = kaskyt;
    }
    pTulokset.PortaatKallein = kalenteri > 0 ? kallein / kalenteri : -1;
    pTulokset.PortaatJyrkin = jyrkin;

    const int istunnossa = std::max(20, pMaara / 4);
    Tulosta("\n6. (jatkuu) Muisti istunnon lopussa (xcb %dx%d), %d vuoden vaihtoa "
            "kullakin portaalla ja lopuksi 100 %%:ssa:\n",
        Naytto.width(), Naytto.height(), istunnossa);
    const auto kaikki = XcbAjo(koti, "--xcb-istunto-kaikki", istunnossa);
    const auto sata = XcbAjo(koti, "--xcb-istunto-100", istunnossa);
    if (!kaikki || !sata)
        return false;
    Tulosta("   %s %9s %9s\n", Sarake(QString(), 44).constData(), "RSS", "huippu");
    Tulosta("   %s %6.1f MB %6.1f MB\n", Sarake(QStringLiteral("vain 100 %"), 44).constData(),
        sata->value(0).toDouble() / 1024, sata->value(1).toDouble() / 1024);
    Tulosta("   %s %6.1f MB %6.1f MB\n",
        Sarake(QStringLiteral("100 … %1 % ja takaisin 100 %:iin")
                   .arg(100 + 25 * (kaikki->value(2).toInt() - 1)),
            44)
            .constData(),
        kaikki->value(0).toDouble() / 1024, kaikki->value(1).toDouble() / 1024);
    pTulokset.IstuntoLisa = (kaikki->value(0).toDouble() - sata->value(0).toDouble()) / 1024;
    return true;
}

} // namespace Penkki
