#include "Juhlasaannot.h"

#include <QFile>
#include <QVarLengthArray>

#include "CKalenteriFunktiot.h"

namespace {

// "ma" ... "su" as 1..7, or 0.
int Viikonpaiva(QStringView pLyhenne)
{
    static const char16_t *const paivat[] = { u"ma", u"ti", u"ke", u"to", u"pe", u"la", u"su" };
    for (int i = 0; i < 7; ++i) {
        if (pLyhenne == QStringView(paivat[i]))
            return i + 1;
    }
    return 0;
}

// A day and a month that some year has (29 February included).
bool OnPaivamaara(int pPaiva, int pKuukausi)
{
    return QDate(2000, pKuukausi, pPaiva).isValid();
}

// A rule text read from its start, piece by piece: each reader moves past what it found and
// says whether it was there. The rules are a few fixed shapes read at every start, where a
// regular expression engine would cost each start half a megabyte of memory.
class CSaantoLukija
{
public:
    explicit CSaantoLukija(QStringView pTeksti)
        : Loput(pTeksti)
    {
    }

    bool Teksti(QStringView pTeksti)
    {
        if (!Loput.startsWith(pTeksti))
            return false;
        Loput = Loput.sliced(pTeksti.size());
        return true;
    }

    // One to pEnintaan ASCII digits; a digit more is left for the next reader to stumble on.
    bool Luku(int pEnintaan, int &pArvo)
    {
        int numeroita = 0;
        pArvo = 0;
        while (numeroita < pEnintaan && numeroita < Loput.size() && Loput[numeroita] >= u'0'
            && Loput[numeroita] <= u'9') {
            pArvo = pArvo * 10 + (Loput[numeroita].unicode() - u'0');
            ++numeroita;
        }
        Loput = Loput.sliced(numeroita);
        return numeroita > 0;
    }

    // "ma" ... "su".
    bool Viikonpaiva(int &pPaiva)
    {
        pPaiva = Loput.size() >= 2 ? ::Viikonpaiva(Loput.first(2)) : 0;
        if (pPaiva == 0)
            return false;
        Loput = Loput.sliced(2);
        return true;
    }

    // "24.6.": a day and a month of one or two digits, each with its full stop.
    bool Paivays(int &pPaiva, int &pKuukausi)
    {
        return Luku(2, pPaiva) && Teksti(u".") && Luku(2, pKuukausi) && Teksti(u".");
    }

    bool Lopussa() const { return Loput.isEmpty(); }

private:
    QStringView Loput;
};

// Reads the rule column into pSaanto; false when it is none of the rules the table may use:
// "d.m.", "pääsiäinen+n" or "pääsiäinen-n" (up to three digits), "la d.m.–d.m." (an en dash or
// a hyphen), "n. su d.m. alkaen" (n 1..5), "viimeinen su m" and "marianpäivä".
bool LueSaanto(QStringView pTeksti, JuhlaSaanto &pSaanto)
{
    // Each shape is read into a copy of its own, so that one read halfway leaves nothing behind.
    JuhlaSaanto s = pSaanto;
    if (CSaantoLukija l(pTeksti); l.Paivays(s.Paiva, s.Kuukausi) && l.Lopussa()) {
        s.Laji = Saantolaji::Kiintea;
        pSaanto = s;
        return OnPaivamaara(s.Paiva, s.Kuukausi);
    }
    s = pSaanto;
    if (CSaantoLukija l(pTeksti); l.Teksti(u"pääsiäinen")) {
        const bool miinus = l.Teksti(u"-");
        if ((miinus || l.Teksti(u"+")) && l.Luku(3, s.Luku) && l.Lopussa()) {
            s.Laji = Saantolaji::Paasiainen;
            s.Luku = miinus ? -s.Luku : s.Luku;
            pSaanto = s;
            return true;
        }
    }
    s = pSaanto;
    if (CSaantoLukija l(pTeksti); l.Viikonpaiva(s.Viikonpaiva) && l.Teksti(u" ")
        && l.Paivays(s.Paiva, s.Kuukausi) && (l.Teksti(u"–") || l.Teksti(u"-"))
        && l.Paivays(s.LoppuPaiva, s.LoppuKuukausi) && l.Lopussa()) {
        s.Laji = Saantolaji::ViikonpaivaValilla;
        pSaanto = s;
        // A window of exactly a week, so that the weekday falls in it once every year.
        const QDate alku(2001, s.Kuukausi, s.Paiva);
        const QDate loppu(2001, s.LoppuKuukausi, s.LoppuPaiva);
        return alku.isValid() && loppu.isValid() && alku.daysTo(loppu) == 6;
    }
    s = pSaanto;
    if (CSaantoLukija l(pTeksti); l.Luku(1, s.Luku) && s.Luku >= 1 && s.Luku <= 5
        && l.Teksti(u". su ") && l.Paivays(s.Paiva, s.Kuukausi) && l.Teksti(u" alkaen")
        && l.Lopussa()) {
        s.Laji = Saantolaji::MonesSunnuntai;
        pSaanto = s;
        return OnPaivamaara(s.Paiva, s.Kuukausi);
    }
    s = pSaanto;
    if (CSaantoLukija l(pTeksti); l.Teksti(u"viimeinen ") && l.Viikonpaiva(s.Viikonpaiva)
        && l.Teksti(u" ") && l.Luku(2, s.Kuukausi) && l.Lopussa()) {
        s.Laji = Saantolaji::ViimeinenViikonpaiva;
        pSaanto = s;
        return s.Kuukausi >= 1 && s.Kuukausi <= 12;
    }
    if (pTeksti == QStringView(u"marianpäivä")) {
        pSaanto.Laji = Saantolaji::Marianpaiva;
        return true;
    }
    return false;
}

// A year column: empty is pOletus; otherwise 1..9999.
bool LueVuosi(QStringView pTeksti, int pOletus, int &pVuosi)
{
    if (pTeksti.isEmpty()) {
        pVuosi = pOletus;
        return true;
    }
    bool ok = false;
    pVuosi = pTeksti.toInt(&ok);
    return ok && pVuosi >= 1 && pVuosi <= 9999;
}

// A kind column: 0 or 1.
bool LueLaji(QStringView pTeksti, bool &pArvo)
{
    if (pTeksti != u"0" && pTeksti != u"1")
        return false;
    pArvo = pTeksti == u"1";
    return true;
}

// The columns of a line, trimmed: views into the table, of which only a rule's three texts
// become strings. Every start reads the table, and a string for every cell would be six hundred.
using Sarakkeet = QVarLengthArray<QStringView, 9>;

// Why the line pSarakkeet is no rule, or empty when pSaanto now holds it. pMaara is how many
// columns the line has, which may be more than pSarakkeet keeps.
QString LueRivi(const Sarakkeet &pSarakkeet, qsizetype pMaara, JuhlaSaanto &pSaanto)
{
    if (pMaara != 9)
        return QStringLiteral("sarakkeita on %1, pitää olla 9").arg(pMaara);
    const QStringView tunnus = pSarakkeet[0];
    if (tunnus.isEmpty())
        return QStringLiteral("tunnus puuttuu");
    const bool karkaus = tunnus == QLatin1String(KarkauspaivanTunnus);
    if (!karkaus && (pSarakkeet[1].isEmpty() || pSarakkeet[2].isEmpty()))
        return QStringLiteral("juhlan %1 lyhenne tai nimi puuttuu").arg(tunnus);
    if (pSarakkeet[3].isEmpty())
        return QStringLiteral("juhlan %1 sääntö puuttuu").arg(tunnus);
    if (!LueSaanto(pSarakkeet[3], pSaanto)
        || (karkaus && pSarakkeet[3] != u"24.2." && pSarakkeet[3] != u"29.2."))
        return QStringLiteral("tuntematon sääntö \"%1\"").arg(pSarakkeet[3]);
    if (!LueLaji(pSarakkeet[4], pSaanto.Tiedot.Pyha)
        || !LueLaji(pSarakkeet[5], pSaanto.Tiedot.Liputus))
        return QStringLiteral("pyhä ja liputus ovat 0 tai 1, ei \"%1\" ja \"%2\"")
            .arg(pSarakkeet[4], pSarakkeet[5]);
    if (!LueVuosi(pSarakkeet[6], 1, pSaanto.Alkaen) || !LueVuosi(pSarakkeet[7], 9999, pSaanto.Asti))
        return QStringLiteral("vuodet \"%1\"–\"%2\" eivät ole vuosia 1–9999")
            .arg(pSarakkeet[6], pSarakkeet[7]);
    if (pSaanto.Alkaen > pSaanto.Asti)
        return QStringLiteral("vuodet %1–%2 ovat väärin päin")
            .arg(pSaanto.Alkaen)
            .arg(pSaanto.Asti);
    pSaanto.Tunnus = tunnus.toString();
    pSaanto.Tiedot.Lyhenne = pSarakkeet[1].toString();
    pSaanto.Tiedot.Nimi = pSarakkeet[2].toString();
    return {};
}

} // namespace

Juhlasaannot LueJuhlasaannot(QStringView pTeksti)
{
    Juhlasaannot saannot;
    bool otsikko = true;
    qsizetype i = -1;
    for (QStringView rivi : pTeksti.tokenize(u'\n')) {
        ++i;
        if (rivi.endsWith(u'\r'))
            rivi.chop(1);
        if (rivi.startsWith(u'#') || rivi.trimmed().isEmpty())
            continue;
        if (otsikko) {
            otsikko = false;
            continue;
        }
        Sarakkeet sarakkeet;
        qsizetype maara = 0;
        for (const QStringView sarake : rivi.tokenize(u'\t')) {
            if (++maara <= 9)
                sarakkeet.append(sarake.trimmed());
        }
        JuhlaSaanto saanto;
        QString virhe = LueRivi(sarakkeet, maara, saanto);
        if (virhe.isEmpty()) {
            for (const JuhlaSaanto &aiempi : std::as_const(saannot.Rivit)) {
                if (aiempi.Tunnus == saanto.Tunnus && aiempi.Alkaen <= saanto.Asti
                    && saanto.Alkaen <= aiempi.Asti) {
                    virhe = QStringLiteral("juhlan %1 vuodet %2–%3 ovat päällekkäin toisen rivin "
                                           "vuosien %4–%5 kanssa")
                                .arg(saanto.Tunnus)
                                .arg(saanto.Alkaen)
                                .arg(saanto.Asti)
                                .arg(aiempi.Alkaen)
                                .arg(aiempi.Asti);
                    break;
                }
            }
        }
        if (virhe.isEmpty())
            saannot.Rivit << saanto;
        else
            saannot.Virheet << QStringLiteral("rivi %1: %2").arg(i + 1).arg(virhe);
    }
    return saannot;
}

bool OnLyhenne(QStringView pTeksti, QStringView pLyhenne)
{
    if (pTeksti.size() != pLyhenne.size())
        return false;
    for (qsizetype i = 0; i < pTeksti.size(); ++i) {
        const QChar merkki = pTeksti[i] == QChar(0xA0) ? QChar(u' ') : pTeksti[i];
        if (merkki != pLyhenne[i])
            return false;
    }
    return true;
}

const Juhlasaannot &OhjelmanJuhlasaannot()
{
    static const Juhlasaannot saannot = [] {
        QFile tiedosto(QStringLiteral(":/data/juhlasaannot.tsv"));
        if (!tiedosto.open(QIODevice::ReadOnly))
            return Juhlasaannot { {}, { QStringLiteral("juhlasääntöjä ei ole ohjelmassa") } };
        return LueJuhlasaannot(QString::fromUtf8(tiedosto.readAll()));
    }();
    return saannot;
}

QDate SaannonPaiva(
    const JuhlaSaanto &pSaanto, QDate pPaasiainen, const CKalenteriFunktiot &pFunktiot)
{
    const int vuosi = pPaasiainen.year();
    switch (pSaanto.Laji) {
    case Saantolaji::Kiintea:
        return QDate(vuosi, pSaanto.Kuukausi, pSaanto.Paiva);
    case Saantolaji::Paasiainen:
        return pPaasiainen.addDays(pSaanto.Luku);
    case Saantolaji::ViikonpaivaValilla:
        return CKalenteriFunktiot::EnsimmainenViikonpaiva(
            QDate(vuosi, pSaanto.Kuukausi, pSaanto.Paiva), pSaanto.Viikonpaiva);
    case Saantolaji::MonesSunnuntai:
        return CKalenteriFunktiot::EnsimmainenViikonpaiva(
            QDate(vuosi, pSaanto.Kuukausi, pSaanto.Paiva), Qt::Sunday)
            .addDays(7 * (pSaanto.Luku - 1));
    case Saantolaji::ViimeinenViikonpaiva: {
        const QDate viimeinen = QDate(vuosi, pSaanto.Kuukausi, 1).addMonths(1).addDays(-1);
        return CKalenteriFunktiot::EnsimmainenViikonpaiva(
            viimeinen.addDays(-6), pSaanto.Viikonpaiva);
    }
    case Saantolaji::Marianpaiva:
        return pFunktiot.LaskeMarianPaiva(pPaasiainen);
    }
    return {};
}

const Juhla *TunnettuJuhla(QStringView pLyhenne, int pVuosi)
{
    for (const JuhlaSaanto &saanto : OhjelmanJuhlasaannot().Rivit) {
        if (saanto.Voimassa(pVuosi) && !saanto.Tiedot.Lyhenne.isEmpty()
            && OnLyhenne(pLyhenne, saanto.Tiedot.Lyhenne))
            return &saanto.Tiedot;
    }
    return nullptr;
}
