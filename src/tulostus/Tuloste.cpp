#include "Tuloste.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include "Paivantiedot.h"
#include "Viikot.h"

namespace {

// Sundays and holidays: a red dark enough to read as bold black on a black-and-white printer.
const QColor Punainen(0xb4, 0x00, 0x00);
const QColor Viivat(0x80, 0x80, 0x80);
const QColor Heikko(0x50, 0x50, 0x50);

// The flag's own measures and colours, those of its picture in the window: 18 × 11, the cross
// 3 wide at 5 from the hoist and 4 from the top.
const QColor LipunSininen(0x00, 0x2f, 0x6c);
const QColor LipunReuna(0x8a, 0x8f, 0x96);

const char16_t *const Viikonpaivat[] = { u"Ma", u"Ti", u"Ke", u"To", u"Pe", u"La", u"Su" };

QFont Kirjasin(qreal pKoko)
{
    QFont kirjasin(QString::fromLatin1(TulosteenKirjasin));
    kirjasin.setPointSizeF(pKoko);
    // Measured as drawn: the PDF holds outlines, not a screen's hinted pixels.
    kirjasin.setHintingPreference(QFont::PreferNoHinting);
    // A ligature would put "ﬁ" into the text that a reader's search and copy see ("Soﬁa"): a
    // letter spacing of its own, though of 100 %, makes Qt's shaping leave them out.
    kirjasin.setLetterSpacing(QFont::PercentageSpacing, 100);
    // No other family stands in for a missing glyph: the print has one.
    kirjasin.setStyleStrategy(QFont::NoFontMerging);
    return kirjasin;
}

// Heavy text (titles, headings, the numbers of Sundays and holidays) from the one regular font:
// the text drawn as text, which a reader's search and copy find once, and the outlines of the same
// glyphs stroked over it in its colour, a twenty-fourth of the size wide on the glyph's edge, as
// FreeType makes a bold of a regular face. A second, bold font would be embedded in every PDF and
// costs as much again to embed as the first; the digits keep their width either way.
void PiirraLihava(QPainter &pMaalari, QPointF pPerus, const QString &pTeksti)
{
    pMaalari.drawText(pPerus, pTeksti);
    const QFont kirjasin(pMaalari.font(), pMaalari.device());
    // A year prints the same few numbers hundreds of times: their outlines are made once, at the
    // origin, in whole device units (1/1200 in. in a PDF, invisible on paper), where the PDF's
    // six decimals of each coordinate compress to a fraction of the size.
    static QHash<QString, QPainterPath> reunoja;
    const QString avain =
        kirjasin.key() + u'|' + QString::number(pMaalari.device()->logicalDpiY()) + u'|' + pTeksti;
    auto loytyi = reunoja.constFind(avain);
    if (loytyi == reunoja.cend()) {
        QPainterPath reunat;
        reunat.addText(QPointF(), kirjasin, pTeksti);
        for (int i = 0; i < reunat.elementCount(); ++i) {
            const QPainterPath::Element kohta = reunat.elementAt(i);
            reunat.setElementPositionAt(i, qRound(kohta.x), qRound(kohta.y));
        }
        loytyi = reunoja.insert(avain, reunat);
    }
    const qreal em = kirjasin.pointSizeF() * pMaalari.device()->logicalDpiY() / 72;
    pMaalari.strokePath(loytyi->translated(qRound(pPerus.x()), qRound(pPerus.y())),
        QPen(pMaalari.pen().color(), em / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The same in pAlue aligned by pAlkaa, as QPainter::drawText places one line.
void PiirraLihava(QPainter &pMaalari, const QRectF &pAlue, int pAlkaa, const QString &pTeksti)
{
    const QFontMetricsF mitat(pMaalari.font(), pMaalari.device());
    qreal x = pAlue.left();
    if (pAlkaa & Qt::AlignHCenter)
        x = pAlue.center().x() - mitat.horizontalAdvance(pTeksti) / 2;
    else if (pAlkaa & Qt::AlignRight)
        x = pAlue.right() - mitat.horizontalAdvance(pTeksti);
    qreal y = pAlue.top() + mitat.ascent();
    if (pAlkaa & Qt::AlignVCenter)
        y = pAlue.center().y() + (mitat.ascent() - mitat.descent()) / 2;
    else if (pAlkaa & Qt::AlignBottom)
        y = pAlue.bottom() - mitat.descent();
    PiirraLihava(pMaalari, QPointF(x, y), pTeksti);
}

// A Sunday's or a holiday's number and weekday heavy, other text as it is.
void PiirraTeksti(
    QPainter &pMaalari, bool pLihava, const QRectF &pAlue, int pAlkaa, const QString &pTeksti)
{
    if (pLihava)
        PiirraLihava(pMaalari, pAlue, pAlkaa, pTeksti);
    else
        pMaalari.drawText(pAlue, pAlkaa, pTeksti);
}

// What is drawn on a page: the painter, and the device's pixels per point, so that every measure
// below is written in points whatever the device's resolution.
struct Sivu
{
    QPainter &Maalari;
    qreal K;
    // The page's size against A4 with its margins, the size the layouts are designed for: titles,
    // day numbers and spacing grow on A3 and shrink on A5; text never below PieninKirjainkoko.
    qreal S = 1;
    qreal Koko(qreal pPisteet) const { return qMax(PieninKirjainkoko, pPisteet * S); }
    qreal Mitta(qreal pPisteet) const { return pPisteet * S * K; }
    qreal operator()(qreal pPisteet) const { return pPisteet * K; }
    QFontMetricsF Mitat(const QFont &pKirjasin) const
    {
        return QFontMetricsF(pKirjasin, Maalari.device());
    }
};

// A paragraph of a day's text: its pieces, which are never broken, and their colour. Names keep
// their comma; a feast's name is broken between its words.
struct Kappale
{
    QStringList Palat;
    bool Punainen = false;
};

struct Rivi
{
    QString Teksti;
    bool Punainen = false;
};

QList<Kappale> PaivanKappaleet(const Paivateksti &pPaiva, bool pNimetEnsin)
{
    QList<Kappale> juhlat;
    for (const Juhla &juhla : pPaiva.Juhlat) {
        const QString nimi = juhla.Nimi.isEmpty() ? juhla.Lyhenne : juhla.Nimi;
        juhlat << Kappale { nimi.split(u' ', Qt::SkipEmptyParts), juhla.Pyha };
    }
    QList<Kappale> tulos;
    if (!pPaiva.Nimilista.isEmpty()) {
        QStringList nimet = pPaiva.Nimet();
        for (qsizetype i = 0; i + 1 < nimet.size(); ++i)
            nimet[i] += u',';
        tulos << Kappale { nimet, false };
    }
    if (pNimetEnsin)
        return tulos + juhlat;
    return juhlat + tulos;
}

// The paragraphs in lines no wider than pLeveys. False when a piece alone is wider.
bool Rivita(const QList<Kappale> &pKappaleet, const QFontMetricsF &pMitat, qreal pLeveys,
    QList<Rivi> &pRivit)
{
    bool mahtuu = true;
    for (const Kappale &kappale : pKappaleet) {
        QString rivi;
        for (const QString &pala : kappale.Palat) {
            if (pMitat.horizontalAdvance(pala) > pLeveys)
                mahtuu = false;
            const QString pidempi = rivi.isEmpty() ? pala : rivi + u' ' + pala;
            if (!rivi.isEmpty() && pMitat.horizontalAdvance(pidempi) > pLeveys) {
                pRivit << Rivi { rivi, kappale.Punainen };
                rivi = pala;
            } else {
                rivi = pidempi;
            }
        }
        if (!rivi.isEmpty())
            pRivit << Rivi { rivi, kappale.Punainen };
    }
    return mahtuu;
}

// The largest size from pSuurin down to PieninKirjainkoko, by half points, at which the text fits
// pAlue. When none does, the lines at the smallest size, Mahtuu false.
struct Sovitus
{
    QFont Kirjasin;
    QList<Rivi> Rivit;
    qreal Rivivali = 0;
    qreal Nousu = 0;
    bool Mahtuu = false;
};

Sovitus Sovita(const Sivu &pSivu, const QList<Kappale> &pKappaleet, QSizeF pAlue, qreal pSuurin)
{
    Sovitus sovitus;
    for (qreal koko = pSuurin; koko >= PieninKirjainkoko - 0.01; koko -= 0.5) {
        sovitus.Kirjasin = Kirjasin(koko);
        const QFontMetricsF mitat = pSivu.Mitat(sovitus.Kirjasin);
        sovitus.Rivit.clear();
        sovitus.Rivivali = mitat.lineSpacing();
        sovitus.Nousu = mitat.ascent();
        const bool leveys = Rivita(pKappaleet, mitat, pAlue.width(), sovitus.Rivit);
        sovitus.Mahtuu = leveys && sovitus.Rivit.size() * sovitus.Rivivali <= pAlue.height();
        if (sovitus.Mahtuu)
            break;
    }
    return sovitus;
}

// Draws the lines from the top of pAlue as far as they fit; returns the lines left over.
QList<Rivi> PiirraRivit(const Sivu &pSivu, const Sovitus &pSovitus, const QRectF &pAlue)
{
    QPainter &maalari = pSivu.Maalari;
    maalari.setFont(pSovitus.Kirjasin);
    qreal y = pAlue.top();
    qsizetype i = 0;
    for (; i < pSovitus.Rivit.size(); ++i) {
        if (y + pSovitus.Rivivali > pAlue.bottom() + 0.01)
            break;
        const Rivi &rivi = pSovitus.Rivit[i];
        maalari.setPen(rivi.Punainen ? Punainen : Qt::black);
        maalari.drawText(QPointF(pAlue.left(), y + pSovitus.Nousu), rivi.Teksti);
        y += pSovitus.Rivivali;
    }
    return pSovitus.Rivit.mid(i);
}

void PiirraLippu(QPainter &pMaalari, const QRectF &pAlue)
{
    const qreal yksikko = pAlue.width() / 18;
    const QRectF lippu(pAlue.topLeft(), QSizeF(18 * yksikko, 11 * yksikko));
    pMaalari.save();
    pMaalari.setPen(QPen(LipunReuna, 0.6 * yksikko));
    pMaalari.setBrush(Qt::white);
    pMaalari.drawRect(lippu.adjusted(0.3 * yksikko, 0.3 * yksikko, -0.3 * yksikko, -0.3 * yksikko));
    pMaalari.setPen(Qt::NoPen);
    pMaalari.setBrush(LipunSininen);
    pMaalari.drawRect(QRectF(lippu.left() + 5 * yksikko, lippu.top(), 3 * yksikko, lippu.height()));
    pMaalari.drawRect(QRectF(lippu.left(), lippu.top() + 4 * yksikko, lippu.width(), 3 * yksikko));
    pMaalari.restore();
}

bool Punaisella(QDate pPaiva, const Paivateksti &pTeksti)
{
    return pPaiva.dayOfWeek() == 7 || pTeksti.Pyha;
}

// A day number: red and bold on Sundays and holidays, so that a black-and-white print tells them
// apart too.
void PiirraNumero(const Sivu &pSivu, const QRectF &pAlue, int pAlkaa, QDate pPaiva,
    const Paivateksti &pTeksti, qreal pKoko)
{
    const bool punainen = Punaisella(pPaiva, pTeksti);
    pSivu.Maalari.setFont(Kirjasin(pKoko));
    pSivu.Maalari.setPen(punainen ? Punainen : Qt::black);
    PiirraTeksti(pSivu.Maalari, punainen, pAlue, pAlkaa, QString::number(pPaiva.day()));
}

// The footnote line of a text that did not fit its place: "24.6. Johannes, ..." at the smallest
// size.
QString Jatko(QDate pPaiva, const QList<Rivi> &pRivit)
{
    QStringList tekstit;
    for (const Rivi &rivi : pRivit)
        tekstit << rivi.Teksti;
    return QStringLiteral("%1.%2. %3")
        .arg(pPaiva.day())
        .arg(pPaiva.month())
        .arg(tekstit.join(u' '));
}

// The footer: first the texts that did not fit, then the key. Returns the height it takes.
qreal Alaosa(const Sivu &pSivu, const QStringList &pJatkot)
{
    // The smallest size is measured only for texts that run on: each size is a font of its own to
    // look up and load, and most pages have none.
    const qreal jatkot = pJatkot.isEmpty()
        ? 0
        : pJatkot.size() * pSivu.Mitat(Kirjasin(PieninKirjainkoko)).lineSpacing();
    const qreal selitys = pSivu.Mitat(Kirjasin(8)).lineSpacing();
    return jatkot + selitys + pSivu(4);
}

void PiirraAlaosa(const Sivu &pSivu, const QRectF &pSivunAlue, const QStringList &pJatkot,
    const QString &pSelitys, bool pLippu)
{
    QPainter &maalari = pSivu.Maalari;
    const qreal korkeus = Alaosa(pSivu, pJatkot);
    qreal y = pSivunAlue.bottom() - korkeus + pSivu(4);
    if (!pJatkot.isEmpty()) {
        const QFont pieni = Kirjasin(PieninKirjainkoko);
        const QFontMetricsF pienet = pSivu.Mitat(pieni);
        maalari.setFont(pieni);
        maalari.setPen(Qt::black);
        for (const QString &jatko : pJatkot) {
            maalari.drawText(QPointF(pSivunAlue.left(), y + pienet.ascent()), jatko);
            y += pienet.lineSpacing();
        }
    }
    // The key: a red bold day, the flag, the week numbers.
    const QFont selitys = Kirjasin(8);
    const QFontMetricsF mitat = pSivu.Mitat(selitys);
    qreal x = pSivunAlue.left();
    const qreal perus = y + mitat.ascent();
    maalari.setFont(selitys);
    maalari.setPen(Punainen);
    PiirraLihava(maalari, QPointF(x, perus), QStringLiteral("24"));
    x += mitat.horizontalAdvance(QStringLiteral("24 "));
    maalari.setPen(Qt::black);
    const QString pyha = QStringLiteral("sunnuntai tai pyhäpäivä");
    maalari.drawText(QPointF(x, perus), pyha);
    x += mitat.horizontalAdvance(pyha) + pSivu(16);
    if (pLippu) {
        PiirraLippu(maalari, QRectF(x, perus - mitat.ascent() * 0.8, pSivu(12), pSivu(8)));
        x += pSivu(15);
        const QString liputus = QStringLiteral("liputuspäivä");
        maalari.drawText(QPointF(x, perus), liputus);
        x += mitat.horizontalAdvance(liputus) + pSivu(16);
    }
    maalari.setPen(Heikko);
    maalari.drawText(QPointF(x, perus), pSelitys);
}

// The weeks of a month: the rows that hold its days, and the ISO week of each.
struct Kuukausirivit
{
    int Riveja = 0;
    int Ensimmainen = 0; // the column of day 1, 0 = Monday
    std::array<int, 6> Viikot {};
};

// The page's title across the top of pAlue, in black; returns the height it takes with the gap
// of pVali points under it.
qreal PiirraOtsikko(const Sivu &pSivu, const QRectF &pAlue, qreal pKoko, qreal pVali,
    Qt::Alignment pTasaus, const QString &pTeksti)
{
    const QFont kirjasin = Kirjasin(pSivu.Koko(pKoko));
    const qreal korkeus = pSivu.Mitat(kirjasin).height() + pSivu.Mitta(pVali);
    pSivu.Maalari.setFont(kirjasin);
    pSivu.Maalari.setPen(Qt::black);
    pSivu.Maalari.drawText(
        QRectF(pAlue.left(), pAlue.top(), pAlue.width(), korkeus), pTasaus | Qt::AlignTop, pTeksti);
    return korkeus;
}

Kuukausirivit Rivit(int pVuosi, int pKuukausi)
{
    const QDate ensimmainen(pVuosi, pKuukausi, 1);
    Kuukausirivit rivit;
    rivit.Ensimmainen = ensimmainen.dayOfWeek() - 1;
    rivit.Riveja = (rivit.Ensimmainen + ensimmainen.daysInMonth() + 6) / 7;
    rivit.Viikot = LaskeViikkonumerot(pVuosi, pKuukausi, LaskeViikkoAnkkuri(pVuosi));
    return rivit;
}

void PiirraKuukausi(
    const Sivu &pSivu, const QRectF &pAlue, int pVuosi, int pKuukausi, const PaivaTekstit &pTekstit)
{
    QPainter &maalari = pSivu.Maalari;
    const qreal otsikonKorkeus = PiirraOtsikko(pSivu, pAlue, 22, 6, Qt::AlignLeft,
        QStringLiteral("%1 %2").arg(KuukaudenNimi(pKuukausi)).arg(pVuosi));

    const QFont otsake = Kirjasin(pSivu.Koko(10));
    const qreal otsakkeenKorkeus = pSivu.Mitat(otsake).height() + pSivu.Mitta(4);
    const Kuukausirivit rivit = Rivit(pVuosi, pKuukausi);
    const qreal viikkosarake = pSivu.Mitta(24);
    const qreal sarake = (pAlue.width() - viikkosarake) / 7;
    const qreal ylos = pAlue.top() + otsikonKorkeus;
    const qreal valiin = pSivu.Mitta(3);
    const QFont numero = Kirjasin(pSivu.Koko(16));
    const qreal numeronKorkeus = pSivu.Mitat(numero).height();

    // Texts that do not fit their cells at the smallest size run on in the footer; the footer
    // then takes room from the rows, so the cells are fitted again for the smaller rows.
    QStringList jatkot;
    const QString selitys = QStringLiteral("vasemmalla ISO-viikon numero");
    for (int kierros = 0; kierros < 2; ++kierros) {
        const qreal alas = pAlue.bottom() - Alaosa(pSivu, jatkot);
        const qreal rivi = (alas - ylos - otsakkeenKorkeus) / rivit.Riveja;
        QStringList uudet;
        const bool piirra = kierros == 1;
        if (piirra) {
            maalari.setFont(otsake);
            maalari.setPen(Heikko);
            maalari.drawText(QRectF(pAlue.left(), ylos, viikkosarake, otsakkeenKorkeus),
                Qt::AlignCenter, QStringLiteral("Vk"));
            for (int s = 0; s < 7; ++s) {
                maalari.setPen(s == 6 ? Punainen : Qt::black);
                PiirraTeksti(maalari, s == 6,
                    QRectF(
                        pAlue.left() + viikkosarake + s * sarake, ylos, sarake, otsakkeenKorkeus),
                    Qt::AlignCenter, QString::fromUtf16(Viikonpaivat[s]));
            }
            maalari.setPen(QPen(Viivat, pSivu(0.5)));
            const qreal y0 = ylos + otsakkeenKorkeus;
            for (int r = 0; r <= rivit.Riveja; ++r)
                maalari.drawLine(
                    QPointF(pAlue.left(), y0 + r * rivi), QPointF(pAlue.right(), y0 + r * rivi));
            for (int s = 0; s <= 7; ++s) {
                const qreal x = pAlue.left() + viikkosarake + s * sarake;
                maalari.drawLine(QPointF(x, y0), QPointF(x, y0 + rivit.Riveja * rivi));
            }
            maalari.setFont(Kirjasin(pSivu.Koko(10)));
            maalari.setPen(Heikko);
            for (int r = 0; r < rivit.Riveja; ++r)
                maalari.drawText(
                    QRectF(pAlue.left(), y0 + r * rivi + valiin, viikkosarake, numeronKorkeus),
                    Qt::AlignCenter, QString::number(rivit.Viikot[r]));
        }
        const QDate ensimmainen(pVuosi, pKuukausi, 1);
        for (int d = 1; d <= ensimmainen.daysInMonth(); ++d) {
            const QDate paiva(pVuosi, pKuukausi, d);
            const int kohta = rivit.Ensimmainen + d - 1;
            const QRectF ruutu(pAlue.left() + viikkosarake + (kohta % 7) * sarake,
                ylos + otsakkeenKorkeus + (kohta / 7) * rivi, sarake, rivi);
            const QRectF sisa = ruutu.adjusted(valiin, valiin, -valiin, -valiin);
            const Paivateksti &teksti = pTekstit.Paiva(paiva);
            const QRectF tekstille = sisa.adjusted(0, numeronKorkeus + pSivu(1), 0, 0);
            const Sovitus sovitus =
                Sovita(pSivu, PaivanKappaleet(teksti, false), tekstille.size(), pSivu.Koko(11));
            if (!piirra) {
                if (!sovitus.Mahtuu)
                    uudet << QString();
                continue;
            }
            PiirraNumero(pSivu, sisa, Qt::AlignLeft | Qt::AlignTop, paiva, teksti, pSivu.Koko(16));
            if (teksti.Liputus)
                PiirraLippu(maalari,
                    QRectF(sisa.right() - pSivu.Mitta(18), sisa.top() + pSivu.Mitta(2),
                        pSivu.Mitta(18), pSivu.Mitta(11)));
            if (const QList<Rivi> yli = PiirraRivit(pSivu, sovitus, tekstille); !yli.isEmpty())
                uudet << Jatko(paiva, yli);
        }
        if (piirra) {
            PiirraAlaosa(pSivu, pAlue, uudet, selitys, true);
            break;
        }
        // Room for as many footnotes as the first pass found; the second draws what it finds.
        jatkot = QStringList(uudet.size(), QString());
    }
}

void PiirraVuosi(const Sivu &pSivu, const QRectF &pAlue, int pVuosi, const PaivaTekstit &pTekstit)
{
    QPainter &maalari = pSivu.Maalari;
    const qreal otsikonKorkeus =
        PiirraOtsikko(pSivu, pAlue, 26, 8, Qt::AlignHCenter, QString::number(pVuosi));

    const QString selitys = QStringLiteral("pienellä ISO-viikon numero");
    const qreal alas = pAlue.bottom() - Alaosa(pSivu, {});
    const int sarakkeita = pAlue.width() > pAlue.height() ? 4 : 3;
    const int riveja = 12 / sarakkeita;
    const qreal vali = pSivu.Mitta(14);
    const qreal leveys = (pAlue.width() - (sarakkeita - 1) * vali) / sarakkeita;
    const qreal korkeus = (alas - pAlue.top() - otsikonKorkeus - (riveja - 1) * vali) / riveja;
    const QFont nimi = Kirjasin(pSivu.Koko(12));
    const qreal nimenKorkeus = pSivu.Mitat(nimi).height() + pSivu.Mitta(3);
    const qreal solu = leveys / 8;
    const qreal rivi = (korkeus - nimenKorkeus) / 7;
    const qreal koko = qBound(PieninKirjainkoko, qMin(rivi, solu) / pSivu.K * 0.45, pSivu.Koko(10));
    const QFont viikko = Kirjasin(koko * 0.75);

    for (int k = 1; k <= 12; ++k) {
        const qreal x = pAlue.left() + ((k - 1) % sarakkeita) * (leveys + vali);
        const qreal y = pAlue.top() + otsikonKorkeus + ((k - 1) / sarakkeita) * (korkeus + vali);
        maalari.setFont(nimi);
        maalari.setPen(Qt::black);
        maalari.drawText(
            QRectF(x, y, leveys, nimenKorkeus), Qt::AlignLeft | Qt::AlignTop, KuukaudenNimi(k));
        const qreal y0 = y + nimenKorkeus;
        maalari.setFont(Kirjasin(koko));
        for (int s = 0; s < 7; ++s) {
            maalari.setPen(s == 6 ? Punainen : Qt::black);
            PiirraTeksti(maalari, s == 6, QRectF(x + (s + 1) * solu, y0, solu, rivi),
                Qt::AlignCenter, QString::fromUtf16(Viikonpaivat[s]));
        }
        maalari.setPen(QPen(Viivat, pSivu(0.5)));
        maalari.drawLine(QPointF(x, y0 + rivi), QPointF(x + leveys, y0 + rivi));
        const Kuukausirivit rivit = Rivit(pVuosi, k);
        maalari.setFont(viikko);
        maalari.setPen(Heikko);
        for (int r = 0; r < rivit.Riveja; ++r)
            maalari.drawText(QRectF(x, y0 + (r + 1) * rivi, solu, rivi),
                Qt::AlignLeft | Qt::AlignVCenter, QString::number(rivit.Viikot[r]));
        const QDate ensimmainen(pVuosi, k, 1);
        for (int d = 1; d <= ensimmainen.daysInMonth(); ++d) {
            const QDate paiva(pVuosi, k, d);
            const int kohta = rivit.Ensimmainen + d - 1;
            const QRectF ruutu(
                x + (kohta % 7 + 1) * solu, y0 + (kohta / 7 + 1) * rivi, solu * 0.7, rivi);
            const Paivateksti &teksti = pTekstit.Paiva(paiva);
            PiirraNumero(pSivu, ruutu, Qt::AlignRight | Qt::AlignVCenter, paiva, teksti, koko);
            if (teksti.Liputus)
                PiirraLippu(maalari,
                    QRectF(ruutu.right() + solu * 0.06, ruutu.center().y() - rivi * 0.42,
                        solu * 0.24, rivi));
        }
    }
    PiirraAlaosa(pSivu, pAlue, {}, selitys, true);
}

// The name list's day rows: day d of every month of the page on the same row, each row as high
// as its busiest day needs at the largest size from 7 points down at which all rows fit; the
// room left over is shared evenly. When none fits, the rows share the room by their needs at the
// smallest size, and what a day then lacks runs on in the footer.
struct Nimirivit
{
    qreal Koko = PieninKirjainkoko;
    std::array<qreal, 32> Ylareuna {}; // day d's row from Ylareuna[d - 1] to Ylareuna[d]
    qreal Ylavali = 0; // above the text of each row: half the room left over
};

Nimirivit JaaNimirivit(const Sivu &pSivu, int pVuosi, int pAlku, const PaivaTekstit &pTekstit,
    qreal pLeveys, qreal pYlos, qreal pKorkeus)
{
    const qreal vali = pSivu(1);
    Nimirivit rivit;
    std::array<int, 31> tarve {};
    int yhteensa = 0;
    qreal rivivali = 0;
    for (qreal koko = pSivu.Koko(7); koko >= PieninKirjainkoko - 0.01; koko -= 0.5) {
        rivit.Koko = koko;
        const QFontMetricsF mitat = pSivu.Mitat(Kirjasin(koko));
        rivivali = mitat.lineSpacing();
        yhteensa = 0;
        bool mahtuu = true;
        for (int d = 1; d <= 31; ++d) {
            tarve[d - 1] = 1;
            for (int k = pAlku; k < pAlku + 6; ++k) {
                const QDate paiva(pVuosi, k, d);
                if (!paiva.isValid())
                    continue;
                QList<Rivi> riveja;
                mahtuu &=
                    Rivita(PaivanKappaleet(pTekstit.Paiva(paiva), true), mitat, pLeveys, riveja);
                tarve[d - 1] = qMax(tarve[d - 1], int(riveja.size()));
            }
            yhteensa += tarve[d - 1];
        }
        if (mahtuu && yhteensa * rivivali + 31 * vali <= pKorkeus)
            break;
    }
    const qreal tarvitaan = yhteensa * rivivali + 31 * vali;
    const qreal lisaa = qMax(0.0, (pKorkeus - tarvitaan) / 31);
    const qreal kerroin = tarvitaan > pKorkeus ? pKorkeus / tarvitaan : 1.0;
    rivit.Ylavali = lisaa / 2;
    rivit.Ylareuna[0] = pYlos;
    for (int d = 1; d <= 31; ++d)
        rivit.Ylareuna[d] =
            rivit.Ylareuna[d - 1] + (tarve[d - 1] * rivivali + vali) * kerroin + lisaa;
    return rivit;
}

void PiirraNimiluettelo(
    const Sivu &pSivu, const QRectF &pAlue, int pVuosi, int pAlku, const PaivaTekstit &pTekstit)
{
    QPainter &maalari = pSivu.Maalari;
    const qreal otsikonKorkeus = PiirraOtsikko(pSivu, pAlue, 16, 4, Qt::AlignLeft,
        QStringLiteral("Nimipäivät ja juhlat %1, %2–%3")
            .arg(pVuosi)
            .arg(KuukaudenNimi(pAlku).toLower().chopped(3))
            .arg(KuukaudenNimi(pAlku + 5).toLower()));

    const QFont nimi = Kirjasin(pSivu.Koko(10));
    const qreal nimenKorkeus = pSivu.Mitat(nimi).height() + pSivu.Mitta(2);
    const qreal vali = pSivu.Mitta(5);
    const qreal leveys = (pAlue.width() - 5 * vali) / 6;
    const qreal ylos = pAlue.top() + otsikonKorkeus + nimenKorkeus;
    const qreal numero = pSivu.Mitta(11);
    const qreal viikonpaiva = pSivu.Mitta(12.5);
    const qreal tekstinLeveys = leveys - numero - viikonpaiva;
    const QString selitys = QStringLiteral("viiva viikkojen välissä");

    QStringList jatkot;
    for (int kierros = 0; kierros < 2; ++kierros) {
        const qreal alas = pAlue.bottom() - Alaosa(pSivu, jatkot);
        const Nimirivit rivit =
            JaaNimirivit(pSivu, pVuosi, pAlku, pTekstit, tekstinLeveys, ylos, alas - ylos);
        const bool piirra = kierros == 1;
        QStringList uudet;
        for (int k = pAlku; k < pAlku + 6; ++k) {
            const qreal x = pAlue.left() + (k - pAlku) * (leveys + vali);
            if (piirra) {
                maalari.setFont(nimi);
                maalari.setPen(Qt::black);
                maalari.drawText(QRectF(x, ylos - nimenKorkeus, leveys, nimenKorkeus),
                    Qt::AlignLeft | Qt::AlignTop, KuukaudenNimi(k));
            }
            const QDate ensimmainen(pVuosi, k, 1);
            for (int d = 1; d <= ensimmainen.daysInMonth(); ++d) {
                const QDate paiva(pVuosi, k, d);
                const Paivateksti &teksti = pTekstit.Paiva(paiva);
                const qreal ylareuna = rivit.Ylareuna[d - 1];
                const qreal y = ylareuna + rivit.Ylavali;
                const qreal rivi = rivit.Ylareuna[d] - y;
                const QRectF tekstille(
                    x + numero + viikonpaiva, y + pSivu(0.5), tekstinLeveys, rivi - pSivu(0.5));
                const Sovitus sovitus =
                    Sovita(pSivu, PaivanKappaleet(teksti, true), tekstille.size(), rivit.Koko);
                if (!piirra) {
                    if (!sovitus.Mahtuu)
                        uudet << QString();
                    continue;
                }
                const QRectF alku(x, y + pSivu(0.5), numero - pSivu(2), rivi);
                PiirraNumero(
                    pSivu, alku, Qt::AlignRight | Qt::AlignTop, paiva, teksti, pSivu.Koko(7));
                const bool punainen = Punaisella(paiva, teksti);
                maalari.setFont(Kirjasin(pSivu.Koko(6.5)));
                maalari.setPen(punainen ? Punainen : Qt::black);
                const QRectF viikonpaivalle(x + numero, y + pSivu(0.9), viikonpaiva, rivi);
                const QString lyhenne =
                    QString::fromUtf16(Viikonpaivat[paiva.dayOfWeek() - 1]).toLower();
                PiirraTeksti(
                    maalari, punainen, viikonpaivalle, Qt::AlignLeft | Qt::AlignTop, lyhenne);
                if (const QList<Rivi> yli = PiirraRivit(pSivu, sovitus, tekstille); !yli.isEmpty())
                    uudet << Jatko(paiva, yli);
                // A thin line under each Sunday, between the weeks.
                if (paiva.dayOfWeek() == 7 && d < ensimmainen.daysInMonth()) {
                    maalari.setPen(QPen(Viivat, pSivu(0.4)));
                    maalari.drawLine(QPointF(x, y + rivi), QPointF(x + leveys, y + rivi));
                }
            }
        }
        if (piirra) {
            PiirraAlaosa(pSivu, pAlue, uudet, selitys, false);
            break;
        }
        jatkot = QStringList(uudet.size(), QString());
    }
}

} // namespace

QString KuukaudenNimi(int pKuukausi)
{
    static const char16_t *const nimet[] = { u"Tammikuu", u"Helmikuu", u"Maaliskuu", u"Huhtikuu",
        u"Toukokuu", u"Kesäkuu", u"Heinäkuu", u"Elokuu", u"Syyskuu", u"Lokakuu", u"Marraskuu",
        u"Joulukuu" };
    return QString::fromUtf16(nimet[pKuukausi - 1]);
}

QList<Tulostesivu> KuukaudenSivut(int pVuosi, int pKuukausi)
{
    return { Tulostesivu { Asettelu::Kuukausi, pVuosi, pKuukausi } };
}

QList<Tulostesivu> KuukausienSivut(int pVuosi)
{
    QList<Tulostesivu> sivut;
    for (int k = 1; k <= 12; ++k)
        sivut << Tulostesivu { Asettelu::Kuukausi, pVuosi, k };
    return sivut;
}

QList<Tulostesivu> VuodenSivut(int pVuosi)
{
    return { Tulostesivu { Asettelu::Vuosi, pVuosi, 0 } };
}

QList<Tulostesivu> NimiluettelonSivut(int pVuosi)
{
    return { Tulostesivu { Asettelu::Nimiluettelo, pVuosi, 1 },
        Tulostesivu { Asettelu::Nimiluettelo, pVuosi, 7 } };
}

QPageLayout::Orientation Suunta(Asettelu pLaji)
{
    return pLaji == Asettelu::Kuukausi ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QString TulosteenOtsikko(const QList<Tulostesivu> &pSivut)
{
    if (pSivut.isEmpty())
        return QStringLiteral("Kuuvaro");
    const Tulostesivu &sivu = pSivut.first();
    if (pSivut.size() == 1 && sivu.Laji == Asettelu::Kuukausi)
        return QStringLiteral("Kuuvaro – %1 %2").arg(KuukaudenNimi(sivu.Kuukausi)).arg(sivu.Vuosi);
    if (sivu.Laji == Asettelu::Nimiluettelo)
        return QStringLiteral("Kuuvaro – Nimipäivät %1").arg(sivu.Vuosi);
    return QStringLiteral("Kuuvaro – %1").arg(sivu.Vuosi);
}

bool PiirraSivut(
    QPagedPaintDevice &pLaite, const QList<Tulostesivu> &pSivut, const PaivaTekstit &pAlkuperaiset)
{
    QPainter maalari;
    if (!maalari.begin(&pLaite))
        return false;
    maalari.setRenderHint(QPainter::Antialiasing);
    Sivu sivu { maalari, pLaite.logicalDpiY() / 72.0 };
    const QRectF alue(0, 0, pLaite.width(), pLaite.height());
    // A4 within margins of 10 mm, in points: 538.6 × 785.2.
    const QSizeF a4(sivu(538.6), sivu(785.2));
    const qreal lyhyt = qMin(alue.width(), alue.height());
    const qreal pitka = qMax(alue.width(), alue.height());
    sivu.S = qBound(0.5, qMin(lyhyt / a4.width(), pitka / a4.height()), 2.0);
    // Each year's texts are prepared once, however many of its pages there are.
    QMap<int, PaivaTekstit> vuodet;
    for (qsizetype i = 0; i < pSivut.size(); ++i) {
        const Tulostesivu &tulostettava = pSivut[i];
        if (i > 0 && !pLaite.newPage())
            return false;
        auto tekstit = vuodet.find(tulostettava.Vuosi);
        if (tekstit == vuodet.end())
            tekstit =
                vuodet.insert(tulostettava.Vuosi, VuodenTekstit(pAlkuperaiset, tulostettava.Vuosi));
        switch (tulostettava.Laji) {
        case Asettelu::Kuukausi:
            PiirraKuukausi(sivu, alue, tulostettava.Vuosi, tulostettava.Kuukausi, *tekstit);
            break;
        case Asettelu::Vuosi:
            PiirraVuosi(sivu, alue, tulostettava.Vuosi, *tekstit);
            break;
        case Asettelu::Nimiluettelo:
            PiirraNimiluettelo(sivu, alue, tulostettava.Vuosi, tulostettava.Kuukausi, *tekstit);
            break;
        }
    }
    return maalari.end();
}

QByteArray PdfTuloste(const QList<Tulostesivu> &pSivut, const PaivaTekstit &pAlkuperaiset,
    QPageSize::PageSizeId pPaperi)
{
    QBuffer puskuri;
    puskuri.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&puskuri);
        pdf.setTitle(TulosteenOtsikko(pSivut));
        pdf.setCreator(QStringLiteral("Kuuvaro"));
        const Asettelu laji = pSivut.isEmpty() ? Asettelu::Kuukausi : pSivut.first().Laji;
        pdf.setPageLayout(QPageLayout(
            QPageSize(pPaperi), Suunta(laji), QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        if (!PiirraSivut(pdf, pSivut, pAlkuperaiset))
            return {};
    }
    return puskuri.data();
}

QPageSize::PageSizeId PaperiNimelta(const QString &pNimi)
{
    if (pNimi.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return QPageSize::A4;
    if (pNimi.compare(QLatin1String("A3"), Qt::CaseInsensitive) == 0)
        return QPageSize::A3;
    if (pNimi.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        return QPageSize::Letter;
    return QPageSize::Custom;
}
