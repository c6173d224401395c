#include "Tekstinsovitus.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <vector>

int LuettaviaPortaita(qreal pMittakaava)
{
    int n = 1;
    while (n < PortaitaKpl && Portaat[n].Pikselit * pMittakaava >= PieninNaytonPikselikoko - 0.001)
        ++n;
    return n;
}

namespace {

// The weight of a feast's label, which sets it apart from the day's names.
constexpr QFont::Weight LyhenteenPaino = QFont::Bold;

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

// A day's parts as a cell shows them: its feasts' labels, then its names, up to a bound.
struct Osat
{
    QStringList Lyhenteet;
    QStringList Nimet;
    // The day held more than the bound: the last part may be only the start of one, and the day
    // does not fit whole at any step.
    bool Katkaistu = false;
    std::vector<qsizetype> Loput; // where each part ends in the text of all of them

    qsizetype Maara() const { return Lyhenteet.size() + Nimet.size(); }
    qsizetype Loppu(qsizetype pOsa) const { return Loput[size_t(pOsa)]; }
    // The first pMaara parts: the labels a space apart, then the names a comma apart, on a line
    // of their own after the labels with pErillaan; with pJatko "…" after them.
    QString Teksti(qsizetype pMaara, bool pErillaan, bool pJatko) const
    {
        QString teksti;
        for (qsizetype i = 0; i < pMaara; ++i) {
            if (i > 0) {
                if (i < Lyhenteet.size())
                    teksti += u' ';
                else if (i == Lyhenteet.size())
                    teksti += pErillaan ? QChar(QChar::LineSeparator) : QChar(u' ');
                else
                    teksti += QStringLiteral(", ");
            }
            teksti += i < Lyhenteet.size() ? Lyhenteet[i] : Nimet[i - Lyhenteet.size()];
        }
        if (pJatko)
            teksti += QStringLiteral("\u00A0…");
        return teksti;
    }
};

// The most characters a cell of pLeveys × pKorkeus can show in pFontti, the smallest readable
// step's: its lines full of the font's narrowest common letters. Signs of no width (combining
// marks alone) are not counted on: a day made of them is cut at the bound.
qsizetype Merkkiraja(const QFont &pFontti, qreal pLeveys, qreal pKorkeus)
{
    const QFontMetricsF mitat(pFontti);
    qreal kapein = pLeveys;
    for (const QChar merkki : QStringView(u" .,:;'|!ijlI"))
        kapein = qMin(kapein, mitat.horizontalAdvance(merkki));
    kapein = qMax<qreal>(kapein, 1);
    return (qsizetype(pKorkeus / mitat.height()) + 1) * (qsizetype(pLeveys / kapein) + 1);
}

// Day pPaiva's parts, as many as pRaja characters hold.
Osat Paivanosat(const Paivateksti &pPaiva, qsizetype pRaja)
{
    Osat osat;
    qsizetype kaytetty = 0;
    // A part ends its separator (a space after a label, ", " between names) and its own length
    // after the part before it.
    const auto lisaa = [&](QStringList &pKohde, QString pOsa) {
        const bool nimi = &pKohde == &osat.Nimet;
        const qsizetype vali = osat.Loput.empty() ? 0 : (nimi && !osat.Nimet.isEmpty() ? 2 : 1);
        osat.Loput.push_back((osat.Loput.empty() ? 0 : osat.Loput.back()) + vali + pOsa.size());
        kaytetty += vali + pOsa.size();
        pKohde << std::move(pOsa);
    };
    for (const Juhla &juhla : pPaiva.Juhlat) {
        const QString lyhenne = juhla.Lyhenne.trimmed();
        if (kaytetty + lyhenne.size() > pRaja) {
            osat.Katkaistu = true;
            lisaa(osat.Lyhenteet, lyhenne.left(qMax<qsizetype>(1, pRaja - kaytetty)));
            return osat;
        }
        lisaa(osat.Lyhenteet, lyhenne);
    }
    // Only the start of a long list is split into names.
    const qsizetype jaljella = qMax<qsizetype>(1, pRaja - kaytetty);
    osat.Katkaistu = pPaiva.Nimilista.size() > jaljella;
    for (QString &nimi : Paivateksti::NimetListasta(
             osat.Katkaistu ? pPaiva.Nimilista.left(jaljella) : pPaiva.Nimilista))
        lisaa(osat.Nimet, std::move(nimi));
    return osat;
}

// pAsettelu's text: the first pMaara parts of pOsat as Osat::Teksti gives them, the labels in a
// heavier weight than the names unless they have a line of their own.
void AsetaTeksti(QTextLayout &pAsettelu, const Osat &pOsat, qsizetype pMaara, bool pErillaan,
    bool pJatko, const QStringList &pKorostetut)
{
    pAsettelu.setText(pOsat.Teksti(pMaara, pErillaan, pJatko));
    QList<QTextLayout::FormatRange> muodot;
    const qsizetype lyhenteita = qMin(pMaara, pOsat.Lyhenteet.size());
    if (lyhenteita > 0 && !(pErillaan && pMaara > lyhenteita)) {
        QTextLayout::FormatRange lihava;
        lihava.start = 0;
        lihava.length = int(pOsat.Loppu(lyhenteita - 1));
        lihava.format.setFontWeight(LyhenteenPaino);
        muodot << lihava;
    }
    // A remembered name: bold and underlined. A separator is as long on its own line as within
    // one, so each part ends where Loppu says in every arrangement.
    for (qsizetype i = lyhenteita; i < pMaara && !pKorostetut.isEmpty(); ++i) {
        const QString &nimi = pOsat.Nimet[i - pOsat.Lyhenteet.size()];
        if (!pKorostetut.contains(nimi, Qt::CaseInsensitive))
            continue;
        QTextLayout::FormatRange korostus;
        korostus.start = int(pOsat.Loppu(i) - nimi.size());
        korostus.length = int(nimi.size());
        korostus.format.setFontWeight(QFont::Bold);
        korostus.format.setFontUnderline(true);
        muodot << korostus;
    }
    if (muodot.isEmpty())
        pAsettelu.clearFormats();
    else
        pAsettelu.setFormats(muodot);
}

} // namespace

// The largest readable step at which the whole text fits under the number. A text that does not
// fit even at the last readable step ends, at that step, after the last whole label or name that
// fits, with "…"; the model keeps the whole day for the tooltip, Enter, the clipboard and a
// screen reader.
//
// The feasts' labels stand apart from the names at every step: on a line of their own when the
// day fits so at the step, else in a heavier weight before the names. (Bold labels on their own
// line too would cut more days at the small steps, for no clearer parting.)
//
// The work is bounded by what a cell can show, not by what the day holds: a user's own file may
// give a day a megabyte of names, or one word that long, and only as much of it is laid out as
// the smallest readable step could show in the cell were it all of the narrowest letters.
const CTekstinSovitin::Asettelu &CTekstinSovitin::Asettele(const Paivateksti &pPaiva,
    const std::array<QFont, PortaitaKpl> &pFontit, QSize pAlue, qreal pMittakaava,
    const QStringList &pKorostetut) const
{
    // The day as the cache knows it: its labels each ended by a line break, then its names as the
    // list holds them. A day without feasts is its name list itself, so a redraw of a laid-out
    // cell costs no new string.
    QString tunniste;
    for (const Juhla &juhla : pPaiva.Juhlat)
        tunniste += juhla.Lyhenne.trimmed() + u'\n';
    tunniste = tunniste.isEmpty() ? pPaiva.Nimilista : tunniste + pPaiva.Nimilista;
    // The emphasised names after a separator no name holds: a day laid out plain is another.
    if (!pKorostetut.isEmpty())
        tunniste += u'\x1F' + pKorostetut.join(u'\x1F');
    const qreal mittakaava = pMittakaava;
    const auto avain = std::make_pair(tunniste, mittakaava);
    if (const auto loytyi = Asettelut.constFind(avain); loytyi != Asettelut.cend())
        return *loytyi.value();

    auto asettelu = std::make_shared<Asettelu>();
    const qreal leveys = pAlue.width(), korkeus = pAlue.height();
    // Screen pixels per designed pixel: a step must be readable at this scale. Below the last
    // readable step of the ladder one more, the readable floor itself, when the ladder stops
    // above it: at 125 % the ladder's last readable step is 8.75 screen pixels, whose three
    // lines leave the room of a fourth at 8 unused.
    int portaita = LuettaviaPortaita(mittakaava);
    std::array<Porras, PortaitaKpl + 1> portaat {};
    std::array<QFont, PortaitaKpl + 1> fontit;
    std::copy(std::begin(Portaat), std::end(Portaat), portaat.begin());
    std::copy(pFontit.begin(), pFontit.end(), fontit.begin());
    if (Portaat[portaita - 1].Pikselit * mittakaava > PieninNaytonPikselikoko + 0.01) {
        const qreal pikselit = PieninNaytonPikselikoko / mittakaava;
        portaat[portaita] = { pikselit, Portaat[PortaitaKpl - 1].Venytys };
        fontit[portaita] = pFontit[0];
        fontit[portaita].setPointSizeF(pFontit[0].pointSizeF() * pikselit / Portaat[0].Pikselit);
        fontit[portaita].setStretch(portaat[portaita].Venytys);
        ++portaita;
    }
    const Osat osat = Paivanosat(pPaiva, Merkkiraja(fontit[portaita - 1], leveys, korkeus));
    const qsizetype kaikki = osat.Maara();
    const bool erikseen = !osat.Lyhenteet.isEmpty() && !osat.Nimet.isEmpty();

    // A step whose lines could not hold the text even end to end is passed over without loading
    // its font: the text's width and line height at the designed size, scaled to the step, tell.
    // A step that might do is tried with its own font. A text longer than the bound goes straight
    // to the last step.
    int alku = osat.Katkaistu ? portaita - 1 : 0;
    if (!osat.Katkaistu) {
        const QFontMetricsF suunniteltu(fontit[0]);
        const qreal pituus = suunniteltu.horizontalAdvance(osat.Teksti(kaikki, false, false));
        for (; alku < portaita - 1; ++alku) {
            const qreal koko = portaat[alku].Pikselit / portaat[0].Pikselit;
            const int riveja = int(korkeus / (suunniteltu.height() * koko));
            if (riveja * leveys >= 0.97 * pituus * koko * portaat[alku].Venytys / 100)
                break;
        }
    }
    // Lays out the first pMaara parts, the labels on a line of their own with pErillaan and "…"
    // after them with pJatko; true when they fit the cell.
    qreal rivivali = 0;
    const auto mahtuu = [&](qsizetype pMaara, bool pErillaan, bool pJatko) {
        AsetaTeksti(asettelu->Teksti, osat, pMaara, pErillaan, pJatko, pKorostetut);
        qreal tarve = 0;
        return Rivita(asettelu->Teksti, leveys, rivivali, false, tarve) && tarve <= korkeus + 0.01;
    };
    for (int i = alku; i < portaita; ++i) {
        const QFont &fontti = fontit[i];
        rivivali = QFontMetricsF(fontti).height();
        asettelu->Teksti.setFont(fontti);
        asettelu->Tulos = { i, false, portaat[i].Pikselit * mittakaava, portaat[i].Venytys, {},
            false, {} };
        if (!osat.Katkaistu
            && ((erikseen && mahtuu(kaikki, true, false)) || mahtuu(kaikki, false, false)))
            break;
        if (i < portaita - 1)
            continue;

        // The labels and names that fit, whole, and "…" after them. Laid out end to end, the
        // parts that end on the lines the cell holds tell how many can fit at most: the search
        // starts one above them, not at the end of a list that may be thousands long.
        asettelu->Tulos.Lyhennetty = true;
        if (osat.Katkaistu)
            mahtuu(kaikki, false, false);
        const int mahtuvia = qMax(1, int((korkeus + 0.01) / rivivali));
        qsizetype yla = kaikki - 1;
        if (asettelu->Teksti.lineCount() > mahtuvia) {
            const QTextLine viimeinen = asettelu->Teksti.lineAt(mahtuvia - 1);
            const qsizetype loppu = viimeinen.textStart() + viimeinen.textLength();
            qsizetype paattyneita = 0;
            while (paattyneita < kaikki && osat.Loppu(paattyneita) <= loppu)
                ++paattyneita;
            yla = qMin(yla, paattyneita + 1);
        }
        bool loytyi = false;
        for (qsizetype maara = yla; maara > 0 && !loytyi; --maara)
            loytyi = (erikseen && maara > osat.Lyhenteet.size() && mahtuu(maara, true, true))
                || mahtuu(maara, false, true);
        if (loytyi)
            break;

        // Not even the first part fits (only a very long word of the user's own file): as many
        // lines as there is room for, the last one cut short.
        const QString teksti = osat.Teksti(kaikki, false, false);
        AsetaTeksti(asettelu->Teksti, osat, kaikki, false, false, {});
        qreal tarve = 0;
        Rivita(asettelu->Teksti, leveys, rivivali, true, tarve);
        QStringList rivit;
        for (int r = 0; r < mahtuvia - 1 && r < asettelu->Teksti.lineCount(); ++r) {
            const QTextLine rivi = asettelu->Teksti.lineAt(r);
            rivit << teksti.mid(rivi.textStart(), rivi.textLength()).trimmed();
        }
        const QTextLine jatko =
            asettelu->Teksti.lineAt(qMin(mahtuvia, asettelu->Teksti.lineCount()) - 1);
        QString viimeinen = teksti.mid(jatko.textStart()).trimmed();
        // The bound's cut is a cut too, though the start of the text might end within the line.
        if (osat.Katkaistu)
            viimeinen += u'…';
        rivit << QFontMetricsF(fontti).elidedText(viimeinen, Qt::ElideRight, leveys);
        asettelu->Teksti.setText(rivit.join(QChar::LineSeparator));
        asettelu->Teksti.clearFormats();
        Rivita(asettelu->Teksti, leveys, rivivali, true, tarve);
    }
    asettelu->Tulos.Naytetty = asettelu->Teksti.text();
    for (const QTextLayout::FormatRange &muoto : asettelu->Teksti.formats()) {
        if (muoto.format.fontUnderline())
            asettelu->Tulos.Korostetut << asettelu->Tulos.Naytetty.mid(muoto.start, muoto.length);
        else
            asettelu->Tulos.LihavatLyhenteet = true;
    }
    return *Asettelut.insert(avain, asettelu).value();
}
