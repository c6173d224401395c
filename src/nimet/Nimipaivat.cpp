#include "nimet/Nimipaivat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include "funktiot/CKalenteriFunktiot.h"

namespace {

// Days of month pKuukausi in a leap year: the tables always carry 29 February.
int PaiviaTaulussa(int pKuukausi)
{
    return QDate(2000, pKuukausi, 1).daysInMonth();
}

// The text of a name-day file. Files made on Windows are 8-bit ANSI text; a file that decodes
// as UTF-8 without a single error is taken as UTF-8, which ANSI text with Finnish letters in it
// practically never is.
QString PuraTeksti(const QByteArray &pSisalto)
{
    QStringDecoder utf8(QStringDecoder::Utf8); // drops a leading byte order mark
    const QString teksti = utf8(pSisalto);
    if (!utf8.hasError())
        return teksti;
    QStringDecoder ansi("windows-1252");
    if (!ansi.isValid()) // a Qt built without ICU; Latin-1 has ä, ö and å in the same places
        return QString::fromLatin1(pSisalto);
    return ansi(pSisalto);
}

bool OnRivinloppu(QChar pMerkki)
{
    return pMerkki == u'\n' || pMerkki == u'\r';
}

// Index of the comma or line end at or after pKohta, or the end of the text.
qsizetype EtsiErotin(QStringView pTeksti, qsizetype pKohta)
{
    while (pKohta < pTeksti.size() && pTeksti[pKohta] != u',' && !OnRivinloppu(pTeksti[pKohta]))
        ++pKohta;
    return pKohta;
}

// Reads one field at pKohta and moves pKohta past the comma or line end that ends it (CR LF
// counts as one line end). Returns false when the text ends before a field starts.
//
// A quoted field runs to the next quote, commas and line ends included; what follows the closing
// quote on its line is dropped. A quote that is never closed takes the rest of the text: the
// field is kept, so a file cut inside its last field still gives all the days before it.
bool LueKentta(QStringView pTeksti, qsizetype &pKohta, QString &pKentta)
{
    while (pKohta < pTeksti.size() && pTeksti[pKohta] == u' ')
        ++pKohta;
    if (pKohta >= pTeksti.size())
        return false;

    if (pTeksti[pKohta] == u'"') {
        const qsizetype alku = pKohta + 1;
        qsizetype loppu = pTeksti.indexOf(u'"', alku);
        if (loppu < 0)
            loppu = pTeksti.size();
        pKentta = pTeksti.sliced(alku, loppu - alku).toString();
        pKohta = EtsiErotin(pTeksti, qMin(loppu + 1, pTeksti.size()));
    } else {
        const qsizetype alku = pKohta;
        pKohta = EtsiErotin(pTeksti, alku);
        pKentta = pTeksti.sliced(alku, pKohta - alku).toString();
    }

    if (pKohta < pTeksti.size()) {
        const bool crlf =
            pTeksti[pKohta] == u'\r' && pKohta + 1 < pTeksti.size() && pTeksti[pKohta + 1] == u'\n';
        pKohta += crlf ? 2 : 1;
    }
    return true;
}

// 28 February followed by the names it takes over. An entry that already ends in a space (a label
// with nothing after it) would otherwise leave two between the texts.
QString Jatka28Paivaa(const QString &pTeksti, const QString &pJatko)
{
    qsizetype loppu = pTeksti.size();
    while (loppu > 0 && pTeksti[loppu - 1] == u' ')
        --loppu;
    return pTeksti.first(loppu) + u' ' + pJatko;
}

bool OnMerkki(QChar pMerkki)
{
    return pMerkki == u',' || pMerkki == u'.' || pMerkki == u':';
}

// Until 1996 the Finnish almanac's leap day was 24 February, and in leap years the names of 24 to
// 27 February moved one day later. Entry 28 holds what belongs to 28 February itself, entry 29
// the names of the month's last day.
void SiirraHelmikuunNimet(PaivaTekstit &pNimet)
{
    pNimet[28][2] = Jatka28Paivaa(pNimet[28][2], pNimet[27][2]);
    pNimet[27][2] = QStringLiteral(" ");
    for (int b = 27; b >= 25; --b) {
        pNimet[b][2] = pNimet[b][2] + u' ' + pNimet[b - 1][2];
        pNimet[b - 1][2] = QStringLiteral(" ");
    }
}

} // namespace

QString EtsiNimipaivatiedosto()
{
    const QString nimi = QLatin1String(NimipaivaTiedostonNimi);
    if (const QFileInfo tiedosto(nimi); tiedosto.isFile())
        return tiedosto.absoluteFilePath();

    // Qt names the application's data folder as the application is named ("Kuuvaro"), while the
    // package installs the file in share/kuuvaro; on case-sensitive systems both are looked at.
    const QString polut[] = {
        QStandardPaths::locate(QStandardPaths::AppDataLocation, nimi),
        QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("kuuvaro/") + nimi),
    };
    for (const QString &polku : polut) {
        if (!polku.isEmpty())
            return polku;
    }

    // A program installed under a prefix that the data directories do not name (/opt, say)
    // finds its own share folder; the build puts the file beside the executable.
    const QDir ohjelma(QCoreApplication::applicationDirPath());
    for (const QString &polku : { QStringLiteral("../share/kuuvaro/") + nimi, nimi }) {
        if (const QFileInfo tiedosto(ohjelma, polku); tiedosto.isFile())
            return tiedosto.absoluteFilePath();
    }
    return {};
}

Lataustulos LueNimipaivat(
    const QByteArray &pSisalto, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset)
{
    const QString teksti = PuraTeksti(pSisalto);
    qsizetype kohta = 0;
    Lataustulos tulos;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            QString kentta;
            if (!LueKentta(teksti, kohta, kentta))
                return tulos;
            pNimet[d][m] = kentta;
            pAlkuperaiset[d][m] = kentta;
            ++tulos.Luettu;
        }
    }
    tulos.Ok = true;
    return tulos;
}

void PalautaNimet(PaivaTekstit &pNimet, const PaivaTekstit &pAlkuperaiset)
{
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d)
            pNimet[d][m] = pAlkuperaiset[d][m];
    }
}

void ValmisteleVuosi(PaivaTekstit &pNimet, int pVuosi, CKalenteriFunktiot &pFunktiot)
{
    SovitaKarkauspaiva(pNimet, pVuosi, pFunktiot);
    LisaaLiikkuvatPyhat(pNimet, pVuosi, pFunktiot);
}

// Two almanac rules: until the leap year 1996 the leap day was 24 February and the names after it
// moved; from 2000 on the leap day is 29 February, nobody's name day, and no name moves. In every
// year without 29 February the names of the month's last day (entry 29) are shown on the 28th;
// entry 29 itself stays, unshown but still searched.
void SovitaKarkauspaiva(PaivaTekstit &pNimet, int pVuosi, const CKalenteriFunktiot &pFunktiot)
{
    if (pFunktiot.OnKarkausvuosi(pVuosi) && pVuosi < 2000) {
        SiirraHelmikuunNimet(pNimet);
        return;
    }
    pNimet[28][2] = Jatka28Paivaa(pNimet[28][2], pNimet[29][2]);
    if (pFunktiot.OnKarkausvuosi(pVuosi))
        pNimet[29][2].clear();
}

void LisaaLiikkuvatPyhat(PaivaTekstit &pNimet, int pVuosi, CKalenteriFunktiot &pFunktiot)
{
    // Easter goes first: it sets the date that the methods without a year count from.
    LisaaMerkinta(pNimet, pFunktiot.LaskePaasiainen(pVuosi), QStringLiteral(","),
        QStringLiteral("Pääsiäisp."));

    struct Pyha
    {
        QDate Pvm;
        const char16_t *Teksti;
        const char16_t *Merkki;
    };
    const Pyha pyhat[] = {
        { pFunktiot.LaskeLaskiaisSunnuntai(), u"Laskiaissunn.", u"," },
        { pFunktiot.LaskeLaskiaisTiistai(), u"Laskiaistiistai", u"" },
        { pFunktiot.LaskeMarianPaiva(pVuosi), u"Marianp.", u"," },
        { pFunktiot.LaskePalmuSunnuntai(), u"Palmusunn.", u"," },
        { pFunktiot.LaskePitkaPerjantai(), u"Pitkäperjantai", u"," },
        { pFunktiot.LaskeToinenPaasiaisPaiva(), u"2. Pääsiäisp.", u"," },
        { pFunktiot.LaskeRukousSunnuntai(), u"Rukoussunn.", u"," },
        { pFunktiot.LaskeAitienpaiva(pVuosi), u"Äitienp.", u"." },
        { pFunktiot.LaskeKaatuneidenMuistoPaiva(pVuosi), u"Kaatuneiden muistop.", u"." },
        { pFunktiot.LaskeHelaTorstai(), u"Helatorstai", u"," },
        { pFunktiot.LaskeHelluntai(), u"Helluntaip.", u"," },
        { pFunktiot.LaskeJuhannus(pVuosi), u"Juhannusp.", u":" },
        { pFunktiot.LaskePyhainPaiva(pVuosi), u"Pyhäinp.", u"," },
        { pFunktiot.LaskeIsanPaiva(pVuosi), u"Isänp.", u"." },
    };
    for (const Pyha &pyha : pyhat)
        LisaaMerkinta(
            pNimet, pyha.Pvm, QString::fromUtf16(pyha.Merkki), QString::fromUtf16(pyha.Teksti));
}

// A holiday on a flag day, or the other way round, is both (":"). A feast without a marker
// (Shrove Tuesday) leaves the day's own marker as it is: it must not make a flag day a holiday.
void LisaaMerkinta(PaivaTekstit &pNimet, QDate pPvm, QString pMerkki, const QString &pTeksti)
{
    QString &paiva = pNimet[pPvm.day()][pPvm.month()];
    if (const QChar vanha = Merkki(paiva); !vanha.isNull()) {
        if (pMerkki.isEmpty())
            pMerkki = vanha;
        else if (pMerkki != vanha)
            pMerkki = QStringLiteral(":");
        paiva.remove(0, 1);
    }
    paiva = pMerkki + pTeksti + u' ' + paiva;
}

QChar Merkki(const QString &pTeksti)
{
    if (!pTeksti.isEmpty() && OnMerkki(pTeksti.front()))
        return pTeksti.front();
    return {};
}

QString NakyvaTeksti(const QString &pTeksti)
{
    return Merkki(pTeksti).isNull() ? pTeksti : pTeksti.sliced(1);
}
