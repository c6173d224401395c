#pragma once

#include <QDialog>

#include <array>

#include "Varit.h"

class QLabel;
class QPushButton;
class CKlikattavaLabel;
class frmPaletti;

// The colour-scheme dialog: a swatch for each of the main window's six colours. A click on a
// swatch asks the picker for a new colour, which goes into the colour table and is announced at
// once, for the main window to apply. The dialog never opens the settings store: the colours
// reach it when the main window closes, and the defaults through the main window at once.
class frmVarit : public QDialog
{
    Q_OBJECT
public:
    explicit frmVarit(VariTaulu &pVarit, QWidget *parent = nullptr);

signals:
    // Colour pIndeksi of the table has changed.
    void VariMuuttui(int pIndeksi);
    // The user asked for the default colours and said yes: the table's owner puts them back, in
    // the table and in the store, before this returns.
    void OletuksetPyydetty();

protected:
    void keyPressEvent(QKeyEvent *pTapahtuma) override;

private:
    void LuoOhjaimet();
    void Lataa();

    void lblVari_Click(int pIndeksi);
    void btnOletukset_Click();

    VariTaulu &Varit;
    frmPaletti *Paletti = nullptr; // lives as long as this dialog, hidden between picks

    std::array<CKlikattavaLabel *, 6> lblVari {};
    QPushButton *btnOletukset = nullptr;
    QPushButton *btnOk = nullptr;
};
