#include "CKlikattavaLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "Kohdistus.h"
#include "Ohjaimet.h"

namespace {

class CKlikattavaLabelSaavutettava : public QAccessibleWidget
{
public:
    explicit CKlikattavaLabelSaavutettava(QWidget *pLabel)
        : QAccessibleWidget(pLabel, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("Klikattu()"));
    }

    QString text(QAccessible::Text pMika) const override
    {
        // A label's own text is what a sighted user reads; a swatch has none, and a month
        // selector's digit says less than its accessible name.
        QString teksti = QAccessibleWidget::text(pMika);
        if (pMika == QAccessible::Name && teksti.isEmpty())
            teksti = static_cast<const QLabel *>(widget())->text();
        return teksti;
    }

    QStringList actionNames() const override { return { pressAction() }; }

    void doAction(const QString &pToiminto) override
    {
        if (pToiminto == pressAction())
            QMetaObject::invokeMethod(widget(), "Klikattu");
    }
};

QAccessibleInterface *SaavutettavaTehdas(const QString &pLuokka, QObject *pOlio)
{
    if (pLuokka == QLatin1String("CKlikattavaLabel") && pOlio && pOlio->isWidgetType())
        return new CKlikattavaLabelSaavutettava(static_cast<QWidget *>(pOlio));
    return nullptr;
}

} // namespace

CKlikattavaLabel::CKlikattavaLabel(QWidget *parent)
    : QLabel(parent)
{
    static const bool asennettu = [] {
        QAccessible::installFactory(SaavutettavaTehdas);
        return true;
    }();
    Q_UNUSED(asennettu);
    KaytaOmaaKohdistusmerkkia(this);
}

// A click is a left press and release on the label, like a button: releasing elsewhere cancels.
void CKlikattavaLabel::mouseReleaseEvent(QMouseEvent *pTapahtuma)
{
    if (pTapahtuma->button() == Qt::LeftButton && rect().contains(pTapahtuma->position().toPoint()))
        emit Klikattu();
    QLabel::mouseReleaseEvent(pTapahtuma);
}

void CKlikattavaLabel::mouseDoubleClickEvent(QMouseEvent *pTapahtuma)
{
    if (pTapahtuma->button() == Qt::LeftButton)
        emit Tuplaklikattu();
    QLabel::mouseDoubleClickEvent(pTapahtuma);
}

void CKlikattavaLabel::keyPressEvent(QKeyEvent *pTapahtuma)
{
    const int nappain = pTapahtuma->key();
    const bool painallus = nappain == Qt::Key_Space || nappain == Qt::Key_Return
        || nappain == Qt::Key_Enter || nappain == Qt::Key_Select;
    if (painallus && (pTapahtuma->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        pTapahtuma->accept();
        if (!pTapahtuma->isAutoRepeat())
            emit Klikattu();
        return;
    }
    QLabel::keyPressEvent(pTapahtuma);
}

void CKlikattavaLabel::paintEvent(QPaintEvent *pTapahtuma)
{
    QLabel::paintEvent(pTapahtuma);
    if (!hasFocus() || !KayttaaOmaaKohdistusmerkkia(this))
        return;
    QPainter maalari(this);
    PiirraKohdistusmerkki(maalari, contentsRect().adjusted(1, 1, -2, -2));
}
