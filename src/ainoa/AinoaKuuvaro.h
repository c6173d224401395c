#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <optional>
#include <vector>

class QSocketNotifier;
class QWidget;

// One Kuuvaro window per user. The first Kuuvaro listens on a Unix-domain socket in the user's
// private runtime folder; a later start connects there, asks for the window, waits briefly for
// the answer that it was shown and ends. The socket is the user's alone (the folder is 0700 and
// the socket 0600), and what arrives on it is only ever compared with one fixed request word and
// an activation token of a bounded length and a small character set: nothing read there becomes
// a path, a date or an option. Reading is bounded and never waits, and only a few connections
// are held at once, the oldest given up for a new one, so that no number of clients saying
// nothing, too much or rubbish costs the window more than a few of them would. Plain sockets and
// QtCore's notifier do it: the window need not load Qt Network for this alone.
class CAinoaKuuvaro : public QObject
{
    Q_OBJECT
public:
    enum class Tila {
        Ensimmainen, // this process listens: open the window
        Toinen, // a running Kuuvaro showed its window: end with status 0
        Yksin, // no socket to listen on, or a running Kuuvaro that did not answer: open the
               // window without listening
    };

    // The request a client sends: the word, then optionally a space and the activation token
    // that the desktop gave the second start, then a newline.
    static constexpr QByteArrayView Pyyntosana = "kuuvaro-nayta";
    // The answer of the first once it has shown its window.
    static constexpr QByteArrayView Kuittaus = "naytetty\n";
    // The answer when the window did not become the active one: a compositor without
    // activation (Weston) or a window manager that refused it. The second start says so.
    static constexpr QByteArrayView EiNostettu = "piilossa\n";
    // How long the first waits for its window to become active before it answers EiNostettu.
    static constexpr int NostoAika = 600;
    static constexpr qsizetype TunnisteEnintaan = 256;
    // Connections held at once.
    static constexpr int YhteyksiaEnintaan = 8;
    // How long a second start waits for the first to show its window.
    static constexpr int PyyntoAika = 2000;

    explicit CAinoaKuuvaro(QObject *parent = nullptr);
    // Closes the socket and removes it, so that the next start finds nobody at once.
    ~CAinoaKuuvaro() override;

    // Asks a Kuuvaro listening on pPolku to show its window, passing pTunniste along, or
    // listens there itself. A socket nobody answers at all (left by a crash) is removed and
    // listened on anew; one whose Kuuvaro takes the request but does not answer in PyyntoAika
    // (stopped or hung) is left to it. Warnings go to stderr, and so does one line when the
    // running Kuuvaro could not raise its window (Toinen all the same: it is open).
    Tila Aloita(const QString &pPolku, const QByteArray &pTunniste = {});
    // Aloita on PistokkeenPolku(), or Yksin when there is none.
    Tila Aloita(const QByteArray &pTunniste = {});

    // The socket's full path: in $XDG_RUNTIME_DIR when that is a folder of this user closed to
    // others, otherwise in a folder kuuvaro-UID under the temporary folder, made 0700 if new. An
    // existing folder that is not the user's, is a link or is open to others is not used: then
    // the result is empty and pVirhe says why.
    static QString PistokkeenPolku(QString &pVirhe);

    // Whether pTunniste may travel in a request: 1 to TunnisteEnintaan bytes of letters a-z and
    // A-Z, digits and - _ . : / + = @ { } ~ (what desktops put in their tokens), nothing else.
    static bool OnKelvollinenTunniste(QByteArrayView pTunniste);
    // The token the desktop gave this start: XDG_ACTIVATION_TOKEN on Wayland, else X11's
    // DESKTOP_STARTUP_ID; empty when neither is set or the value is not a valid token. Qt's X11
    // plugin takes DESKTOP_STARTUP_ID out of the environment, so this is read before the
    // application object exists.
    static QByteArray AktivointitunnisteYmparistosta();
    // The X server time at the end of an X11 startup id ("..._TIME123"), by which the window
    // manager tells a start the user asked for from a window stealing the focus.
    static std::optional<quint32> KaynnistysAika(QByteArrayView pTunniste);
    // The request line carrying pTunniste (none when empty).
    static QByteArray Pyynto(QByteArrayView pTunniste = {});

    // The window is shown: the requests held until now are answered (NaytaPyydetty for each),
    // and later ones as they come. Until then a request is taken and held unanswered, so that no
    // second start hears "shown" while there is no window to see: a start in the middle of the
    // window's construction waits for it, up to PyyntoAika as for a first that is slow.
    // With pIkkuna, each answer waits until pIkkuna is the active window, at most NostoAika, and
    // says whether it became one; without, the answer is "shown" at once.
    void Valmis(QWidget *pIkkuna = nullptr);

    // Connections accepted and not yet answered or closed.
    int Odottavia() const { return int(Yhteydet.size()); }

signals:
    // A second start asked for the window; pTunniste is its activation token, or empty.
    void NaytaPyydetty(const QByteArray &pTunniste);

private:
    void UusiYhteys();
    void Sulje(int pYhteys);
    void Lue(int pYhteys);
    void SuljeVanhentuneet();
    void Vastaa(int pYhteys, const QByteArray &pTunniste);
    void Kuittaa(int pYhteys, QByteArrayView pVastaus);
    void TarkistaNostot();

    // An open connection: what it has sent so far, what tells of more, and when it has had its
    // time.
    struct Yhteys
    {
        int Kahva = -1;
        QByteArray Saatu;
        QSocketNotifier *Ilmoittaja = nullptr;
        QDeadlineTimer Aikaraja;
        std::optional<QByteArray> Pyysi; // a whole request, held until Valmis: its token
        std::optional<QDeadlineTimer> Nostoraja; // asked to show: waits for the activation
    };

    std::vector<Yhteys>::iterator Etsi(int pKahva);

    int Kuuntelija = -1; // the listening socket, or -1
    QString Polku; // where it listens
    QSocketNotifier *Ilmoittaja = nullptr;
    std::vector<Yhteys> Yhteydet; // oldest first, at most YhteyksiaEnintaan
    QTimer Vanhentaja; // one timer for all of them, running only while some are open
    QTimer Nostovahti; // looks for the activation while some answer waits for it
    bool Naytetty = false; // Valmis was called
    QPointer<QWidget> Ikkuna; // whose activation the answers wait for
};

// Shows pIkkuna as the user last had it, restored if minimised, on top and active. pTunniste is
// a second start's activation token that lets the window manager or compositor move the focus.
void NostaEsiin(QWidget &pIkkuna, const QByteArray &pTunniste = {});
