#include "kalenteri/AinoaKuuvaro.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char Pistoke[] = "fi.kuuvaro.kuuvaro.socket";

// A client is given this long to say its word; then the connection is closed.
constexpr int LukuAika = 2000;
// Connections read at once; more are closed at once, so that no number of them holds memory.
constexpr int YhteyksiaEnintaan = 8;
// How long a second start waits for the first to take its request.
constexpr int PyyntoAika = 2000;

void Varoita(const QString &pTeksti)
{
    std::fputs(("kuuvaro: " + pTeksti + u'\n').toUtf8().constData(), stderr);
}

// Empty when pKansio is a real folder (not a link) of this user that nobody else may enter.
QString Yksityisyys(const QString &pKansio)
{
    struct stat tila = {};
    if (::lstat(QFile::encodeName(pKansio).constData(), &tila) != 0)
        return QStringLiteral("kansiota %1 ei ole").arg(pKansio);
    if (!S_ISDIR(tila.st_mode))
        return QStringLiteral("%1 ei ole kansio").arg(pKansio);
    if (tila.st_uid != ::geteuid())
        return QStringLiteral("kansio %1 ei ole käyttäjän oma").arg(pKansio);
    if ((tila.st_mode & 077) != 0)
        return QStringLiteral("kansioon %1 pääsevät muutkin kuin käyttäjä").arg(pKansio);
    return {};
}

// The address of the socket pPolku, or false when the path is too long for one.
bool Osoite(const QString &pPolku, sockaddr_un &pOsoite)
{
    const QByteArray nimi = QFile::encodeName(pPolku);
    std::memset(&pOsoite, 0, sizeof pOsoite);
    pOsoite.sun_family = AF_UNIX;
    if (nimi.size() >= qsizetype(sizeof pOsoite.sun_path))
        return false;
    std::memcpy(pOsoite.sun_path, nimi.constData(), nimi.size());
    return true;
}

// Connects to pOsoite and writes the request word, waiting at most PyyntoAika for each. False
// when nobody listens there (a socket left by a crash, or none at all).
bool Pyyda(const sockaddr_un &pOsoite)
{
    const int pistoke = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (pistoke < 0)
        return false;
    bool ok = ::connect(pistoke, reinterpret_cast<const sockaddr *>(&pOsoite), sizeof pOsoite) == 0;
    qsizetype kirjoitettu = 0;
    while (ok && kirjoitettu < CAinoaKuuvaro::Pyyntosana.size()) {
        pollfd odotus { pistoke, POLLOUT, 0 };
        if (::poll(&odotus, 1, PyyntoAika) <= 0)
            break;
        const ssize_t n = ::send(pistoke, CAinoaKuuvaro::Pyyntosana.data() + kirjoitettu,
            size_t(CAinoaKuuvaro::Pyyntosana.size() - kirjoitettu), MSG_NOSIGNAL);
        if (n <= 0 && errno != EINTR)
            break;
        kirjoitettu += qMax<ssize_t>(n, 0);
    }
    ::close(pistoke);
    return ok;
}

} // namespace

CAinoaKuuvaro::CAinoaKuuvaro(QObject *parent)
    : QObject(parent)
{
}

CAinoaKuuvaro::~CAinoaKuuvaro()
{
    for (auto i = Yhteydet.cbegin(); i != Yhteydet.cend(); ++i)
        ::close(i.key());
    if (Kuuntelija >= 0) {
        ::close(Kuuntelija);
        ::unlink(QFile::encodeName(Polku).constData());
    }
}

QString CAinoaKuuvaro::PistokkeenPolku(QString &pVirhe)
{
    const QString ajo = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!ajo.isEmpty() && QDir::isAbsolutePath(ajo) && Yksityisyys(ajo).isEmpty())
        return ajo + u'/' + QLatin1String(Pistoke);

    // Without a runtime folder: one of our own in the temporary folder, made private when it is
    // made; one somebody else made first, or one that is open, is not trusted.
    const QString kansio =
        QDir::tempPath() + QStringLiteral("/kuuvaro-") + QString::number(::geteuid());
    const QByteArray nimi = QFile::encodeName(kansio);
    if (::mkdir(nimi.constData(), 0700) == 0)
        ::chmod(nimi.constData(), 0700);
    if (pVirhe = Yksityisyys(kansio); !pVirhe.isEmpty())
        return {};
    return kansio + u'/' + QLatin1String(Pistoke);
}

CAinoaKuuvaro::Tila CAinoaKuuvaro::Aloita()
{
    QString virhe;
    const QString polku = PistokkeenPolku(virhe);
    if (polku.isEmpty()) {
        Varoita(QStringLiteral("Kuuvaro ei voi tarkistaa, onko se jo käynnissä: %1.").arg(virhe));
        return Tila::Yksin;
    }
    return Aloita(polku);
}

CAinoaKuuvaro::Tila CAinoaKuuvaro::Aloita(const QString &pPolku)
{
    sockaddr_un osoite {};
    if (!Osoite(pPolku, osoite)) {
        Varoita(QStringLiteral("Kuuvaron pistokkeen polku on liian pitkä: %1.").arg(pPolku));
        return Tila::Yksin;
    }

    // Two starts at the same moment would both find nobody and both listen; the lock lets one
    // finish first. Qt takes over a lock whose holder has died.
    QLockFile lukko(pPolku + QStringLiteral(".lock"));
    lukko.tryLock(PyyntoAika);

    if (Pyyda(osoite))
        return Tila::Toinen;

    // Nobody answers: a socket left by a crash is removed, and only a socket.
    const QByteArray nimi = QFile::encodeName(pPolku);
    struct stat tila = {};
    if (::lstat(nimi.constData(), &tila) == 0 && S_ISSOCK(tila.st_mode))
        ::unlink(nimi.constData());

    const int pistoke = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The socket is made owner-only from the start, not opened to others for a moment.
    const mode_t vanha = ::umask(0177);
    const bool sidottu = pistoke >= 0
        && ::bind(pistoke, reinterpret_cast<const sockaddr *>(&osoite), sizeof osoite) == 0;
    ::umask(vanha);
    if (!sidottu || ::listen(pistoke, SOMAXCONN) != 0) {
        Varoita(QStringLiteral("Kuuvaro ei voi kuunnella toisia käynnistyksiä (%1): %2.")
                    .arg(pPolku, QString::fromLocal8Bit(std::strerror(errno))));
        if (pistoke >= 0)
            ::close(pistoke);
        return Tila::Yksin;
    }
    ::chmod(nimi.constData(), 0600);
    Kuuntelija = pistoke;
    Polku = pPolku;
    Ilmoittaja = new QSocketNotifier(Kuuntelija, QSocketNotifier::Read, this);
    connect(Ilmoittaja, &QSocketNotifier::activated, this, &CAinoaKuuvaro::UusiYhteys);
    return Tila::Ensimmainen;
}

void CAinoaKuuvaro::UusiYhteys()
{
    for (;;) {
        const int yhteys = ::accept4(Kuuntelija, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (yhteys < 0)
            return;
        if (Yhteydet.size() >= YhteyksiaEnintaan) {
            ::close(yhteys);
            continue;
        }
        Yhteys &uusi = Yhteydet[yhteys];
        uusi.Ilmoittaja = new QSocketNotifier(yhteys, QSocketNotifier::Read, this);
        connect(
            uusi.Ilmoittaja, &QSocketNotifier::activated, this, [this, yhteys] { Lue(yhteys); });
        QTimer::singleShot(LukuAika, uusi.Ilmoittaja, [this, yhteys] { Sulje(yhteys); });
        Lue(yhteys);
    }
}

void CAinoaKuuvaro::Sulje(int pYhteys)
{
    const auto loytyi = Yhteydet.find(pYhteys);
    if (loytyi == Yhteydet.end())
        return;
    loytyi->Ilmoittaja->setEnabled(false);
    loytyi->Ilmoittaja->deleteLater();
    Yhteydet.erase(loytyi);
    ::close(pYhteys);
}

// Takes at most what is missing of the request word; anything else ends the connection.
void CAinoaKuuvaro::Lue(int pYhteys)
{
    const auto loytyi = Yhteydet.find(pYhteys);
    if (loytyi == Yhteydet.end())
        return;
    QByteArray &saatu = loytyi->Saatu;
    char puskuri[64];
    const qsizetype puuttuu = Pyyntosana.size() - saatu.size();
    const ssize_t n = ::recv(pYhteys, puskuri, size_t(qMin<qsizetype>(puuttuu, sizeof puskuri)), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) { // the client went away
        Sulje(pYhteys);
        return;
    }
    saatu.append(puskuri, n);
    if (!Pyyntosana.startsWith(saatu)) {
        Sulje(pYhteys);
        return;
    }
    if (saatu.size() < Pyyntosana.size())
        return;
    Sulje(pYhteys);
    emit NaytaPyydetty();
}

void NostaEsiin(QWidget &pIkkuna)
{
    if (pIkkuna.isMinimized())
        pIkkuna.setWindowState(pIkkuna.windowState() & ~Qt::WindowMinimized);
    pIkkuna.show();
    pIkkuna.raise();
    pIkkuna.activateWindow();
}
