#include "kalenteri/CKlikattavaLabel.h"

#include <QMouseEvent>

// A click is a left press and release on the label, like a button: releasing elsewhere cancels.
void CKlikattavaLabel::mouseReleaseEvent(QMouseEvent *pTapahtuma)
{
    if (pTapahtuma->button() == Qt::LeftButton && rect().contains(pTapahtuma->position().toPoint()))
        emit Klikattu();
    QLabel::mouseReleaseEvent(pTapahtuma);
}

void CKlikattavaLabel::mouseDoubleClickEvent(QMouseEvent *pTapahtuma)
{
    if (pTapahtuma->button() == Qt::LeftButton)
        emit Tuplaklikattu();
    QLabel::mouseDoubleClickEvent(pTapahtuma);
}
