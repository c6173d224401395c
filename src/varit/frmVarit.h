#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class CKlikattavaLabel;
class frmKalenteri;
class frmPaletti;

// The colour-scheme dialog: a swatch for each of the main window's six colours. A click on a
// swatch asks the picker for a new colour, which takes effect in the main window at once.
// The colours reach the settings store when the main window closes.
class frmVarit : public QDialog
{
    Q_OBJECT
public:
    explicit frmVarit(frmKalenteri &pKalenteri, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *pTapahtuma) override;

private:
    void LuoOhjaimet();
    void Lataa();

    void lblVari_Click(int i);
    void btnOletukset_Click();

    frmKalenteri &Kalenteri;
    frmPaletti *Paletti = nullptr; // lives as long as this dialog, hidden between picks

    std::array<CKlikattavaLabel *, 6> lblVari {};
    QPushButton *btnOletukset = nullptr;
    QPushButton *btnOk = nullptr;
};
