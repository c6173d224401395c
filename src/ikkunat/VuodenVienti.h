#pragma once

#include <QObject>
#include <QString>

#include "IcalVienti.h"
#include "Nimipaivat.h"
#include "Tulos.h"

class QMessageBox;
class QProgressDialog;
class QThread;

// The window's iCalendar export, written in a thread of its own: libical and the fsync that
// makes the file last can take seconds on a slow or network file system, and the window stays
// live meanwhile. A small dialog without buttons says what is being written while it runs.
//
// A finished export is confirmed in a small box of its own that does not hold up the window
// ("Vietiin 399 tapahtumaa tiedostoon Kuuvaro-2026.ics."); a failed one is the window's to tell
// (Valmis).
//
// One export at a time: two writes to the same file in parallel could each replace the other's
// result half-way, so Aloita refuses while one runs.
class CVuodenVienti : public QObject
{
    Q_OBJECT

public:
    // pIkkuna is the parent of the progress dialog and of this object.
    explicit CVuodenVienti(QWidget *pIkkuna);
    // Waits for a running export: a file is never left half-replaced behind the closed window.
    ~CVuodenVienti() override;

    bool Kaynnissa() const { return Saie != nullptr; }

    // Starts writing the years pAlku..pLoppu of pAlkuperaiset into pPolku (as VieIcal does) and
    // returns true; false, starting nothing, while an export runs. Valmis follows in any case.
    bool Aloita(const QString &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu);

signals:
    // The export ended, in the thread this object lives in.
    void Valmis(const Tulos &pTulos);

private:
    void Paattyi();

    QWidget *Ikkuna;
    QThread *Saie = nullptr;
    QProgressDialog *Edistyminen = nullptr;
    QMessageBox *Vahvistus = nullptr;
    QString Tiedosto; // being written, for the confirmation
    Vientitulos Tulokset;
};
