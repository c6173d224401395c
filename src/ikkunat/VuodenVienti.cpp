#include "VuodenVienti.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <limits>

#include "IcalVienti.h"

namespace {

// An export quicker than this shows no dialog at all, so that it does not flash.
constexpr int NaytetaanJalkeen = 300;

} // namespace

CVuodenVienti::CVuodenVienti(QWidget *pIkkuna)
    : QObject(pIkkuna)
    , Ikkuna(pIkkuna)
{
}

CVuodenVienti::~CVuodenVienti()
{
    if (Saie) {
        Saie->wait();
        delete Saie;
    }
}

bool CVuodenVienti::Aloita(
    const QString &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu)
{
    if (Saie)
        return false;
    Tiedosto = QFileInfo(pPolku).fileName();
    if (Vahvistus)
        Vahvistus->hide(); // the last one's word no longer holds
    // The thread works on copies of its own; the window may change its texts meanwhile.
    Saie = QThread::create([this, pPolku, pAlkuperaiset, pAlku, pLoppu] {
        Tulokset = VieIcal(pPolku, pAlkuperaiset, pAlku, pLoppu);
    });
    Saie->setObjectName(QStringLiteral("Vienti"));
    // finished is emitted in the export's thread; the receiver is this object, so Paattyi runs
    // in the window's thread, after the thread has written Tulokset.
    connect(Saie, &QThread::finished, this, &CVuodenVienti::Paattyi);

    if (!Edistyminen) {
        Edistyminen = new QProgressDialog(Ikkuna);
        Edistyminen->setObjectName(QStringLiteral("dlgVientiKesken"));
        Edistyminen->setWindowTitle(QStringLiteral("Kuuvaro"));
        Edistyminen->setCancelButton(nullptr);
        // Busy: libical tells nothing of how far it has come.
        Edistyminen->setRange(0, 0);
        Edistyminen->setWindowModality(Qt::NonModal);
        Edistyminen->setAutoClose(false);
        Edistyminen->setAutoReset(false);
        // QProgressDialog shows itself after its own delay; this object decides when.
        Edistyminen->setMinimumDuration(std::numeric_limits<int>::max());
        Edistyminen->hide();
    }
    Edistyminen->setLabelText(pAlku == pLoppu
            ? QStringLiteral("Viedään vuotta %1 tiedostoon %2…")
                  .arg(pAlku)
                  .arg(QFileInfo(pPolku).fileName())
            : QStringLiteral("Viedään vuosia %1–%2 tiedostoon %3…")
                  .arg(pAlku)
                  .arg(pLoppu)
                  .arg(QFileInfo(pPolku).fileName()));
    QTimer::singleShot(NaytetaanJalkeen, Edistyminen, [this] {
        if (Saie)
            Edistyminen->show();
    });
    Saie->start();
    return true;
}

void CVuodenVienti::Paattyi()
{
    Saie->wait();
    delete Saie;
    Saie = nullptr;
    Edistyminen->hide();
    if (Tulokset.Ok) {
        if (!Vahvistus) {
            Vahvistus = new QMessageBox(QMessageBox::Information, QStringLiteral("Kuuvaro"),
                QString(), QMessageBox::Ok, Ikkuna);
            Vahvistus->setObjectName(QStringLiteral("dlgVientiValmis"));
            Vahvistus->setWindowModality(Qt::NonModal);
        }
        Vahvistus->setText(QStringLiteral("Vietiin %1 tapahtumaa tiedostoon %2.")
                               .arg(Tulokset.Tapahtumia)
                               .arg(Tiedosto));
        Vahvistus->show();
    }
    emit Valmis(Tulokset);
}
