// The yardsticks for start-up, each a Qt Widgets window of the main window's client area and
// nothing more: empty by default, with --teksti one word of text, which is what it takes to bring
// up the font system (fontconfig, FreeType, HarfBuzz) that any window with text needs, and with
// --kalenteri Qt's own month view, QCalendarWidget, filling the window.

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "Twipit.h"

int main(int argc, char *argv[])
{
    QApplication sovellus(argc, argv);
    QWidget ikkuna;
    ikkuna.setFixedSize(Twipit(8430), Twipit(6690)); // the main window's client area
    ikkuna.setWindowTitle(QStringLiteral("Paljas"));
    const QStringList argumentit = QCoreApplication::arguments();
    if (argumentit.contains(QStringLiteral("--teksti"))) {
        (new QLabel(QStringLiteral("Kuuvaro"), &ikkuna))->move(20, 20);
    } else if (argumentit.contains(QStringLiteral("--kalenteri"))) {
        auto *asettelu = new QVBoxLayout(&ikkuna);
        asettelu->setContentsMargins(0, 0, 0, 0);
        asettelu->addWidget(new QCalendarWidget(&ikkuna));
    }
    ikkuna.show();
    return sovellus.exec();
}
