// One Kuuvaro per user: the listening side offscreen, spoken to by plain QLocalSocket clients,
// and the choice of the socket's folder.

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "AinoaKuuvaro.h"

namespace {

// A client that connects to pPolku; nullptr when it cannot.
std::unique_ptr<QLocalSocket> Yhdista(const QString &pPolku)
{
    auto asiakas = std::make_unique<QLocalSocket>();
    asiakas->connectToServer(pPolku);
    if (!asiakas->waitForConnected(2000))
        return nullptr;
    return asiakas;
}

// A socket file that nobody listens on, as a crash leaves it.
bool JataKuollutPistoke(const QString &pPolku)
{
    const int kahva = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un osoite {};
    osoite.sun_family = AF_UNIX;
    const QByteArray nimi = QFile::encodeName(pPolku);
    std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()) + 1);
    const bool ok = ::bind(kahva, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) == 0;
    ::close(kahva);
    return ok && QFile::exists(pPolku);
}

// A second start asking the first on pPolku. It waits for the answer, so it runs in a thread of
// its own while this one's event loop lets the first answer.
CAinoaKuuvaro::Tila Pyyda(const QString &pPolku, const QByteArray &pTunniste = {})
{
    std::atomic<CAinoaKuuvaro::Tila> tila = CAinoaKuuvaro::Tila::Ensimmainen;
    std::atomic<bool> valmis = false;
    std::thread toinen([&] {
        CAinoaKuuvaro ainoa;
        tila = ainoa.Aloita(pPolku, pTunniste);
        valmis = true;
    });
    QDeadlineTimer raja(4 * CAinoaKuuvaro::PyyntoAika);
    while (!valmis && !raja.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    toinen.join();
    return tila;
}

mode_t Tila(const QString &pPolku)
{
    struct stat tila = {};
    return ::lstat(QFile::encodeName(pPolku).constData(), &tila) == 0 ? tila.st_mode : 0;
}

} // namespace

class tst_ainoa : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void PyyntoNostaaIkkunan();
    void ToinenKaynnistysPyytaa();
    void VastausVastaNaytetysta();
    void KuollutPistokeEiEsta();
    void PistokeOnVainKayttajan();
    void MuutViestitEivatNayta_data();
    void MuutViestitEivatNayta();
    void HiljaisetAsiakkaatEivatTuki();
    void TulvaEiTuki();
    void IkkunaEiNouse_data();
    void IkkunaEiNouse();
    void JumittunutEnsimmainen_data();
    void JumittunutEnsimmainen();
    void AktivointitunnisteKulkee_data();
    void AktivointitunnisteKulkee();
    void KaynnistysAika_data();
    void KaynnistysAika();
    void PistokkeenKansio_data();
    void PistokkeenKansio();

private:
    std::unique_ptr<QTemporaryDir> Kansio;
    QString Polku;
};

void tst_ainoa::init()
{
    Kansio = std::make_unique<QTemporaryDir>();
    QVERIFY(Kansio->isValid());
    Polku = Kansio->filePath(QStringLiteral("kuuvaro.socket"));
}

void tst_ainoa::PyyntoNostaaIkkunan()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    QWidget ikkuna;
    connect(&ainoa, &CAinoaKuuvaro::NaytaPyydetty, &ikkuna,
        [&ikkuna](const QByteArray &pTunniste) { NostaEsiin(ikkuna, pTunniste); });
    ikkuna.showMinimized();
    QTRY_VERIFY(ikkuna.isMinimized());

    const auto asiakas = Yhdista(Polku);
    QVERIFY(asiakas);
    asiakas->write(CAinoaKuuvaro::Pyynto());
    QTRY_VERIFY(!ikkuna.isMinimized());
    QVERIFY(ikkuna.isVisible());

    // A hidden window is shown again as well.
    ikkuna.hide();
    const auto toinen = Yhdista(Polku);
    QVERIFY(toinen);
    toinen->write(CAinoaKuuvaro::Pyynto());
    QTRY_VERIFY(ikkuna.isVisible());
}

void tst_ainoa::ToinenKaynnistysPyytaa()
{
    CAinoaKuuvaro ensimmainen;
    QCOMPARE(ensimmainen.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ensimmainen.Valmis();
    QSignalSpy pyynnot(&ensimmainen, &CAinoaKuuvaro::NaytaPyydetty);
    QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Toinen);
    QCOMPARE(pyynnot.count(), 1);
    // The second did not take the first one's place.
    QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Toinen);
    QCOMPARE(pyynnot.count(), 2);
}

// A second start while the first is still building its window (or has a message up from its
// construction) is answered only once the window is shown, and never told "shown" when no
// window comes: then it gives up in its time and opens its own.
void tst_ainoa::VastausVastaNaytetysta()
{
    CAinoaKuuvaro ensimmainen;
    bool naytetty = false;
    QList<bool> pyydettaessa; // whether the window was shown when each request was answered
    connect(&ensimmainen, &CAinoaKuuvaro::NaytaPyydetty, this, [&] { pyydettaessa << naytetty; });
    QCOMPARE(ensimmainen.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);

    // No window within the second's time.
    QElapsedTimer aika;
    aika.start();
    QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Yksin);
    QVERIFY(aika.elapsed() >= CAinoaKuuvaro::PyyntoAika - 100);
    QVERIFY(pyydettaessa.isEmpty());
    QVERIFY(S_ISSOCK(Tila(Polku))); // still the first one's
    // The second hung up when it gave up; nothing of it is left to answer.
    QTRY_COMPARE(ensimmainen.Odottavia(), 0);

    // The window shown half a second into the request: answered then, with the request's token.
    QSignalSpy pyynnot(&ensimmainen, &CAinoaKuuvaro::NaytaPyydetty);
    QTimer::singleShot(500, &ensimmainen, [&] {
        naytetty = true;
        ensimmainen.Valmis();
    });
    aika.restart();
    QCOMPARE(Pyyda(Polku, "tunniste-1"), CAinoaKuuvaro::Tila::Toinen);
    QVERIFY(aika.elapsed() >= 450);
    QCOMPARE(pyydettaessa, QList<bool> { true });
    QCOMPARE(pyynnot.count(), 1);
    QCOMPARE(pyynnot.at(0).at(0).toByteArray(), QByteArray("tunniste-1"));

    // From then on at once.
    QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Toinen);
    QCOMPARE(pyydettaessa, (QList<bool> { true, true }));
}

void tst_ainoa::KuollutPistokeEiEsta()
{
    QVERIFY(JataKuollutPistoke(Polku));
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);
    QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Toinen);
    QCOMPARE(pyynnot.count(), 1);
}

void tst_ainoa::PistokeOnVainKayttajan()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    const mode_t tila = Tila(Polku);
    QVERIFY(S_ISSOCK(tila));
    QCOMPARE(tila & 077, mode_t(0));
}

// Whatever else arrives is read no further than the request word allows and shows nothing;
// the server goes on answering a proper request afterwards.
void tst_ainoa::MuutViestitEivatNayta_data()
{
    QTest::addColumn<QByteArray>("viesti");
    QTest::addColumn<bool>("nayttaa");
    QTest::newRow("rubbish") << QByteArray("avaa /etc/passwd\n") << false;
    QTest::newRow("word-cut-short") << QByteArray("kuuvaro-na") << false;
    QTest::newRow("word-in-capitals") << QByteArray("KUUVARO-NAYTA\n") << false;
    QTest::newRow("oversize") << QByteArray(4 * 1024 * 1024, 'x') << false;
    QTest::newRow("word-without-newline") << CAinoaKuuvaro::Pyyntosana.toByteArray() << false;
    QTest::newRow("word-and-more-after-it")
        << CAinoaKuuvaro::Pyynto() + QByteArray(1024 * 1024, 'y') << true;
    QTest::newRow("empty-token") << QByteArray("kuuvaro-nayta \n") << false;
    QTest::newRow("token-with-space") << QByteArray("kuuvaro-nayta a b\n") << false;
    QTest::newRow("token-with-shell") << QByteArray("kuuvaro-nayta $(id)\n") << false;
    QTest::newRow("token-not-ascii") << QByteArray("kuuvaro-nayta p\xc3\xa4iv\xc3\xa4\n") << false;
    QTest::newRow("token-too-long")
        << "kuuvaro-nayta " + QByteArray(CAinoaKuuvaro::TunnisteEnintaan + 1, 'a') + '\n'
        << false;
    QTest::newRow("token-longest")
        << CAinoaKuuvaro::Pyynto(QByteArray(CAinoaKuuvaro::TunnisteEnintaan, 'a')) << true;
}

void tst_ainoa::MuutViestitEivatNayta()
{
    QFETCH(QByteArray, viesti);
    QFETCH(bool, nayttaa);

    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);

    const auto asiakas = Yhdista(Polku);
    QVERIFY(asiakas);
    asiakas->write(viesti);
    asiakas->flush();
    // The server hangs up after what it reads.
    QTRY_COMPARE_WITH_TIMEOUT(asiakas->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(pyynnot.count(), nayttaa ? 1 : 0);

    const auto oikea = Yhdista(Polku);
    QVERIFY(oikea);
    oikea->write(CAinoaKuuvaro::Pyynto());
    QTRY_COMPARE(pyynnot.count(), nayttaa ? 2 : 1);
}

// Clients that connect and say nothing never keep a real request out, however many there are:
// the server holds only a few of them, the oldest given up for a newer one, and hangs up on the
// rest when their time is up.
void tst_ainoa::HiljaisetAsiakkaatEivatTuki()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);

    std::vector<std::unique_ptr<QLocalSocket>> hiljaiset;
    for (int i = 0; i < 20; ++i) {
        hiljaiset.push_back(Yhdista(Polku));
        QVERIFY(hiljaiset.back());
    }
    QTRY_COMPARE(ainoa.Odottavia(), CAinoaKuuvaro::YhteyksiaEnintaan);

    // A second start while they are all still connected.
    QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Toinen);
    QCOMPARE(pyynnot.count(), 1);
    QVERIFY(ainoa.Odottavia() <= CAinoaKuuvaro::YhteyksiaEnintaan);

    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(hiljaiset.begin(), hiljaiset.end(),
            [](const auto &a) { return a->state() == QLocalSocket::UnconnectedState; }),
        10000);
    QCOMPARE(ainoa.Odottavia(), 0);
    QCOMPARE(pyynnot.count(), 1);
}

// A flood of clients that connect and hang up at once, and of clients that stay, costs the
// window a bounded number of open connections and notifiers all along, and a real request made
// in the middle of it is answered.
void tst_ainoa::TulvaEiTuki()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);
    sockaddr_un osoite {};
    osoite.sun_family = AF_UNIX;
    const QByteArray nimi = QFile::encodeName(Polku);
    std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()) + 1);

    std::deque<int> jaavat; // clients that stay, the oldest closed when there are many
    const auto sulje = qScopeGuard([&jaavat] {
        for (const int kahva : jaavat)
            ::close(kahva);
    });
    int suurin = 0;
    for (int i = 0; i < 20000; ++i) {
        const int kahva = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        QVERIFY(kahva >= 0);
        if (::connect(kahva, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) != 0
            || i % 10 != 0) {
            ::close(kahva);
        } else {
            jaavat.push_back(kahva);
            if (jaavat.size() > 100) {
                ::close(jaavat.front());
                jaavat.pop_front();
            }
        }
        if (i % 100 == 0) {
            QCoreApplication::processEvents();
            suurin = qMax(suurin, ainoa.Odottavia());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const auto ilmoittajat = ainoa.findChildren<QSocketNotifier *>();
            QVERIFY2(ilmoittajat.size() <= CAinoaKuuvaro::YhteyksiaEnintaan + 1,
                QByteArray::number(ilmoittajat.size()));
        }
        if (i == 10000)
            QCOMPARE(Pyyda(Polku), CAinoaKuuvaro::Tila::Toinen);
    }
    QVERIFY(suurin <= CAinoaKuuvaro::YhteyksiaEnintaan);
    QCOMPARE(pyynnot.count(), 1);
}

// A window that does not become the active one (a compositor without activation, as Weston, or a
// window manager that refuses) is no silent success: the second start says so in one line, and
// ends all the same, since the window is open.
void tst_ainoa::IkkunaEiNouse_data()
{
    QTest::addColumn<bool>("nousee");
    QTest::addColumn<QString>("virhe");
    QTest::newRow("raised") << true << "";
    QTest::newRow("not-raised") << false
                                << "kuuvaro: Kuuvaro on jo auki, mutta työpöytä ei antanut nostaa "
                                   "sen ikkunaa esiin: vaihda siihen itse.\n";
}

void tst_ainoa::IkkunaEiNouse()
{
    QFETCH(bool, nousee);
    QFETCH(QString, virhe);
    CAinoaKuuvaro ensimmainen;
    QCOMPARE(ensimmainen.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    QWidget ikkuna;
    ensimmainen.Valmis(&ikkuna);
    // Offscreen grants every activation; a platform that grants none is a window left as it is.
    connect(&ensimmainen, &CAinoaKuuvaro::NaytaPyydetty, &ikkuna, [&ikkuna, nousee] {
        if (nousee)
            NostaEsiin(ikkuna);
    });

    // What the second start says on stderr, from a file put in its place.
    QTemporaryFile loki;
    QVERIFY(loki.open());
    std::fflush(stderr);
    const int entinen = ::dup(STDERR_FILENO);
    QVERIFY(::dup2(loki.handle(), STDERR_FILENO) >= 0);
    QElapsedTimer aika;
    aika.start();
    const CAinoaKuuvaro::Tila tila = Pyyda(Polku);
    std::fflush(stderr);
    ::dup2(entinen, STDERR_FILENO);
    ::close(entinen);

    QCOMPARE(tila, CAinoaKuuvaro::Tila::Toinen);
    QVERIFY(loki.seek(0));
    QCOMPARE(QString::fromUtf8(loki.readAll()), virhe);
    QVERIFY(aika.elapsed() < CAinoaKuuvaro::PyyntoAika);
    QCOMPARE(ikkuna.isActiveWindow(), nousee);
}

// A first Kuuvaro that takes the connection but never answers (stopped, or hung): the second
// gives up within its time and opens its own window, and leaves the socket to the first.
void tst_ainoa::JumittunutEnsimmainen_data()
{
    QTest::addColumn<bool>("katkaisee"); // the first hangs up without answering
    QTest::newRow("never-answers") << false;
    QTest::newRow("hangs-up-unanswered") << true;
}

void tst_ainoa::JumittunutEnsimmainen()
{
    QFETCH(bool, katkaisee);
    // A socket that is listened on but never read, as a stopped process holds it.
    const int kuuntelija = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const auto sulje = qScopeGuard([kuuntelija] { ::close(kuuntelija); });
    sockaddr_un osoite {};
    osoite.sun_family = AF_UNIX;
    const QByteArray nimi = QFile::encodeName(Polku);
    std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()) + 1);
    QVERIFY(::bind(kuuntelija, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) == 0);
    QVERIFY(::listen(kuuntelija, 8) == 0);
    std::thread katkaisija;
    if (katkaisee)
        katkaisija = std::thread([kuuntelija] {
            for (int i = 0; i < 3; ++i) {
                const int yhteys = ::accept(kuuntelija, nullptr, nullptr);
                if (yhteys >= 0)
                    ::close(yhteys);
            }
        });

    CAinoaKuuvaro toinen;
    QElapsedTimer aika;
    aika.start();
    QCOMPARE(toinen.Aloita(Polku), CAinoaKuuvaro::Tila::Yksin);
    if (katkaisija.joinable())
        katkaisija.join();
    QVERIFY(aika.elapsed() < CAinoaKuuvaro::PyyntoAika + 1000);
    QVERIFY(S_ISSOCK(Tila(Polku))); // still the first one's
}

// The second start's activation token travels with its request when it is a token, and is left
// out (the request still made) when it is anything else.
void tst_ainoa::AktivointitunnisteKulkee_data()
{
    QTest::addColumn<QByteArray>("wayland"); // XDG_ACTIVATION_TOKEN, or null for unset
    QTest::addColumn<QByteArray>("x11"); // DESKTOP_STARTUP_ID, or null for unset
    QTest::addColumn<QByteArray>("perilla");
    const QByteArray ei;
    QTest::newRow("none") << ei << ei << QByteArray();
    QTest::newRow("wayland") << QByteArray("a1b2c3d4e5f60718293a4b5c6d7e8f90") << ei
                             << QByteArray("a1b2c3d4e5f60718293a4b5c6d7e8f90");
    QTest::newRow("wayland-braced-uuid")
        << QByteArray("{2f0c4a1e-9a8b-4c1d-8e2f-0a1b2c3d4e5f}") << ei
        << QByteArray("{2f0c4a1e-9a8b-4c1d-8e2f-0a1b2c3d4e5f}");
    QTest::newRow("x11") << ei << QByteArray("gnome-shell/Kuuvaro/2430-1-kone_TIME12345")
                         << QByteArray("gnome-shell/Kuuvaro/2430-1-kone_TIME12345");
    QTest::newRow("wayland-before-x11") << QByteArray("w") << QByteArray("x") << QByteArray("w");
    QTest::newRow("bad-wayland-then-x11")
        << QByteArray("a b") << QByteArray("x_TIME1") << QByteArray("x_TIME1");
    QTest::newRow("longest") << QByteArray(CAinoaKuuvaro::TunnisteEnintaan, 'k') << ei
                             << QByteArray(CAinoaKuuvaro::TunnisteEnintaan, 'k');
    QTest::newRow("too-long") << QByteArray(CAinoaKuuvaro::TunnisteEnintaan + 1, 'k') << ei
                              << QByteArray();
    QTest::newRow("newline") << QByteArray("a\nkuuvaro-nayta") << ei << QByteArray();
    QTest::newRow("shell") << QByteArray("$(touch x);`id`") << ei << QByteArray();
    QTest::newRow("not-ascii") << QByteArray("p\xc3\xa4iv\xc3\xa4") << ei << QByteArray();
    QTest::newRow("control") << QByteArray("a\tb") << ei << QByteArray();
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray();
}

void tst_ainoa::AktivointitunnisteKulkee()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, perilla);

    const QByteArray vanhaWayland = qgetenv("XDG_ACTIVATION_TOKEN");
    const QByteArray vanhaX11 = qgetenv("DESKTOP_STARTUP_ID");
    const auto palauta = qScopeGuard([&] {
        qputenv("XDG_ACTIVATION_TOKEN", vanhaWayland);
        qputenv("DESKTOP_STARTUP_ID", vanhaX11);
    });
    for (const auto &[muuttuja, arvo] :
        { std::pair("XDG_ACTIVATION_TOKEN", wayland), std::pair("DESKTOP_STARTUP_ID", x11) }) {
        if (arvo.isNull())
            qunsetenv(muuttuja);
        else
            qputenv(muuttuja, arvo);
    }

    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    ainoa.Valmis();
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);
    QCOMPARE(
        Pyyda(Polku, CAinoaKuuvaro::AktivointitunnisteYmparistosta()), CAinoaKuuvaro::Tila::Toinen);
    QCOMPARE(pyynnot.count(), 1);
    QCOMPARE(pyynnot.at(0).at(0).toByteArray(), perilla);
}

// The time in an X11 startup id, which the window manager weighs against the user's last action.
void tst_ainoa::KaynnistysAika_data()
{
    QTest::addColumn<QByteArray>("tunniste");
    QTest::addColumn<qint64>("aika"); // -1: none
    QTest::newRow("gnome") << QByteArray("gnome-shell/Kuuvaro/2430-1-kone_TIME12345") << 12345ll;
    QTest::newRow("largest") << QByteArray("x_TIME4294967295") << 4294967295ll;
    QTest::newRow("last-of-two") << QByteArray("a_TIME1_TIME2") << 2ll;
    QTest::newRow("too-large") << QByteArray("x_TIME4294967296") << -1ll;
    QTest::newRow("too-many-digits") << QByteArray("x_TIME00000000001") << -1ll;
    QTest::newRow("no-digits") << QByteArray("x_TIME") << -1ll;
    QTest::newRow("not-at-the-end") << QByteArray("x_TIME12y") << -1ll;
    QTest::newRow("none") << QByteArray("a1b2c3d4") << -1ll;
}

void tst_ainoa::KaynnistysAika()
{
    QFETCH(QByteArray, tunniste);
    QFETCH(qint64, aika);
    const std::optional<quint32> saatu = CAinoaKuuvaro::KaynnistysAika(tunniste);
    QCOMPARE(saatu.has_value(), aika >= 0);
    if (saatu)
        QCOMPARE(qint64(*saatu), aika);
}

// Where the socket goes: the runtime folder when it is private, else a private folder of our own
// in the temporary folder; a folder that anybody else could reach is never used.
void tst_ainoa::PistokkeenKansio_data()
{
    QTest::addColumn<QString>("ajokansio"); // "": XDG_RUNTIME_DIR unset
    QTest::addColumn<int>("ajokansionTila");
    QTest::addColumn<QString>("varakansio"); // what stands at TMPDIR/kuuvaro-UID beforehand
    QTest::addColumn<QString>("odotettu"); // "ajo", "vara" or "" for none
    QTest::newRow("private-runtime-folder") << "ajo" << 0700 << ""
                                            << "ajo";
    QTest::newRow("runtime-folder-open-to-others") << "ajo" << 0755 << ""
                                                   << "vara";
    QTest::newRow("runtime-folder-unset-made-private") << "" << 0 << ""
                                                       << "vara";
    QTest::newRow("runtime-folder-relative") << "suhteellinen" << 0700 << ""
                                             << "vara";
    QTest::newRow("fallback-exists-private") << "" << 0 << "kansio-0700"
                                             << "vara";
    QTest::newRow("fallback-open-to-others") << "" << 0 << "kansio-0777"
                                             << "";
    QTest::newRow("fallback-is-a-link") << "" << 0 << "linkki"
                                        << "";
    QTest::newRow("fallback-is-a-file") << "" << 0 << "tiedosto"
                                        << "";
    if (::geteuid() == 0)
        QTest::newRow("fallback-of-another-user") << "" << 0 << "toisen"
                                                  << "";
}

void tst_ainoa::PistokkeenKansio()
{
    QFETCH(QString, ajokansio);
    QFETCH(int, ajokansionTila);
    QFETCH(QString, varakansio);
    QFETCH(QString, odotettu);

    const QByteArray vanhaAjo = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray vanhaTmp = qgetenv("TMPDIR");
    const auto palauta = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", vanhaAjo);
        qputenv("TMPDIR", vanhaTmp);
    });

    const QString ajo = ajokansio == QLatin1String("suhteellinen")
        ? ajokansio
        : Kansio->filePath(QStringLiteral("ajo"));
    if (ajokansio.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        QVERIFY(QDir().mkpath(Kansio->filePath(QStringLiteral("ajo"))));
        QVERIFY(::chmod(QFile::encodeName(Kansio->filePath(QStringLiteral("ajo"))).constData(),
                    mode_t(ajokansionTila))
            == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ajo));
    }
    const QString tmp = Kansio->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString vara = tmp + QStringLiteral("/kuuvaro-") + QString::number(::geteuid());
    const QByteArray varaNimi = QFile::encodeName(vara);
    if (varakansio == QLatin1String("kansio-0700") || varakansio == QLatin1String("kansio-0777")
        || varakansio == QLatin1String("toisen")) {
        QVERIFY(QDir().mkdir(vara));
        QVERIFY(
            ::chmod(varaNimi.constData(), varakansio == QLatin1String("kansio-0777") ? 0777 : 0700)
            == 0);
        if (varakansio == QLatin1String("toisen"))
            QVERIFY(::chown(varaNimi.constData(), 54321, 54321) == 0);
    } else if (varakansio == QLatin1String("linkki")) {
        QVERIFY(QDir().mkdir(Kansio->filePath(QStringLiteral("muualla"))));
        QVERIFY(QFile::link(Kansio->filePath(QStringLiteral("muualla")), vara));
    } else if (varakansio == QLatin1String("tiedosto")) {
        QFile tiedosto(vara);
        QVERIFY(tiedosto.open(QIODevice::WriteOnly));
    }

    QString virhe;
    const QString polku = CAinoaKuuvaro::PistokkeenPolku(virhe);
    if (odotettu == QLatin1String("ajo")) {
        QCOMPARE(polku, ajo + QStringLiteral("/fi.kuuvaro.kuuvaro.socket"));
    } else if (odotettu == QLatin1String("vara")) {
        QCOMPARE(polku, vara + QStringLiteral("/fi.kuuvaro.kuuvaro.socket"));
        QVERIFY(S_ISDIR(Tila(vara)));
        QCOMPARE(Tila(vara) & 0777, mode_t(0700));
    } else {
        QCOMPARE(polku, QString());
        QVERIFY(!virhe.isEmpty());
        // Nothing was changed on a folder that is not to be trusted.
        if (varakansio == QLatin1String("kansio-0777"))
            QCOMPARE(Tila(vara) & 0777, mode_t(0777));
    }
}

QTEST_MAIN(tst_ainoa)
#include "tst_ainoa.moc"
