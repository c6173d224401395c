#pragma once

#include <QWidget>

class QKeyEvent;
class QPushButton;
class QTextBrowser;

// The help viewer: the help document in a browser, with a way back to its contents.
class frmOhje : public QWidget
{
    Q_OBJECT
public:
    explicit frmOhje(QWidget *parent = nullptr);

    // Loads pTiedosto (again) and shows its contents section; a missing file is said in the
    // viewer itself.
    void NaytaSisallys(const QString &pTiedosto);
    // The desktop's font at the program's zoom; a hidden window also takes its size at that zoom,
    // as far as pTila holds it (one on screen keeps the size the user gave it).
    void Zoomaa(const QRect &pTila);

protected:
    // Escape closes the help, as it cancels the program's dialogs.
    void keyPressEvent(QKeyEvent *pTapahtuma) override;

private:
    QTextBrowser *txtOhje = nullptr;
    QPushButton *btnSisallys = nullptr;
    QPushButton *btnTakaisin = nullptr;
    QPushButton *btnSulje = nullptr;
    QString Tiedosto;
};
