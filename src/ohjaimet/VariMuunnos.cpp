#include "VariMuunnos.h"

// Only the three low bytes make the colour; the top byte of a stored value is ignored.
QColor VariQColoriksi(qint32 pVari)
{
    const quint32 arvo = quint32(pVari);
    return QColor(int(arvo & 0xFF), int((arvo >> 8) & 0xFF), int((arvo >> 16) & 0xFF));
}

qint32 QColorVariksi(const QColor &pVari)
{
    return qint32(quint32(pVari.red()) | quint32(pVari.green()) << 8 | quint32(pVari.blue()) << 16);
}
