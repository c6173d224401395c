#include "Kohdistus.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QWidget>

#include <cmath>

namespace {

const char *const OmaMerkki = "KuuvaroOmaKohdistusmerkki";

// The ring's width and the gap of ground between it and the control, in pixels.
constexpr int Leveys = 2;
constexpr int Vali = 1;

// WCAG's relative luminance, 0 (black) to 1 (white).
double Luminanssi(const QColor &pVari)
{
    const auto kanava = [](double pArvo) {
        return pArvo <= 0.03928 ? pArvo / 12.92 : std::pow((pArvo + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanava(pVari.redF()) + 0.7152 * kanava(pVari.greenF())
        + 0.0722 * kanava(pVari.blueF());
}

// Black or white, whichever has the higher contrast with pPohja. The two contrasts multiply to
// 21, so the better one is at least its square root, 4.58.
QColor Vastavari(const QColor &pPohja)
{
    const double l = Luminanssi(pPohja);
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

// The colour the control stands on: that of the nearest widget that paints its background.
QColor Pohjavari(const QWidget *pOhjain)
{
    const QWidget *pohja = pOhjain;
    while (!pohja->autoFillBackground() && !pohja->isWindow() && pohja->parentWidget())
        pohja = pohja->parentWidget();
    return pohja->palette().color(pohja->backgroundRole());
}

// The ring: a child of the focused control's window laid over the control, a little larger than
// it, that paints only its edge and lets the mouse through. On the window, not beside the control:
// a control that fills its parent (the buttons of a message box fill their row) would have the
// ring clipped to bits of it.
class CKohdistusrengas : public QWidget
{
public:
    explicit CKohdistusrengas(QWidget *pVanhempi)
        : QWidget(pVanhempi)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    QPointer<QWidget> Kohde; // the ring's colour stands out from the ground around it

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int sisa = Leveys;
        setMask(QRegion(rect()) - QRegion(rect().adjusted(sisa, sisa, -sisa, -sisa)));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter maalari(this);
        const QWidget *pohja =
            Kohde && Kohde->parentWidget() ? Kohde->parentWidget() : parentWidget();
        maalari.fillRect(rect(), Vastavari(Pohjavari(pohja)));
    }
};

// Follows the focus through the whole program and keeps the one ring on the focused control.
class CKohdistuksenSeuraaja : public QObject
{
public:
    explicit CKohdistuksenSeuraaja(QObject *pVanhempi)
        : QObject(pVanhempi)
    {
        connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *pUusi) { Seuraa(pUusi); });
        Seuraa(QApplication::focusWidget());
    }

protected:
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override
    {
        // The control, or any widget between it and its window, moved or changed.
        if (pKohde == Kohde || Ylemmat.contains(static_cast<QWidget *>(pKohde))) {
            switch (pTapahtuma->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::ParentChange:
            case QEvent::ZOrderChange:
                Sijoita();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(pKohde, pTapahtuma);
    }

private:
    void Seuraa(QWidget *pUusi)
    {
        if (Kohde)
            Kohde->removeEventFilter(this);
        for (const QPointer<QWidget> &ylempi : std::as_const(Ylemmat))
            if (ylempi)
                ylempi->removeEventFilter(this);
        Ylemmat.clear();
        Kohde = pUusi;
        if (Kohde) {
            Kohde->installEventFilter(this);
            for (QWidget *w = Kohde->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
                w->installEventFilter(this);
                Ylemmat.append(w);
            }
        }
        Sijoita();
    }

    void Sijoita()
    {
        QWidget *vanhempi = Kohde && Kohde->parentWidget() ? Kohde->window() : nullptr;
        const bool merkitaan = vanhempi && !Kohde->isWindow() && Kohde->isVisible()
            && !Kohde->property(OmaMerkki).toBool();
        if (!merkitaan) {
            if (Rengas)
                Rengas->hide();
            return;
        }
        // The ring goes with the parent when that is destroyed, and is made anew when needed.
        if (!Rengas)
            Rengas = new CKohdistusrengas(vanhempi);
        else if (Rengas->parentWidget() != vanhempi)
            Rengas->setParent(vanhempi);
        Rengas->Kohde = Kohde;
        const int ulos = Leveys + Vali;
        const QRect alue(Kohde->mapTo(vanhempi, QPoint(0, 0)), Kohde->size());
        Rengas->setGeometry(alue.adjusted(-ulos, -ulos, ulos, ulos));
        Rengas->show();
        Rengas->raise();
        Rengas->update();
    }

    QPointer<QWidget> Kohde;
    QList<QPointer<QWidget>> Ylemmat; // the widgets between Kohde and its window
    QPointer<CKohdistusrengas> Rengas;
};

// The style's answer to "how does a text box show the link that has the focus".
class CLinkkityyli : public QProxyStyle
{
public:
    int styleHint(StyleHint pVihje, const QStyleOption *pValinta, const QWidget *pOhjain,
        QStyleHintReturn *pPaluu) const override
    {
        if (pVihje == SH_TextControl_FocusIndicatorTextCharFormat && pValinta) {
            if (auto *paluu = qstyleoption_cast<QStyleHintReturnVariant *>(pPaluu)) {
                QTextCharFormat muoto;
                muoto.setBackground(pValinta->palette.color(QPalette::Link));
                muoto.setForeground(pValinta->palette.color(QPalette::Base));
                paluu->variant = QVariant::fromValue(QTextFormat(muoto));
                return 1;
            }
        }
        return QProxyStyle::styleHint(pVihje, pValinta, pOhjain, pPaluu);
    }
};

} // namespace

void NaytaKohdistus()
{
    static QPointer<CKohdistuksenSeuraaja> seuraaja;
    if (!seuraaja)
        seuraaja = new CKohdistuksenSeuraaja(qApp);
}

void KaytaOmaaKohdistusmerkkia(QWidget *pOhjain, bool pOma)
{
    pOhjain->setProperty(OmaMerkki, pOma);
}

bool KayttaaOmaaKohdistusmerkkia(const QWidget *pOhjain)
{
    return pOhjain->property(OmaMerkki).toBool();
}

void KorostaKohdistettuLinkki(QTextEdit *pTeksti)
{
    static QPointer<CLinkkityyli> tyyli;
    if (!tyyli) {
        tyyli = new CLinkkityyli;
        tyyli->setParent(qApp);
    }
    pTeksti->setStyle(tyyli);
}
