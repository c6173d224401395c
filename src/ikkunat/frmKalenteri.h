#pragma once

#include <QDate>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <array>

#include "Asetukset.h"
#include "KalenterinTila.h"
#include "KuukausiMalli.h"
#include "Nimipaivat.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QScrollBar;
class QTimer;
class CKlikattavaLabel;
class CKuukausiRuudukko;
class CVuodenVienti;

// The main window: one month of one year as a grid of day cells with week numbers, the day
// texts under the day numbers, and the controls that move between months and years. The window
// builds and places its controls and forwards their input: which month is shown, today and the
// zoom step are kept by a CKalenterinTila, the settings by a CAsetukset.
class frmKalenteri : public QWidget
{
    Q_OBJECT
public:
    // An invalid pTanaan makes the window read today from the clock at start-up and at every
    // redraw; a valid one fixes "today", so that tests can build the window on any date.
    explicit frmKalenteri(QDate pTanaan = QDate(), QWidget *parent = nullptr);

    // The colours: read from the store at start-up, applied where they go, written to the store
    // soon after the user changes one (and on closing), so that none is lost to a logout. MuutaVari
    // applies colour pIndeksi of the table as the user set it; the colour dialog's "Palauta
    // oletukset" puts back the defaults, in the store at once.
    void MuutaVari(int pIndeksi);
    void PalautaOletusvarit();
    VariTaulu &Varit() { return Asetukset.Varit(); }

    int NaytettyKuukausi() const { return Tila->Kuukausi(); }
    int NaytettyVuosi() const { return Tila->Vuosi(); }

    // The day text tables and the month as the grid shows it, for the name lookup and for tests.
    const PaivaTekstit &NimiTaulu() const { return Nimet; }
    const CKuukausiMalli &Kuukausimalli() const { return Malli; }

    // The window's size in per cent of the designed one, in steps of 25 as far as the screen
    // holds. A step the user chooses is written to the settings soon after; one the screen forced
    // is not, so a larger screen later gets the user's step back.
    int Zoomaus() const { return Tila->Zoomaus(); }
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
    void AlustaIkkuna();
    void LuoOtsikot();
    void LuoPainikkeet();
    void LuoAlaFrame();
    void AsetaSarkainjarjestys();
    void YhdistaOhjaimet();
    void LuoZoomaustoiminnot();
    void Sijoita();
    void LueAsetukset();
    void AjastaTallennus();
    void LueZoomaus();
    void KeskitaLomake();
    void AlustaTaulukot();
    void LataaNimipaivat();

    void LuoRuudukko();
    void LuoViikonpaivat();
    void LuoKuukausivalinnat();

    void ValmisteleVuosi();
    void PaivitaNakyma();
    void NaytaKuukausi();
    void NaytaViikkonumerot();
    void NaytaOtsikko();

    void NaytaVari(int pIndeksi);
    void MerkitseKuukausi(int pEntinen);
    void ValitseKuukausi(int m);
    void Tila_Vaihtui(int pEntinenVuosi, int pEntinenKuukausi);
    void VaihdaVuosi();
    void scrlVuosi_Change(int pArvo);

    void ntnEtsi_Click();
    void grdKuukausi_NimetKlikattu(int b);
    void grdKuukausi_SiirryPaivaan(QDate pPaiva);
    void grdKuukausi_ValikkoPyydetty(int b, QPoint pKohta);
    void KopioiPaivanTiedot(QDate pPaiva);
    void AvaaMuistettavat();
    void VieVuosi();
    void btnAsetukset_Click();
    void btnOhje_Click();
    void btnTietoja_Click();
    void LuoTulostus();
    void cmdTulosta_Click();
    void LuoMuistettavatPainike();

    // A modal message titled "Kuuvaro" with an OK button.
    // A message box titled pOtsikko, or the program's name for none.
    void Viesti(const QString &pTeksti, QMessageBox::Icon pIkoni = QMessageBox::NoIcon,
        const QString &pOtsikko = QString());

    CKalenterinTila *Tila = nullptr; // the shown month, today and the zoom; a child
    CAsetukset Asetukset;
    CVuodenVienti *Vienti = nullptr; // made at the first export; a child
    QTimer *tmrTallennus = nullptr; // writes the settings a moment after the last change

    std::array<QString, 7> ViikonPaivat;
    std::array<QString, 13> Kuukaudet;
    PaivaTekstit Nimet;
    PaivaTekstit AlkuperaisetNimet;
    // The user's remembered names, as muistettavat.txt held them when last read or saved, indexed
    // by name for marking each month shown.
    CMuistettavienHakemisto Muistettavat;
    // Where the name-day file was found and how it was read: an export refuses without its names.
    QString NimienPolku;
    Lataustulos NimienLataus;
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
    QToolButton *cmdTulosta = nullptr;
    QToolButton *cmdMuistettavat = nullptr;
    QFrame *AlaFrame = nullptr;
    QLabel *lblKuukausiTeksti = nullptr;
    QLabel *lblVuosiTeksti = nullptr;
    QLineEdit *txtVuosi = nullptr;
    QScrollBar *scrlVuosi = nullptr;
    QAction *mnuSuurenna = nullptr;
    QAction *mnuPienenna = nullptr;
    QAction *mnuAlkuperainen = nullptr;
};
