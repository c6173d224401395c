#pragma once

#include <QDate>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <array>

#include "KuukausiMalli.h"
#include "Nimipaivat.h"
#include "Varit.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class CKlikattavaLabel;
class CKuukausiRuudukko;

// The main window: one month of one year as a grid of day cells with week numbers, the day
// texts under the day numbers, and the controls that move between months and years.
class frmKalenteri : public QWidget
{
    Q_OBJECT
public:
    // An invalid pTanaan makes the window read today from the clock at start-up and at every
    // redraw; a valid one fixes "today", so that tests can build the window on any date.
    explicit frmKalenteri(QDate pTanaan = QDate(), QWidget *parent = nullptr);

    // The colours: read from the store at start-up and when the colour dialog restores the
    // defaults, applied where they go, written to the store on closing.
    void LueVarit();
    void TallennaVarit();
    void MuutaVari(int pIndeksi);
    VariTaulu &Varit() { return VariTaulukko; }

    int NaytettyKuukausi() const { return Kuukausi; }
    int NaytettyVuosi() const { return Vuosi; }

    // The day text tables and the month as the grid shows it, for the name lookup and for tests.
    const PaivaTekstit &NimiTaulu() const { return Nimet; }
    const CKuukausiMalli &Kuukausimalli() const { return Malli; }

    // The window's size in per cent of the designed one, in steps of 25 as far as the screen
    // holds; kept in the settings on closing.
    int Zoomaus() const { return ZoomausNyt; }
    void Zoomaa(int pProsentti);
    int SuurinZoomaus() const;

protected:
    void closeEvent(QCloseEvent *pTapahtuma) override;
    void changeEvent(QEvent *pTapahtuma) override;
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override;
    void wheelEvent(QWheelEvent *pTapahtuma) override;
    void resizeEvent(QResizeEvent *pTapahtuma) override;

private:
    void LuoOhjaimet();
    void Sijoita();
    void LueZoomaus();
    void KeskitaLomake();
    void AlustaTaulukot();
    void LataaNimipaivat();
    void LaskeViikkoAnkkuri();

    void LuoRuudukko();
    void LuoViikonpaivat();
    void LuoKuukausivalinnat();

    void ValmisteleVuosi();
    void PaivitaNakyma();
    void NaytaKuukausi();
    void NaytaViikkonumerot();
    void NaytaOtsikko();

    void MerkitseKuukausi(int m);
    void ValitseKuukausi(int m);
    void VaihdaVuosi();
    void scrlVuosi_Change(int pArvo);

    void ntnEtsi_Click();
    void grdKuukausi_NimetKlikattu(int b);
    void grdKuukausi_SiirryPaivaan(QDate pPaiva);
    void grdKuukausi_ValikkoPyydetty(int b, QPoint pKohta);
    void KopioiPaivanTiedot(QDate pPaiva);
    void VieVuosi();
    void btnAsetukset_Click();
    void btnOhje_Click();
    void btnTietoja_Click();

    // A modal message titled "Kuuvaro" with an OK button.
    void Viesti(const QString &pTeksti, QMessageBox::Icon pIkoni = QMessageBox::NoIcon);

    QDate Tanaan() const;
    void AjastaKeskiyo();
    void Keskiyo_Timer();

    const QDate KiinteaTanaan;
    QDate PiirrettyTanaan; // the day the today marker was last placed for
    QTimer *tmrKeskiyo = nullptr;

    // State of the shown month.
    int Kuukausi = 1;
    int Vuosi = 1;
    QDate ViikkoAnkkuri;
    std::array<QString, 7> ViikonPaivat;
    std::array<QString, 13> Kuukaudet;
    PaivaTekstit Nimet;
    PaivaTekstit AlkuperaisetNimet;
    VariTaulu VariTaulukko = OletusVarit;
    std::array<bool, 6> Vaurioituneet {}; // stored damaged, and not picked since
    CKuukausiMalli Malli;

    // Controls, owned through the parent chain. Arrays are indexed as their objectNames.
    CKuukausiRuudukko *grdKuukausi = nullptr;
    std::array<CKlikattavaLabel *, 13> lblKuukausi {};
    QLabel *lblViikkoTeksti = nullptr;
    QLabel *lblKuukausiJaVuosi = nullptr;
    QPushButton *ntnEtsi = nullptr;
    QPushButton *btnAsetukset = nullptr;
    QPushButton *btnOhje = nullptr;
    QPushButton *btnTietoja = nullptr;
    QFrame *AlaFrame = nullptr;
    QLabel *lblKuukausiTeksti = nullptr;
    QLabel *lblVuosiTeksti = nullptr;
    QLineEdit *txtVuosi = nullptr;
    QScrollBar *scrlVuosi = nullptr;
    QAction *mnuSuurenna = nullptr;
    QAction *mnuPienenna = nullptr;
    QAction *mnuAlkuperainen = nullptr;

    int ZoomausNyt = 100;
    int RullanKertyma = 0; // wheel turns not yet a whole notch
    bool Suurennettu = false; // maximised by the desktop
    int EnnenSuurennusta = 100; // the step to go back to from maximised
};
