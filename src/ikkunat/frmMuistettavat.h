#pragma once

#include <QDialog>
#include <QIcon>

#include "Muistettavat.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// The user's remembered names: a list to add to, edit and remove from, each entry a name of the
// name-day list and an optional note. A name the list lacks is told at once with the nearest
// names of the list, and is saved only once the user says to keep it anyway. Every change is
// saved to muistettavat.txt at once (atomically, merged with what another window saved); lines
// of the file that could not be read are listed and kept as they are. The check box writes or
// removes the autostart entry of the reminder at login.
// The remembered names' button picture: a bell, as for a reminder.
QIcon MuistettavatKuvake();

class frmMuistettavat : public QDialog
{
    Q_OBJECT
public:
    // pLuettelo: the name-day list's days as read from the file, to check the names against.
    explicit frmMuistettavat(const PaivaTekstit &pLuettelo, QWidget *parent = nullptr);

    // The entries as now saved.
    QList<Muistettava> Merkinnat() const { return Lista.Merkinnat(); }

signals:
    // The saved entries changed: the window marks its grid anew.
    void Muuttui();

private:
    void LuoOhjaimet();
    void Lue();
    void NaytaLista();
    void TarkistaNimi();
    void Valittu();
    void Lisaa();
    void Muuta();
    void Poista();
    bool Tallenna(const CMuistettavat &pUusi);
    void MuistutaMuuttui(bool pPaalla);
    void PaiviaMuuttui(int pPaivia);

    const PaivaTekstit &Luettelo;
    QString Polku;
    CMuistettavat Lista;
    QByteArray Pohja; // the file's bytes when last read or written
    bool Luettava = true; // false when the file was refused: nothing is then written over it

    QListWidget *lstMuistettavat = nullptr;
    QLabel *lblNimi = nullptr;
    QLineEdit *txtNimi = nullptr;
    QLabel *lblHuomautus = nullptr;
    QLineEdit *txtHuomautus = nullptr;
    QLabel *lblTarkoititko = nullptr;
    QCheckBox *chkPidaSilti = nullptr;
    QPushButton *cmdLisaa = nullptr;
    QPushButton *cmdMuuta = nullptr;
    QPushButton *cmdPoista = nullptr;
    QLabel *lblHuomiot = nullptr;
    QCheckBox *chkMuistuta = nullptr;
    QLabel *lblPaivia = nullptr;
    QSpinBox *spnPaivia = nullptr;
    QLabel *lblTiedosto = nullptr;
    QPushButton *cmdSulje = nullptr;
};
