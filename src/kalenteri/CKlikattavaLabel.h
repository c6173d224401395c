#pragma once

#include <QLabel>

// A label that reports clicks and double-clicks, for the month selectors and the name labels.
class CKlikattavaLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Klikattu();
    void Tuplaklikattu();

protected:
    void mouseReleaseEvent(QMouseEvent *pTapahtuma) override;
    void mouseDoubleClickEvent(QMouseEvent *pTapahtuma) override;
};
