#include "Nimipaivat.h"

#include <algorithm>

#include "Paivataulu.h"

Nimipaiva EtsiNimi(const PaivaTekstit &pNimet, const QString &pHaettava)
{
    // Punctuation alone is part of no name: a comma would otherwise be found between any two.
    if (std::none_of(pHaettava.cbegin(), pHaettava.cend(),
            [](QChar pMerkki) { return pMerkki.isLetterOrNumber(); }))
        return {};
    // A label's words are joined with a no-break space; the user types an ordinary one.
    const auto tavallinen = [](QString pTeksti) { return pTeksti.replace(QChar(0xA0), u' '); };
    const QString haettava = tavallinen(pHaettava);
    const auto loytyy = [&haettava](QStringView pTeksti) {
        return pTeksti.contains(haettava, Qt::CaseInsensitive);
    };
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            const Paivateksti &paiva = pNimet.Paiva(m, d);
            const bool juhla =
                std::any_of(paiva.Juhlat.cbegin(), paiva.Juhlat.cend(), [&](const Juhla &pJuhla) {
                    return loytyy(pJuhla.Nimi)
                        || (pJuhla.Lyhenne.contains(QChar(0xA0))
                                ? loytyy(tavallinen(pJuhla.Lyhenne))
                                : loytyy(pJuhla.Lyhenne));
                });
            if (juhla)
                return { d, m };
            for (const QStringView nimi : QStringView(paiva.Nimilista).tokenize(u", ")) {
                if (loytyy(nimi))
                    return { d, m };
            }
        }
    }
    return {};
}
