#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include "Nimipaivat.h"

// Bytes of a name-day file, read from the device only as far as the fields need and never past
// NimipaivaTiedostonRaja: a file of the right 366 lines followed by gigabytes of anything, or a
// device that never ends, costs no more than the bound.
class CTavut
{
public:
    explicit CTavut(QIODevice &pLahde)
        : Lahde(pLahde)
    {
    }

    // Whether byte pKohta is there, reading on when it is not yet; false at the end of the data
    // and at the bound.
    bool On(qsizetype pKohta)
    {
        while (pKohta >= Puskuri.size() && !Loppu && !Raja)
            LueLisaa();
        return pKohta < Puskuri.size();
    }

    char operator[](qsizetype pKohta) const { return Puskuri[pKohta]; }

    // True when reading stopped at the bound with more data behind it.
    bool RajaVastassa() const { return Raja || (Katkaistu && Loppu); }

    // Reads on to the end of the data or to the bound; returns the number of bytes there.
    qsizetype LueLoppuun()
    {
        while (!Loppu && !Raja)
            LueLisaa();
        return Puskuri.size();
    }

    // Bytes made from a source that went on past the bound: their end counts as the bound.
    void MerkitseKatkaistuksi() { Katkaistu = true; }

    // The bytes read from the device so far.
    qsizetype Koko() const { return Puskuri.size(); }

    QByteArrayView Vali(qsizetype pAlku, qsizetype pLoppu) const
    {
        return QByteArrayView(Puskuri).sliced(pAlku, pLoppu - pAlku);
    }

private:
    void LueLisaa()
    {
        const qsizetype vanha = Puskuri.size();
        if (vanha >= NimipaivaTiedostonRaja) {
            // One byte more tells a file that ends right at the bound from one that goes on.
            char tavu = 0;
            (Lahde.read(&tavu, 1) == 1 ? Raja : Loppu) = true;
            return;
        }
        const qint64 pala = qMin<qint64>(16 * 1024, NimipaivaTiedostonRaja - vanha);
        Puskuri.resize(vanha + pala);
        const qint64 luettu = Lahde.read(Puskuri.data() + vanha, pala);
        Puskuri.resize(vanha + qMax<qint64>(luettu, 0));
        if (luettu <= 0)
            Loppu = true;
    }

    QIODevice &Lahde;
    QByteArray Puskuri;
    bool Loppu = false;
    bool Raja = false;
    bool Katkaistu = false;
};
