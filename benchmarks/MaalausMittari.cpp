// Loaded into a program with LD_PRELOAD, this reports when its first window has been painted and
// how much memory the process had used by then, and ends the program at once. The program itself
// stays as it is shipped: the start-up measured is the real one.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// When the application object came to be: what lies before it is loading and linking the
// libraries, what comes after it is the program's own start-up and the first paint.
long long SovellusSyntyi = 0;

long long Nyt()
{
    timespec nyt {};
    clock_gettime(CLOCK_MONOTONIC, &nyt);
    return static_cast<long long>(nyt.tv_sec) * 1000000000LL + nyt.tv_nsec;
}

// VmHWM of /proc/self/status: the peak resident set size so far, in kB.
long Huippumuisti()
{
    QFile tila(QStringLiteral("/proc/self/status"));
    if (!tila.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &rivi : tila.readAll().split('\n')) {
        if (rivi.startsWith("VmHWM:"))
            return rivi.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class CMaalausMittari : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override
    {
        // A window paints itself and its children in one pass and puts the result on the screen
        // at its end, so the timer runs when the whole window is there. The pass may skip the
        // window itself where a child covers it (QCalendarWidget filling its window does), so any
        // widget's paint event starts the timer.
        if (!Nahty && pTapahtuma->type() == QEvent::Paint && pKohde->isWidgetType()) {
            Nahty = true;
            QTimer::singleShot(0, this, [] {
                std::printf("maalattu %lld %lld %ld\n", SovellusSyntyi, Nyt(), Huippumuisti());
                std::fflush(stdout);
                // Ending here rather than through the event loop keeps the program's tear-down
                // out of callgrind's total, which is then the start-up alone.
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool Nahty = false;
};

void AsennaMittari()
{
    SovellusSyntyi = Nyt();
    qApp->installEventFilter(new CMaalausMittari(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(AsennaMittari)
