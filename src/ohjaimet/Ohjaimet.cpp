#include "Ohjaimet.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "VariMuunnos.h"
#include "Varit.h"

QString OhjaimenNimi(const char *pNimi, int pIndeksi)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(pNimi)).arg(pIndeksi);
}

// A redraw sets every cell's colours; a palette that already has them is left alone, because
// setting one makes Qt propagate and repaint even when nothing changes. A colour that only comes
// from the system's palette is set all the same: it would change with the desktop's theme.
void AsetaTekstinvari(QWidget *pOhjain, qint32 pVari)
{
    const QColor vari = VariQColoriksi(pVari);
    if (pOhjain->palette().color(QPalette::WindowText) == vari
        && pOhjain->palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    QPalette paletti = pOhjain->palette();
    paletti.setColor(QPalette::WindowText, vari);
    pOhjain->setPalette(paletti);
}

void AsetaTaustavari(QWidget *pOhjain, qint32 pVari)
{
    QPalette paletti = pOhjain->palette();
    paletti.setColor(QPalette::Window, VariQColoriksi(pVari));
    pOhjain->setPalette(paletti);
    pOhjain->setAutoFillBackground(true);
}

qint32 Taustavari(const QWidget *pOhjain)
{
    return QColorVariksi(pOhjain->palette().color(QPalette::Window));
}

QPushButton *LuoPainike(
    QWidget *pVanhempi, const char *pNimi, const QString &pTeksti, const QRect &pAlue)
{
    auto *painike = new QPushButton(pTeksti, pVanhempi);
    painike->setObjectName(QLatin1String(pNimi));
    painike->setAccessibleName(QString(pTeksti).remove(QLatin1Char('&')));
    if (pAlue.isValid())
        painike->setGeometry(pAlue);
    painike->setAutoDefault(false);
    return painike;
}

void PiirraKohdistusmerkki(QPainter &pMaalari, const QRect &pAlue)
{
    pMaalari.setPen(QPen(Qt::white, 1));
    pMaalari.drawRect(pAlue);
    pMaalari.setPen(QPen(Qt::black, 1, Qt::DotLine));
    pMaalari.drawRect(pAlue);
}

bool PainaEnterilla(QWidget *pKohdistettu, QKeyEvent *pTapahtuma)
{
    const bool enter = pTapahtuma->key() == Qt::Key_Return || pTapahtuma->key() == Qt::Key_Enter;
    if (!enter || (pTapahtuma->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A button without autoDefault leaves Enter to its window; it still means "press me".
    if (auto *painike = qobject_cast<QPushButton *>(pKohdistettu))
        painike->click();
    pTapahtuma->accept();
    return true;
}

// QFontDatabase::hasFamily would say, but it first runs the name through fontconfig's whole
// substitution configuration, which made up a third of the start-up; the installed families are
// listed once and the name is looked up among them.
bool OnFonttiperhe(const QString &pPerhe)
{
    static const QStringList asennetut = QFontDatabase::families();
    return asennetut.contains(pPerhe, Qt::CaseInsensitive);
}

QFont Fontti(const QString &pPerhe, qreal pPisteet, bool pLihava, qreal pMittakaava)
{
    const bool serif = !pPerhe.contains(QLatin1String("Sans"));
    QFont fontti;
    if (OnFonttiperhe(pPerhe))
        fontti.setFamily(pPerhe);
    else if (serif)
        fontti.setFamilies({ QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
            QStringLiteral("Serif") });
    else
        fontti.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
            QStringLiteral("Sans Serif") });
    fontti.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    const QScreen *naytto = QGuiApplication::primaryScreen();
    const qreal dpi = naytto ? qRound(naytto->logicalDotsPerInchY()) : 96;
    fontti.setPointSizeF(pPisteet * pMittakaava * 96 / dpi);
    fontti.setBold(pLihava);
    return fontti;
}

QFont Dialogifontti(qreal pMittakaava)
{
    return Fontti(QStringLiteral("MS Sans Serif"), 8.25, false, pMittakaava);
}

int OtsikkorivinLeveys(const QString &pOtsikko)
{
    QFont fontti = QApplication::font("QMdiSubWindowTitleBar");
    fontti.setBold(true);
    const QFontMetrics mitat(fontti);
    const int palkki = mitat.height() + 8; // the bar's height, and so a button's width
    return mitat.horizontalAdvance(pOtsikko) + 4 * palkki + 2 * 8;
}
