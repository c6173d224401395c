#pragma once

#include <QDate>
#include <QString>

#include <array>

#include "Muistettavat.h"
#include "Nimipaivat.h"
#include "Varit.h"

// A cell's kind, which picks its text colour: a weekday, the Sunday column (a holiday on a Sunday
// stays one), or a weekday holiday of the month.
enum class Ruutulaji { Arkipaiva, Sunnuntai, Pyhapaiva };

// One cell of the month grid.
struct Paivaruutu
{
    int Paiva = 0; // day of the month; 0 in a cell without a day
    bool Pyha = false; // a holiday
    bool Liputus = false; // a flag day: the cell carries the flag
    bool Sunnuntai = false; // in the Sunday column
    bool Tanaan = false; // today's cell, framed in red
    Ruutulaji Tag = Ruutulaji::Arkipaiva;
    qint32 Tekstivari = 0; // &H00BBGGRR
    qint32 Taustavari = 0;
    Paivateksti Tiedot; // the day as the year's table has it
    QList<Muistettava> Muistettavat; // the user's remembered names among the day's

    // The day's text: feast labels and names.
    QString Teksti() const { return Tiedot.Teksti(); }
    bool operator==(const Paivaruutu &) const = default;
};

// What the month grid shows of one month of one year: 6 rows × 7 cells, Monday first, and the
// week number of every row. A plain value made from the year, the month, the year's prepared day
// texts, today and the colour table: the grid draws it and a screen reader reads it, so the two
// cannot disagree.
class CKuukausiMalli
{
public:
    static constexpr int Riveja = 6;
    static constexpr int Sarakkeita = 7;
    static constexpr int Ruutuja = Riveja * Sarakkeita;
    // The window has cells 1..37 only: a month of 31 days from a Sunday ends in cell 37, and the
    // title and the buttons stand where cells 38..42 would be.
    static constexpr int Paivaruutuja = 37;

    // Cells 1..42, row by row; cell b lies in row (b - 1) / 7 and column (b - 1) % 7.
    static int Rivi(int b) { return (b - 1) / Sarakkeita; }
    static int Sarake(int b) { return (b - 1) % Sarakkeita; }
    static int RuutuKohdassa(int pRivi, int pSarake) { return pRivi * Sarakkeita + pSarake + 1; }

    // Draws month pKuukausi of pVuosi into the cells: the days from the month's first weekday,
    // their texts with holiday colours and flags from their kinds, and the red frame on pTanaan
    // when it falls in the month. The week numbers are left as they were.
    void NaytaKuukausi(int pVuosi, int pKuukausi, const PaivaTekstit &pNimet, QDate pTanaan,
        const VariTaulu &pVarit);

    // Marks the cells' remembered names, the entries of pHakemisto among their names; after
    // NaytaKuukausi.
    void MerkitseMuistettavat(const CMuistettavienHakemisto &pHakemisto);

    // The six rows' week numbers of the month drawn, from the week-1 anchor of its year.
    void NaytaViikkonumerot(QDate pViikkoAnkkuri);

    // Takes colour pIndeksi of pVarit into the cells, the week cells and the headers.
    void MuutaVari(int pIndeksi, const VariTaulu &pVarit);

    int Vuosi() const { return VuosiNyt; }
    // The day the model took for today when the month was drawn.
    QDate Tanaan() const { return TanaanNyt; }
    int Kuukausi() const { return KuukausiNyt; }
    const Paivaruutu &Ruutu(int b) const { return Ruudut[b - 1]; }
    int Viikko(int pRivi) const { return Viikot[pRivi]; }
    // Rows 0..4 always show their week numbers, also an empty fifth row; the sixth only when
    // it holds a day.
    bool ViikkoNakyy(int pRivi) const { return pRivi < 5 || Ruutu(36).Paiva > 0; }
    qint32 Vari(int pIndeksi) const { return Varit[pIndeksi]; }

    // The cell of day pPaiva of the month, or 0.
    int RuutuPaivalle(int pPaiva) const;
    // The date in cell b, or an invalid date for a cell without a day.
    QDate Paivamaara(int b) const;

    bool operator==(const CKuukausiMalli &) const = default;

private:
    void MerkitsePyhaksi(int b);
    void LisaaLippu(int b);
    void Varita(Paivaruutu &pRuutu) const;

    int VuosiNyt = 0;
    int KuukausiNyt = 0;
    QDate TanaanNyt;
    int EnsimmainenRuutu = 1; // the cell of day 1
    std::array<Paivaruutu, Ruutuja> Ruudut {};
    std::array<int, Riveja> Viikot {};
    VariTaulu Varit = OletusVarit;
};
