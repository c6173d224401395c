#pragma once

#include <QWidget>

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

private:
    QTextBrowser *txtOhje = nullptr;
    QPushButton *btnSisallys = nullptr;
    QPushButton *btnTakaisin = nullptr;
    QPushButton *btnSulje = nullptr;
    QString Tiedosto;
};
