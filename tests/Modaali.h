#pragma once

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers the next modal window with pVastaus as soon as it opens, from a timer, because exec()
// does not return to the test until the window closes. Returns at once.
inline void VastaaModaaliin(std::function<void(QWidget *)> pVastaus, int pYritykset = 200)
{
    QTimer::singleShot(10, [pVastaus = std::move(pVastaus), pYritykset]() mutable {
        QWidget *modaali = QApplication::activeModalWidget();
        if (!modaali) {
            if (pYritykset > 0)
                VastaaModaaliin(std::move(pVastaus), pYritykset - 1);
            return;
        }
        pVastaus(modaali);
    });
}

// Closes the next message box and stores its text and icon.
inline void SuljeViesti(
    QString *pTeksti, QMessageBox::Icon *pIkoni = nullptr, QString *pOtsikko = nullptr)
{
    VastaaModaaliin([=](QWidget *pModaali) {
        auto *laatikko = qobject_cast<QMessageBox *>(pModaali);
        if (!laatikko)
            return;
        if (pTeksti)
            *pTeksti = laatikko->text();
        if (pIkoni)
            *pIkoni = laatikko->icon();
        if (pOtsikko)
            *pOtsikko = laatikko->windowTitle();
        laatikko->button(QMessageBox::Ok) ? laatikko->button(QMessageBox::Ok)->click()
                                          : laatikko->reject();
    });
}
