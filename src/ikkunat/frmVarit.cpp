#include "frmVarit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "CKlikattavaLabel.h"
#include "Dialogit.h"
#include "Kohdistus.h"
#include "Ohjaimet.h"
#include "Twipit.h"
#include "Varit.h"
#include "frmPaletti.h"

namespace {

struct Kohde
{
    int Indeksi; // of lblKohde: there is no lblKohde(4)
    double Leveys;
    const char *Teksti;
};

// Row i names colour i; its swatch stands at the right end of the row.
constexpr std::array<Kohde, 6> Kohteet { {
    { 0, 1485, "Kalenterin taustaväri:" },
    { 1, 2745, "Päivä- ja viikkoruutujen tausta:" },
    { 2, 1740, "Arkipäivien päivämäärät:" },
    { 3, 2790, "Sunnuntai- ja pyhäpäivien päivämäärät:" },
    { 5, 1665, "Viikkoruutujen numerot:" },
    { 6, 3285, "Muut tekstit (esim. viikonpäivien nimet):" },
} };

double RivinYla(int i)
{
    return 450 + 300 * i;
}

QLabel *LuoTeksti(
    QWidget *pIkkuna, const QString &pNimi, const QString &pTeksti, QRect pAlue, bool pLihava)
{
    auto *lbl = new QLabel(pTeksti, pIkkuna);
    lbl->setObjectName(pNimi);
    lbl->setGeometry(pAlue);
    if (pLihava) {
        QFont lihava;
        lihava.setBold(true);
        lbl->setFont(lihava);
    }
    return lbl;
}

} // namespace

frmVarit::frmVarit(VariTaulu &pVarit, QWidget *parent)
    : QDialog(parent)
    , Varit(pVarit)
{
    setObjectName(QStringLiteral("frmVarit"));
    setWindowTitle(QStringLiteral("Kuuvaro – Värien vaihto"));
    setAccessibleName(QStringLiteral("Värien vaihto"));
    AlustaKiinteaDialogi(this, 4485, 3030);
    NaytaKohdistus();
    AsetaTaustavari(this, 0x00C0C0C0);
    AsetaTekstinvari(this, 0x00000000);
    LuoOhjaimet();
    Lataa();
}

void frmVarit::LuoOhjaimet()
{
    QList<QLabel *> tekstit;
    tekstit << LuoTeksti(this, OhjaimenNimi("lblTeksti", 0), QStringLiteral("Kohde:"),
        TwipAlue(195, 60, 1935, 240), true);
    tekstit << LuoTeksti(this, OhjaimenNimi("lblTeksti", 1), QStringLiteral("Nykyinen väri:"),
        TwipAlue(3105, 60, 1260, 240), true);

    for (int i = 0; i < 6; ++i) {
        const Kohde &k = Kohteet[i];
        const QString teksti = QString::fromUtf8(k.Teksti);
        tekstit << LuoTeksti(this, OhjaimenNimi("lblKohde", k.Indeksi), teksti,
            TwipAlue(210, RivinYla(i), k.Leveys, 195), false);

        auto *lbl = new CKlikattavaLabel(this);
        lbl->setObjectName(OhjaimenNimi("lblVari", i));
        lbl->setAccessibleName(teksti.chopped(teksti.endsWith(u':') ? 1 : 0));
        lbl->setAccessibleDescription(QStringLiteral("Paina vaihtaaksesi värin"));
        lbl->setGeometry(TwipAlue(3550, RivinYla(i), 615, 195));
        lbl->setFrameStyle(QFrame::Box | QFrame::Plain);
        lbl->setFocusPolicy(Qt::StrongFocus);
        // A swatch is the colour it shows, so a mark drawn on it may vanish in it: the ring
        // around it stands out from the dialog's ground.
        KaytaOmaaKohdistusmerkkia(lbl, false);
        connect(lbl, &CKlikattavaLabel::Klikattu, this, [this, i] { lblVari_Click(i); });
        lblVari[i] = lbl;
    }

    QLabel *ohje = LuoTeksti(this, OhjaimenNimi("lblTeksti", 2),
        QStringLiteral("Vaihda väri napsauttamalla väriruutua."), TwipAlue(630, 2265, 3210, 195),
        true);
    ohje->setWordWrap(true);
    tekstit << ohje;

    btnOletukset = LuoPainike(
        this, "btnOletukset", QStringLiteral("Palauta oletukset"), TwipAlue(645, 2580, 1440, 345));
    btnOk = LuoPainike(this, "btnOk", QStringLiteral("OK"), TwipAlue(2865, 2580, 945, 345));
    connect(btnOletukset, &QPushButton::clicked, this, &frmVarit::btnOletukset_Click);
    connect(btnOk, &QPushButton::clicked, this, &frmVarit::accept);

    // As the eye reads the dialog: the swatches from the top, then the buttons from the left. The
    // focus starts on OK, from where Tab goes round to the first swatch.
    for (int i = 1; i < 6; ++i)
        setTabOrder(lblVari[i - 1], lblVari[i]);
    setTabOrder(lblVari[5], btnOletukset);
    setTabOrder(btnOletukset, btnOk);
    btnOk->setFocus();

    AsetaDialoginFontti(this, tekstit);

    // A child, so that it goes when this dialog goes; a window of its own all the same.
    Paletti = new frmPaletti(this);
}

// Every opening of the dialog starts the picker afresh: sliders at 0, preview black.
void frmVarit::Lataa()
{
    Paletti->Nollaa();
    for (int i = 0; i < 6; ++i)
        AsetaTaustavari(lblVari[i], Varit[i]);
}

void frmVarit::lblVari_Click(int pIndeksi)
{
    Paletti->Aloita(Varit[pIndeksi]);
    Paletti->exec();
    const std::optional<qint32> vari = Paletti->Valinta();
    if (!vari)
        return;
    AsetaTaustavari(lblVari[pIndeksi], *vari);
    Varit[pIndeksi] = *vari;
    emit VariMuuttui(pIndeksi);
}

void frmVarit::btnOletukset_Click()
{
    const auto vastaus = NaytaViesti(this, QMessageBox::Question,
        QStringLiteral("Haluatko varmasti palauttaa oletusvärit?"),
        QMessageBox::Yes | QMessageBox::No);
    if (vastaus != QMessageBox::Yes)
        return;

    emit OletuksetPyydetty();
    for (int i = 0; i < 6; ++i) {
        AsetaTaustavari(lblVari[i], Varit[i]);
        emit VariMuuttui(i);
    }
}

void frmVarit::keyPressEvent(QKeyEvent *pTapahtuma)
{
    if (!KasitteleDialoginNappain(this, pTapahtuma))
        QDialog::keyPressEvent(pTapahtuma);
}
