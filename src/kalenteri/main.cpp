#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#include "kalenteri/frmKalenteri.h"
#include "tietoja/Kuvake.h"

int main(int argc, char *argv[])
{
    // Without this Qt aborts with a page about platform plugins that helps nobody.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")
        && !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs(
            "Kuuvaro tarvitsee graafisen näytön: DISPLAY- tai WAYLAND_DISPLAY-muuttuja puuttuu.\n",
            stderr);
        return 1;
    }

    QApplication sovellus(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Kuuvaro"));
    QGuiApplication::setDesktopFileName(QStringLiteral("fi.kuuvaro.kuuvaro"));
    AsetaSovelluksenKuvake();

    // Qt's own buttons ("Yes", "Cancel") speak Finnish like the rest of the program.
    QTranslator qtKaannos;
    if (qtKaannos.load(QLocale(QLocale::Finnish, QLocale::Finland), QStringLiteral("qtbase"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtKaannos);

    frmKalenteri ikkuna;
    ikkuna.show();
    return sovellus.exec();
}
