#include "Paivakuvaus.h"

#include "Nimipaivat.h"

namespace {

QString Kuukausi(int pKuukausi)
{
    static const char16_t *const nimet[] = { u"tammikuuta", u"helmikuuta", u"maaliskuuta",
        u"huhtikuuta", u"toukokuuta", u"kesäkuuta", u"heinäkuuta", u"elokuuta", u"syyskuuta",
        u"lokakuuta", u"marraskuuta", u"joulukuuta" };
    return QString::fromUtf16(nimet[pKuukausi - 1]);
}

// "pyhäpäivä" and "liputuspäivä": a holiday is one on a Sunday too, so the day reads the same in
// every output and in every year.
QStringList Lajit(const PaivanKuvaus &pKuvaus)
{
    QStringList lajit;
    if (pKuvaus.Pyha)
        lajit << QStringLiteral("pyhäpäivä");
    if (pKuvaus.Liputus)
        lajit << QStringLiteral("liputuspäivä");
    return lajit;
}

QString Isolla(QString pTeksti)
{
    if (!pTeksti.isEmpty())
        pTeksti[0] = pTeksti[0].toUpper();
    return pTeksti;
}

} // namespace

QString Nimipaivat(const QString &pNimilista)
{
    if (pNimilista.isEmpty())
        return {};
    return (pNimilista.contains(QStringLiteral(", ")) ? QStringLiteral("Nimipäivät: ")
                                                      : QStringLiteral("Nimipäivä: "))
        + pNimilista;
}

QStringList PaivanKuvaus::JuhlienNimet() const
{
    QStringList nimet;
    for (const PaivanJuhla &juhla : Juhlat)
        nimet << juhla.Nimi;
    return nimet;
}

PaivanKuvaus KuvaaPaiva(const Paivateksti &pPaiva)
{
    PaivanKuvaus kuvaus;
    for (const Juhla &juhla : pPaiva.Juhlat)
        kuvaus.Juhlat << PaivanJuhla { juhla.Nimi, juhla.Pyha, juhla.Liputus };
    kuvaus.Pyha = pPaiva.Pyha;
    kuvaus.Liputus = pPaiva.Liputus;
    kuvaus.Nimilista = pPaiva.Nimilista;
    return kuvaus;
}

QString ViikonpaivanNimi(int pViikonpaiva)
{
    static const char16_t *const nimet[] = { u"maanantai", u"tiistai", u"keskiviikko", u"torstai",
        u"perjantai", u"lauantai", u"sunnuntai" };
    return QString::fromUtf16(nimet[pViikonpaiva - 1]);
}

QString PaivanNimi(QDate pPaiva)
{
    return QStringLiteral("%1 %2. %3 %4")
        .arg(ViikonpaivanNimi(pPaiva.dayOfWeek()))
        .arg(pPaiva.day())
        .arg(Kuukausi(pPaiva.month()))
        .arg(pPaiva.year());
}

QString PaivanSelitys(const PaivanKuvaus &pKuvaus)
{
    QStringList lauseet;
    if (const QStringList alku = pKuvaus.JuhlienNimet() + Lajit(pKuvaus); !alku.isEmpty())
        lauseet << Isolla(alku.join(QStringLiteral(", "))) + u'.';
    if (!pKuvaus.Nimilista.isEmpty())
        lauseet << Nimipaivat(pKuvaus.Nimilista);
    return lauseet.join(u' ');
}

QString PaivanRivi(QDate pPaiva, int pViikko, const PaivanKuvaus &pKuvaus)
{
    const QString alku = QStringLiteral("%1 %2.%3.%4, viikko %5")
                             .arg(ViikonpaivanNimi(pPaiva.dayOfWeek()))
                             .arg(pPaiva.day())
                             .arg(pPaiva.month())
                             .arg(pPaiva.year())
                             .arg(pViikko);
    QStringList lauseet;
    const QStringList lajit = Lajit(pKuvaus);
    if (!pKuvaus.Juhlat.isEmpty()) {
        QString juhlat = pKuvaus.JuhlienNimet().join(QStringLiteral(", "));
        if (!lajit.isEmpty())
            juhlat += QStringLiteral(" (") + lajit.join(QStringLiteral(", ")) + u')';
        lauseet << juhlat + u'.';
    } else if (!lajit.isEmpty()) {
        lauseet << Isolla(lajit.join(QStringLiteral(", "))) + u'.';
    }
    if (!pKuvaus.Nimilista.isEmpty())
        lauseet << Nimipaivat(pKuvaus.Nimilista);
    return lauseet.isEmpty() ? alku : alku + QStringLiteral(": ") + lauseet.join(u' ');
}
