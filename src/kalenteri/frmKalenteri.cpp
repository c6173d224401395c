#include "kalenteri/frmKalenteri.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>

#include "kalenteri/CKlikattavaLabel.h"
#include "kalenteri/Ohjaimet.h"
#include "kalenteri/Twipit.h"
#include "tietoja/Kuvake.h"
#include "tietoja/Ohje.h"
#include "tietoja/frmAbout.h"
#include "varit/frmVarit.h"

namespace {

const QString Otsikko = QStringLiteral("Kuuvaro");

// The designed geometry of the window, in twips.
constexpr double IkkunaLeveys = 8430, IkkunaKorkeus = 6690;
constexpr double PaivaVasen = 795, PaivaYla = 360, PaivaLeveys = 1020, PaivaKorkeus = 945;
constexpr double NimiVasen = 825, NimiYla = 780, NimiLeveys = 975, NimiKorkeus = 465;
constexpr double ViikkoVasen = 120, ViikkoYla = 645, ViikkoLeveys = 585, ViikkoKorkeus = 390;
constexpr double ViikonpaivaVasen = 945, ViikonpaivaYla = 15;
constexpr double ViikonpaivaLeveys = 720, ViikonpaivaKorkeus = 330;
constexpr double LippuVasen = 240, LippuYla = 90, LippuKoko = 240;
constexpr double KuukausiVasen = 960, KuukausiYla = 180, KuukausiLeveys = 345;
constexpr double KuukausiKorkeus = 285;

// The colour of the single border of cells and selectors, which no colour setting changes.
const QColor ReunanVari(0x80, 0x80, 0x80);

// A thin frame that keeps its colour whatever the text colour: a plain box would be drawn in the
// text colour and turn red on Sundays.
void AsetaReunus(QFrame *pOhjain)
{
    QPalette paletti = pOhjain->palette();
    paletti.setColor(QPalette::Light, ReunanVari);
    paletti.setColor(QPalette::Dark, ReunanVari);
    pOhjain->setPalette(paletti);
    pOhjain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pOhjain->setLineWidth(1);
}

// The designed fonts are old Windows faces. Where they are missing, Liberation Sans and Serif
// stand in: they were drawn to the metrics of Arial and Times, so the texts keep the widths the
// cells were laid out for. DejaVu is the last resort.
QFont Fontti(const QString &pPerhe, qreal pPisteet, bool pLihava = false)
{
    const bool serif = !pPerhe.contains(QLatin1String("Sans"));
    QFont fontti;
    if (OnFonttiperhe(pPerhe))
        fontti.setFamily(pPerhe);
    else if (serif)
        fontti.setFamilies({ QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
            QStringLiteral("Serif") });
    else
        fontti.setFamilies({ QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
            QStringLiteral("Sans Serif") });
    fontti.setStyleHint(serif ? QFont::Serif : QFont::SansSerif);
    fontti.setPointSizeF(pPisteet);
    fontti.setBold(pLihava);
    return fontti;
}

// Controls without a font of their own use the old default dialog font.
QFont Dialogifontti()
{
    return Fontti(QStringLiteral("MS Sans Serif"), 8.25);
}

constexpr qreal NimiPisteet = 6.75;

// The largest of a few sizes, down from the designed 6.75 pt, at which pTeksti fits the name
// label; a day with many names would otherwise lose its last ones. The answer depends only on
// the text and the label's size, so it is remembered across redraws.
qreal NimenPisteet(const QLabel *pNimi, const QString &pTeksti)
{
    static QHash<QString, qreal> muisti;
    if (const auto loydetty = muisti.constFind(pTeksti); loydetty != muisti.cend())
        return loydetty.value();
    QFont fontti = pNimi->font();
    fontti.setPointSizeF(NimiPisteet);
    // Most days fit on one line at the designed size, and that is cheap to see; wrapping the
    // text to measure its lines is needed only for the rest.
    if (QFontMetrics(fontti).horizontalAdvance(pTeksti) <= pNimi->width()) {
        muisti.insert(pTeksti, NimiPisteet);
        return NimiPisteet;
    }
    qreal pisteet = NimiPisteet;
    for (; pisteet > 5.0; pisteet -= 0.75) {
        fontti.setPointSizeF(pisteet);
        const QRect tarve = QFontMetrics(fontti).boundingRect(
            QRect(0, 0, pNimi->width(), 10000), Qt::AlignHCenter | Qt::TextWordWrap, pTeksti);
        // The next row's cells overlap the label's last pixel, so keep clear of it.
        if (tarve.height() <= pNimi->height() - 2)
            break;
    }
    pisteet = qMax(pisteet, 5.25);
    muisti.insert(pTeksti, pisteet);
    return pisteet;
}

template <typename Label>
Label *UusiLabel(QWidget *pVanhempi, const QString &pNimi, const QRect &pAlue)
{
    auto *lbl = new Label(pVanhempi);
    lbl->setObjectName(pNimi);
    lbl->setGeometry(pAlue);
    return lbl;
}

// A new element of a control array: a hidden copy of the template with all its properties.
template <typename Label> Label *KopioiLabel(Label *pMalli, const QString &pNimi)
{
    auto *lbl = new Label(pMalli->parentWidget());
    lbl->hide();
    lbl->setObjectName(pNimi);
    lbl->setGeometry(pMalli->geometry());
    lbl->setPalette(pMalli->palette());
    lbl->setAutoFillBackground(pMalli->autoFillBackground());
    lbl->setFont(pMalli->font());
    lbl->setFrameStyle(pMalli->frameStyle());
    lbl->setLineWidth(pMalli->lineWidth());
    lbl->setAlignment(pMalli->alignment());
    lbl->setWordWrap(pMalli->wordWrap());
    lbl->setText(pMalli->text());
    lbl->setPixmap(pMalli->pixmap());
    lbl->setProperty("Tag", pMalli->property("Tag"));
    lbl->setAttribute(
        Qt::WA_TransparentForMouseEvents, pMalli->testAttribute(Qt::WA_TransparentForMouseEvents));
    lbl->setCursor(pMalli->cursor());
    return lbl;
}

void AsetaTag(QWidget *pOhjain, int pArvo)
{
    pOhjain->setProperty("Tag", QString::number(pArvo));
}

int Tag(const QWidget *pOhjain)
{
    return pOhjain->property("Tag").toString().toInt();
}

// The index of the Monday-to-Sunday week that holds pPaiva. Julian day 0 was a Monday, and the
// division floors, so every week gets its own index for any valid date.
qint64 ViikkoIndeksi(QDate pPaiva)
{
    const qint64 jd = pPaiva.toJulianDay();
    return (jd >= 0 ? jd : jd - 6) / 7;
}

} // namespace

frmKalenteri::frmKalenteri(QDate pTanaan, QWidget *parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , KiinteaTanaan(pTanaan)
{
    AsetaOhjetiedosto(KuuvaronOhjetiedosto);
    LuoOhjaimet();

    KeskitaLomake();
    MitoitaNelio();
    const QDate tanaan = Tanaan();
    Kuukausi = tanaan.month();
    Vuosi = tanaan.year();
    AlustaTaulukot();
    LueVarit();
    LataaNimipaivat();
    LaskeViikkoAnkkuri();
    LuoRuudukko();
    ValmisteleVuosi();
    PaivitaNakyma();
    ValitseKuukausi(Kuukausi);
    NaytaOtsikko();
    txtVuosi->setText(QString::number(Vuosi));
    scrlVuosi->setValue(Vuosi);
    AjastaKeskiyo();
}

// The design-time controls: the templates of the arrays and the single controls.
void frmKalenteri::LuoOhjaimet()
{
    setObjectName(QStringLiteral("frmKalenteri"));
    setWindowTitle(Otsikko);
    setWindowIcon(KuuvaronKuvake());
    setFixedSize(Twipit(IkkunaLeveys), Twipit(IkkunaKorkeus));
    AsetaTaustavari(this, OletusVarit[0]);

    auto *paiva = UusiLabel<QLabel>(this, OhjaimenNimi("lblPaiva", 1),
        TwipAlue(PaivaVasen, PaivaYla, PaivaLeveys, PaivaKorkeus));
    AsetaTaustavari(paiva, OletusVarit[1]);
    AsetaTekstinvari(paiva, OletusVarit[2]);
    AsetaReunus(paiva);
    paiva->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    paiva->setFont(Fontti(QStringLiteral("MS Sans Serif"), 18, true));
    lblPaiva[1] = paiva;

    auto *nimi = UusiLabel<CKlikattavaLabel>(
        this, OhjaimenNimi("lblNimi", 1), TwipAlue(NimiVasen, NimiYla, NimiLeveys, NimiKorkeus));
    nimi->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nimi->setWordWrap(true);
    nimi->setFont(Fontti(QStringLiteral("MS Serif"), NimiPisteet));
    nimi->setCursor(Qt::PointingHandCursor);
    lblNimi[1] = nimi;

    auto *viikko = UusiLabel<QLabel>(this, OhjaimenNimi("lblViikko", 0),
        TwipAlue(ViikkoVasen, ViikkoYla, ViikkoLeveys, ViikkoKorkeus));
    AsetaTaustavari(viikko, OletusVarit[1]);
    AsetaTekstinvari(viikko, OletusVarit[4]);
    AsetaReunus(viikko);
    viikko->setAlignment(Qt::AlignCenter);
    viikko->setFont(Fontti(QStringLiteral("MS Sans Serif"), 13.5));
    lblViikko[0] = viikko;

    auto *viikonpaiva = UusiLabel<QLabel>(this, OhjaimenNimi("lblViikonpaiva", 0),
        TwipAlue(ViikonpaivaVasen, ViikonpaivaYla, ViikonpaivaLeveys, ViikonpaivaKorkeus));
    viikonpaiva->setAlignment(Qt::AlignCenter);
    viikonpaiva->setFont(Fontti(QStringLiteral("MS Sans Serif"), 13.5));
    AsetaTekstinvari(viikonpaiva, OletusVarit[5]);
    viikonpaiva->hide();
    lblViikonpaiva[0] = viikonpaiva;

    lblViikkoTeksti =
        UusiLabel<QLabel>(this, QStringLiteral("lblViikkoTeksti"), TwipAlue(120, 375, 585, 240));
    lblViikkoTeksti->setText(QStringLiteral("Viikko:"));
    lblViikkoTeksti->setFont(Fontti(QStringLiteral("MS Sans Serif"), 8.25, true));

    lblKuukausiJaVuosi = UusiLabel<QLabel>(
        this, QStringLiteral("lblKuukausiJaVuosi"), TwipAlue(3555, 5220, 1470, 780));
    lblKuukausiJaVuosi->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblKuukausiJaVuosi->setWordWrap(true);
    lblKuukausiJaVuosi->setFont(Fontti(QStringLiteral("MS Sans Serif"), 13.5, true));

    auto *lippu = UusiLabel<QLabel>(
        this, OhjaimenNimi("imgLippu", 0), TwipAlue(LippuVasen, LippuYla, LippuKoko, LippuKoko));
    lippu->setPixmap(LippuKuva(devicePixelRatioF()));
    lippu->setAttribute(Qt::WA_TransparentForMouseEvents);
    lippu->setAccessibleName(QStringLiteral("Liputuspäivä"));
    AsetaTag(lippu, 1);
    lippu->hide();
    imgLippu = { lippu };

    // Today's frame and the flags lie over the name labels, which must still take the clicks.
    Nelio = new QFrame(this);
    Nelio->setObjectName(QStringLiteral("Nelio"));
    Nelio->setGeometry(TwipAlue(75, 1260, 690, 720));
    Nelio->setFrameStyle(QFrame::Box | QFrame::Plain);
    Nelio->setLineWidth(2);
    QPalette punainen = Nelio->palette();
    punainen.setColor(QPalette::WindowText, VariQColoriksi(0x000000FF));
    Nelio->setPalette(punainen);
    Nelio->setAttribute(Qt::WA_TransparentForMouseEvents);
    Nelio->setAccessibleName(QStringLiteral("Tämä päivä"));
    Nelio->hide();

    const auto teePainike = [this](const char *pNimi, const QString &pTeksti, const QRect &pAlue) {
        QPushButton *painike = LuoPainike(this, pNimi, pTeksti, pAlue);
        painike->setFont(Dialogifontti());
        painike->installEventFilter(this);
        return painike;
    };
    ntnEtsi = teePainike("ntnEtsi", QStringLiteral("&Etsi nimi"), TwipAlue(6825, 5190, 1080, 345));
    btnAsetukset = teePainike(
        "btnAsetukset", QStringLiteral("&Muuta värejä"), TwipAlue(5550, 5190, 1110, 345));
    btnOhje = teePainike("btnOhje", QStringLiteral("&Ohje"), TwipAlue(5550, 5685, 1110, 345));
    btnTietoja =
        teePainike("btnTietoja", QStringLiteral("&Tietoja"), TwipAlue(6825, 5685, 1095, 345));

    AlaFrame = new QFrame(this);
    AlaFrame->setObjectName(QStringLiteral("AlaFrame"));
    AlaFrame->setGeometry(TwipAlue(795, 6060, 7125, 555));
    AlaFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    AsetaTaustavari(AlaFrame, OletusVarit[0]);

    lblKuukausiTeksti = UusiLabel<QLabel>(
        AlaFrame, QStringLiteral("lblKuukausiTeksti"), TwipAlue(120, 195, 765, 240));
    lblKuukausiTeksti->setText(QStringLiteral("Kuukausi:"));
    lblKuukausiTeksti->setFont(Dialogifontti());

    auto *kuukausi = UusiLabel<CKlikattavaLabel>(AlaFrame, OhjaimenNimi("lblKuukausi", 1),
        TwipAlue(KuukausiVasen, KuukausiYla, KuukausiLeveys, KuukausiKorkeus));
    AsetaTaustavari(kuukausi, 0x00FFFFFF);
    AsetaTekstinvari(kuukausi, 0);
    AsetaReunus(kuukausi);
    kuukausi->setAlignment(Qt::AlignCenter);
    kuukausi->setText(QStringLiteral("1"));
    kuukausi->setFont(Dialogifontti());
    kuukausi->setCursor(Qt::PointingHandCursor);
    lblKuukausi[1] = kuukausi;

    lblVuosiTeksti = UusiLabel<QLabel>(
        AlaFrame, QStringLiteral("lblVuosiTeksti"), TwipAlue(5220, 195, 495, 225));
    lblVuosiTeksti->setText(QStringLiteral("Vuosi:"));
    lblVuosiTeksti->setFont(Dialogifontti());

    txtVuosi = new QLineEdit(AlaFrame);
    txtVuosi->setObjectName(QStringLiteral("txtVuosi"));
    txtVuosi->setGeometry(TwipAlue(5730, 180, 510, 285));
    txtVuosi->setMaxLength(4);
    txtVuosi->setFont(Dialogifontti());
    txtVuosi->setTextMargins(0, 0, 0, 0);
    txtVuosi->setAccessibleName(QStringLiteral("Vuosi"));
    lblVuosiTeksti->setBuddy(txtVuosi);

    scrlVuosi = new QScrollBar(Qt::Vertical, AlaFrame);
    scrlVuosi->setObjectName(QStringLiteral("scrlVuosi"));
    scrlVuosi->setGeometry(TwipAlue(6225, 170, 210, 285));
    scrlVuosi->setRange(1, 9999);
    scrlVuosi->setSingleStep(1);
    scrlVuosi->setPageStep(1);
    scrlVuosi->setValue(1);
    scrlVuosi->setFocusPolicy(Qt::StrongFocus);
    scrlVuosi->setAccessibleName(QStringLiteral("Vuosi ylös tai alas"));

    setTabOrder(txtVuosi, scrlVuosi);
    setTabOrder(scrlVuosi, ntnEtsi);
    setTabOrder(ntnEtsi, btnAsetukset);
    setTabOrder(btnAsetukset, btnTietoja);
    setTabOrder(btnTietoja, btnOhje);
    txtVuosi->setFocus();

    connect(txtVuosi, &QLineEdit::textChanged, this, &frmKalenteri::VaihdaVuosi);
    connect(scrlVuosi, &QScrollBar::valueChanged, this, &frmKalenteri::scrlVuosi_Change);
    connect(ntnEtsi, &QPushButton::clicked, this, &frmKalenteri::ntnEtsi_Click);
    connect(btnAsetukset, &QPushButton::clicked, this, &frmKalenteri::btnAsetukset_Click);
    connect(btnOhje, &QPushButton::clicked, this, &frmKalenteri::btnOhje_Click);
    connect(btnTietoja, &QPushButton::clicked, this, &frmKalenteri::btnTietoja_Click);
}

QDate frmKalenteri::Tanaan() const
{
    return KiinteaTanaan.isValid() ? KiinteaTanaan : QDate::currentDate();
}

int frmKalenteri::Helmikuu() const
{
    return Funktiot.OnKarkausvuosi(Vuosi) ? 29 : 28;
}

void frmKalenteri::KeskitaLomake()
{
    const QScreen *naytto = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!naytto)
        return;
    const QRect alue = naytto->geometry();
    move(alue.x() + (alue.width() - width()) / 2, alue.y() + (alue.height() - height()) / 2);
}

void frmKalenteri::MitoitaNelio()
{
    Nelio->resize(lblPaiva[1]->size());
}

void frmKalenteri::AlustaTaulukot()
{
    ViikonPaivat = { QStringLiteral("Ma"), QStringLiteral("Ti"), QStringLiteral("Ke"),
        QStringLiteral("To"), QStringLiteral("Pe"), QStringLiteral("La"), QStringLiteral("Su") };
    PaiviaKuussa = { 0, 31, Helmikuu(), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    Kuukaudet = { QString(), QStringLiteral("Tammikuu"), QStringLiteral("Helmikuu"),
        QStringLiteral("Maaliskuu"), QStringLiteral("Huhtikuu"), QStringLiteral("Toukokuu"),
        QStringLiteral("Kesäkuu"), QStringLiteral("Heinäkuu"), QStringLiteral("Elokuu"),
        QStringLiteral("Syyskuu"), QStringLiteral("Lokakuu"), QStringLiteral("Marraskuu"),
        QStringLiteral("Joulukuu") };
}

void frmKalenteri::LataaNimipaivat()
{
    Lataustulos tulos;
    if (const QString polku = EtsiNimipaivatiedosto(); !polku.isEmpty()) {
        QFile tiedosto(polku);
        if (tiedosto.open(QIODevice::ReadOnly))
            tulos = LueNimipaivat(tiedosto.readAll(), Nimet, AlkuperaisetNimet);
    }
    if (!tulos.Ok)
        Viesti(QStringLiteral("Nimipäivätiedostoa avattaessa tapahtui virhe.\n"
                              "Nimipäiviä ei voitu ladata."),
            QMessageBox::Critical);
}

// Week 1 holds the year's first Thursday: if 1 January falls on Friday to Sunday, week 1 starts
// on the Monday after it.
void frmKalenteri::LaskeViikkoAnkkuri()
{
    QDate ankkuri(Vuosi, 1, 1);
    if (ankkuri.dayOfWeek() > Qt::Thursday)
        ankkuri = ankkuri.addDays(8 - ankkuri.dayOfWeek());
    ViikkoAnkkuri = ankkuri;
}

void frmKalenteri::LuoRuudukko()
{
    LuoPaivaruudut();
    LuoViikkoruudut();
    LuoViikonpaivat();
    LuoKuukausivalinnat();
    // The frame and the flags stand in front of every cell made from the templates.
    Nelio->raise();
}

void frmKalenteri::LuoPaivaruudut()
{
    const double w = PaivaLeveys, h = PaivaKorkeus;
    double vasen = PaivaVasen + w;
    double yla = PaivaYla;
    AsetaTag(lblPaiva[1], 0);
    lblNimi[1]->resize(lblNimi[1]->width(), Twipit(h / 2));
    const double nimiSiirto = (w - NimiLeveys) / 2;
    lblNimi[1]->raise();

    for (int b = 2; b <= 37; ++b) {
        QLabel *paiva = KopioiLabel(lblPaiva[1], OhjaimenNimi("lblPaiva", b));
        const double paivaVasen = vasen, paivaYla = yla;
        paiva->setGeometry(TwipAlue(paivaVasen, paivaYla, w, h));
        AsetaTekstinvari(paiva, VariTaulukko[2]);
        AsetaTag(paiva, 0);
        if (b % 7 != 0) {
            vasen += w;
        } else {
            vasen = PaivaVasen;
            yla += h;
            AsetaTekstinvari(paiva, VariTaulukko[3]);
            AsetaTag(paiva, 1);
        }
        paiva->show();
        lblPaiva[b] = paiva;

        CKlikattavaLabel *nimi = KopioiLabel(lblNimi[1], OhjaimenNimi("lblNimi", b));
        nimi->setGeometry(TwipAlue(paivaVasen + nimiSiirto, paivaYla + h / 2, NimiLeveys, h / 2));
        nimi->raise();
        nimi->setPalette(paiva->palette());
        nimi->setAutoFillBackground(false);
        nimi->show();
        lblNimi[b] = nimi;
    }
    for (int b = 1; b <= 37; ++b)
        connect(lblNimi[b], &CKlikattavaLabel::Klikattu, this, [this, b] { lblNimi_Click(b); });
}

void frmKalenteri::LuoViikkoruudut()
{
    const double siirto = (PaivaKorkeus - ViikkoKorkeus) / 2;
    for (int r = 0; r <= 5; ++r) {
        if (r > 0)
            lblViikko[r] = KopioiLabel(lblViikko[0], OhjaimenNimi("lblViikko", r));
        const double yla = PaivaYla + r * PaivaKorkeus + siirto;
        lblViikko[r]->setGeometry(TwipAlue(ViikkoVasen, yla, ViikkoLeveys, ViikkoKorkeus));
        lblViikko[r]->show();
    }
}

void frmKalenteri::LuoViikonpaivat()
{
    const double siirto = (PaivaLeveys - ViikonpaivaLeveys) / 2;
    for (int i = 0; i <= 6; ++i) {
        if (i > 0)
            lblViikonpaiva[i] = KopioiLabel(lblViikonpaiva[0], OhjaimenNimi("lblViikonpaiva", i));
        const double vasen = PaivaVasen + i * PaivaLeveys + siirto;
        lblViikonpaiva[i]->setGeometry(
            TwipAlue(vasen, ViikonpaivaYla, ViikonpaivaLeveys, ViikonpaivaKorkeus));
        lblViikonpaiva[i]->setText(ViikonPaivat[i]);
        lblViikonpaiva[i]->show();
    }
}

void frmKalenteri::LuoKuukausivalinnat()
{
    for (int m = 1; m <= 12; ++m) {
        if (m > 1) {
            lblKuukausi[m] = KopioiLabel(lblKuukausi[1], OhjaimenNimi("lblKuukausi", m));
            const double vasen = KuukausiVasen + (m - 1) * KuukausiLeveys;
            lblKuukausi[m]->setGeometry(
                TwipAlue(vasen, KuukausiYla, KuukausiLeveys, KuukausiKorkeus));
            lblKuukausi[m]->setText(QString::number(m));
            lblKuukausi[m]->show();
        }
        lblKuukausi[m]->setAccessibleName(Kuukaudet[m]);
        lblKuukausi[m]->setToolTip(Kuukaudet[m]);
        connect(
            lblKuukausi[m], &CKlikattavaLabel::Klikattu, this, [this, m] { ValitseKuukausi(m); });
        connect(lblKuukausi[m], &CKlikattavaLabel::Tuplaklikattu, this,
            [this, m] { ValitseKuukausi(m); });
    }
}

void frmKalenteri::ValmisteleVuosi()
{
    ::ValmisteleVuosi(Nimet, Vuosi, Funktiot);
}

void frmKalenteri::PaivitaNakyma()
{
    NaytaKuukausi();
    NaytaViikkonumerot();
}

void frmKalenteri::NaytaKuukausi()
{
    Nelio->hide();
    PoistaLiput();

    for (int b = 1; b <= 37; ++b) {
        lblPaiva[b]->clear();
        lblNimi[b]->clear();
        lblNimi[b]->setToolTip(QString());
        int c = 3;
        if (Tag(lblPaiva[b]) != 1) {
            AsetaTag(lblPaiva[b], 0);
            c = 2;
        }
        AsetaTekstinvari(lblPaiva[b], VariTaulukko[c]);
        AsetaTekstinvari(lblNimi[b], VariTaulukko[c]);
    }

    const int w = QDate(Vuosi, Kuukausi, 1).dayOfWeek();
    for (int d = 1; d <= PaiviaKuussa[Kuukausi]; ++d) {
        const int b = w + d - 1;
        lblPaiva[b]->setText(QString::number(d));
        const QString &teksti = Nimet[d][Kuukausi];
        switch (Merkki(teksti).unicode()) {
        case ',':
            MerkitsePyhaksi(b);
            break;
        case '.':
            LisaaLippu(b);
            break;
        case ':':
            MerkitsePyhaksi(b);
            LisaaLippu(b);
            break;
        default:
            break;
        }
        const QString nakyva = NakyvaTeksti(teksti);
        if (const qreal pisteet = NimenPisteet(lblNimi[b], nakyva);
            lblNimi[b]->font().pointSizeF() != pisteet) {
            QFont fontti = lblNimi[b]->font();
            fontti.setPointSizeF(pisteet);
            lblNimi[b]->setFont(fontti);
        }
        lblNimi[b]->setText(nakyva);
        lblNimi[b]->setToolTip(nakyva.trimmed());
    }

    const QDate tanaan = Tanaan();
    PiirrettyTanaan = tanaan;
    if (tanaan.year() == Vuosi && tanaan.month() == Kuukausi) {
        const int b = tanaan.day() + w - 1;
        Nelio->move(lblPaiva[b]->pos());
        Nelio->show();
        Nelio->raise();
    }
}

void frmKalenteri::MerkitsePyhaksi(int b)
{
    AsetaTekstinvari(lblPaiva[b], VariTaulukko[3]);
    AsetaTekstinvari(lblNimi[b], VariTaulukko[3]);
    if (Tag(lblPaiva[b]) != 1)
        AsetaTag(lblPaiva[b], 2);
}

void frmKalenteri::LisaaLippu(int b)
{
    const int n = Tag(imgLippu[0]);
    QLabel *lippu = KopioiLabel(imgLippu[0], OhjaimenNimi("imgLippu", n));
    const QRect solu = lblPaiva[b]->geometry();
    const double soluVasen = solu.x() * TwipejaPikselissa, soluYla = solu.y() * TwipejaPikselissa;
    lippu->setGeometry(TwipAlue(soluVasen + PaivaLeveys - PaivaLeveys / 3.5,
        soluYla + PaivaKorkeus / 6, LippuKoko, LippuKoko));
    lippu->raise();
    lippu->show();
    imgLippu.append(lippu);
    AsetaTag(imgLippu[0], n + 1);
}

void frmKalenteri::PoistaLiput()
{
    const int seuraava = Tag(imgLippu[0]);
    if (seuraava <= 1)
        return;
    for (int i = 1; i < seuraava; ++i)
        delete imgLippu[i];
    imgLippu.resize(1);
    AsetaTag(imgLippu[0], 1);
}

void frmKalenteri::NaytaOtsikko()
{
    lblKuukausiJaVuosi->setText(Kuukaudet[Kuukausi] + QLatin1Char(' ') + QString::number(Vuosi));
    setWindowTitle(QStringLiteral("Kuuvaro - ") + lblKuukausiJaVuosi->text());
}

void frmKalenteri::NaytaViikkonumerot()
{
    const QDate ensimmainen(Vuosi, Kuukausi, 1);
    const int s = static_cast<int>(1 + ViikkoIndeksi(ensimmainen) - ViikkoIndeksi(ViikkoAnkkuri));
    int alku = 0;
    if (s == 0) {
        lblViikko[0]->setText(
            Funktiot.On53Viikkoa(Vuosi - 1) ? QStringLiteral("53") : QStringLiteral("52"));
        alku = 1;
    }
    for (int r = alku; r <= 5; ++r) {
        const int viikko = s + r;
        // Week 53 of a 52-week year is week 1 of the next.
        const bool seuraavanVuoden = viikko == 53 && !Funktiot.On53Viikkoa(Vuosi);
        lblViikko[r]->setText(seuraavanVuoden ? QStringLiteral("1") : QString::number(viikko));
    }
    lblViikko[5]->setVisible(!lblPaiva[36]->text().isEmpty());
}

void frmKalenteri::ValitseKuukausi(int m)
{
    AsetaTekstinvari(lblKuukausi[Kuukausi], 0x00000000);
    AsetaTekstinvari(lblKuukausi[m], 0x000000FF);
    if (m == Kuukausi)
        return;
    Kuukausi = m;
    NaytaOtsikko();
    PaivitaNakyma();
}

// Runs on every edit of the year box, so each keystroke that leaves a positive year shows it.
// Only decimal digits are a year; anything else puts the shown year's digits back.
void frmKalenteri::VaihdaVuosi()
{
    const QString teksti = txtVuosi->text();
    bool numero = !teksti.isEmpty();
    for (const QChar merkki : teksti)
        numero = numero && merkki >= QLatin1Char('0') && merkki <= QLatin1Char('9');
    const int arvo = numero ? teksti.toInt() : 0;

    if (arvo > 0 && arvo != Vuosi) {
        Vuosi = arvo;
        PaiviaKuussa[2] = Helmikuu();
        scrlVuosi->setValue(Vuosi);
        LaskeViikkoAnkkuri();
        NaytaOtsikko();
        PalautaNimet(Nimet, AlkuperaisetNimet);
        ValmisteleVuosi();
        PaivitaNakyma();
    } else if (teksti != QString::number(Vuosi)) {
        txtVuosi->setText(QString::number(Vuosi));
    }
}

void frmKalenteri::scrlVuosi_Change(int pArvo)
{
    if (pArvo != Vuosi)
        txtVuosi->setText(QString::number(pArvo));
}

// February's entry 29 is searched in every year: in a common year it holds the names that the
// 28th also shows, and the 28th comes first.
void frmKalenteri::ntnEtsi_Click()
{
    const QString haettava =
        QInputDialog::getText(this, Otsikko, QStringLiteral("Anna etsittävä nimi:"));
    if (haettava.isEmpty())
        return;

    for (int m = 1; m <= 12; ++m) {
        const int paivia = m == 2 ? 29 : PaiviaKuussa[m];
        for (int d = 1; d <= paivia; ++d) {
            if (Nimet[d][m].contains(haettava, Qt::CaseInsensitive)) {
                ValitseKuukausi(m);
                Viesti(QStringLiteral("Antamasi nimen nimipäivä on %1.%2").arg(d).arg(m));
                return;
            }
        }
    }
    Viesti(QStringLiteral("Antamaasi nimeä ei löytynyt"), QMessageBox::Warning);
}

void frmKalenteri::lblNimi_Click(int b)
{
    if (lblNimi[b]->text().isEmpty())
        return;
    const int d = lblPaiva[b]->text().toInt();
    Viesti(NakyvaTeksti(Nimet[d][Kuukausi]));
}

void frmKalenteri::Viesti(const QString &pTeksti, QMessageBox::Icon pIkoni)
{
    QMessageBox laatikko(pIkoni, Otsikko, pTeksti, QMessageBox::Ok, this);
    laatikko.exec();
}

void frmKalenteri::btnAsetukset_Click()
{
    frmVarit dlg(*this, this);
    dlg.exec();
}

// The button does what F1 does, through the same key.
void frmKalenteri::btnOhje_Click()
{
    LahetaF1(this);
}

void frmKalenteri::btnTietoja_Click()
{
    frmAbout dlg(this);
    dlg.exec();
}

void frmKalenteri::LueVarit()
{
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    for (int i = 0; i <= 5; ++i) {
        const std::optional<qint32> vari = LueTallennettuVari(asetukset, i);
        VariTaulukko[i] = vari.value_or(OletusVarit[i]);
        if (!vari)
            continue;
        switch (i) {
        case 0:
            MuutaVari(0);
            break;
        case 1:
            AsetaTaustavari(lblPaiva[1], VariTaulukko[1]);
            AsetaTaustavari(lblViikko[0], VariTaulukko[1]);
            break;
        case 2:
            AsetaTekstinvari(lblPaiva[1], VariTaulukko[2]);
            break;
        case 4:
            AsetaTekstinvari(lblViikko[0], VariTaulukko[4]);
            break;
        case 5:
            for (QLabel *lbl :
                { lblViikonpaiva[0], lblKuukausiTeksti, lblVuosiTeksti, lblViikkoTeksti })
                AsetaTekstinvari(lbl, VariTaulukko[5]);
            break;
        default: // the Sunday colour reaches the cells when the grid is built and drawn
            break;
        }
    }
}

void frmKalenteri::TallennaVarit()
{
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    for (int i = 0; i <= 5; ++i)
        TallennaAsetus(asetukset, VariAvain(i), QString::number(VariTaulukko[i]));
}

void frmKalenteri::MuutaVari(int Index)
{
    const qint32 vari = Index >= 0 && Index <= 5 ? VariTaulukko[Index] : 0;
    switch (Index) {
    case 0:
        AsetaTaustavari(this, vari);
        AsetaTaustavari(AlaFrame, vari);
        break;
    case 1:
        for (int b = 1; b <= 37; ++b)
            AsetaTaustavari(lblPaiva[b], vari);
        for (QLabel *lbl : lblViikko)
            AsetaTaustavari(lbl, vari);
        break;
    case 2:
    case 3:
        for (int b = 1; b <= 37; ++b) {
            const bool pyha = Tag(lblPaiva[b]) == 1 || Tag(lblPaiva[b]) == 2;
            if (pyha == (Index == 3)) {
                AsetaTekstinvari(lblPaiva[b], vari);
                AsetaTekstinvari(lblNimi[b], vari);
            }
        }
        break;
    case 4:
        for (QLabel *lbl : lblViikko)
            AsetaTekstinvari(lbl, vari);
        break;
    case 5:
        for (QLabel *lbl : lblViikonpaiva)
            AsetaTekstinvari(lbl, vari);
        for (QLabel *lbl :
            { lblKuukausiTeksti, lblVuosiTeksti, lblViikkoTeksti, lblKuukausiJaVuosi })
            AsetaTekstinvari(lbl, vari);
        break;
    default:
        break;
    }
}

// A window left open overnight moves its today marker at midnight. A precise timer, because a
// coarse one may be off by minutes over hours; one second late, so the clock has turned.
void frmKalenteri::AjastaKeskiyo()
{
    if (KiinteaTanaan.isValid())
        return;
    if (!tmrKeskiyo) {
        tmrKeskiyo = new QTimer(this);
        tmrKeskiyo->setObjectName(QStringLiteral("tmrKeskiyo"));
        tmrKeskiyo->setSingleShot(true);
        tmrKeskiyo->setTimerType(Qt::PreciseTimer);
        connect(tmrKeskiyo, &QTimer::timeout, this, &frmKalenteri::Keskiyo_Timer);
    }
    const QDateTime nyt = QDateTime::currentDateTime();
    const QDateTime keskiyo(nyt.date().addDays(1), QTime(0, 0));
    tmrKeskiyo->start(static_cast<int>(nyt.msecsTo(keskiyo)) + 1000);
}

void frmKalenteri::Keskiyo_Timer()
{
    PaivitaNakyma();
    AjastaKeskiyo();
}

// The timer does not run while the machine sleeps; a window woken on a later day catches up
// when it is next activated.
void frmKalenteri::changeEvent(QEvent *pTapahtuma)
{
    if (pTapahtuma->type() == QEvent::ActivationChange && isActiveWindow()
        && PiirrettyTanaan != Tanaan()) {
        PaivitaNakyma();
        AjastaKeskiyo();
    }
    QWidget::changeEvent(pTapahtuma);
}

// Enter presses the focused button, as Space does; there is no default button to fall back on.
bool frmKalenteri::eventFilter(QObject *pKohde, QEvent *pTapahtuma)
{
    if (pTapahtuma->type() == QEvent::KeyPress) {
        const int nappain = static_cast<QKeyEvent *>(pTapahtuma)->key();
        auto *painike = qobject_cast<QPushButton *>(pKohde);
        if (painike && (nappain == Qt::Key_Return || nappain == Qt::Key_Enter)) {
            painike->click();
            return true;
        }
    }
    return QWidget::eventFilter(pKohde, pTapahtuma);
}

// Only a shown window knows its screen's pixel ratio; the flags are drawn again for it, so they
// stay sharp on a high-DPI screen.
void frmKalenteri::showEvent(QShowEvent *pTapahtuma)
{
    const qreal suhde = devicePixelRatioF();
    if (imgLippu[0]->pixmap().devicePixelRatio() != suhde) {
        const QPixmap kuva = LippuKuva(suhde);
        for (QLabel *lippu : std::as_const(imgLippu))
            lippu->setPixmap(kuva);
    }
    QWidget::showEvent(pTapahtuma);
}

void frmKalenteri::closeEvent(QCloseEvent *pTapahtuma)
{
    TallennaVarit();
    QWidget::closeEvent(pTapahtuma);
}
