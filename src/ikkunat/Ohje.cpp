#include "Ohje.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "frmOhje.h"

namespace {
// F1 anywhere in the program, dialogs included, opens the help: one filter on the application
// sees every key press before the focused widget does.
class COhjeSuodatin : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override
    {
        // The same press also passes the platform window on its way to the widget; take it
        // only at the widget, so it is handled once.
        if (pTapahtuma->type() != QEvent::KeyPress || !pKohde->isWidgetType())
            return false;
        const auto *nappain = static_cast<QKeyEvent *>(pTapahtuma);
        if (nappain->key() != Qt::Key_F1
            || (nappain->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!nappain->isAutoRepeat())
            NaytaOhje(static_cast<QWidget *>(pKohde));
        return true;
    }
};

// A window manager places a new window where it likes, and without one it lands in the corner
// of the screen; the help opens over the window it was asked from, on the same screen.
void KeskitaOmistajaan(QWidget *pOhje)
{
    const QWidget *omistaja = pOhje->parentWidget();
    if (!omistaja || !omistaja->isVisible())
        return;
    QRect alue(QPoint(0, 0), pOhje->size());
    alue.moveCenter(omistaja->window()->geometry().center());
    if (const QScreen *naytto = omistaja->screen()) {
        const QRect tila = naytto->availableGeometry();
        alue.moveLeft(qBound(
            tila.left(), alue.left(), qMax(tila.left(), tila.x() + tila.width() - alue.width())));
        alue.moveTop(qBound(
            tila.top(), alue.top(), qMax(tila.top(), tila.y() + tila.height() - alue.height())));
    }
    // The client area, not the frame: the frame is not known before the window is first shown.
    pOhje->setGeometry(alue);
}

QString OhjeTiedosto;
QPointer<COhjeSuodatin> Suodatin;
QPointer<frmOhje> OhjeIkkuna;
} // namespace

void AsetaOhjetiedosto(const QString &pTiedosto)
{
    OhjeTiedosto = pTiedosto;
    if (!Suodatin && qApp) {
        Suodatin = new COhjeSuodatin(qApp);
        qApp->installEventFilter(Suodatin);
    }
}

QString Ohjetiedosto()
{
    return OhjeTiedosto;
}

void NaytaOhje(QWidget *pMista)
{
    QWidget *modaali = QApplication::activeModalWidget();
    // A help already on screen stays where the user put it.
    const bool keskita = !OhjeIkkuna || !OhjeIkkuna->isVisible();
    const bool ohjeessa =
        OhjeIkkuna && (modaali == OhjeIkkuna || (pMista && pMista->window() == OhjeIkkuna));

    if (!ohjeessa) {
        // A modal dialog blocks every window that is not its own, so over a dialog the help
        // becomes the dialog's own window and modal in its turn: it can be read and closed,
        // and the dialog carries on after it. Otherwise the help stays beside the window it
        // was asked from and dies with it.
        QWidget *omistaja = modaali ? modaali : (pMista ? pMista->window() : nullptr);
        const Qt::WindowModality modaalisuus = modaali ? Qt::ApplicationModal : Qt::NonModal;
        if (!OhjeIkkuna) {
            OhjeIkkuna = new frmOhje(omistaja);
        } else if (OhjeIkkuna->parentWidget() != omistaja
            || OhjeIkkuna->windowModality() != modaalisuus) {
            const QRect paikka = OhjeIkkuna->geometry();
            const bool nakyvissa = OhjeIkkuna->isVisible();
            OhjeIkkuna->hide();
            OhjeIkkuna->setParent(omistaja, OhjeIkkuna->windowFlags());
            if (nakyvissa)
                OhjeIkkuna->setGeometry(paikka);
        }
        // Modality can only change while the window is hidden.
        if (OhjeIkkuna->windowModality() != modaalisuus) {
            OhjeIkkuna->hide();
            OhjeIkkuna->setWindowModality(modaalisuus);
        }
    }

    OhjeIkkuna->NaytaSisallys(OhjeTiedosto);
    const QScreen *naytto = pMista ? pMista->screen() : QGuiApplication::primaryScreen();
    OhjeIkkuna->Zoomaa(naytto ? naytto->availableGeometry() : QRect());
    if (keskita)
        KeskitaOmistajaan(OhjeIkkuna);
    OhjeIkkuna->show();
    OhjeIkkuna->raise();
    OhjeIkkuna->activateWindow();
}

void LahetaF1(QWidget *pIkkuna)
{
    QWidget *kohde = QApplication::focusWidget();
    if (!kohde)
        kohde = pIkkuna;
    if (!kohde)
        return;
    QCoreApplication::postEvent(kohde, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(
        kohde, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}
