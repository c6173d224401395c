#include "CKuukausiRuudukko.h"

#include <QCache>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSet>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <qdrawutil.h>

#include "Kohdistus.h"
#include "Kuvake.h"
#include "Ohjaimet.h"
#include "RuudukkoSaavutettava.h"
#include "Twipit.h"
#include "VariMuunnos.h"
#include "Varit.h"

namespace {

// The designed geometry, in twips.
constexpr double PaivaVasen = 795, PaivaYla = 360, PaivaLeveys = 1020, PaivaKorkeus = 945;
constexpr double ViikkoVasen = 120, ViikkoLeveys = 585, ViikkoKorkeus = 390;
constexpr double OtsikkoYla = 15, OtsikkoLeveys = 720, OtsikkoKorkeus = 330;
constexpr double LippuKoko = 240;

// The single border of the cells, which no colour setting changes.
const QColor ReunanVari(0x80, 0x80, 0x80);
const QColor KehyksenVari(0xFF, 0x00, 0x00);

// A day text is fitted by going down these steps until it fits the cell: the designed size, two
// smaller sizes, each then narrowed. The sizes are pixels of the designed window; a step is used
// only while its letters stay readable on the screen: at least 8 of the screen's own pixels high
// and narrowed to no less than 90 %. A sharper screen thus lets smaller designed sizes through.
struct Porras
{
    qreal Pikselit;
    int Venytys; // per cent of the normal width
};
constexpr Porras Portaat[] = { { 9, 100 }, { 8, 100 }, { 8, 90 }, { 7, 100 }, { 7, 90 }, { 6, 100 },
    { 6, 90 }, { 5, 100 }, { 5, 90 }, { 4, 100 }, { 4, 90 } };
constexpr int PortaitaKpl = int(std::size(Portaat));
constexpr qreal PieninNaytonPikselikoko = 8;

// Room kept free between a day text and its cell's border line, in designed pixels.
constexpr int TekstinReunus = 2;

// The steps readable at pMittakaava screen pixels per designed pixel; the first always is.
int LuettaviaPortaita(qreal pMittakaava)
{
    int n = 1;
    while (n < PortaitaKpl && Portaat[n].Pikselit * pMittakaava >= PieninNaytonPikselikoko - 0.001)
        ++n;
    return n;
}

// The single border of a cell: a line of a pixel on every side, as a sunken panel of one grey
// draws it.
void PiirraReuna(QPainter &pMaalari, const QRect &pAlue)
{
    pMaalari.fillRect(QRect(pAlue.left(), pAlue.top(), pAlue.width(), 1), ReunanVari);
    pMaalari.fillRect(QRect(pAlue.left(), pAlue.bottom(), pAlue.width(), 1), ReunanVari);
    pMaalari.fillRect(QRect(pAlue.left(), pAlue.top(), 1, pAlue.height()), ReunanVari);
    pMaalari.fillRect(QRect(pAlue.right(), pAlue.top(), 1, pAlue.height()), ReunanVari);
}

// Lays pTeksti out in pLeveys pixels, line under line pKorkeus apart, breaking between words
// (or anywhere with pMissaVain). False when a line is wider than pLeveys.
bool Rivita(
    QTextLayout &pAsettelu, qreal pLeveys, qreal pRivivali, bool pMissaVain, qreal &pKorkeus)
{
    QTextOption asetus(Qt::AlignHCenter);
    asetus.setWrapMode(
        pMissaVain ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    pAsettelu.setTextOption(asetus);
    bool mahtuu = true;
    qreal y = 0;
    pAsettelu.beginLayout();
    for (QTextLine rivi = pAsettelu.createLine(); rivi.isValid(); rivi = pAsettelu.createLine()) {
        rivi.setLineWidth(pLeveys);
        rivi.setPosition(QPointF(0, y));
        mahtuu = mahtuu && rivi.naturalTextWidth() <= pLeveys + 0.01;
        y += pRivivali;
    }
    pAsettelu.endLayout();
    pKorkeus = y;
    return mahtuu;
}

} // namespace

// What a day cell shows, all of it: two cells with the same key look the same to the pixel.
struct Ruudunavain
{
    int Paiva = 0;
    QString Teksti;
    qint32 Tekstivari = 0;
    qint32 Taustavari = 0;
    bool Liputus = false;
    QSize Koko; // of the cell, which rounding may make a pixel larger in some columns
    int Zoomaus = 100;
    qreal Suhde = 1; // device pixels per pixel
    bool operator==(const Ruudunavain &) const = default;
};

size_t qHash(const Ruudunavain &pAvain, size_t pSiemen = 0)
{
    return qHashMulti(pSiemen, pAvain.Paiva, pAvain.Teksti, pAvain.Tekstivari, pAvain.Taustavari,
        pAvain.Liputus, pAvain.Koko.width(), pAvain.Koko.height(), pAvain.Zoomaus, pAvain.Suhde);
}

// The glyphs of a cell's names and number cost far more to draw than a ready picture of the cell
// to copy, the more so the larger the window: at 200 % a cell has four times the pixels. A month's
// days keep their texts from year to year, so as the user goes through the years of one month the
// same cells come back, each in another column. A cell is kept as a picture from the second time
// it is drawn: one seen only once (the first paint, a month looked at once) costs no memory and no
// extra copy. The pictures are kept up to a budget, the least used going first.
struct CKuukausiRuudukko::Ruudunkuvat
{
    static constexpr int BudjettiKt = 8192;
    static constexpr qsizetype NahtyjaEnintaan = 2048;
    QCache<Ruudunavain, QPixmap> Kuvat { BudjettiKt };
    QSet<Ruudunavain> Nahdyt;
};

struct CKuukausiRuudukko::Asettelu
{
    QTextLayout Teksti;
    Sovitus Tulos;
};

// The fonts of one zoom of the grid.
struct CKuukausiRuudukko::Fontit
{
    explicit Fontit(qreal pZoomaus)
        : Numero(Fontti(QStringLiteral("MS Sans Serif"), 18, true, pZoomaus))
        , Viikko(Fontti(QStringLiteral("MS Sans Serif"), 13.5, false, pZoomaus))
        // A bordered label keeps its text half an "x" from the border it is aligned to: the
        // number stands that far below the top of its cell.
        , NumeronSisennys(QFontMetrics(Numero).horizontalAdvance(u'x') / 2)
        // The day text begins on the line below the number's baseline.
        , NimienYla(1 + NumeronSisennys + QFontMetrics(Numero).ascent() + 1)
    {
        // A step's pixels are points of a 96 dpi screen, as Fontti takes them.
        for (int i = 0; i < PortaitaKpl; ++i) {
            Nimet[i] =
                Fontti(QStringLiteral("MS Serif"), Portaat[i].Pikselit * 72 / 96, false, pZoomaus);
            Nimet[i].setStretch(Portaat[i].Venytys);
        }
    }

    QFont Numero;
    QFont Viikko;
    int NumeronSisennys;
    int NimienYla;
    std::array<QFont, PortaitaKpl> Nimet;
};

CKuukausiRuudukko::CKuukausiRuudukko(QWidget *parent)
    : QWidget(parent)
{
    // Before anything is told to a screen reader, which fixes the grid's interface for good.
    AsennaRuudukonSaavutettavuus();
    setObjectName(QStringLiteral("grdKuukausi"));
    setAccessibleName(QStringLiteral("Kuukausi"));
    setAccessibleDescription(QStringLiteral(
        "Nuolinäppäimet valitsevat päivän, Page Up ja Page Down vaihtavat kuukauden, Home näyttää "
        "tämän päivän ja Enter avaa päivän koko tekstin."));
    setGeometry(0, 0, RuudunAlue(35).right() + 1, RuudunAlue(36).bottom() + 1);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel of the grid is painted by the grid (the ground between its cells too), so the
    // window need not fill the ground under it first: half the pixels of a year change.
    setAttribute(Qt::WA_OpaquePaintEvent);
    KaytaOmaaKohdistusmerkkia(this);
    setMouseTracking(true);
}

CKuukausiRuudukko::~CKuukausiRuudukko() = default;

// Made once for each zoom step used: a step's fonts come back whenever the user returns to it.
const CKuukausiRuudukko::Fontit &CKuukausiRuudukko::Kirjasimet() const
{
    if (!FontitNyt) {
        static std::map<int, std::unique_ptr<Fontit>> fontit;
        std::unique_ptr<Fontit> &loytyi = fontit[qRound(ZoomausNyt * 100)];
        if (!loytyi)
            loytyi = std::make_unique<Fontit>(ZoomausNyt);
        FontitNyt = loytyi.get();
    }
    return *FontitNyt;
}

void CKuukausiRuudukko::AsetaZoomaus(qreal pZoomaus)
{
    if (qFuzzyCompare(pZoomaus, ZoomausNyt))
        return;
    ZoomausNyt = pZoomaus;
    FontitNyt = nullptr;
    Pohja = QRegion();
    resize(RuudunAlue(35).right() + 1, RuudunAlue(36).bottom() + 1);
    update();
}

QRect CKuukausiRuudukko::RuudunAlue(int b) const
{
    const int rivi = CKuukausiMalli::Rivi(b), sarake = CKuukausiMalli::Sarake(b);
    return TwipAlue(PaivaVasen + sarake * PaivaLeveys, PaivaYla + rivi * PaivaKorkeus, PaivaLeveys,
        PaivaKorkeus, ZoomausNyt);
}

QRect CKuukausiRuudukko::ViikonAlue(int pRivi) const
{
    const double yla = PaivaYla + pRivi * PaivaKorkeus + (PaivaKorkeus - ViikkoKorkeus) / 2;
    return TwipAlue(ViikkoVasen, yla, ViikkoLeveys, ViikkoKorkeus, ZoomausNyt);
}

QRect CKuukausiRuudukko::OtsikonAlue(int pSarake) const
{
    const double vasen = PaivaVasen + pSarake * PaivaLeveys + (PaivaLeveys - OtsikkoLeveys) / 2;
    return TwipAlue(vasen, OtsikkoYla, OtsikkoLeveys, OtsikkoKorkeus, ZoomausNyt);
}

// In the top right corner: a sixth of the cell's height down, a 3.5th of its width in from the
// right, counted from the cell's place in whole pixels.
QRect CKuukausiRuudukko::LipunAlue(int b) const
{
    const QRect solu = RuudunAlue(b);
    const double vasen = solu.x() * TwipejaPikselissa / ZoomausNyt,
                 yla = solu.y() * TwipejaPikselissa / ZoomausNyt;
    return TwipAlue(vasen + PaivaLeveys - PaivaLeveys / 3.5, yla + PaivaKorkeus / 6, LippuKoko,
        LippuKoko, ZoomausNyt);
}

// Under the number, clear of the border line by the text's own margin on every side.
QRect CKuukausiRuudukko::NimienAlue(int b) const
{
    const QRect solu = RuudunAlue(b);
    const int reuna = 1 + qRound(TekstinReunus * ZoomausNyt);
    return QRect(solu.left() + reuna, solu.top() + Kirjasimet().NimienYla, solu.width() - 2 * reuna,
        solu.height() - reuna - Kirjasimet().NimienYla);
}

int CKuukausiRuudukko::RuutuKohdassa(QPoint pPiste) const
{
    for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b) {
        if (RuudunAlue(b).contains(pPiste))
            return b;
    }
    return 0;
}

void CKuukausiRuudukko::NaytaMalli(const CKuukausiMalli &pMalli)
{
    MalliNyt = pMalli;
    const int paivia = QDate(pMalli.Vuosi(), pMalli.Kuukausi(), 1).daysInMonth();
    if (ValittuPaiva == 0) {
        const QDate tanaan = pMalli.Tanaan();
        ValittuPaiva = tanaan.year() == pMalli.Vuosi() && tanaan.month() == pMalli.Kuukausi()
            ? tanaan.day()
            : 1;
    }
    ValittuPaiva = qMin(ValittuPaiva, paivia);
    // Texts of a hundred months stay laid out; beyond that the oldest are not worth keeping.
    if (Asettelut.size() > 4000)
        Asettelut.clear();
    update();
    if (!Vaiti)
        IlmoitaKuukaudesta(this);
}

void CKuukausiRuudukko::AvaaPaiva(int b)
{
    const int paiva = MalliNyt.Ruutu(b).Paiva;
    if (paiva == 0)
        return;
    AsetaValinta(paiva);
    emit NimetKlikattu(b);
}

void CKuukausiRuudukko::AsetaViikonpaivat(const std::array<QString, 7> &pViikonPaivat)
{
    ViikonPaivat = pViikonPaivat;
    update();
}

void CKuukausiRuudukko::Valitse(QDate pPaiva)
{
    if (pPaiva.year() == MalliNyt.Vuosi() && pPaiva.month() == MalliNyt.Kuukausi())
        AsetaValinta(pPaiva.day());
}

void CKuukausiRuudukko::AsetaValinta(int pPaiva)
{
    if (pPaiva == ValittuPaiva)
        return;
    const int vanha = ValittuRuutu();
    ValittuPaiva = pPaiva;
    if (vanha > 0)
        update(RuudunAlue(vanha));
    update(RuudunAlue(ValittuRuutu()));
    if (!Vaiti)
        IlmoitaValinnasta(this);
}

CKuukausiRuudukko::Sovitus CKuukausiRuudukko::SovitaTeksti(const Paivateksti &pPaiva) const
{
    return Asettele(pPaiva).Tulos;
}

qreal CKuukausiRuudukko::Mittakaava() const
{
    return devicePixelRatioF() * ZoomausNyt;
}

// The largest readable step at which the whole text fits under the number. A text that does not
// fit even at the last readable step ends, at that step, after the last whole label or name that
// fits, with "…"; the model keeps the whole day for the tooltip, Enter, the clipboard and a
// screen reader.
const CKuukausiRuudukko::Asettelu &CKuukausiRuudukko::Asettele(const Paivateksti &pPaiva) const
{
    // The day's parts, each of which the text may end after: its labels, then its names.
    QStringList osat;
    for (const Juhla &juhla : pPaiva.Juhlat)
        osat << juhla.Lyhenne.trimmed();
    const qsizetype lyhenteita = osat.size();
    osat += pPaiva.Nimet();
    // The text up to part pMaara: the labels a space apart, then the names a comma apart.
    const auto alkuosa = [&osat, lyhenteita](qsizetype pMaara) {
        QString teksti;
        for (qsizetype i = 0; i < pMaara; ++i) {
            if (i > 0)
                teksti += i <= lyhenteita ? QStringLiteral(" ") : QStringLiteral(", ");
            teksti += osat[i];
        }
        return teksti;
    };
    const QString teksti = pPaiva.Teksti().trimmed();
    const qreal mittakaava = Mittakaava();
    const auto avain = std::make_pair(osat.join(u'\n'), mittakaava);
    if (const auto loytyi = Asettelut.constFind(avain); loytyi != Asettelut.cend())
        return *loytyi.value();

    auto asettelu = std::make_shared<Asettelu>();
    const QRect alue = NimienAlue(1);
    const qreal leveys = alue.width(), korkeus = alue.height();
    // Screen pixels per designed pixel: a step must be readable at this scale.
    const int portaita = LuettaviaPortaita(mittakaava);

    // A step whose lines could not hold the text even end to end is passed over without loading
    // its font: the text's width and line height at the designed size, scaled to the step, tell.
    // A step that might do is tried with its own font.
    const QFontMetricsF suunniteltu(Kirjasimet().Nimet[0]);
    const qreal pituus = suunniteltu.horizontalAdvance(teksti);
    int alku = 0;
    for (; alku < portaita - 1; ++alku) {
        const qreal koko = Portaat[alku].Pikselit / Portaat[0].Pikselit;
        const int riveja = int(korkeus / (suunniteltu.height() * koko));
        if (riveja * leveys >= 0.97 * pituus * koko * Portaat[alku].Venytys / 100)
            break;
    }
    const auto mahtuu = [&](const QString &pRivit, qreal pRivivali, bool pMissaVain) {
        asettelu->Teksti.setText(pRivit);
        qreal tarve = 0;
        return Rivita(asettelu->Teksti, leveys, pRivivali, pMissaVain, tarve)
            && tarve <= korkeus + 0.01;
    };
    for (int i = alku; i < portaita; ++i) {
        const QFont &fontti = Kirjasimet().Nimet[i];
        const qreal rivivali = QFontMetricsF(fontti).height();
        asettelu->Teksti.setFont(fontti);
        asettelu->Tulos = { i, false, Portaat[i].Pikselit * mittakaava, Portaat[i].Venytys, {} };
        if (mahtuu(teksti, rivivali, false))
            break;
        if (i < portaita - 1)
            continue;

        // The labels and names that fit, whole, and "…" after them.
        asettelu->Tulos.Lyhennetty = true;
        bool loytyi = false;
        for (qsizetype maara = osat.size() - 1; maara > 0 && !loytyi; --maara)
            loytyi = mahtuu(alkuosa(maara) + QStringLiteral("\u00A0…"), rivivali, false);
        if (loytyi)
            break;

        // Not even the first name fits (only a very long word of the user's own file): as many
        // lines as there is room for, the last one cut short.
        mahtuu(teksti, rivivali, true);
        const int riveja = qMax(1, int((korkeus + 0.01) / rivivali));
        QStringList rivit;
        for (int r = 0; r < riveja - 1 && r < asettelu->Teksti.lineCount(); ++r) {
            const QTextLine rivi = asettelu->Teksti.lineAt(r);
            rivit << teksti.mid(rivi.textStart(), rivi.textLength()).trimmed();
        }
        const QTextLine jatko =
            asettelu->Teksti.lineAt(qMin(riveja, asettelu->Teksti.lineCount()) - 1);
        rivit << QFontMetricsF(fontti).elidedText(
            teksti.mid(jatko.textStart()).trimmed(), Qt::ElideRight, leveys);
        mahtuu(rivit.join(QChar::LineSeparator), rivivali, true);
    }
    asettelu->Tulos.Naytetty = asettelu->Teksti.text();
    return *Asettelut.insert(avain, asettelu).value();
}

const QPixmap &CKuukausiRuudukko::Lippu()
{
    // The prepared picture for the screen's pixels at the zoom, shown at the zoomed size.
    const qreal suhde = devicePixelRatioF();
    if (LipunKuva.isNull() || LipunKuvanMittakaava != suhde * ZoomausNyt) {
        LipunKuvanMittakaava = suhde * ZoomausNyt;
        LipunKuva = LippuKuva(LipunKuvanMittakaava);
        LipunKuva.setDevicePixelRatio(suhde);
    }
    return LipunKuva;
}

void CKuukausiRuudukko::PiirraRuutu(QPainter &pMaalari, int b)
{
    if (const QPixmap *kuva = Ruudunkuva(b))
        pMaalari.drawPixmap(RuudunAlue(b).topLeft(), *kuva);
    else
        PiirraRuudunSisalto(pMaalari, b, RuudunAlue(b).topLeft());
}

int CKuukausiRuudukko::Ruudunkuvia() const
{
    return Kuvat ? int(Kuvat->Kuvat.size()) : 0;
}

// Cell b with its top left corner at pKohta: on the grid where it stands, or into its picture.
void CKuukausiRuudukko::PiirraRuudunSisalto(QPainter &pMaalari, int b, QPoint pKohta)
{
    const Paivaruutu &ruutu = MalliNyt.Ruutu(b);
    const QRect solu = RuudunAlue(b);
    const QPoint siirto = pKohta - solu.topLeft();
    const QRect alue = solu.translated(siirto);
    pMaalari.fillRect(alue, VariQColoriksi(ruutu.Taustavari));
    PiirraReuna(pMaalari, alue);
    if (ruutu.Paiva == 0)
        return;

    pMaalari.setPen(VariQColoriksi(ruutu.Tekstivari));
    pMaalari.setFont(Kirjasimet().Numero);
    pMaalari.drawText(alue.adjusted(1, 1 + Kirjasimet().NumeronSisennys, -1, -1),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextForceLeftToRight, QString::number(ruutu.Paiva));
    if (!ruutu.Teksti().trimmed().isEmpty())
        Asettele(ruutu.Tiedot).Teksti.draw(&pMaalari, NimienAlue(b).topLeft() + siirto);
    if (ruutu.Liputus)
        pMaalari.drawPixmap(LipunAlue(b).topLeft() + siirto, Lippu());
}

// The picture of cell b when it has one or is worth one now (see Ruudunkuvat), else null. A
// screen of a fractional pixel ratio places glyphs on fractions of its pixels, which a picture
// drawn elsewhere would not match: there every cell is drawn where it stands.
const QPixmap *CKuukausiRuudukko::Ruudunkuva(int b)
{
    const Paivaruutu &ruutu = MalliNyt.Ruutu(b);
    const qreal suhde = devicePixelRatioF();
    if (ruutu.Paiva == 0 || suhde != std::round(suhde))
        return nullptr;
    if (!Kuvat)
        Kuvat = std::make_unique<Ruudunkuvat>();
    const QRect alue = RuudunAlue(b);
    Ruudunavain avain { ruutu.Paiva, ruutu.Teksti(), ruutu.Tekstivari, ruutu.Taustavari,
        ruutu.Liputus, alue.size(), qRound(ZoomausNyt * 100), suhde };
    if (const QPixmap *kuva = Kuvat->Kuvat.object(avain))
        return kuva;
    if (!Kuvat->Nahdyt.contains(avain)) {
        if (Kuvat->Nahdyt.size() >= Ruudunkuvat::NahtyjaEnintaan)
            Kuvat->Nahdyt.clear();
        Kuvat->Nahdyt.insert(std::move(avain));
        return nullptr;
    }
    auto kuva = std::make_unique<QPixmap>(alue.size() * suhde);
    kuva->setDevicePixelRatio(suhde);
    {
        QPainter maalari(kuva.get());
        PiirraRuudunSisalto(maalari, b, QPoint(0, 0));
    }
    const int kt = int(qint64(kuva->width()) * kuva->height() * kuva->depth() / 8 / 1024) + 1;
    const QPixmap *tulos = kuva.get();
    if (!Kuvat->Kuvat.insert(avain, kuva.release(), kt))
        return nullptr;
    return tulos;
}

void CKuukausiRuudukko::paintEvent(QPaintEvent *pTapahtuma)
{
    QPainter maalari(this);
    const QRect alue = pTapahtuma->rect();

    if (Pohja.isEmpty()) {
        Pohja = QRegion(rect());
        for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b)
            Pohja -= RuudunAlue(b);
    }
    for (const QRect &vali : Pohja.intersected(alue))
        maalari.fillRect(vali, palette().window());

    for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b) {
        if (RuudunAlue(b).intersects(alue))
            PiirraRuutu(maalari, b);
    }
    for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b) {
        if (MalliNyt.Ruutu(b).Tanaan)
            qDrawPlainRect(&maalari, RuudunAlue(b), KehyksenVari, qRound(2 * ZoomausNyt));
    }
    // The selected day, while the grid has the keyboard: a mark that is not the red frame of today.
    if (const int b = ValittuRuutu(); hasFocus() && b > 0)
        PiirraKohdistusmerkki(maalari, RuudunAlue(b).adjusted(4, 4, -5, -5));

    maalari.setFont(Kirjasimet().Viikko);
    for (int r = 0; r < CKuukausiMalli::Riveja; ++r) {
        if (!MalliNyt.ViikkoNakyy(r) || !ViikonAlue(r).intersects(alue))
            continue;
        const QRect viikko = ViikonAlue(r);
        maalari.fillRect(viikko, VariQColoriksi(MalliNyt.Vari(1)));
        PiirraReuna(maalari, viikko);
        maalari.setPen(VariQColoriksi(MalliNyt.Vari(4)));
        maalari.drawText(viikko.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextForceLeftToRight,
            QString::number(MalliNyt.Viikko(r)));
    }
    maalari.setPen(VariQColoriksi(MalliNyt.Vari(5)));
    for (int i = 0; i < CKuukausiMalli::Sarakkeita; ++i) {
        if (OtsikonAlue(i).intersects(alue))
            maalari.drawText(
                OtsikonAlue(i), Qt::AlignCenter | Qt::TextForceLeftToRight, ViikonPaivat[i]);
    }
}

void CKuukausiRuudukko::Siirry(QDate pPaiva)
{
    if (!pPaiva.isValid() || pPaiva < QDate(1, 1, 1) || pPaiva > QDate(9999, 12, 31))
        return;
    if (pPaiva.year() == MalliNyt.Vuosi() && pPaiva.month() == MalliNyt.Kuukausi()) {
        AsetaValinta(pPaiva.day());
        return;
    }
    // The window gets there in steps (the year, the month, the day), and each step would tell a
    // screen reader of a day on the way: it hears only the day the move ends on.
    {
        const QScopedValueRollback vaiti(Vaiti, true);
        emit SiirryPaivaan(pPaiva);
    }
    IlmoitaKuukaudesta(this);
}

void CKuukausiRuudukko::keyPressEvent(QKeyEvent *pTapahtuma)
{
    // Shift+F10 opens the day's menu as the Menu key does.
    if (pTapahtuma->key() == Qt::Key_F10 && pTapahtuma->modifiers() == Qt::ShiftModifier) {
        QContextMenuEvent valikko(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&valikko);
        return;
    }
    const QDate valittu = Valittu();
    if (!valittu.isValid() || (pTapahtuma->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(pTapahtuma);
        return;
    }
    switch (pTapahtuma->key()) {
    case Qt::Key_Left:
        Siirry(valittu.addDays(-1));
        break;
    case Qt::Key_Right:
        Siirry(valittu.addDays(1));
        break;
    case Qt::Key_Up:
        Siirry(valittu.addDays(-7));
        break;
    case Qt::Key_Down:
        Siirry(valittu.addDays(7));
        break;
    case Qt::Key_PageUp:
        Siirry(valittu.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        Siirry(valittu.addMonths(1));
        break;
    case Qt::Key_Home:
        Siirry(MalliNyt.Tanaan());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (!pTapahtuma->isAutoRepeat())
            emit NimetKlikattu(ValittuRuutu());
        break;
    default:
        QWidget::keyPressEvent(pTapahtuma);
        return;
    }
    pTapahtuma->accept();
}

void CKuukausiRuudukko::mousePressEvent(QMouseEvent *pTapahtuma)
{
    Painettu = 0;
    if (pTapahtuma->button() == Qt::LeftButton) {
        const int b = RuutuKohdassa(pTapahtuma->position().toPoint());
        if (b > 0 && MalliNyt.Ruutu(b).Paiva > 0) {
            Painettu = b;
            AsetaValinta(MalliNyt.Ruutu(b).Paiva);
        }
    }
    QWidget::mousePressEvent(pTapahtuma);
}

// A click is a press and a release on the same day's text, like a button's.
void CKuukausiRuudukko::mouseReleaseEvent(QMouseEvent *pTapahtuma)
{
    const QPoint kohta = pTapahtuma->position().toPoint();
    const int b = std::exchange(Painettu, 0);
    if (pTapahtuma->button() == Qt::LeftButton && b > 0 && NimienAlue(b).contains(kohta))
        emit NimetKlikattu(b);
    QWidget::mouseReleaseEvent(pTapahtuma);
}

void CKuukausiRuudukko::mouseMoveEvent(QMouseEvent *pTapahtuma)
{
    const QPoint kohta = pTapahtuma->position().toPoint();
    const int b = RuutuKohdassa(kohta);
    const bool teksti =
        b > 0 && !MalliNyt.Ruutu(b).Teksti().trimmed().isEmpty() && NimienAlue(b).contains(kohta);
    const Qt::CursorShape muoto = teksti ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != muoto)
        setCursor(muoto);
    QWidget::mouseMoveEvent(pTapahtuma);
}

void CKuukausiRuudukko::focusInEvent(QFocusEvent *pTapahtuma)
{
    if (const int b = ValittuRuutu(); b > 0)
        update(RuudunAlue(b));
    QWidget::focusInEvent(pTapahtuma);
    // Qt tells a screen reader that the table itself has the focus only after this event; the
    // selected day follows, so that it is the cell the screen reader is left on.
    QTimer::singleShot(0, this, [this] { IlmoitaValinnasta(this); });
}

void CKuukausiRuudukko::focusOutEvent(QFocusEvent *pTapahtuma)
{
    if (const int b = ValittuRuutu(); b > 0)
        update(RuudunAlue(b));
    QWidget::focusOutEvent(pTapahtuma);
}

// The menu of a day: from the mouse on the day under it, from the keyboard on the selected day.
void CKuukausiRuudukko::contextMenuEvent(QContextMenuEvent *pTapahtuma)
{
    int b = 0;
    QPoint kohta = pTapahtuma->globalPos();
    if (pTapahtuma->reason() == QContextMenuEvent::Mouse) {
        b = RuutuKohdassa(pTapahtuma->pos());
        if (b > 0 && MalliNyt.Ruutu(b).Paiva > 0)
            AsetaValinta(MalliNyt.Ruutu(b).Paiva);
    } else if ((b = ValittuRuutu()) > 0) {
        kohta = mapToGlobal(RuudunAlue(b).center());
    }
    emit ValikkoPyydetty(b > 0 && MalliNyt.Ruutu(b).Paiva > 0 ? b : 0, kohta);
    pTapahtuma->accept();
}

// A day's whole text as a tooltip, whatever the cell has room for.
bool CKuukausiRuudukko::event(QEvent *pTapahtuma)
{
    if (pTapahtuma->type() == QEvent::ToolTip) {
        const auto *apu = static_cast<QHelpEvent *>(pTapahtuma);
        const int b = RuutuKohdassa(apu->pos());
        const QString teksti = b > 0 ? MalliNyt.Ruutu(b).Teksti().trimmed() : QString();
        if (teksti.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(apu->globalPos(), teksti, this, RuudunAlue(b));
        return true;
    }
    return QWidget::event(pTapahtuma);
}
