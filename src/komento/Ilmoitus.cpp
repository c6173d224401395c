#include "Ilmoitus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariantMap>

namespace {

const QString Palvelu = QStringLiteral("org.freedesktop.Notifications");
const QString Polku = QStringLiteral("/org/freedesktop/Notifications");

// The bus's address, when there is a bus to use. libdbus would otherwise start one of its own
// through dbus-launch, which opens the X display; a login reminder uses only a bus that exists.
bool OnIstuntovayla()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const QString ajonaikainen = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (ajonaikainen.isEmpty())
        return false;
    const QString pistoke = ajonaikainen + QStringLiteral("/bus");
    if (!QFileInfo::exists(pistoke))
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("unix:path=") + pistoke.toUtf8());
    return true;
}

// Qt 6.4 registers its D-Bus types on the bus's own thread, racing this one (QTBUG-108822): a
// reply could then print "Trying to construct an instance of an invalid type" on standard error,
// lines a login script's log does not want. Registered here first, before the bus is opened.
void RekisteroiDbusTyypit()
{
    qRegisterMetaType<QDBusArgument>();
    qRegisterMetaType<QDBusError>();
    qRegisterMetaType<QDBusMessage>();
    qRegisterMetaType<QDBusObjectPath>();
    qRegisterMetaType<QDBusSignature>();
    qRegisterMetaType<QDBusUnixFileDescriptor>();
    qRegisterMetaType<QDBusVariant>();
}

// How long the service may take: a login must not hang on a service that does not answer.
constexpr int Odotus = 5000;

} // namespace

Tulos LahetaIlmoitus(const Muistutus &pMuistutus)
{
    if (!OnIstuntovayla())
        return Tulos::Epaonnistui(QStringLiteral("istuntoväylää ei ole"));
    RekisteroiDbusTyypit();
    QDBusConnection vayla = QDBusConnection::sessionBus();
    if (!vayla.isConnected())
        return Tulos::Epaonnistui(QStringLiteral("istuntoväylään ei saatu yhteyttä"));

    // A service that reads markup would read "&" and "<" in a note as markup.
    const QDBusMessage kyky = vayla.call(
        QDBusMessage::createMethodCall(Palvelu, Polku, Palvelu, QStringLiteral("GetCapabilities")),
        QDBus::Block, Odotus);
    if (kyky.type() != QDBusMessage::ReplyMessage)
        return Tulos::Epaonnistui(
            QStringLiteral("ilmoituspalvelua ei ole: %1").arg(kyky.errorName()));
    const bool merkinnat = !kyky.arguments().isEmpty()
        && kyky.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
    const bool toiminnot = !kyky.arguments().isEmpty()
        && kyky.arguments().constFirst().toStringList().contains(QStringLiteral("actions"));

    QDBusMessage viesti =
        QDBusMessage::createMethodCall(Palvelu, Polku, Palvelu, QStringLiteral("Notify"));
    // The default action is what a click on the notification does. This process has ended by
    // then, so the service starts the program named by the desktop entry, which opens on today:
    // the day the notification is about.
    QVariantMap vihjeet;
    vihjeet.insert(QStringLiteral("desktop-entry"), QStringLiteral("fi.kuuvaro.kuuvaro"));
    vihjeet.insert(QStringLiteral("category"), QStringLiteral("x-kuuvaro.nimipaivat"));
    viesti << QStringLiteral("Kuuvaro") << uint(0) << QStringLiteral("fi.kuuvaro.kuuvaro")
           << pMuistutus.Otsikko
           << (merkinnat ? pMuistutus.Runko.toHtmlEscaped() : pMuistutus.Runko)
           << (toiminnot ? QStringList { QStringLiteral("default"), QStringLiteral("Avaa Kuuvaro") }
                         : QStringList())
           << vihjeet << int(-1);
    const QDBusMessage vastaus = vayla.call(viesti, QDBus::Block, Odotus);
    if (vastaus.type() != QDBusMessage::ReplyMessage)
        return Tulos::Epaonnistui(
            QStringLiteral("ilmoituspalvelu ei ottanut ilmoitusta: %1").arg(vastaus.errorName()));
    return Tulos::Onnistui();
}
