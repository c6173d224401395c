/*
 * Times the name search as the user runs it: 200 clicks on the search button, with a process-wide
 * event filter typing the search text into the input box and pressing OK on the message as each is
 * shown. It then times the bare case-insensitive comparison over every day text of the year, 2000
 * passes, and prints the median and p99 of the clicks and the median of the passes.
 */
#include "Mittaukset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Juhlasaannot.h"
#include "Yhteiset.h"
#include "frmKalenteri.h"

using namespace Penkki;

namespace {

// Answers the search's input box with pHaettava and its message with OK as soon as each is
// shown, with no polling delay in the figure.
class CVastaaja : public QObject
{
public:
    explicit CVastaaja(QString pHaettava)
        : Haettava(std::move(pHaettava))
    {
    }

protected:
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override
    {
        // Only Show events matter, and returning false lets every dialog handle its events as
        // usual.
        if (pTapahtuma->type() != QEvent::Show)
            return false;
        if (auto *kysely = qobject_cast<QInputDialog *>(pKohde)) {
            // The zero timer answers once control is back in an event loop, not inside the Show
            // event; with the dialog as context, the call is dropped if the dialog is gone first.
            QTimer::singleShot(0, kysely, [this, kysely] {
                kysely->setTextValue(Haettava);
                kysely->accept();
            });
        } else if (auto *viesti = qobject_cast<QMessageBox *>(pKohde)) {
            QTimer::singleShot(0, viesti, [viesti] { viesti->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }

private:
    QString Haettava;
};

} // namespace

namespace Penkki {

void Haku(const PaivaTekstit &pTiedosto)
{
    const QString haettava = QStringLiteral("Xyzzykäinen");
    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    QCoreApplication::processEvents();
    CVastaaja vastaaja(haettava);
    // Installed on the application, so dialogs the click creates are seen too.
    qApp->installEventFilter(&vastaaja);
    auto *ntnEtsi = ikkuna.findChild<QPushButton *>(QStringLiteral("ntnEtsi"));
    std::vector<double> ajat;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer kello;
        kello.start();
        ntnEtsi->click();
        ajat.push_back(double(kello.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&vastaaja);

    // The comparison the search makes, over every day text of the year and nothing else.
    PaivaTekstit nimet;
    ValmisteleVuosi(pTiedosto, Tanaan.year(), OhjelmanJuhlasaannot(), nimet);
    std::vector<double> vertailut;
    int osumia = 0;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer kello;
        kello.start();
        for (int m = 1; m <= 12; ++m) {
            // Year 2000 is a leap year, so February has 29 days and a pass covers 366 day texts.
            for (int d = 1; d <= QDate(2000, m, 1).daysInMonth(); ++d)
                osumia += nimet.Paiva(m, d).Teksti().contains(haettava, Qt::CaseInsensitive);
        }
        // Each pass is recorded in microseconds, unlike the clicks in milliseconds.
        vertailut.push_back(double(kello.nsecsElapsed()) / 1e3);
    }

    Tulosta("\n3. Haku, joka ei löydä mitään (\"%s\") koko vuodesta:\n", qPrintable(haettava));
    Tulosta("   napista viestin sulkemiseen, kysely ja viesti mukana  mediaani %8.3f ms, p99 "
            "%8.3f ms\n",
        Prosenttipiste(ajat, 0.5), Prosenttipiste(ajat, 0.99));
    Tulosta("   pelkkä vertailu 366 päivätekstiin                     mediaani %8.3f µs "
            "(%d osumaa)\n",
        Prosenttipiste(vertailut, 0.5), osumia);
}

} // namespace Penkki
