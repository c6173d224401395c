#include "AinoaKuuvaro.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLockFile>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Qt's X11 interface exists only where Qt was built with its X11 plugin.
#if defined(KUUVARO_XCB) && !QT_CONFIG(xcb)
#undef KUUVARO_XCB
#endif
#ifdef KUUVARO_XCB
#include <xcb/xcb.h>
#endif

namespace {

const char Pistoke[] = "fi.kuuvaro.kuuvaro.socket";

// A client is given this long to say its word; then the connection is closed.
constexpr int LukuAika = 2000;
// Connections accepted in one go: then the window's own events have their turn.
constexpr int OtetaanKerralla = 32;
// The longest request line: the word, a space, a token and the newline.
constexpr qsizetype RiviEnintaan =
    CAinoaKuuvaro::Pyyntosana.size() + 1 + CAinoaKuuvaro::TunnisteEnintaan + 1;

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

// Waits until pPistoke is ready for pTapahtuma or pRaja passes.
bool Odota(int pPistoke, short pTapahtuma, const QDeadlineTimer &pRaja)
{
    for (;;) {
        pollfd odotus { pPistoke, pTapahtuma, 0 };
        const int n = ::poll(&odotus, 1, int(pRaja.remainingTime()));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

enum class Vastaus {
    Naytti, // the first showed its window
    EiNostanut, // the first showed its window, but it did not become the active one
    EiKuuntelijaa, // nobody listens: the socket is left by a crash, or there is none
    EiVastannut, // somebody listens but did not answer in time, or hung up without answering
};

// Sends pPyynto to pOsoite and waits until pRaja for the answer.
Vastaus Pyyda(const sockaddr_un &pOsoite, const QByteArray &pPyynto, const QDeadlineTimer &pRaja)
{
    const int pistoke = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (pistoke < 0)
        return Vastaus::EiKuuntelijaa;
    const auto sulje = qScopeGuard([pistoke] { ::close(pistoke); });
    if (::connect(pistoke, reinterpret_cast<const sockaddr *>(&pOsoite), sizeof pOsoite) != 0) {
        // A full queue of connections: somebody listens, but takes none.
        if (errno == EAGAIN || errno == EINPROGRESS)
            return Vastaus::EiVastannut;
        return Vastaus::EiKuuntelijaa;
    }

    qsizetype kirjoitettu = 0;
    while (kirjoitettu < pPyynto.size()) {
        if (!Odota(pistoke, POLLOUT, pRaja))
            return Vastaus::EiVastannut;
        const ssize_t n = ::send(pistoke, pPyynto.constData() + kirjoitettu,
            size_t(pPyynto.size() - kirjoitettu), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return Vastaus::EiVastannut;
        kirjoitettu += qMax<ssize_t>(n, 0);
    }

    QByteArray saatu;
    while (saatu.size() < CAinoaKuuvaro::Kuittaus.size()) {
        if (!Odota(pistoke, POLLIN, pRaja))
            return Vastaus::EiVastannut;
        char puskuri[16];
        const ssize_t n = ::recv(pistoke, puskuri,
            size_t(qMin<qsizetype>(CAinoaKuuvaro::Kuittaus.size() - saatu.size(), sizeof puskuri)),
            0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return Vastaus::EiVastannut;
        saatu.append(puskuri, n);
    }
    if (saatu == CAinoaKuuvaro::EiNostettu)
        return Vastaus::EiNostanut;
    return saatu == CAinoaKuuvaro::Kuittaus ? Vastaus::Naytti : Vastaus::EiVastannut;
}

#ifdef KUUVARO_XCB
xcb_atom_t Atomi(xcb_connection_t *pYhteys, const char *pNimi)
{
    const xcb_intern_atom_cookie_t kysely =
        xcb_intern_atom(pYhteys, 0, uint16_t(std::strlen(pNimi)), pNimi);
    xcb_intern_atom_reply_t *vastaus = xcb_intern_atom_reply(pYhteys, kysely, nullptr);
    const xcb_atom_t atomi = vastaus ? vastaus->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(vastaus);
    return atomi;
}

// On X11 Qt asks for the activation with the time of the window's own last event, which a
// window manager preventing focus stealing turns down when the user has since worked elsewhere.
// The second start's startup id carries the time of the user's click: the launcher is told that
// the start is done (its busy cursor stops), and the activation is asked for again with that
// time.
void AktivoiX11(xcb_connection_t *pYhteys, xcb_window_t pIkkuna, const QByteArray &pTunniste)
{
    const xcb_window_t juuri = xcb_setup_roots_iterator(xcb_get_setup(pYhteys)).data->root;

    // The startup notification message goes in 20-byte pieces; the token has no character
    // that would need quoting in it.
    const QByteArray viesti = "remove: ID=" + pTunniste + '\0';
    const xcb_atom_t alku = Atomi(pYhteys, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t jatko = Atomi(pYhteys, "_NET_STARTUP_INFO");
    for (qsizetype i = 0; i < viesti.size(); i += 20) {
        xcb_client_message_event_t tapahtuma = {};
        tapahtuma.response_type = XCB_CLIENT_MESSAGE;
        tapahtuma.format = 8;
        tapahtuma.window = pIkkuna;
        tapahtuma.type = i == 0 ? alku : jatko;
        std::memcpy(tapahtuma.data.data8, viesti.constData() + i,
            size_t(qMin<qsizetype>(20, viesti.size() - i)));
        xcb_send_event(pYhteys, 0, juuri, XCB_EVENT_MASK_PROPERTY_CHANGE,
            reinterpret_cast<const char *>(&tapahtuma));
    }

    if (const std::optional<quint32> aika = CAinoaKuuvaro::KaynnistysAika(pTunniste)) {
        xcb_client_message_event_t tapahtuma = {};
        tapahtuma.response_type = XCB_CLIENT_MESSAGE;
        tapahtuma.format = 32;
        tapahtuma.window = pIkkuna;
        tapahtuma.type = Atomi(pYhteys, "_NET_ACTIVE_WINDOW");
        tapahtuma.data.data32[0] = 1; // asked for by the application
        tapahtuma.data.data32[1] = *aika;
        xcb_send_event(pYhteys, 0, juuri,
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
            reinterpret_cast<const char *>(&tapahtuma));
    }
    xcb_flush(pYhteys);
}
#endif

} // namespace

std::optional<quint32> CAinoaKuuvaro::KaynnistysAika(QByteArrayView pTunniste)
{
    constexpr QByteArrayView merkki = "_TIME";
    const qsizetype kohta = pTunniste.lastIndexOf(merkki);
    if (kohta < 0)
        return std::nullopt;
    const QByteArrayView numero = pTunniste.sliced(kohta + merkki.size());
    if (numero.isEmpty() || numero.size() > 10
        || !std::all_of(numero.begin(), numero.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const quint64 arvo = numero.toULongLong();
    if (arvo > 0xffffffffu)
        return std::nullopt;
    return quint32(arvo);
}

CAinoaKuuvaro::CAinoaKuuvaro(QObject *parent)
    : QObject(parent)
{
    Vanhentaja.setInterval(LukuAika / 4);
    connect(&Vanhentaja, &QTimer::timeout, this, &CAinoaKuuvaro::SuljeVanhentuneet);
    Nostovahti.setInterval(20);
    connect(&Nostovahti, &QTimer::timeout, this, &CAinoaKuuvaro::TarkistaNostot);
}

CAinoaKuuvaro::~CAinoaKuuvaro()
{
    for (const Yhteys &yhteys : Yhteydet)
        ::close(yhteys.Kahva);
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

bool CAinoaKuuvaro::OnKelvollinenTunniste(QByteArrayView pTunniste)
{
    if (pTunniste.isEmpty() || pTunniste.size() > TunnisteEnintaan)
        return false;
    constexpr QByteArrayView merkit = "-_.:/+=@{}~";
    return std::all_of(pTunniste.begin(), pTunniste.end(), [&merkit](char pMerkki) {
        return (pMerkki >= 'a' && pMerkki <= 'z') || (pMerkki >= 'A' && pMerkki <= 'Z')
            || (pMerkki >= '0' && pMerkki <= '9') || merkit.contains(pMerkki);
    });
}

QByteArray CAinoaKuuvaro::AktivointitunnisteYmparistosta()
{
    for (const char *muuttuja : { "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" }) {
        const QByteArray arvo = qgetenv(muuttuja);
        if (OnKelvollinenTunniste(arvo))
            return arvo;
    }
    return {};
}

QByteArray CAinoaKuuvaro::Pyynto(QByteArrayView pTunniste)
{
    QByteArray rivi = Pyyntosana.toByteArray();
    if (!pTunniste.isEmpty())
        rivi += ' ' + pTunniste.toByteArray();
    return rivi + '\n';
}

CAinoaKuuvaro::Tila CAinoaKuuvaro::Aloita(const QByteArray &pTunniste)
{
    QString virhe;
    const QString polku = PistokkeenPolku(virhe);
    if (polku.isEmpty()) {
        Varoita(QStringLiteral("Kuuvaro ei voi tarkistaa, onko se jo käynnissä: %1.").arg(virhe));
        return Tila::Yksin;
    }
    return Aloita(polku, pTunniste);
}

CAinoaKuuvaro::Tila CAinoaKuuvaro::Aloita(const QString &pPolku, const QByteArray &pTunniste)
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

    // A request the first hung up on unanswered (it had too many connections at that moment)
    // is made again while there is time.
    const QByteArray pyynto = Pyynto(OnKelvollinenTunniste(pTunniste) ? pTunniste : QByteArray());
    const QDeadlineTimer raja(PyyntoAika);
    Vastaus vastaus = Vastaus::EiVastannut;
    for (int yritys = 0; yritys < 3 && !raja.hasExpired(); ++yritys) {
        vastaus = Pyyda(osoite, pyynto, raja);
        if (vastaus != Vastaus::EiVastannut)
            break;
    }
    if (vastaus == Vastaus::Naytti)
        return Tila::Toinen;
    if (vastaus == Vastaus::EiNostanut) {
        // Said, or the user is left wondering why nothing happened.
        Varoita(QStringLiteral("Kuuvaro on jo auki, mutta työpöytä ei antanut nostaa sen "
                               "ikkunaa esiin: vaihda siihen itse."));
        return Tila::Toinen;
    }
    if (vastaus == Vastaus::EiVastannut) {
        // Its socket stays its own: it may wake up, and then it is the one asked.
        static_assert(PyyntoAika == 2000, "the message says two seconds");
        Varoita(QStringLiteral("Käynnissä oleva Kuuvaro ei vastannut kahdessa sekunnissa, joten "
                               "avataan uusi ikkuna."));
        return Tila::Yksin;
    }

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

// A client that connects and hangs up costs an accept and a close; one that stays costs a
// notifier until it has said its word, its time is up or a newer one needs its place. The
// newer is kept because a real request says its word at once: it is read on arrival, and a
// crowd of silent clients can never keep it out.
void CAinoaKuuvaro::UusiYhteys()
{
    for (int otettu = 0; otettu < OtetaanKerralla; ++otettu) {
        const int kahva = ::accept4(Kuuntelija, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (kahva < 0)
            return;
        if (Yhteydet.size() >= size_t(YhteyksiaEnintaan))
            Sulje(Yhteydet.front().Kahva);
        Yhteydet.push_back(
            { kahva, {}, nullptr, QDeadlineTimer(LukuAika), std::nullopt, std::nullopt });
        Lue(kahva);
        const auto loytyi = Etsi(kahva);
        if (loytyi == Yhteydet.end())
            continue; // answered or hung up already
        loytyi->Ilmoittaja = new QSocketNotifier(kahva, QSocketNotifier::Read, this);
        connect(
            loytyi->Ilmoittaja, &QSocketNotifier::activated, this, [this, kahva] { Lue(kahva); });
        if (!Vanhentaja.isActive())
            Vanhentaja.start();
    }
}

void CAinoaKuuvaro::Valmis(QWidget *pIkkuna)
{
    Naytetty = true;
    Ikkuna = pIkkuna;
    std::vector<std::pair<int, QByteArray>> pyynnot;
    for (const Yhteys &yhteys : Yhteydet) {
        if (yhteys.Pyysi && !yhteys.Nostoraja)
            pyynnot.emplace_back(yhteys.Kahva, *yhteys.Pyysi);
    }
    for (const auto &[kahva, tunniste] : pyynnot)
        Vastaa(kahva, tunniste);
}

void CAinoaKuuvaro::Vastaa(int pYhteys, const QByteArray &pTunniste)
{
    emit NaytaPyydetty(pTunniste);
    const auto loytyi = Etsi(pYhteys);
    if (loytyi == Yhteydet.end())
        return;
    if (!Ikkuna) {
        Kuittaa(pYhteys, Kuittaus);
        return;
    }
    // Activation is the window manager's or the compositor's to grant, and comes back as an
    // event: the answer waits for it a while.
    loytyi->Pyysi = pTunniste;
    loytyi->Nostoraja = QDeadlineTimer(NostoAika);
    if (!Nostovahti.isActive())
        Nostovahti.start();
    TarkistaNostot();
}

void CAinoaKuuvaro::TarkistaNostot()
{
    const bool aktiivinen = Ikkuna && Ikkuna->isActiveWindow();
    std::vector<int> vastattavat;
    bool odottaa = false;
    for (const Yhteys &yhteys : Yhteydet) {
        if (!yhteys.Nostoraja)
            continue;
        if (aktiivinen || !Ikkuna || yhteys.Nostoraja->hasExpired())
            vastattavat.push_back(yhteys.Kahva);
        else
            odottaa = true;
    }
    for (const int kahva : vastattavat)
        Kuittaa(kahva, aktiivinen || !Ikkuna ? Kuittaus : EiNostettu);
    if (!odottaa)
        Nostovahti.stop();
}

void CAinoaKuuvaro::Kuittaa(int pYhteys, QByteArrayView pVastaus)
{
    // The client may end. Its socket has room for the few bytes, so this never waits.
    ::send(pYhteys, pVastaus.data(), size_t(pVastaus.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    Sulje(pYhteys);
}

void CAinoaKuuvaro::SuljeVanhentuneet()
{
    while (!Yhteydet.empty() && Yhteydet.front().Aikaraja.hasExpired())
        Sulje(Yhteydet.front().Kahva);
    if (Yhteydet.empty())
        Vanhentaja.stop();
}

std::vector<CAinoaKuuvaro::Yhteys>::iterator CAinoaKuuvaro::Etsi(int pKahva)
{
    return std::find_if(Yhteydet.begin(), Yhteydet.end(),
        [pKahva](const Yhteys &pYhteys) { return pYhteys.Kahva == pKahva; });
}

void CAinoaKuuvaro::Sulje(int pYhteys)
{
    const auto loytyi = Etsi(pYhteys);
    if (loytyi == Yhteydet.end())
        return;
    if (loytyi->Ilmoittaja) {
        // It may be the very notifier whose signal is being handled.
        loytyi->Ilmoittaja->setEnabled(false);
        loytyi->Ilmoittaja->deleteLater();
    }
    Yhteydet.erase(loytyi);
    ::close(pYhteys);
}

// Takes at most one request line; anything else ends the connection unanswered.
void CAinoaKuuvaro::Lue(int pYhteys)
{
    const auto loytyi = Etsi(pYhteys);
    if (loytyi == Yhteydet.end())
        return;
    if (loytyi->Pyysi) {
        // A held request: the client may only hang up; anything more is not a request.
        char tavu;
        const ssize_t n = ::recv(pYhteys, &tavu, 1, 0);
        if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            Sulje(pYhteys);
        return;
    }
    QByteArray &saatu = loytyi->Saatu;
    char puskuri[RiviEnintaan];
    const ssize_t n = ::recv(pYhteys, puskuri, size_t(RiviEnintaan - saatu.size()), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) { // the client went away
        Sulje(pYhteys);
        return;
    }
    saatu.append(puskuri, n);

    const qsizetype loppu = saatu.indexOf('\n');
    const QByteArrayView alku =
        QByteArrayView(saatu).first(qMin(loppu < 0 ? saatu.size() : loppu, Pyyntosana.size()));
    if (!Pyyntosana.startsWith(alku)) {
        Sulje(pYhteys);
        return;
    }
    if (loppu < 0) {
        if (saatu.size() >= RiviEnintaan)
            Sulje(pYhteys);
        return;
    }

    const QByteArrayView rivi = QByteArrayView(saatu).first(loppu);
    QByteArray tunniste;
    bool kelpaa = rivi == Pyyntosana;
    if (!kelpaa && rivi.size() > Pyyntosana.size() + 1 && rivi.at(Pyyntosana.size()) == ' ') {
        const QByteArrayView ehdokas = rivi.sliced(Pyyntosana.size() + 1);
        kelpaa = OnKelvollinenTunniste(ehdokas);
        if (kelpaa)
            tunniste = ehdokas.toByteArray();
    }
    if (!kelpaa) {
        Sulje(pYhteys);
        return;
    }
    if (!Naytetty) {
        // Its time limit still runs: a window that never comes lets the client go on its own.
        loytyi->Pyysi = tunniste;
        return;
    }
    Vastaa(pYhteys, tunniste);
}

void NostaEsiin(QWidget &pIkkuna, const QByteArray &pTunniste)
{
    // A compositor lets a window take the focus only with a token from the start the user made;
    // Qt's Wayland plugin takes it from the environment when it asks for the activation, and the
    // token is single-use, so none is left behind for a later activation or a child process.
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (wayland && !pTunniste.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", pTunniste);
    if (pIkkuna.isMinimized())
        pIkkuna.setWindowState(pIkkuna.windowState() & ~Qt::WindowMinimized);
    pIkkuna.show();
    pIkkuna.raise();
    pIkkuna.activateWindow();
    if (wayland && !pTunniste.isEmpty())
        qunsetenv("XDG_ACTIVATION_TOKEN");
#ifdef KUUVARO_XCB
    if (const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 && !pTunniste.isEmpty())
        AktivoiX11(x11->connection(), xcb_window_t(pIkkuna.winId()), pTunniste);
#endif
}
