#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPushButton;
class QScrollBar;

// The colour picker: three sliders for red, green and blue and a preview of their colour. It
// answers through Valinta: the picked colour, or nothing when the user cancelled. The colour
// dialog keeps one picker for as long as
// it is open and only hides it between picks, so the sliders stay where the user left them.
class frmPaletti : public QDialog
{
    Q_OBJECT
public:
    explicit frmPaletti(QWidget *parent = nullptr);

    // Sliders back to 0 and the preview black, as when the colour dialog opens; black is then
    // the answer until the next pick.
    void Nollaa();
    // The sliders and the preview at colour pVari (&H00BBGGRR), the one about to be changed, so
    // that OK at once keeps it.
    void Aloita(qint32 pVari);

    // The colour &H00BBGGRR that the last pick ended with OK, or nothing when it was cancelled.
    std::optional<qint32> Valinta() const { return Valittu; }

public slots:
    // Every way of closing the picker other than OK cancels, the system's close key included.
    void reject() override;

protected:
    void showEvent(QShowEvent *pTapahtuma) override;
    void keyPressEvent(QKeyEvent *pTapahtuma) override;

private:
    void LuoOhjaimet();
    void scrlVari_Change();
    void btnOk_Click();

    std::array<QScrollBar *, 3> scrlVari {}; // 0 red, 1 green, 2 blue
    std::array<QLabel *, 3> lblArvo {}; // each slider's value, right of it
    QLabel *lblVari = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnPeruuta = nullptr;
    std::optional<qint32> Valittu = 0;
};
