#include "kalenteri/AinoaKuuvaro.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include <sys/stat.h>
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

} // namespace

CAinoaKuuvaro::CAinoaKuuvaro(QObject *parent)
    : QObject(parent)
    , Palvelin(new QLocalServer(this))
{
    connect(Palvelin, &QLocalServer::newConnection, this, &CAinoaKuuvaro::UusiYhteys);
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
    // Two starts at the same moment would both find nobody and both listen; the lock lets one
    // finish first. Qt takes over a lock whose holder has died.
    QLockFile lukko(pPolku + QStringLiteral(".lock"));
    lukko.tryLock(PyyntoAika);

    // Asking first and listening after: Qt's owner-only listen renames its socket into place,
    // which would replace a running Kuuvaro's socket rather than fail on it.
    QLocalSocket asiakas;
    asiakas.connectToServer(pPolku, QIODevice::WriteOnly);
    if (asiakas.waitForConnected(PyyntoAika)) {
        asiakas.write(Pyyntosana.data(), Pyyntosana.size());
        asiakas.waitForBytesWritten(PyyntoAika);
        asiakas.disconnectFromServer();
        return Tila::Toinen;
    }

    // Nobody answers: a socket left by a crash, or none at all.
    QLocalServer::removeServer(pPolku);
    Palvelin->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Palvelin->listen(pPolku)) {
        Varoita(QStringLiteral("Kuuvaro ei voi kuunnella toisia käynnistyksiä (%1): %2.")
                    .arg(pPolku, Palvelin->errorString()));
        return Tila::Yksin;
    }
    return Tila::Ensimmainen;
}

void CAinoaKuuvaro::UusiYhteys()
{
    while (QLocalSocket *yhteys = Palvelin->nextPendingConnection()) {
        connect(yhteys, &QLocalSocket::disconnected, yhteys, &QObject::deleteLater);
        if (Avoimia >= YhteyksiaEnintaan) {
            yhteys->abort();
            yhteys->deleteLater();
            continue;
        }
        ++Avoimia;
        connect(yhteys, &QObject::destroyed, this, [this] { --Avoimia; });
        // Nothing beyond the request word is ever taken from the system's buffer.
        yhteys->setReadBufferSize(Pyyntosana.size());
        connect(yhteys, &QLocalSocket::readyRead, this, [this, yhteys] { Lue(yhteys); });
        QTimer::singleShot(LukuAika, yhteys, [yhteys] {
            yhteys->abort();
            yhteys->deleteLater();
        });
        Lue(yhteys);
    }
}

// Takes at most what is missing of the request word; anything else ends the connection.
void CAinoaKuuvaro::Lue(QLocalSocket *pYhteys)
{
    QByteArray saatu = pYhteys->property("saatu").toByteArray();
    saatu += pYhteys->read(Pyyntosana.size() - saatu.size());
    pYhteys->setProperty("saatu", saatu);
    if (!Pyyntosana.startsWith(saatu)) {
        pYhteys->abort();
        pYhteys->deleteLater();
        return;
    }
    if (saatu.size() < Pyyntosana.size())
        return;
    pYhteys->abort();
    pYhteys->deleteLater();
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
