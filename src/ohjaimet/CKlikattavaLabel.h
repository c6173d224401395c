#pragma once

#include <QLabel>

// A label that reports clicks and double-clicks, for the month selectors and the colour
// swatches. Given a focus policy it is also a keyboard stop: Space or Enter click it,
// and a focused label carries a dotted mark that shows on any colour. Screen readers meet it as a
// button.
class CKlikattavaLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CKlikattavaLabel(QWidget *parent = nullptr);

signals:
    void Klikattu();
    void Tuplaklikattu();

protected:
    void mouseReleaseEvent(QMouseEvent *pTapahtuma) override;
    void mouseDoubleClickEvent(QMouseEvent *pTapahtuma) override;
    void keyPressEvent(QKeyEvent *pTapahtuma) override;
    void paintEvent(QPaintEvent *pTapahtuma) override;
};
