#pragma once

#include <QByteArray>
#include <QString>

#include "Muistettavat.h"
#include "Tallennus.h"

// What saving the remembered names did.
struct Muistettavientallennus : Kirjoitustulos
{
    // The list as it now stands in the file, with what another window saved meanwhile merged in,
    // and the bytes written: the base of the next save.
    CMuistettavat Lista;
    QByteArray Sisalto;
    bool Yhdistetty = false; // another save came between, and its changes were kept
};

// Writes pLista into pPolku atomically through KirjoitaTiedostoon (its rules on links and
// permissions hold), making the folder when it is not there. pPohja is the file's bytes as they
// were when pLista was read from it. When the file has changed since (another window saved),
// the lines the other added are kept and those it removed stay removed, and only then are this
// list's own changes written over them: neither save silently drops the other's entries. A file
// that can no longer be read (grown past MuistettavienRaja, made a folder) is left alone.
Muistettavientallennus TallennaMuistettavat(const QString &pPolku, const CMuistettavat &pLista,
    const QByteArray &pPohja, const PaivaTekstit *pLuettelo = nullptr);
