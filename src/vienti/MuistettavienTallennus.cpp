#include "MuistettavienTallennus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The line's bytes, counted: a line may be there twice (two blank lines).
QHash<QByteArray, int> Laske(const CMuistettavat &pLista)
{
    QHash<QByteArray, int> maarat;
    for (const MuistettavaRivi &rivi : pLista.Rivit())
        ++maarat[rivi.Alkuperainen];
    return maarat;
}

// pOmat with what changed between pPohja and pNyt: lines the other save removed go from pOmat
// too, lines it added come after pOmat's.
CMuistettavat Yhdista(const CMuistettavat &pPohja, const CMuistettavat &pNyt,
    const CMuistettavat &pOmat, const PaivaTekstit *pLuettelo)
{
    QHash<QByteArray, int> pohja = Laske(pPohja);
    QHash<QByteArray, int> nyt = Laske(pNyt);
    QByteArray tavut;
    QHash<QByteArray, int> poistetut;
    for (auto it = pohja.cbegin(); it != pohja.cend(); ++it) {
        if (const int ero = it.value() - nyt.value(it.key()); ero > 0)
            poistetut.insert(it.key(), ero);
    }
    QHash<QByteArray, int> omat;
    for (const MuistettavaRivi &rivi : pOmat.Rivit()) {
        if (int &poisto = poistetut[rivi.Alkuperainen]; poisto > 0) {
            --poisto;
            continue;
        }
        ++omat[rivi.Alkuperainen];
        tavut += rivi.Alkuperainen + '\n';
    }
    for (const MuistettavaRivi &rivi : pNyt.Rivit()) {
        int &pohjassa = pohja[rivi.Alkuperainen];
        if (pohjassa > 0) {
            --pohjassa;
            continue;
        }
        // Added by the other save; kept unless this list has the same line already.
        if (int &omissa = omat[rivi.Alkuperainen]; omissa > 0) {
            --omissa;
            continue;
        }
        tavut += rivi.Alkuperainen + '\n';
    }
    return CMuistettavat::Jasenna(tavut, pLuettelo);
}

} // namespace

Muistettavientallennus TallennaMuistettavat(const QString &pPolku, const CMuistettavat &pLista,
    const QByteArray &pPohja, const PaivaTekstit *pLuettelo)
{
    Muistettavientallennus tulos;
    const Muistettavatulos nyt = LueMuistettavatiedosto(pPolku, pLuettelo);
    if (!nyt.Ok) {
        tulos.Ok = false;
        tulos.Syy = nyt.Syy + QStringLiteral(" Muutoksia ei tallennettu.");
        return tulos;
    }
    tulos.Lista = pLista;
    if (nyt.Sisalto != pPohja) {
        tulos.Lista = Yhdista(CMuistettavat::Jasenna(pPohja), nyt.Lista, pLista, pLuettelo);
        tulos.Yhdistetty = true;
    }
    tulos.Sisalto = tulos.Lista.Tavuina();
    if (!QDir().mkpath(QFileInfo(pPolku).absolutePath())) {
        tulos.Ok = false;
        tulos.Syy = QStringLiteral("Kansiota %1 ei voitu luoda.")
                        .arg(QDir::toNativeSeparators(QFileInfo(pPolku).absolutePath()));
        return tulos;
    }
    static_cast<Kirjoitustulos &>(tulos) =
        KirjoitaTiedostoon(QFile::encodeName(pPolku), tulos.Sisalto, pPolku);
    return tulos;
}
