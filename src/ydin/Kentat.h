#pragma once

#include <QtGlobal>

class CTavut;

// Where one field lies in the bytes: [Alku, Loppu).
struct Kentta
{
    qsizetype Alku = 0;
    qsizetype Loppu = 0;
};

// Reads one field at pKohta and moves pKohta past the comma or line end that ends it (CR LF
// counts as one line end). Returns false when no whole field is there: the data ends before a
// field starts, or the bound cuts a field short. The separators are ASCII, which no byte of a
// UTF-8 sequence is, so the fields can be found before the text is decoded.
//
// A quoted field runs to the next quote, commas and line ends included; what follows the closing
// quote on its line is dropped. A quote that is never closed takes the rest of the data: the
// field is kept, so a file cut inside its last field still gives all the days before it.
bool LueKentta(CTavut &pTavut, qsizetype &pKohta, Kentta &pKentta);
