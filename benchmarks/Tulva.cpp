#include "Mittaukset.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "AinoaKuuvaro.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

using namespace Penkki;

namespace {

// The resident memory of this process now, in kB.
long Muisti()
{
    QFile tila(QStringLiteral("/proc/self/status"));
    if (!tila.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &rivi : tila.readAll().split('\n')) {
        if (rivi.startsWith("VmRSS:"))
            return rivi.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

namespace Penkki {

// A flood on the one-window socket while the window runs here: 100 000 clients from a thread of
// their own that connect and hang up, one in fifty of them staying connected and silent (two
// hundred at a time), and halfway a second start asking for the window. Measured: the longest
// the event loop went without running a 5 ms timer (what a key typed then would wait), the
// growth of the resident memory, and how long the second start waited for its answer.
void Tulva()
{
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kuuvaro.socket"));
    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    CAinoaKuuvaro ainoa;
    if (ainoa.Aloita(polku) != CAinoaKuuvaro::Tila::Ensimmainen) {
        Tulosta("8. tulva: pistoketta ei voi kuunnella\n");
        return;
    }
    QObject::connect(&ainoa, &CAinoaKuuvaro::NaytaPyydetty, &ikkuna,
        [&ikkuna](const QByteArray &pTunniste) { NostaEsiin(ikkuna, pTunniste); });
    ainoa.Valmis();
    QCoreApplication::processEvents();
    const long muistiAlussa = Muisti();

    constexpr int Asiakkaita = 100000;
    QEventLoop silmukka;
    std::atomic<qint64> pyynto = -1;
    std::atomic<bool> naytti = false;
    std::thread tulva([&] {
        sockaddr_un osoite {};
        osoite.sun_family = AF_UNIX;
        const QByteArray nimi = QFile::encodeName(polku);
        std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()) + 1);
        std::deque<int> jaavat;
        for (int i = 0; i < Asiakkaita; ++i) {
            const int kahva = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (kahva < 0)
                break;
            if (::connect(kahva, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) != 0
                || i % 50 != 0) {
                ::close(kahva);
            } else {
                jaavat.push_back(kahva);
                if (jaavat.size() > 200) {
                    ::close(jaavat.front());
                    jaavat.pop_front();
                }
            }
            if (i == Asiakkaita / 2) {
                CAinoaKuuvaro toinen;
                const qint64 alku = Nyt();
                naytti = toinen.Aloita(polku) == CAinoaKuuvaro::Tila::Toinen;
                pyynto = Nyt() - alku;
            }
        }
        for (const int kahva : jaavat)
            ::close(kahva);
        QMetaObject::invokeMethod(&silmukka, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QTimer tikki;
    tikki.setInterval(5);
    tikki.setTimerType(Qt::PreciseTimer);
    qint64 edellinen = Nyt();
    qint64 pisin = 0;
    QObject::connect(&tikki, &QTimer::timeout, [&edellinen, &pisin] {
        const qint64 nyt = Nyt();
        pisin = std::max(pisin, nyt - edellinen);
        edellinen = nyt;
    });
    const qint64 alku = Nyt();
    tikki.start();
    silmukka.exec();
    const qint64 kesto = Nyt() - alku;
    tulva.join();
    tikki.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const double kasvu = double(Muisti() - muistiAlussa) / 1024;
    Tulosta("8. tulva pistokkeeseen: %d asiakasta %.2f s:ssa (offscreen)\n", Asiakkaita,
        double(kesto) / 1e9);
    Tulosta("   tapahtumasilmukan pisin tauko %.1f ms, muistin kasvu %+.1f MB, "
            "toisen käynnistyksen pyyntö %s %.0f ms:ssa\n",
        double(pisin) / 1e6, kasvu, naytti ? "vastattiin" : "EI vastattu",
        double(pyynto.load()) / 1e6);
    Tavoite(QStringLiteral("tulvan aikana pisin tauko"), "≤ 200 ms", double(pisin) / 1e6, "%.1f ms",
        pisin <= 200000000);
    Tavoite(QStringLiteral("tulvan aikana muistin kasvu"), "≤ 10 MB", std::max(0.0, kasvu),
        "%+.1f MB", kasvu <= 10);
}

} // namespace Penkki
