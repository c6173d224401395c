#include "Nimipaivat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "Luottamus.h"

QString EtsiNimipaivatiedosto(QStringList *pOhitetut)
{
    const QString nimi = QLatin1String(NimipaivaTiedostonNimi);
    // A file of the list that is not to be trusted is passed over with a word, and the search
    // goes on: the places after it are the user's own and the system's.
    const auto kelpaa = [pOhitetut](const QString &pPolku) {
        if (pPolku.isEmpty() || !QFileInfo(pPolku).isFile())
            return false;
#ifdef Q_OS_UNIX
        struct stat tila = {};
        if (::stat(QFile::encodeName(pPolku).constData(), &tila) == 0) {
            if (const QString syy = EpaluotettavanSyy(tila); !syy.isEmpty()) {
                if (pOhitetut)
                    pOhitetut->append(QStringLiteral("Nimipäivätiedostoa %1 ei lueta, koska %2.")
                                          .arg(QFileInfo(pPolku).absoluteFilePath(), syy));
                return false;
            }
        }
#endif
        return true;
    };
    if (const QFileInfo tiedosto(nimi); kelpaa(nimi)) {
        // A folder whose name is not in the locale's encoding has no QString that gives its
        // bytes back: its file is named from where the user stands, which opens it.
        const QString polku = tiedosto.absoluteFilePath();
        return QFileInfo::exists(polku) ? polku : QStringLiteral("./") + nimi;
    }

    // Qt names the application's data folder as the application is named ("Kuuvaro"), while the
    // package installs the file in share/kuuvaro; on case-sensitive systems both are looked at.
    // Every copy is looked at, in order, so that one passed over leaves the next.
    QStringList polut = QStandardPaths::locateAll(QStandardPaths::AppDataLocation, nimi);
    polut += QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("kuuvaro/") + nimi);
    for (const QString &polku : polut) {
        if (kelpaa(polku))
            return polku;
    }

    // A program installed under a prefix that the data directories do not name (/opt, say)
    // finds its own share folder; the build puts the file beside the executable.
    const QDir ohjelma(QCoreApplication::applicationDirPath());
    for (const QString &polku : { QStringLiteral("../share/kuuvaro/") + nimi, nimi }) {
        if (const QFileInfo tiedosto(ohjelma, polku); kelpaa(tiedosto.filePath()))
            return tiedosto.absoluteFilePath();
    }
    return {};
}
