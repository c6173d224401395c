#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QWidget;

// One Kuuvaro window per user. The first Kuuvaro listens on a Unix-domain socket in the user's
// private runtime folder; a later start connects there, asks for the window and ends. The socket
// is the user's alone (the folder is 0700 and the socket 0600), and what arrives on it is only
// ever compared with one fixed request word: nothing read there becomes a path, a date or an
// option. Reading is bounded and never waits, so a client that says nothing, too much or rubbish
// costs the window nothing. Plain sockets and QtCore's notifier do it: the window need not load
// Qt Network and the libraries it brings for this alone.
class CAinoaKuuvaro : public QObject
{
    Q_OBJECT
public:
    enum class Tila {
        Ensimmainen, // this process listens: open the window
        Toinen, // a running Kuuvaro was asked to show its window: end with status 0
        Yksin, // no private place for the socket: open the window without the check
    };

    // The one request a client may send.
    static constexpr QByteArrayView Pyyntosana = "kuuvaro-nayta\n";

    explicit CAinoaKuuvaro(QObject *parent = nullptr);
    // Closes the socket and removes it, so that the next start finds nobody at once.
    ~CAinoaKuuvaro() override;

    // Asks a Kuuvaro listening on pPolku to show its window, or listens there itself. A socket
    // nobody answers (left by a crash) is removed and listened on anew. Warnings go to stderr.
    Tila Aloita(const QString &pPolku);
    // Aloita on PistokkeenPolku(), or Yksin when there is none.
    Tila Aloita();

    // The socket's full path: in $XDG_RUNTIME_DIR when that is a folder of this user closed to
    // others, otherwise in a folder kuuvaro-UID under the temporary folder, made 0700 if new. An
    // existing folder that is not the user's, is a link or is open to others is not used: then
    // the result is empty and pVirhe says why.
    static QString PistokkeenPolku(QString &pVirhe);

signals:
    // A second start asked for the window.
    void NaytaPyydetty();

private:
    void UusiYhteys();
    void Sulje(int pYhteys);
    void Lue(int pYhteys);

    // An open connection: what it has sent so far, and what tells of more.
    struct Yhteys
    {
        QByteArray Saatu;
        QSocketNotifier *Ilmoittaja = nullptr;
    };

    int Kuuntelija = -1; // the listening socket, or -1
    QString Polku; // where it listens
    QSocketNotifier *Ilmoittaja = nullptr;
    QHash<int, Yhteys> Yhteydet; // by socket
};

// Shows pIkkuna as the user last had it, restored if minimised, on top and active.
void NostaEsiin(QWidget &pIkkuna);
