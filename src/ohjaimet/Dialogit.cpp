#include "Dialogit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include "Ohjaimet.h"
#include "Twipit.h"

#include <optional>

namespace {

qreal Zoomaus = 1;
// The tooltips' font before any zoom, read at the first change.
std::optional<QFont> VihjeenFontti;

QFont Skaalattu(QFont pFontti, qreal pZoomaus)
{
    if (pFontti.pointSizeF() > 0)
        pFontti.setPointSizeF(pFontti.pointSizeF() * pZoomaus);
    else
        pFontti.setPixelSize(qRound(pFontti.pixelSize() * pZoomaus));
    return pFontti;
}

} // namespace

void AsetaOhjelmanZoomaus(qreal pZoomaus)
{
    if (!VihjeenFontti)
        VihjeenFontti = QToolTip::font();
    Zoomaus = pZoomaus;
    QToolTip::setFont(Skaalattu(*VihjeenFontti, pZoomaus));
}

qreal OhjelmanZoomaus()
{
    return Zoomaus;
}

QFont ZoomattuFontti(const QWidget *pOhjain)
{
    return Skaalattu(QApplication::font(pOhjain), Zoomaus);
}

void ZoomaaPonnahdus(QWidget *pIkkuna)
{
    pIkkuna->setFont(ZoomattuFontti(pIkkuna));
}

QMessageBox::StandardButton NaytaViesti(QWidget *pOmistaja, QMessageBox::Icon pIkoni,
    const QString &pTeksti, QMessageBox::StandardButtons pPainikkeet, const QString &pOtsikko)
{
    QMessageBox laatikko(pIkoni, pOtsikko.isEmpty() ? QStringLiteral("Kuuvaro") : pOtsikko, pTeksti,
        pPainikkeet, pOmistaja);
    ZoomaaPonnahdus(&laatikko);
    return static_cast<QMessageBox::StandardButton>(laatikko.exec());
}

void AlustaKiinteaDialogi(QDialog *pDialogi, double pLeveys, double pKorkeus)
{
    pDialogi->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::MSWindowsFixedSizeDialogHint);
    pDialogi->setFixedSize(Twipit(pLeveys), Twipit(pKorkeus));
    pDialogi->setSizeGripEnabled(false);
}

bool KasitteleDialoginNappain(QDialog *pDialogi, QKeyEvent *pTapahtuma)
{
    if (pTapahtuma->matches(QKeySequence::Cancel)) {
        pTapahtuma->accept();
        pDialogi->reject();
        return true;
    }
    return PainaEnterilla(pDialogi->focusWidget(), pTapahtuma);
}

void AsetaDialoginFontti(QDialog *pDialogi, const QList<QLabel *> &pSovitettavat)
{
    // Only installed faces go on the list: fontconfig would otherwise answer the first missing
    // name with its own idea of a substitute, whatever its width.
    QStringList perheet;
    for (const char *perhe :
        { "MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "DejaVu Sans" }) {
        if (OnFonttiperhe(QLatin1String(perhe)))
            perheet << QLatin1String(perhe);
    }
    perheet << QStringLiteral("Sans Serif");
    QFont fontti;
    fontti.setFamilies(perheet);
    fontti.setStyleHint(QFont::SansSerif);

    const auto mahtuu = [&pSovitettavat] {
        for (const QLabel *lbl : pSovitettavat) {
            const int tarve = QFontMetrics(lbl->font()).horizontalAdvance(lbl->text())
                + 2 * (lbl->frameWidth() + lbl->margin());
            if (tarve > lbl->width())
                return false;
        }
        return true;
    };
    // Below 6 pt the text would be harder to read than a clipped word.
    for (double koko = 8.25; koko >= 6.0; koko -= 0.25) {
        fontti.setPointSizeF(koko);
        pDialogi->setFont(fontti);
        if (mahtuu())
            break;
    }
}

void ZoomaaIkkuna(QWidget *pIkkuna, qreal pZoomaus)
{
    if (qFuzzyCompare(pZoomaus, 1.0))
        return;
    const auto mitoita = [pZoomaus](int pPikselit) { return qRound(pPikselit * pZoomaus); };
    QList<QWidget *> ohjaimet { pIkkuna };
    for (QWidget *ohjain : pIkkuna->findChildren<QWidget *>()) {
        // Qt's own parts of a control are placed by the control.
        if (!ohjain->objectName().isEmpty() && !ohjain->objectName().startsWith(u"qt_"))
            ohjaimet << ohjain;
    }
    // The fonts first, all read before any is set: a control's font inherited from its window
    // must not be scaled twice.
    QList<std::pair<QWidget *, QFont>> fontit;
    for (QWidget *ohjain : std::as_const(ohjaimet)) {
        if (!ohjain->isWindow() && !ohjain->testAttribute(Qt::WA_SetFont))
            continue;
        QFont fontti = ohjain->font();
        if (fontti.pointSizeF() > 0)
            fontti.setPointSizeF(fontti.pointSizeF() * pZoomaus);
        else
            fontti.setPixelSize(mitoita(fontti.pixelSize()));
        fontit.append({ ohjain, fontti });
    }
    for (QWidget *ohjain : std::as_const(ohjaimet)) {
        if (ohjain->isWindow()) {
            if (ohjain->minimumSize() == ohjain->maximumSize())
                ohjain->setFixedSize(mitoita(ohjain->width()), mitoita(ohjain->height()));
            continue;
        }
        const QRect alue = ohjain->geometry();
        ohjain->setGeometry(QRect(QPoint(mitoita(alue.left()), mitoita(alue.top())),
            QPoint(mitoita(alue.right() + 1) - 1, mitoita(alue.bottom() + 1) - 1)));
    }
    for (const auto &[ohjain, fontti] : std::as_const(fontit))
        ohjain->setFont(fontti);
}
