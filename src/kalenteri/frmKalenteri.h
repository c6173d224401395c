#pragma once

#include <QDate>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <array>

#include "funktiot/CKalenteriFunktiot.h"
#include "nimet/Nimipaivat.h"
#include "varit/Varit.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class CKlikattavaLabel;

// The main window: one month of one year as a grid of day cells with week numbers, the day
// texts under the day numbers, and the controls that move between months and years.
class frmKalenteri : public QWidget
{
    Q_OBJECT
public:
    // An invalid pTanaan makes the window read today from the clock at start-up and at every
    // redraw; a valid one fixes "today", so that tests can build the window on any date.
    explicit frmKalenteri(QDate pTanaan = QDate(), QWidget *parent = nullptr);

    // The colour dialog calls these.
    void LueVarit();
    void TallennaVarit();
    void MuutaVari(int Index);
    VariTaulu &Varit() { return VariTaulukko; }

    int NaytettyKuukausi() const { return Kuukausi; }
    int NaytettyVuosi() const { return Vuosi; }

    // The day text tables, for the name lookup and for tests.
    const PaivaTekstit &NimiTaulu() const { return Nimet; }

protected:
    void closeEvent(QCloseEvent *pTapahtuma) override;
    void changeEvent(QEvent *pTapahtuma) override;
    void showEvent(QShowEvent *pTapahtuma) override;
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override;

private:
    void LuoOhjaimet();
    void KeskitaLomake();
    void MitoitaNelio();
    void AlustaTaulukot();
    void LataaNimipaivat();
    void LaskeViikkoAnkkuri();

    void LuoRuudukko();
    void LuoPaivaruudut();
    void LuoViikkoruudut();
    void LuoViikonpaivat();
    void LuoKuukausivalinnat();

    void ValmisteleVuosi();
    void PaivitaNakyma();
    void NaytaKuukausi();
    void NaytaViikkonumerot();
    void LisaaLippu(int b);
    void PoistaLiput();
    void NaytaOtsikko();
    void MerkitsePyhaksi(int b);

    void ValitseKuukausi(int m);
    void VaihdaVuosi();
    void scrlVuosi_Change(int pArvo);

    void ntnEtsi_Click();
    void lblNimi_Click(int b);
    void btnAsetukset_Click();
    void btnOhje_Click();
    void btnTietoja_Click();

    // A modal message titled "Kuuvaro" with an OK button.
    void Viesti(const QString &pTeksti, QMessageBox::Icon pIkoni = QMessageBox::NoIcon);

    QDate Tanaan() const;
    void AjastaKeskiyo();
    void Keskiyo_Timer();
    int Helmikuu() const;

    const QDate KiinteaTanaan;
    QDate PiirrettyTanaan; // the day the today marker was last placed for
    QTimer *tmrKeskiyo = nullptr;

    // State of the shown month.
    int Kuukausi = 1;
    int Vuosi = 1;
    QDate ViikkoAnkkuri;
    std::array<QString, 7> ViikonPaivat;
    std::array<int, 13> PaiviaKuussa {};
    std::array<QString, 13> Kuukaudet;
    PaivaTekstit Nimet;
    PaivaTekstit AlkuperaisetNimet;
    CKalenteriFunktiot Funktiot;
    VariTaulu VariTaulukko = OletusVarit;

    // Controls, owned through the parent chain. Arrays are indexed as their objectNames.
    std::array<QLabel *, 38> lblPaiva {};
    std::array<CKlikattavaLabel *, 38> lblNimi {};
    std::array<QLabel *, 6> lblViikko {};
    std::array<QLabel *, 7> lblViikonpaiva {};
    std::array<CKlikattavaLabel *, 13> lblKuukausi {};
    QList<QLabel *> imgLippu; // [0] is the hidden template
    QLabel *lblViikkoTeksti = nullptr;
    QLabel *lblKuukausiJaVuosi = nullptr;
    QFrame *Nelio = nullptr; // the red frame around today's cell
    QPushButton *ntnEtsi = nullptr;
    QPushButton *btnAsetukset = nullptr;
    QPushButton *btnOhje = nullptr;
    QPushButton *btnTietoja = nullptr;
    QFrame *AlaFrame = nullptr;
    QLabel *lblKuukausiTeksti = nullptr;
    QLabel *lblVuosiTeksti = nullptr;
    QLineEdit *txtVuosi = nullptr;
    QScrollBar *scrlVuosi = nullptr;
};
