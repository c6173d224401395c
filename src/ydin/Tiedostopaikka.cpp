#include "Nimipaivat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString EtsiNimipaivatiedosto()
{
    const QString nimi = QLatin1String(NimipaivaTiedostonNimi);
    if (const QFileInfo tiedosto(nimi); tiedosto.isFile())
        return tiedosto.absoluteFilePath();

    // Qt names the application's data folder as the application is named ("Kuuvaro"), while the
    // package installs the file in share/kuuvaro; on case-sensitive systems both are looked at.
    const QString polut[] = {
        QStandardPaths::locate(QStandardPaths::AppDataLocation, nimi),
        QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("kuuvaro/") + nimi),
    };
    for (const QString &polku : polut) {
        if (!polku.isEmpty())
            return polku;
    }

    // A program installed under a prefix that the data directories do not name (/opt, say)
    // finds its own share folder; the build puts the file beside the executable.
    const QDir ohjelma(QCoreApplication::applicationDirPath());
    for (const QString &polku : { QStringLiteral("../share/kuuvaro/") + nimi, nimi }) {
        if (const QFileInfo tiedosto(ohjelma, polku); tiedosto.isFile())
            return tiedosto.absoluteFilePath();
    }
    return {};
}
