#include "ohjaimet/Dialogit.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ohjaimet/Ohjaimet.h"
#include "ohjaimet/Twipit.h"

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
        return true;
    }
    const bool enter = pTapahtuma->key() == Qt::Key_Return || pTapahtuma->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers muut = pTapahtuma->modifiers() & ~Qt::KeypadModifier;
    if (enter && muut == Qt::NoModifier) {
        // A button without autoDefault leaves Enter to its dialog; it still means "press me".
        if (auto *nappi = qobject_cast<QPushButton *>(pDialogi->focusWidget()))
            nappi->click();
        pTapahtuma->accept();
        return true;
    }
    return false;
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
