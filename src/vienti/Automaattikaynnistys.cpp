/*
 * Finds, checks, writes and removes the user's XDG autostart entry for the reminder. The path is
 * built from Qt's generic configuration location on each call. Writing first makes the folder,
 * then hands the entry's UTF-8 text to KirjoitaTiedostoon. Removing counts an entry that is not
 * there as done.
 */
#include "Automaattikaynnistys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "Tallennus.h"

QString AutomaattikaynnistyksenPolku()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/fi.kuuvaro.kuuvaro-muistutus.desktop");
}

bool OnAutomaattikaynnistys()
{
    // isFile is false for a folder of that name, so a folder there does not count as an entry.
    return QFileInfo(AutomaattikaynnistyksenPolku()).isFile();
}

QString AutomaattikaynnistyksenSisalto()
{
    // The program by its name, as the package's own desktop entry starts it: a path would break
    // when the program moves.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kuuvaron nimipäivämuistutus\n"
                          "Comment=Näyttää kirjautuessa tämän päivän nimipäivät ja tulevien "
                          "päivien muistettavat nimet\n"
                          "Exec=kuuvaro --muistuta\n"
                          "Icon=fi.kuuvaro.kuuvaro\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n");
}

Tulos KirjoitaAutomaattikaynnistys()
{
    const QString polku = AutomaattikaynnistyksenPolku();
    const QString kansio = QFileInfo(polku).absolutePath();
    // mkpath is also true when the folder already exists, so only a failure to create it stops the
    // write.
    if (!QDir().mkpath(kansio))
        return Tulos::Epaonnistui(
            QStringLiteral("Kansiota %1 ei voitu luoda.").arg(QDir::toNativeSeparators(kansio)));
    // The path goes as file-system bytes, with its text form beside them.
    const Kirjoitustulos tulos = KirjoitaTiedostoon(
        QFile::encodeName(polku), AutomaattikaynnistyksenSisalto().toUtf8(), polku);
    return tulos.Ok ? Tulos::Onnistui() : Tulos::Epaonnistui(tulos.Syy);
}

Tulos PoistaAutomaattikaynnistys()
{
    const QString polku = AutomaattikaynnistyksenPolku();
    QFile tiedosto(polku);
    // A missing entry already means no autostart, so there is nothing to remove; otherwise
    // errorString says why remove failed.
    if (!QFileInfo::exists(polku) || tiedosto.remove())
        return Tulos::Onnistui();
    return Tulos::Epaonnistui(QStringLiteral("Tiedostoa %1 ei voitu poistaa: %2.")
                                  .arg(QDir::toNativeSeparators(polku), tiedosto.errorString()));
}
