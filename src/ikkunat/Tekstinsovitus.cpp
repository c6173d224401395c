#include "Tekstinsovitus.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextOption>

int LuettaviaPortaita(qreal pMittakaava)
{
    int n = 1;
    while (n < PortaitaKpl && Portaat[n].Pikselit * pMittakaava >= PieninNaytonPikselikoko - 0.001)
        ++n;
    return n;
}

namespace {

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

// The largest readable step at which the whole text fits under the number. A text that does not
// fit even at the last readable step ends, at that step, after the last whole label or name that
// fits, with "…"; the model keeps the whole day for the tooltip, Enter, the clipboard and a
// screen reader.
const CTekstinSovitin::Asettelu &CTekstinSovitin::Asettele(const Paivateksti &pPaiva,
    const std::array<QFont, PortaitaKpl> &pFontit, QSize pAlue, qreal pMittakaava) const
{
    // The day as the cache knows it: its labels each ended by a line break, then its names as the
    // list holds them. A day without feasts is its name list itself, so a redraw of a laid-out
    // cell costs no new string.
    QString tunniste;
    for (const Juhla &juhla : pPaiva.Juhlat)
        tunniste += juhla.Lyhenne.trimmed() + u'\n';
    tunniste = tunniste.isEmpty() ? pPaiva.Nimilista : tunniste + pPaiva.Nimilista;
    const qreal mittakaava = pMittakaava;
    const auto avain = std::make_pair(tunniste, mittakaava);
    if (const auto loytyi = Asettelut.constFind(avain); loytyi != Asettelut.cend())
        return *loytyi.value();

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

    auto asettelu = std::make_shared<Asettelu>();
    const qreal leveys = pAlue.width(), korkeus = pAlue.height();
    // Screen pixels per designed pixel: a step must be readable at this scale.
    const int portaita = LuettaviaPortaita(mittakaava);

    // A step whose lines could not hold the text even end to end is passed over without loading
    // its font: the text's width and line height at the designed size, scaled to the step, tell.
    // A step that might do is tried with its own font.
    const QFontMetricsF suunniteltu(pFontit[0]);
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
        const QFont &fontti = pFontit[i];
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
