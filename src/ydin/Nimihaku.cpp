#include "Nimihaku.h"

#include <algorithm>
#include <optional>

#include "Paivataulu.h"

namespace {

bool SuomenKirjain(QChar pMerkki)
{
    return pMerkki == u'å' || pMerkki == u'ä' || pMerkki == u'ö';
}

// The letter a composed one is made on: "é" is "e" and "ǘ" is "u". Å, ä and ö are not asked.
void LisaaPerusmuoto(QString &pTulos, QChar pMerkki)
{
    if (pMerkki.decompositionTag() == QChar::Canonical) {
        const QString osat = pMerkki.decomposition();
        for (const QChar osa : osat) {
            if (osa.category() != QChar::Mark_NonSpacing)
                LisaaPerusmuoto(pTulos, osa);
        }
        return;
    }
    if (pMerkki.category() != QChar::Mark_NonSpacing)
        pTulos += pMerkki;
}

int Jarjestys(const Nimiosuma &pOsuma)
{
    return int(pOsuma.Laji) * 2 + int(pOsuma.Juhla);
}

QString PaivaTekstina(int pPaiva, int pKuukausi, int pVuosi)
{
    return pVuosi > 0 ? QStringLiteral("%1.%2.%3.").arg(pPaiva).arg(pKuukausi).arg(pVuosi)
                      : QStringLiteral("%1.%2.").arg(pPaiva).arg(pKuukausi);
}

} // namespace

QString HakuMuoto(QStringView pTeksti)
{
    // Nearly every name is ASCII with å, ä and ö, already composed: folding their case is all they
    // need, and a search compares every name of the list, so they skip the normalisation.
    if (std::all_of(pTeksti.begin(), pTeksti.end(), [](QChar pMerkki) {
            return pMerkki.unicode() < 0x80 || SuomenKirjain(pMerkki.toLower());
        }))
        return pTeksti.toString().toLower().trimmed();
    QString tulos;
    tulos.reserve(pTeksti.size());
    // The composed forms first, so that a name typed with a combining mark ("a" + U+0308) is
    // the same as one written with "ä".
    const QString taitettu =
        pTeksti.toString().normalized(QString::NormalizationForm_C).toCaseFolded();
    for (const QChar merkki : taitettu) {
        if (merkki == QChar(0xA0))
            tulos += u' ';
        else if (merkki.unicode() < 0x80 || SuomenKirjain(merkki))
            tulos += merkki;
        else
            LisaaPerusmuoto(tulos, merkki);
    }
    return tulos.trimmed();
}

QList<Nimiosuma> HaeNimea(const PaivaTekstit &pNimet, const QString &pHaettava)
{
    const QString haettava = HakuMuoto(pHaettava);
    // Punctuation alone is part of no name: a comma would otherwise be found between any two.
    if (std::none_of(haettava.cbegin(), haettava.cend(),
            [](QChar pMerkki) { return pMerkki.isLetterOrNumber(); }))
        return {};
    const auto laji = [&haettava](const QString &pTeksti) -> std::optional<Osumanlaji> {
        const QString teksti = HakuMuoto(pTeksti);
        if (teksti == haettava)
            return Osumanlaji::Sama;
        if (teksti.startsWith(haettava))
            return Osumanlaji::Alku;
        if (teksti.contains(haettava))
            return Osumanlaji::Osa;
        return std::nullopt;
    };

    QList<Nimiosuma> osumat;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            const Paivateksti &paiva = pNimet.Paiva(m, d);
            for (const Juhla &juhla : paiva.Juhlat) {
                // The full name or the label, whichever holds it better.
                const auto nimella = laji(juhla.Nimi);
                const auto lyhenteella = laji(juhla.Lyhenne);
                if (nimella || lyhenteella)
                    osumat.append({ juhla.Nimi, { d, m }, true,
                        std::min(nimella.value_or(Osumanlaji::Osa),
                            lyhenteella.value_or(Osumanlaji::Osa)) });
            }
            for (const QStringView nimi : QStringView(paiva.Nimilista).tokenize(u", ")) {
                const QString teksti = nimi.toString();
                const auto nimenLaji = laji(teksti);
                if (!nimenLaji)
                    continue;
                // A common year's 28 February holds the names of the entry 29 too.
                const bool jo = m == 2 && d == 29
                    && std::any_of(osumat.cbegin(), osumat.cend(), [&](const Nimiosuma &pOsuma) {
                           return pOsuma.Paiva == Nimipaiva { 28, 2 } && pOsuma.Nimi == teksti;
                       });
                if (!jo)
                    osumat.append({ teksti, { d, m }, false, *nimenLaji });
            }
        }
    }
    std::stable_sort(osumat.begin(), osumat.end(),
        [](const Nimiosuma &a, const Nimiosuma &b) { return Jarjestys(a) < Jarjestys(b); });
    // A part of a name is the answer only when nothing is or begins with what was asked for.
    if (!osumat.isEmpty() && osumat.front().Laji != Osumanlaji::Osa)
        osumat.erase(std::find_if(osumat.begin(), osumat.end(),
                         [](const Nimiosuma &pOsuma) { return pOsuma.Laji == Osumanlaji::Osa; }),
            osumat.end());
    return osumat;
}

Nimipaiva EtsiNimi(const PaivaTekstit &pNimet, const QString &pHaettava)
{
    const QList<Nimiosuma> osumat = HaeNimea(pNimet, pHaettava);
    return osumat.isEmpty() ? Nimipaiva {} : osumat.front().Paiva;
}

QString OsumanPaiva(const Nimiosuma &pOsuma, int pVuosi)
{
    int paiva = pOsuma.Paiva.Paiva;
    if (pVuosi > 0 && pOsuma.Paiva.Kuukausi == 2 && paiva == 29 && !QDate::isLeapYear(pVuosi))
        paiva = 28;
    return PaivaTekstina(paiva, pOsuma.Paiva.Kuukausi, pVuosi);
}

QString OsumanLause(const Nimiosuma &pOsuma, const QString &pHaettava, int pVuosi, bool pNimenVuosi)
{
    if (pOsuma.Juhla)
        return QStringLiteral("%1 on %2").arg(pOsuma.Nimi, OsumanPaiva(pOsuma, pVuosi));
    const QString paiva = OsumanPaiva(pOsuma, pNimenVuosi ? pVuosi : 0);
    if (HakuMuoto(pOsuma.Nimi) == HakuMuoto(pHaettava))
        return QStringLiteral("Antamasi nimen nimipäivä on %1").arg(paiva);
    return QStringLiteral("Nimi %1: nimipäivä %2").arg(pOsuma.Nimi, paiva);
}

QString HaunVastaus(
    const QList<Nimiosuma> &pOsumat, const QString &pHaettava, int pVuosi, int pMuitaEnintaan)
{
    Q_ASSERT(!pOsumat.isEmpty());
    if (pOsumat.size() == 1)
        return OsumanLause(pOsumat.front(), pHaettava, pVuosi, false);
    // A name's day is the same every year, a feast's is the year's.
    const auto kohta = [pVuosi](const Nimiosuma &pOsuma) {
        return pOsuma.Nimi + u' ' + OsumanPaiva(pOsuma, pOsuma.Juhla ? pVuosi : 0);
    };
    QStringList muut;
    for (qsizetype i = 1; i < pOsumat.size() && muut.size() < pMuitaEnintaan; ++i)
        muut << kohta(pOsumat[i]);
    if (pOsumat.size() - 1 > muut.size())
        muut << QStringLiteral("…");
    return QStringLiteral("%1: %2 — muita: %3")
        .arg(pHaettava.trimmed(), kohta(pOsumat.front()), muut.join(QStringLiteral(", ")));
}
