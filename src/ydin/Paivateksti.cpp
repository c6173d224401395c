#include "Nimipaivat.h"

QString Paivateksti::Teksti() const
{
    if (Juhlat.isEmpty())
        return Nimilista;
    QString teksti;
    for (const Juhla &juhla : Juhlat) {
        if (!teksti.isEmpty())
            teksti += u' ';
        teksti += juhla.Lyhenne;
    }
    if (!Nimilista.isEmpty())
        teksti += u' ' + Nimilista;
    return teksti;
}
