#pragma once

#include <array>
#include <optional>

#include <QStringList>

#include "Varit.h"

// The program's per-user settings as typed values, and the one owner of the store they live in
// (QSettings of AsetusSovellus(), section "Asetukset"; the keys and the stored texts are those of
// Varit.h). Lue reads the store and Tallenna writes it; in between the values are kept here.
// Writing is best effort: a store that cannot be written leaves the program as it was.
class CAsetukset
{
public:
    // Reads every setting from the store. A colour that is absent, out of range or damaged is the
    // default; a damaged one is not written over by Tallenna until it is set. Stored colours that
    // would draw a text in the colour of its ground give way to the defaults of that pair, and
    // are not written over either. A settings file over RajaTavuina is not read at all: every
    // setting is the default. What was wrong is said in Ilmoitukset.
    void Lue();
    // Writes the colours (but the damaged ones not set since) and the zoom step, if it has one.
    // A file too large to read is left untouched until the user changes a setting; then it is
    // kept beside under a new name (…conf.liian-suuri) and a fresh file holds Kuuvaro's own keys.
    void Tallenna();

    // Lines for the user, one per fault found by Lue, to be said once.
    const QStringList &Ilmoitukset() const { return IlmoitusLista; }
    static constexpr qint64 RajaTavuina = 1024 * 1024;

    // The six colours, &H00BBGGRR (Varit.h). The table may be written into; MerkitseAsetetuksi
    // then says which colour the user set.
    VariTaulu &Varit() { return VariTaulukko; }
    const VariTaulu &Varit() const { return VariTaulukko; }
    void MerkitseAsetetuksi(int pIndeksi);
    // Whether the store gave colour pIndeksi, rather than the default standing in for it.
    bool OnTallennettuVari(int pIndeksi) const { return Tallennetut.at(pIndeksi); }

    // The colours back to the defaults, in the store at once: their keys go, and nothing else.
    void PalautaOletusvarit();

    // The window's zoom step, in per cent, as stored: any number the key holds, for the window to
    // judge; nothing when it holds none.
    std::optional<int> Zoomaus() const { return ZoomausNyt; }
    void AsetaZoomaus(int pProsentti)
    {
        ZoomausNyt = pProsentti;
        Muutettu = true;
    }

private:
    void TarkistaParit();

    VariTaulu VariTaulukko = OletusVarit;
    std::array<bool, 6> Tallennetut {};
    std::array<bool, 6> Vaurioituneet {}; // stored damaged, and not set since
    std::optional<int> ZoomausNyt;
    bool LiianSuuri = false; // the file was too large to read, and is left as it is
    bool Muutettu = false; // the user has changed a setting in this run
    QStringList IlmoitusLista;
};
