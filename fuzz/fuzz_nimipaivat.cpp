// libFuzzer target for the name-day file reader: any bytes go in as the contents of Nimet.Dat,
// and the tables and the result must stay sound whatever they are.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Kalenterisaannot.h"
#include "Nimipaivat.h"

namespace {

// A broken promise is a crash, so that libFuzzer keeps the input that broke it.
void Vaadi(bool pEhto, const char *pMita)
{
    if (!pEhto) {
        std::fprintf(stderr, "Nimipäivälukija rikkoi lupauksensa: %s\n", pMita);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *pData, std::size_t pKoko)
{
    const QByteArray sisalto = QByteArray::fromRawData(
        reinterpret_cast<const char *>(pData), static_cast<qsizetype>(pKoko));
    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    const Lataustulos tulos = LueNimipaivat(sisalto, nimet, alkuperaiset);

    Vaadi(tulos.Luettu >= 0 && tulos.Luettu <= NimipaivaKenttia, "luettujen määrä");
    Vaadi(tulos.Ok == tulos.Syy.isEmpty(), "syy vain lukukelvottomalla");
    Vaadi(tulos.Ok || tulos.Luettu == 0, "lukukelvottomasta ei kenttiä");
    Vaadi(nimet == alkuperaiset, "taulut samat");
    // Only what is not read as it stands is warned of: UTF-8 never is.
    Vaadi(!sisalto.isValidUtf8() || tulos.Varoitus.isEmpty(), "UTF-8 ilman varoitusta");

    // The fields are pieces of the decoded text, which has at most one UTF-16 unit per byte
    // (a skipped BOM and replacement characters included), so together they cannot be longer.
    // Days past the last field read stay empty.
    qsizetype pituus = 0;
    int kentta = 0;
    for (const Paivateksti &paiva : nimet) {
        if (++kentta <= tulos.Luettu)
            pituus += paiva.Teksti().size();
        else
            Vaadi(paiva == Paivateksti(), "lukematon kenttä koskematon");
    }
    Vaadi(pituus <= sisalto.size(), "kentät mahtuvat syötteeseen");

    // Whatever marks the fields start with, the year's days can be prepared from them, as the
    // window does for every year shown, and Easter ends up a holiday with its label first.
    if (tulos.Kokonainen()) {
        const int vuosi = 1 + static_cast<int>(pKoko % 9999);
        ValmisteleVuosi(alkuperaiset, vuosi, OhjelmanJuhlasaannot(), nimet);
        const Paivateksti &paiva = nimet.Paiva(LaskePaasiainen(vuosi));
        Vaadi(paiva.Pyha, "pääsiäinen pyhäpäivä");
        Vaadi(paiva.Teksti().startsWith(QStringLiteral("Pääsiäisp.")), "pääsiäisen nimi");
        Vaadi(
            !paiva.Juhlat.isEmpty() && paiva.Juhlat.front().Nimi == QStringLiteral("Pääsiäispäivä"),
            "pääsiäinen ensimmäisenä juhlana");
    }
    return 0;
}
