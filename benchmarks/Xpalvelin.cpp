/*
 * Starts a private Xvfb and runs programs on it. CXvfb::Kaynnista must succeed first, because its
 * Naytto goes into CKoti, whose environment Kaynnista and XcbAjo then give to each child.
 * Kaynnista reads the child's "maalattu" report from its standard output. XcbAjo reads the figures
 * of the child's "tulos" line.
 */
#include "Xpalvelin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Yhteiset.h"

namespace Penkki {

// A server that never started or has already exited needs nothing. Otherwise it gets SIGTERM, up
// to five seconds to go, and then SIGKILL.
CXvfb::~CXvfb()
{
    if (Prosessi.state() == QProcess::NotRunning)
        return;
    Prosessi.terminate();
    if (!Prosessi.waitForFinished(5000)) {
        Prosessi.kill();
        Prosessi.waitForFinished();
    }
}

bool CXvfb::Kaynnista(QSize pKoko)
{
    Prosessi.setProgram(QStringLiteral("Xvfb"));
    // -displayfd picks the first free display and writes its number when the server is ready.
    Prosessi.setArguments(
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(pKoko.width()).arg(pKoko.height()),
            QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    // The server's own messages are thrown away so they do not mix with the bench's printout.
    Prosessi.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child between fork and exec, so the parent-death signal belongs to the server
    // itself.
    Prosessi.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    Prosessi.start();
    if (!Prosessi.waitForStarted(10000)) {
        Tulosta("Xvfb ei käynnistynyt (%s): make bench asentaa sen\n",
            qPrintable(Prosessi.errorString()));
        return false;
    }
    QElapsedTimer kello;
    kello.start();
    // Waits for a whole line for at most 20 s, one second at a time. If none comes, readLine gives
    // an empty text, toInt fails and the number is reported missing. A line "1\n" gives the
    // display ":1".
    while (!Prosessi.canReadLine() && kello.elapsed() < 20000)
        Prosessi.waitForReadyRead(1000);
    bool ok = false;
    const int numero = Prosessi.readLine().trimmed().toInt(&ok);
    if (!ok) {
        Tulosta("Xvfb ei kertonut näytön numeroa\n");
        return false;
    }
    Naytto = QStringLiteral(":%1").arg(numero);
    if (!Vastaa(numero)) {
        Tulosta("Xvfb ei vastaa näytössä %s\n", qPrintable(Naytto));
        return false;
    }
    return true;
}

bool CXvfb::Vastaa(int pNumero)
{
    // SOCK_CLOEXEC keeps the socket out of programs started later.
    const int pistoke = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (pistoke < 0)
        return false;
    sockaddr_un osoite {};
    osoite.sun_family = AF_UNIX;
    std::snprintf(osoite.sun_path, sizeof osoite.sun_path, "/tmp/.X11-unix/X%d", pNumero);
    // Little-endian byte order, protocol 11.0, no authorisation.
    const unsigned char pyynto[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    unsigned char vastaus = 0;
    // The ten-second receive timeout lets a silent server fail the read instead of blocking it
    // forever.
    const timeval odotus { 10, 0 };
    ::setsockopt(pistoke, SOL_SOCKET, SO_RCVTIMEO, &odotus, sizeof odotus);
    // Each step runs only if the one before it succeeded. The socket is closed whichever step
    // failed.
    const bool ok = ::connect(pistoke, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) == 0
        && ::write(pistoke, pyynto, sizeof pyynto) == sizeof pyynto
        && ::read(pistoke, &vastaus, 1) == 1 && vastaus == 1;
    ::close(pistoke);
    return ok;
}

CKoti::CKoti(const QString &pNaytto)
{
    Ymparisto = QProcessEnvironment::systemEnvironment();
    Ymparisto.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Ymparisto.insert(QStringLiteral("DISPLAY"), pNaytto);
    // Without these, Qt could choose Wayland or read the user's X authority file instead of this
    // server.
    Ymparisto.remove(QStringLiteral("WAYLAND_DISPLAY"));
    Ymparisto.remove(QStringLiteral("XAUTHORITY"));
    // Config, data and cache all land in the one temporary folder, next to HOME.
    for (const char *muuttuja : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        Ymparisto.insert(QLatin1String(muuttuja), Kansio.path());
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR requires.
    QDir(Kansio.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(Kansio.filePath(QStringLiteral("run")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Ymparisto.insert(QStringLiteral("XDG_RUNTIME_DIR"), Kansio.filePath(QStringLiteral("run")));
    QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), Kansio.filePath(QStringLiteral("Nimet.Dat")));
}

std::optional<Kaynnistys> Kaynnista(const QString &pOhjelma, const QStringList &pArgumentit,
    const QString &pKansio, const QProcessEnvironment &pYmparisto)
{
    QProcess prosessi;
    QProcessEnvironment ymparisto = pYmparisto;
    // This overrides any LD_PRELOAD that pYmparisto already held.
    ymparisto.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KUUVARO_MITTARI));
    prosessi.setProcessEnvironment(ymparisto);
    prosessi.setWorkingDirectory(pKansio);
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The clock is read before start, so fork and exec count in the times. The reported stamps are
    // read as nanoseconds on this same clock.
    const qint64 alku = Nyt();
    prosessi.start(pOhjelma, pArgumentit);
    if (!prosessi.waitForFinished(120000)) {
        prosessi.kill();
        prosessi.waitForFinished();
        return std::nullopt;
    }
    // The expected output is "maalattu <application> <paint> <kt>". With alku at 1 000 000 000 and
    // a paint stamp of 1 250 000 000, Ms is 250.
    const QList<QByteArray> osat = prosessi.readAllStandardOutput().trimmed().split(' ');
    if (osat.size() != 4 || osat[0] != "maalattu")
        return std::nullopt;
    // The third field goes to Ms and the second to SovellusMs.
    return Kaynnistys { double(osat[2].toLongLong() - alku) / 1e6,
        double(osat[1].toLongLong() - alku) / 1e6, osat[3].toLong() };
}

std::optional<QList<QByteArray>> XcbAjo(
    const CKoti &pKoti, const char *pValitsin, int pMaara, const QString &pProfiili)
{
    QProcess prosessi;
    prosessi.setProcessEnvironment(pKoti.Ymparisto);
    prosessi.setWorkingDirectory(pKoti.Kansio.path());
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList argumentit { QLatin1String(pValitsin), QString::number(pMaara) };
    QString ohjelma = QCoreApplication::applicationFilePath();
    // Runs valgrind on this program. Both options switched off at start mean nothing is counted
    // until the child itself turns counting on.
    if (!pProfiili.isEmpty()) {
        argumentit.prepend(ohjelma);
        argumentit = QStringList { QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
            QStringLiteral("--instr-atstart=no"), QStringLiteral("--collect-atstart=no"),
            QStringLiteral("--callgrind-out-file=") + pProfiili }
            + argumentit;
        ohjelma = QStringLiteral("valgrind");
    }
    prosessi.start(ohjelma, argumentit);
    // Under callgrind a run through every zoom step takes many minutes.
    if (!prosessi.waitForFinished(1800000)) {
        prosessi.kill();
        prosessi.waitForFinished();
    }
    QList<QByteArray> luvut;
    // When several "tulos" lines come, the last one wins, and its leading word is dropped. Every
    // other non-empty line is echoed.
    for (const QByteArray &rivi : prosessi.readAllStandardOutput().split('\n')) {
        if (rivi.startsWith("tulos "))
            luvut = rivi.split(' ').mid(1);
        else if (!rivi.isEmpty())
            Tulosta("%s\n", rivi.constData());
    }
    if (prosessi.exitStatus() != QProcess::NormalExit || prosessi.exitCode() != 0
        || luvut.isEmpty())
        return std::nullopt;
    return luvut;
}

} // namespace Penkki
