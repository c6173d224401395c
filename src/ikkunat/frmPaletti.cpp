#include "frmPaletti.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "Dialogit.h"
#include "Kohdistus.h"
#include "Ohjaimet.h"
#include "Twipit.h"
#include "VariMuunnos.h"
#include "Varit.h"

namespace {

struct Liukusaadin
{
    const char *Nimi; // swatch beside the slider
    const char *Vari; // its accessible name
    double Yla;
    qint32 Mallivari;
};

// Slider i sets colour component i: red, green, blue from the top.
constexpr std::array<Liukusaadin, 3> Liukusaatimet { {
    { "Label2", "Punainen", 120, 0x000000FF },
    { "Label4", "Vihreä", 480, 0x0000FF00 },
    { "Label3", "Sininen", 840, 0x00FF0000 },
} };

// The sliders' names stand left of them and their values right, in this much more width; the row
// below moves right by half of it to stay in the middle.
constexpr double Lisaleveys = 1050;
constexpr double Siirto = Lisaleveys / 2;

} // namespace

frmPaletti::frmPaletti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPaletti"));
    setWindowTitle(QStringLiteral("Kuuvaro – Värin valinta"));
    setAccessibleName(QStringLiteral("Värin valinta"));
    // Wider than first designed by the sliders' names and values.
    AlustaKiinteaDialogi(this, 4515 + Lisaleveys, 1935);
    NaytaKohdistus();
    LuoOhjaimet();
    Nollaa();
}

void frmPaletti::LuoOhjaimet()
{
    QList<QLabel *> tekstit;
    for (int i = 0; i < 3; ++i) {
        const Liukusaadin &s = Liukusaatimet[i];
        auto *malli = new QLabel(this);
        malli->setObjectName(QLatin1String(s.Nimi));
        malli->setAccessibleName(QStringLiteral("%1 väri").arg(QString::fromUtf8(s.Vari)));
        malli->setGeometry(TwipAlue(30, s.Yla, 270, 240));
        malli->setFrameStyle(QFrame::Box | QFrame::Plain);
        AsetaTaustavari(malli, s.Mallivari);

        auto *nimi = new QLabel(QString::fromUtf8(s.Vari) + u':', this);
        nimi->setObjectName(OhjaimenNimi("lblNimi", i));
        nimi->setGeometry(TwipAlue(360, s.Yla, 900, 240));
        tekstit << nimi;

        auto *scrl = new QScrollBar(Qt::Horizontal, this);
        scrl->setObjectName(OhjaimenNimi("scrlVari", i));
        scrl->setAccessibleName(QString::fromUtf8(s.Vari));
        scrl->setGeometry(TwipAlue(1320, s.Yla, 3480, 240));
        nimi->setBuddy(scrl);

        auto *arvo = new QLabel(QStringLiteral("255"), this);
        arvo->setObjectName(OhjaimenNimi("lblArvo", i));
        arvo->setAccessibleName(QStringLiteral("%1 arvo").arg(QString::fromUtf8(s.Vari)));
        arvo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        arvo->setGeometry(TwipAlue(4860, s.Yla, 570, 240));
        tekstit << arvo;
        lblArvo[i] = arvo;
        scrl->setRange(0, 255);
        scrl->setSingleStep(1);
        scrl->setPageStep(20);
        scrl->setFocusPolicy(Qt::StrongFocus);
        // valueChanged alone would miss the drag when tracking is off; sliderMoved keeps the
        // preview under the thumb either way.
        connect(scrl, &QScrollBar::valueChanged, this, &frmPaletti::scrlVari_Change);
        connect(scrl, &QScrollBar::sliderMoved, this, &frmPaletti::scrlVari_Change);
        scrlVari[i] = scrl;
    }

    auto *Label1 = new QLabel(QStringLiteral("Väri:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipAlue(1290 + Siirto, 1170, 420, 225));
    tekstit << Label1;

    lblVari = new QLabel(this);
    lblVari->setObjectName(QStringLiteral("lblVari"));
    lblVari->setAccessibleName(QStringLiteral("Valittu väri"));
    lblVari->setGeometry(TwipAlue(1875 + Siirto, 1155, 1170, 240));
    lblVari->setFrameStyle(QFrame::Box | QFrame::Plain);

    btnOk =
        LuoPainike(this, "btnOk", QStringLiteral("OK"), TwipAlue(1335 + Siirto, 1500, 945, 345));
    btnPeruuta = LuoPainike(
        this, "btnPeruuta", QStringLiteral("Peruuta"), TwipAlue(2400 + Siirto, 1500, 945, 345));
    connect(btnOk, &QPushButton::clicked, this, &frmPaletti::btnOk_Click);
    connect(btnPeruuta, &QPushButton::clicked, this, &frmPaletti::reject);

    // As the eye reads: red, green and blue from the top, then the buttons from the left. The
    // focus starts on OK, from where Tab goes on to Peruuta and round to red.
    setTabOrder(scrlVari[0], scrlVari[1]);
    setTabOrder(scrlVari[1], scrlVari[2]);
    setTabOrder(scrlVari[2], btnOk);
    setTabOrder(btnOk, btnPeruuta);

    AsetaDialoginFontti(this, tekstit);
}

void frmPaletti::Nollaa()
{
    Valittu = 0;
    for (QScrollBar *scrl : scrlVari)
        scrl->setValue(0);
    // setValue(0) on a slider already at 0 changes nothing, so the preview is set here too.
    AsetaTaustavari(lblVari, 0);
    for (QLabel *arvo : lblArvo)
        arvo->setText(QStringLiteral("0"));
}

void frmPaletti::Aloita(qint32 pVari)
{
    for (int i = 0; i < 3; ++i)
        scrlVari[i]->setValue((pVari >> (8 * i)) & 0xFF);
    // The sliders may already stand there, and then no change updates the preview.
    scrlVari_Change();
    Valittu = pVari;
}

void frmPaletti::scrlVari_Change()
{
    const QColor vari(scrlVari[0]->sliderPosition(), scrlVari[1]->sliderPosition(),
        scrlVari[2]->sliderPosition());
    AsetaTaustavari(lblVari, QColorVariksi(vari));
    for (int i = 0; i < 3; ++i)
        lblArvo[i]->setText(QString::number(scrlVari[i]->sliderPosition()));
}

void frmPaletti::btnOk_Click()
{
    Valittu = Taustavari(lblVari);
    accept();
}

void frmPaletti::reject()
{
    Valittu.reset();
    QDialog::reject();
}

void frmPaletti::showEvent(QShowEvent *pTapahtuma)
{
    btnOk->setFocus();
    QDialog::showEvent(pTapahtuma);
}

void frmPaletti::keyPressEvent(QKeyEvent *pTapahtuma)
{
    if (!KasitteleDialoginNappain(this, pTapahtuma))
        QDialog::keyPressEvent(pTapahtuma);
}
