#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers the next modal window with pVastaus as soon as it opens, from a timer, because exec()
// does not return to the test until the window closes. Returns at once.
//
// A responder whose window never came would otherwise outlive the test that armed it, answer the
// next test's window and write into a stack frame that is gone: given pVahti, it ends with it.
inline void VastaaModaaliin(
    std::function<void(QWidget *)> pVastaus, const QObject *pVahti = nullptr, int pYritykset = 200)
{
    const QObject *konteksti = pVahti ? pVahti : qApp;
    QTimer::singleShot(
        10, konteksti, [pVastaus = std::move(pVastaus), pVahti, pYritykset]() mutable {
            QWidget *modaali = QApplication::activeModalWidget();
            if (!modaali) {
                if (pYritykset > 0)
                    VastaaModaaliin(std::move(pVastaus), pVahti, pYritykset - 1);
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
