#include "Kuvake.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include <iterator>
#include <utility>

namespace {
const QString Kansio = QStringLiteral(":/resurssit/");

// Set once main() has given the application the icon.
bool SovelluksellaKuvake = false;

// Read as PNG without asking the image format plugins first: finding out that none of them
// reads PNG loads every one of them (the SVG plugin and Qt SVG among them), which took a third of
// the icon's cost.
QPixmap Lue(const QString &pTiedosto)
{
    QImageReader lukija(Kansio + pTiedosto, "png");
    lukija.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(lukija.read());
}

// pKuva as pPikselit device pixels at pTiheys: the drawn size where there is one, otherwise a
// larger one scaled down, which keeps more of the drawing than a smaller one scaled up.
QPixmap Mitoita(QPixmap pKuva, QSize pPikselit, qreal pTiheys)
{
    if (pKuva.size() != pPikselit)
        pKuva = pKuva.scaled(pPikselit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pKuva.setDevicePixelRatio(pTiheys);
    return pKuva;
}
} // namespace

QPixmap KuuvaronKuvakeKuvana(QSize pKoko, qreal pTiheys)
{
    const QSize pikselit = pKoko * pTiheys;
    int koko = *std::rbegin(KuvakkeenKoot);
    for (const int piirretty : KuvakkeenKoot) {
        if (piirretty >= pikselit.width() && piirretty >= pikselit.height()) {
            koko = piirretty;
            break;
        }
    }
    return Mitoita(Lue(KuvakkeenTiedosto(koko)), pikselit, pTiheys);
}

namespace {

class CPiirrettyKuvake : public QIconEngine
{
public:
    explicit CPiirrettyKuvake(std::function<void(QPainter &)> pPiirra)
        : Piirra(std::move(pPiirra))
    {
    }

    void paint(QPainter *pMaalari, const QRect &pAlue, QIcon::Mode pTila, QIcon::State) override
    {
        pMaalari->save();
        pMaalari->setRenderHint(QPainter::Antialiasing);
        pMaalari->translate(pAlue.topLeft());
        pMaalari->scale(pAlue.width() / 16.0, pAlue.height() / 16.0);
        if (pTila == QIcon::Disabled)
            pMaalari->setOpacity(0.4);
        Piirra(*pMaalari);
        pMaalari->restore();
    }

    QPixmap pixmap(const QSize &pKoko, QIcon::Mode pTila, QIcon::State pOlo) override
    {
        QPixmap kuva(pKoko);
        kuva.fill(Qt::transparent);
        QPainter maalari(&kuva);
        paint(&maalari, QRect(QPoint(), pKoko), pTila, pOlo);
        return kuva;
    }

    QPixmap scaledPixmap(
        const QSize &pKoko, QIcon::Mode pTila, QIcon::State pOlo, qreal pMittakaava) override
    {
        QPixmap kuva = pixmap(pKoko * pMittakaava, pTila, pOlo);
        kuva.setDevicePixelRatio(pMittakaava);
        return kuva;
    }

    QIconEngine *clone() const override { return new CPiirrettyKuvake(Piirra); }
    QString key() const override { return QStringLiteral("kuuvaro-piirretty"); }

private:
    std::function<void(QPainter &)> Piirra;
};

} // namespace

QIcon PiirrettyKuvake(std::function<void(QPainter &)> pPiirra)
{
    return QIcon(new CPiirrettyKuvake(std::move(pPiirra)));
}

QIcon KuuvaronKuvake()
{
    // A dialog asks for the icon after the application has it: it gets the application's copy.
    if (SovelluksellaKuvake)
        return QGuiApplication::windowIcon();

    // QIcon::addFile would read each file at once too (Qt 6.4 does not defer it), and through the
    // image format plugins; the X11 platform asks for every size as soon as a window has the icon.
    QIcon kuvake;
    for (const int koko : KuvakkeenKoot)
        kuvake.addPixmap(Lue(KuvakkeenTiedosto(koko)));
    return kuvake;
}

namespace {
// Waits for the first paint of any window, then gives the application the icon: it is not needed
// for the window's first picture, and decoding its eight sizes cost a tenth of the start-up. The
// window manager shows it a moment later.
class CKuvakkeenOdottaja : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override
    {
        if (pTapahtuma->type() == QEvent::Paint && pKohde->isWidgetType()) {
            qApp->removeEventFilter(this);
            // Two turns of the event loop: whatever the first paint set going is done first.
            QTimer::singleShot(0, qApp, [] {
                QTimer::singleShot(0, qApp, [] {
                    QGuiApplication::setWindowIcon(KuuvaronKuvake());
                    SovelluksellaKuvake = true;
                });
            });
            deleteLater();
        }
        return false;
    }
};
} // namespace

void AsetaSovelluksenKuvake()
{
    static bool pyydetty = false;
    if (std::exchange(pyydetty, true) || !qApp)
        return;
    qApp->installEventFilter(new CKuvakkeenOdottaja(qApp));
}

QPixmap LippuKuva(qreal pPikselisuhde)
{
    qreal suhde = *std::rbegin(LipunPikselisuhteet);
    for (const qreal piirretty : LipunPikselisuhteet) {
        if (piirretty >= pPikselisuhde) {
            suhde = piirretty;
            break;
        }
    }
    return Mitoita(Lue(LipunTiedosto(suhde)), QSize(LippuKuvanKoko, LippuKuvanKoko) * pPikselisuhde,
        pPikselisuhde);
}
