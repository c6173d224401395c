#pragma once

#include <QString>

#include "Nimipaivat.h"

// A day as the name-day file writes it, and as the program kept its days before they became
// records: the mark of its kinds ("," holiday, "." flag day, ":" both), each feast's label with a
// space after it, then the names.
inline QString Kirjoitettu(const Paivateksti &pPaiva)
{
    const QString merkki = pPaiva.Pyha && pPaiva.Liputus ? QStringLiteral(":")
        : pPaiva.Pyha                                    ? QStringLiteral(",")
        : pPaiva.Liputus                                 ? QStringLiteral(".")
                                                         : QString();
    QString teksti = merkki;
    for (const Juhla &juhla : pPaiva.Juhlat)
        teksti += juhla.Lyhenne + u' ';
    return teksti + pPaiva.Nimilista;
}
