#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

// One Kuuvaro window per user. The first Kuuvaro listens on a local socket in the user's private
// runtime folder; a later start connects there, asks for the window and ends. The socket is the
// user's alone (the folder is 0700 and the socket owner-only), and what arrives on it is only
// ever compared with one fixed request word: nothing read there becomes a path, a date or an
// option. Reading is bounded and never waits, so a client that says nothing, too much or rubbish
// costs the window nothing.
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
    void Lue(QLocalSocket *pYhteys);

    QLocalServer *Palvelin = nullptr;
    int Avoimia = 0; // connections being read now
};

// Shows pIkkuna as the user last had it, restored if minimised, on top and active.
void NostaEsiin(QWidget &pIkkuna);
