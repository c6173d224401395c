// The X server of the bench and how programs are started on it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace Penkki {

// An X server of the benchmark's own on a free display, with no window manager, as users' windows
// meet a real platform: the offscreen platform skips much of what xcb costs at start-up and ranks
// the peers differently. It goes with its owner on every way out: the destructor stops it, and the
// kernel sends it SIGTERM if the benchmark dies before that.
class CXvfb
{
public:
    ~CXvfb();

    // Starts the server and waits until it answers; false, with the reason printed, if it does not.
    bool Kaynnista(QSize pKoko = QSize(1280, 1024));

    QString Naytto;

private:
    // Opens an X connection on the display's local socket: the server answers a connection
    // set-up with a first byte of 1 once it accepts clients.
    static bool Vastaa(int pNumero);

    QProcess Prosessi;
};

// What the programs started on the X server share: an empty home of their own, so no settings of
// the user's are read or written, and a working folder holding the shipped name-day file, as a
// user starting the program from its folder has it.
struct CKoti
{
    explicit CKoti(const QString &pNaytto);

    QTemporaryDir Kansio;
    QProcessEnvironment Ymparisto;
};

// What the paint meter reports of one start.
struct Kaynnistys
{
    double Ms = 0; // process start to first paint
    double SovellusMs = 0; // process start to the application object
    long Kt = 0; // peak memory by the first paint
};

// Starts pOhjelma with the paint meter preloaded and waits for its report: the time from the
// start of the process to its first painted window, and its peak memory by then.
std::optional<Kaynnistys> Kaynnista(const QString &pOhjelma, const QStringList &pArgumentit,
    const QString &pKansio, const QProcessEnvironment &pYmparisto);

// Runs this program again with pValitsin and pMaara on the X server, under callgrind writing
// pProfiili when that is given, prints what it prints, and hands over the figures of its "tulos"
// line. Nothing when the run failed or gave no such line.
std::optional<QList<QByteArray>> XcbAjo(
    const CKoti &pKoti, const char *pValitsin, int pMaara, const QString &pProfiili = {});

} // namespace Penkki
