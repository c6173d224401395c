// Renders Kuuvaro's main window to a PNG file without a display (QT_QPA_PLATFORM=offscreen),
// for the README and for people who build on a machine with no screen.
//   kuuvaro_kuvakaappaus OUT.png [YYYY-MM-DD [PROSENTTI]]
// A zoom step above 100 needs a screen that holds it: offscreen:configfile= with a large one.

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

#include "frmKalenteri.h"

int main(int argc, char *argv[])
{
    QApplication sovellus(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Kuuvaro"));
    const QStringList argumentit = QCoreApplication::arguments();
    if (argumentit.size() < 2) {
        std::fputs("käyttö: kuuvaro_kuvakaappaus KUVA.png [VVVV-KK-PP [PROSENTTI]]\n", stderr);
        return 2;
    }
    const QString kohde = QDir::current().absoluteFilePath(argumentit.at(1));
    const QDate paiva = argumentit.size() > 2 ? QDate::fromString(argumentit.at(2), Qt::ISODate)
                                              : QDate::currentDate();
    // The window finds the shipped name-day file in the current directory.
    QDir::setCurrent(QStringLiteral(KUUVARO_NIMET_KANSIO));

    frmKalenteri ikkuna(paiva);
    ikkuna.show();
    if (argumentit.size() > 3) {
        const int prosentti = argumentit.at(3).toInt();
        ikkuna.Zoomaa(prosentti);
        if (ikkuna.Zoomaus() != prosentti) {
            std::fprintf(stderr, "näytölle mahtuu enintään %d %%\n", ikkuna.SuurinZoomaus());
            return 1;
        }
    }
    QCoreApplication::processEvents();
    if (!ikkuna.grab().save(kohde)) {
        std::fprintf(stderr, "kuvaa ei voitu tallentaa: %s\n", qPrintable(kohde));
        return 1;
    }
    return 0;
}
