#include "Asetukset.h"

#include <QSettings>

namespace {

const QString ZoomausAvain = QStringLiteral("Zoomaus");

} // namespace

void CAsetukset::Lue()
{
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    for (int i = 0; i <= 5; ++i) {
        const std::optional<qint32> vari = LueTallennettuVari(asetukset, i);
        VariTaulukko[i] = vari.value_or(OletusVarit[i]);
        Tallennetut[i] = vari.has_value();
        Vaurioituneet[i] = OnVaurioitunutVari(asetukset, i);
    }
    bool luku = false;
    const int zoomaus = LueAsetus(asetukset, ZoomausAvain, QString()).toInt(&luku);
    ZoomausNyt = luku ? std::optional<int>(zoomaus) : std::nullopt;
}

// A damaged value is not written over with the default that stood in for it: it stays as it is
// until the user sets that colour.
void CAsetukset::Tallenna() const
{
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    for (int i = 0; i <= 5; ++i) {
        if (!Vaurioituneet[i])
            TallennaAsetus(asetukset, VariAvain(i), QString::number(VariTaulukko[i]));
    }
    if (ZoomausNyt)
        TallennaAsetus(asetukset, ZoomausAvain, QString::number(*ZoomausNyt));
}

void CAsetukset::MerkitseAsetetuksi(int pIndeksi)
{
    if (pIndeksi >= 0 && pIndeksi <= 5)
        Vaurioituneet[pIndeksi] = false;
}

// The store is closed, and so written, before this returns.
void CAsetukset::PalautaOletusvarit()
{
    {
        QSettings asetukset(AsetusSovellus(), AsetusSovellus());
        PoistaVarit(asetukset);
    }
    VariTaulukko = OletusVarit;
    Tallennetut = {};
    Vaurioituneet = {};
}
