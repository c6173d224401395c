#include "Nimipaivat.h"

#include <QVarLengthArray>

#include "Paivataulu.h"

namespace {

bool OnMerkki(QChar pMerkki)
{
    return pMerkki == u',' || pMerkki == u'.' || pMerkki == u':';
}

// A name of the list: one word, letters and hyphens, a capital first.
bool OnNimi(QStringView pSana)
{
    if (pSana.isEmpty() || !pSana.front().isUpper())
        return false;
    for (const QChar merkki : pSana) {
        if (!merkki.isLetter() && merkki != u'-')
            return false;
    }
    return true;
}

} // namespace

Paivateksti LueKentanPaiva(const QString &pKentta, const Juhlasaannot &pSaannot)
{
    Paivateksti paiva;
    const QChar merkki = pKentta.isEmpty() ? QChar() : pKentta.front();
    const bool merkitty = OnMerkki(merkki);
    paiva.Pyha = merkki == u',' || merkki == u':';
    paiva.Liputus = merkki == u'.' || merkki == u':';
    const QString teksti = merkitty ? pKentta.sliced(1) : pKentta;

    qsizetype kohta = 0;
    QVarLengthArray<int, 4> luetut;
    for (bool jatka = true; jatka;) {
        jatka = false;
        for (const Juhlahakemisto::TunnettuLyhenne &lyhenne :
            pSaannot.Hakemisto.TunnetutLyhenteet) {
            // Every start reads every field against every label: the first letter rules out
            // nearly all of them at once (no label starts with a space).
            const qsizetype pituus = lyhenne.Teksti.size();
            if (kohta + pituus > teksti.size() || teksti[kohta] != lyhenne.Teksti.front()
                || luetut.contains(lyhenne.Juhla)
                || !OnLyhenne(QStringView(teksti).sliced(kohta, pituus), lyhenne.Teksti)
                || (kohta + pituus < teksti.size() && !teksti[kohta + pituus].isSpace()))
                continue;
            Juhla juhla = lyhenne.Tiedot;
            juhla.Lyhenne = teksti.sliced(kohta, pituus);
            juhla.Pyha = paiva.Pyha;
            juhla.Liputus = paiva.Liputus;
            paiva.Juhlat << juhla;
            luetut.append(lyhenne.Juhla);
            kohta = LyhenteenLoppu(teksti, kohta, pituus);
            jatka = true;
            break;
        }
    }

    // A label's no-break space is white space here too, and the words are read one by one. The
    // parts are views into the field (into a tidied copy only where its white space needs it), and
    // only the names and a label become strings of their own: every start reads all 366 fields.
    const QStringView jaljella = QStringView(teksti).sliced(kohta);
    bool siisti = !jaljella.isEmpty() && !jaljella.front().isSpace() && !jaljella.back().isSpace();
    for (qsizetype i = 0; siisti && i < jaljella.size(); ++i)
        siisti = !jaljella[i].isSpace() || (jaljella[i] == u' ' && !jaljella[i + 1].isSpace());
    QString siistitty;
    if (!siisti)
        siistitty = jaljella.toString().simplified();
    const QStringView loput = siisti ? jaljella : QStringView(siistitty);
    if (loput.isEmpty())
        return paiva;
    // The names: after the last word that is not followed by a comma, every ", " part is a name.
    QVarLengthArray<QStringView, 16> osat;
    qsizetype osanAlku = 0;
    for (qsizetype i = 0; i + 1 < loput.size(); ++i) {
        if (loput[i] == u',' && loput[i + 1] == u' ') {
            osat.append(loput.sliced(osanAlku, i - osanAlku));
            osanAlku = ++i + 1;
        }
    }
    osat.append(loput.sliced(osanAlku));
    bool kelpaa = true;
    for (qsizetype i = 1; i < osat.size() && kelpaa; ++i)
        kelpaa = OnNimi(osat[i]);
    // The names are the end of loput, from where the first of them starts: the cell's text itself
    // when that is all of it.
    const auto nimetAlkaen = [&](QStringView pEnsimmainen) {
        const QStringView nimet = loput.sliced(pEnsimmainen.data() - loput.data());
        paiva.Nimilista = nimet.data() == teksti.constData() && nimet.size() == teksti.size()
            ? teksti
            : nimet.toString();
    };
    if (!kelpaa) {
        // Not a list of names: read as it stands.
        nimetAlkaen(loput);
        return paiva;
    }
    QVarLengthArray<QStringView, 8> alku;
    for (const QStringView sana : osat.front().tokenize(u' ', Qt::SkipEmptyParts))
        alku.append(sana);
    // The space that ends a marked field of one word ends a label with no names after it.
    const bool vainLyhenne = merkitty && paiva.Juhlat.isEmpty() && alku.size() == 1
        && osat.size() == 1 && teksti.back().isSpace();
    if (!vainLyhenne && !alku.isEmpty() && OnNimi(alku.last())) {
        nimetAlkaen(alku.back());
        alku.removeLast();
    }
    if (!alku.isEmpty()) {
        QStringList sanat;
        for (const QStringView sana : alku)
            sanat << sana.toString();
        paiva.Juhlat << Juhla { sanat.join(u' '), AvattuLyhenne(sanat), paiva.Pyha, paiva.Liputus };
    }
    return paiva;
}
