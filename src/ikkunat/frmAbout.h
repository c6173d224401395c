#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box: what the program is, who made it and where its name-day list comes from.
// Shown modally from the main window: frmAbout dlg(this); dlg.exec();
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    // The box at the main window's zoom, its icon drawn anew at the zoomed size.
    void Zoomaa(qreal pZoomaus);

protected:
    void keyPressEvent(QKeyEvent *pTapahtuma) override;
    void closeEvent(QCloseEvent *pTapahtuma) override;

private:
    void btnOk_Click();

    QPlainTextEdit *txtTietoja = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *btnOk = nullptr;
    QLabel *imgKuvake = nullptr;
};
