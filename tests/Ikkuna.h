#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "kalenteri/frmKalenteri.h"
#include "varit/frmVarit.h"

// Reaching the main window's controls by their names, and moving it as a user would.

// Element pIndeksi of the control array pNimi: Solu(ikkuna, "lblPaiva", 5) is "lblPaiva(5)".
inline QLabel *Solu(QWidget &pIkkuna, const char *pNimi, int pIndeksi)
{
    auto *lbl = pIkkuna.findChild<QLabel *>(
        QStringLiteral("%1(%2)").arg(QLatin1String(pNimi)).arg(pIndeksi));
    Q_ASSERT(lbl);
    return lbl;
}

// The cell that shows day pPaiva of the shown month, or 0.
inline int SoluPaivalle(QWidget &pIkkuna, int pPaiva)
{
    for (int b = 1; b <= 37; ++b)
        if (Solu(pIkkuna, "lblPaiva", b)->text() == QString::number(pPaiva))
            return b;
    return 0;
}

// Types pVuosi into the year box at once, as a paste would.
inline void NaytaVuosi(QWidget &pIkkuna, int pVuosi)
{
    pIkkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"))->setText(QString::number(pVuosi));
}

inline void ValitseKuukausi(QWidget &pIkkuna, int pKuukausi)
{
    QTest::mouseClick(Solu(pIkkuna, "lblKuukausi", pKuukausi), Qt::LeftButton);
}

inline void Nayta(QWidget &pIkkuna, int pVuosi, int pKuukausi)
{
    NaytaVuosi(pIkkuna, pVuosi);
    ValitseKuukausi(pIkkuna, pKuukausi);
}

// The colour dialog joined to the window as the window's "Muuta värejä" joins it.
class VaritIkkunalle : public frmVarit
{
public:
    explicit VaritIkkunalle(frmKalenteri &pIkkuna)
        : frmVarit(pIkkuna.Varit(), &pIkkuna)
    {
        connect(this, &frmVarit::VariMuuttui, &pIkkuna, &frmKalenteri::MuutaVari);
        connect(this, &frmVarit::OletuksetPalautettu, &pIkkuna, &frmKalenteri::LueVarit);
    }
};
