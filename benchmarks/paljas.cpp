// The yardstick for start-up: an empty Qt Widgets window of the main window's size and nothing
// else. With --teksti it shows one line of text as well, which is what it takes to bring up the
// font system (fontconfig, FreeType, HarfBuzz) that any window with text needs.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "ohjaimet/Twipit.h"

int main(int argc, char *argv[])
{
    QApplication sovellus(argc, argv);
    QWidget ikkuna;
    ikkuna.setFixedSize(Twipit(8430), Twipit(6690)); // the main window's client area
    ikkuna.setWindowTitle(QStringLiteral("Paljas"));
    if (QCoreApplication::arguments().contains(QStringLiteral("--teksti")))
        (new QLabel(QStringLiteral("Kuuvaro"), &ikkuna))->move(20, 20);
    ikkuna.show();
    return sovellus.exec();
}
