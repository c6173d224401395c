#include "Asetukset.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString ZoomausAvain = QStringLiteral("Zoomaus");

} // namespace

// A text and the ground it is drawn on: the window's labels on its background, and the three
// texts of the cells on the cells' background.
constexpr std::pair<int, int> Parit[] = { { 0, 5 }, { 1, 2 }, { 1, 3 }, { 1, 4 } };

void CAsetukset::Lue()
{
    IlmoitusLista.clear();
    const QString tiedosto = AsetusTiedosto();
    const QFileInfo tiedot(tiedosto);
    // QSettings would read the whole file into memory, and write it all back.
    if (tiedot.isFile() && tiedot.size() > RajaTavuina) {
        LiianSuuri = true;
        VariTaulukko = OletusVarit;
        Tallennetut = {};
        Vaurioituneet = {};
        ZoomausNyt.reset();
        IlmoitusLista << QStringLiteral("Asetustiedosto %1 on yli 1 Mt, joten sitä ei luettu: "
                                        "käytetään oletusasetuksia.")
                             .arg(tiedosto);
        return;
    }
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
    TarkistaParit();
}

// The defaults differ in every pair, so putting a pair back can spoil no other for good: the
// loop ends after at most one round per colour.
void CAsetukset::TarkistaParit()
{
    QStringList parit;
    for (bool muuttui = true; muuttui;) {
        muuttui = false;
        for (const auto &[pohja, teksti] : Parit) {
            if (VariTaulukko[pohja] != VariTaulukko[teksti])
                continue;
            parit << QStringLiteral("%1 ja %2").arg(VariAvain(pohja), VariAvain(teksti));
            for (const int i : { pohja, teksti }) {
                // A stored value that gives way stays in the store, as a damaged one does.
                Vaurioituneet[i] = Vaurioituneet[i] || Tallennetut[i];
                Tallennetut[i] = false;
                VariTaulukko[i] = OletusVarit[i];
            }
            muuttui = true;
        }
    }
    if (!parit.isEmpty())
        IlmoitusLista << QStringLiteral("Tallennetuissa väreissä teksti on samanvärinen kuin "
                                        "taustansa (%1), joten niiden tilalla käytetään "
                                        "oletusvärejä.")
                             .arg(parit.join(QStringLiteral(", ")));
}

// A damaged value is not written over with the default that stood in for it: it stays as it is
// until the user sets that colour.
void CAsetukset::Tallenna()
{
    if (LiianSuuri) {
        if (!Muutettu)
            return;
        // The old file goes aside whole; without that the fresh file is not written, since
        // QSettings would read and rewrite the large one.
        const QString tiedosto = AsetusTiedosto();
        QString sivuun = tiedosto + QStringLiteral(".liian-suuri");
        for (int n = 2; QFileInfo::exists(sivuun) && n < 100; ++n)
            sivuun = tiedosto + QStringLiteral(".liian-suuri.%1").arg(n);
        if (QFileInfo(tiedosto).isFile() && !QFile::rename(tiedosto, sivuun))
            return;
        LiianSuuri = false;
    }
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
    Muutettu = true;
}

// The store is closed, and so written, before this returns.
void CAsetukset::PalautaOletusvarit()
{
    VariTaulukko = OletusVarit;
    Tallennetut = {};
    Vaurioituneet = {};
    Muutettu = true;
    // A file too large to read is not opened: it goes aside, and the fresh one has the defaults.
    if (LiianSuuri) {
        Tallenna();
        return;
    }
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    PoistaVarit(asetukset);
}
