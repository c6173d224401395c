/*
 * Parses a tab-separated table of feast rules with eleven columns per line. Lines starting with
 * '#' and blank lines are skipped, and the first remaining line is a header. Each later line is
 * either a leap-day era (KarkauspaivanTunnus) or a feast rule, read into one of several date-rule
 * shapes. A line that is malformed or clashes with rows read before it is left out, and its
 * 1-based line number and reason go to Virheet. The accepted rows are then indexed: by entry
 * order, by feast, by fixed day and by label, longest label first. SaannonPaiva turns a rule into
 * a date for the year of a given Easter. OhjelmanJuhlasaannot parses the built-in table once.
 */
#include "Juhlasaannot.h"

#include <QFile>
#include <QVarLengthArray>

#include "Kalenterisaannot.h"

#include <algorithm>
#include <numeric>

namespace {

// "ma" ... "su" as 1..7, or 0.
int Viikonpaiva(QStringView pLyhenne)
{
    // The index plus one gives Monday = 1 … Sunday = 7.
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
    // 2000 is a leap year, so 29.2. passes here, while 31.4. or a month of 13 gives an invalid
    // date.
    return QDate(2000, pKuukausi, pPaiva).isValid();
}

// A rule text read from its start, piece by piece: each reader moves past what it found and
// says whether it was there. The rules are a few fixed shapes read at every start, where a
// regular expression engine would cost each start half a megabyte of memory.
class CSaantoLukija
{
public:
    // Only a view is kept: the text must outlive the reader.
    explicit CSaantoLukija(QStringView pTeksti)
        : Loput(pTeksti)
    {
    }

    bool Teksti(QStringView pTeksti)
    {
        // On a mismatch nothing is consumed.
        if (!Loput.startsWith(pTeksti))
            return false;
        Loput = Loput.sliced(pTeksti.size());
        return true;
    }

    // One to pEnintaan ASCII digits; a digit more is left for the next reader to stumble on.
    bool Luku(int pEnintaan, int &pArvo)
    {
        // With pEnintaan 2 and "123", the reader returns 12 and leaves "3". With no digit at all
        // it consumes nothing and returns false.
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
        // "ma…" gives 1, and a text shorter than two characters gives 0.
        pPaiva = Loput.size() >= 2 ? ::Viikonpaiva(Loput.first(2)) : 0;
        if (pPaiva == 0)
            return false;
        Loput = Loput.sliced(2);
        return true;
    }

    // "24.6.": a day and a month of one or two digits, each with its full stop.
    bool Paivays(int &pPaiva, int &pKuukausi, bool pLopussa = false)
    {
        // The && chain stops at the first miss but keeps what it has already consumed. "24.6."
        // gives day 24 and month 6.
        return Luku(2, pPaiva) && Teksti(u".") && Luku(2, pKuukausi) && Teksti(u".")
            && (!pLopussa || Lopussa());
    }

    bool Lopussa() const { return Loput.isEmpty(); }

private:
    QStringView Loput;
};

// Reads the rule column into pSaanto; false when it is none of the rules the table may use:
// "d.m.", "pääsiäinen+n" or "pääsiäinen-n" (up to three digits), "la d.m.–d.m." (an en dash or
// a hyphen), "n. su d.m. alkaen" (n 1..5), "viimeinen su m" and "marianpäivä".
bool LueSaanto(QStringView pTeksti, Paivasaanto &pSaanto)
{
    // Each shape is read into a value of its own, so that one read halfway leaves nothing behind.
    if (KiinteaPaiva s; CSaantoLukija(pTeksti).Paivays(s.Paiva, s.Kuukausi, true)) {
        // Once the text has this shape, an impossible date such as 31.4. rejects the line; it is
        // not tried as another shape.
        pSaanto = s;
        return OnPaivamaara(s.Paiva, s.Kuukausi);
    }
    // "pääsiäinen+39" gives 39 and "pääsiäinen-2" gives -2. A fourth digit is left over, so
    // Lopussa fails.
    if (CSaantoLukija l(pTeksti); l.Teksti(u"pääsiäinen")) {
        PaasiaisestaPaivia s;
        const bool miinus = l.Teksti(u"-");
        if ((miinus || l.Teksti(u"+")) && l.Luku(3, s.Paivia) && l.Lopussa()) {
            s.Paivia = miinus ? -s.Paivia : s.Paivia;
            pSaanto = s;
            return true;
        }
    }
    // The lambda gives the reader a scope of its own, inside the if's condition.
    if (ViikonpaivaValilla s; [&] {
            CSaantoLukija l(pTeksti);
            return l.Viikonpaiva(s.Viikonpaiva) && l.Teksti(u" ") && l.Paivays(s.Paiva, s.Kuukausi)
                && (l.Teksti(u"–") || l.Teksti(u"-")) && l.Paivays(s.LoppuPaiva, s.LoppuKuukausi)
                && l.Lopussa();
        }()) {
        pSaanto = s;
        // A window of exactly a week, so that the weekday falls in it once every year.
        const QDate alku(2001, s.Kuukausi, s.Paiva);
        const QDate loppu(2001, s.LoppuKuukausi, s.LoppuPaiva);
        return alku.isValid() && loppu.isValid() && alku.daysTo(loppu) == 6;
    }
    if (MonesSunnuntai s; [&] {
            CSaantoLukija l(pTeksti);
            // Only one digit is read, so "1. su 1.2. alkaen" passes and "10. su …" stops at the
            // second digit.
            return l.Luku(1, s.Monesko) && s.Monesko >= 1 && s.Monesko <= 5 && l.Teksti(u". su ")
                && l.Paivays(s.Paiva, s.Kuukausi) && l.Teksti(u" alkaen") && l.Lopussa();
        }()) {
        pSaanto = s;
        return OnPaivamaara(s.Paiva, s.Kuukausi);
    }
    if (ViimeinenViikonpaiva s; [&] {
            CSaantoLukija l(pTeksti);
            // The month is read with up to two digits, so "viimeinen su 13" is read and then
            // rejected by the range check below.
            return l.Teksti(u"viimeinen ") && l.Viikonpaiva(s.Viikonpaiva) && l.Teksti(u" ")
                && l.Luku(2, s.Kuukausi) && l.Lopussa();
        }()) {
        pSaanto = s;
        return s.Kuukausi >= 1 && s.Kuukausi <= 12;
    }
    // Only the exact text matches. No spaces or suffixes are allowed.
    if (pTeksti == QStringView(u"marianpäivä")) {
        pSaanto = MarianSunnuntai {};
        return true;
    }
    return false;
}

// A year column: empty is pOletus; otherwise 1..9999.
bool LueVuosi(QStringView pTeksti, int pOletus, int &pVuosi)
{
    // Callers pass 1 for a start column and 9999 for an end column, so an empty column leaves that
    // side open.
    if (pTeksti.isEmpty()) {
        pVuosi = pOletus;
        return true;
    }
    bool ok = false;
    // Any text that is not a whole number makes ok false, for example "19a".
    pVuosi = pTeksti.toInt(&ok);
    return ok && pVuosi >= 1 && pVuosi <= 9999;
}

// A kind column: 0 or 1.
bool LueLaji(QStringView pTeksti, bool &pArvo)
{
    // Only the exact texts "0" and "1" are accepted. " 1" would fail, but columns reach here
    // trimmed.
    if (pTeksti != u"0" && pTeksti != u"1")
        return false;
    pArvo = pTeksti == u"1";
    return true;
}

// The columns of a line, trimmed: views into the table, of which only a rule's texts become
// strings. Every start reads the table, and a string for every cell would be seven hundred.
constexpr qsizetype Sarakkeita = 11;
using Sarakkeet = QVarLengthArray<QStringView, Sarakkeita>;

// An entry place: empty is 0, otherwise 1..999.
bool LueSyotto(QStringView pTeksti, int &pSyotto)
{
    // A non-empty value must lie in 1..999. Hakemisto sorts an empty one (0) after 999.
    if (pTeksti.isEmpty()) {
        pSyotto = 0;
        return true;
    }
    bool ok = false;
    pSyotto = pTeksti.toInt(&ok);
    return ok && pSyotto >= 1 && pSyotto <= 999;
}

// A row of the leap-day eras: the rule column is the leap day, 24.2. or 29.2.
QString LueKarkausrivi(const Sarakkeet &pSarakkeet, Karkauskausi &pKausi)
{
    // A rule column of 24.2. marks an era in which the names move (NimetSiirtyvat).
    if (pSarakkeet[3] != u"24.2." && pSarakkeet[3] != u"29.2.")
        return QStringLiteral("tuntematon sääntö \"%1\"").arg(pSarakkeet[3]);
    pKausi.NimetSiirtyvat = pSarakkeet[3] == u"24.2.";
    if (!LueVuosi(pSarakkeet[6], 1, pKausi.Alkaen) || !LueVuosi(pSarakkeet[7], 9999, pKausi.Asti))
        return QStringLiteral("vuodet \"%1\"–\"%2\" eivät ole vuosia 1–9999")
            .arg(pSarakkeet[6], pSarakkeet[7]);
    if (pKausi.Alkaen > pKausi.Asti)
        return QStringLiteral("vuodet %1–%2 ovat väärin päin").arg(pKausi.Alkaen).arg(pKausi.Asti);
    return {};
}

// Why the line pSarakkeet is no rule, or empty when pSaanto now holds it.
QString LueRivi(const Sarakkeet &pSarakkeet, JuhlaSaanto &pSaanto)
{
    // The columns are: 0 identifier, 1 label, 2 name, 3 rule, 4 holiday, 5 flag day, 6–7 years, 8
    // entry place and 9 older labels.
    const QStringView tunnus = pSarakkeet[0];
    if (pSarakkeet[1].isEmpty() || pSarakkeet[2].isEmpty())
        return QStringLiteral("juhlan %1 lyhenne tai nimi puuttuu").arg(tunnus);
    if (pSarakkeet[3].isEmpty())
        return QStringLiteral("juhlan %1 sääntö puuttuu").arg(tunnus);
    if (!LueSaanto(pSarakkeet[3], pSaanto.Saanto))
        return QStringLiteral("tuntematon sääntö \"%1\"").arg(pSarakkeet[3]);
    // Column 4 fills Pyha and column 5 fills Liputus.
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
    if (!LueSyotto(pSarakkeet[8], pSaanto.Syotto))
        return QStringLiteral("syöttöjärjestys \"%1\" ei ole luku 1–999").arg(pSarakkeet[8]);
    // Older labels are separated by '|'. Empty pieces are dropped, and each label is trimmed.
    for (const QStringView vanha : pSarakkeet[9].tokenize(u'|', Qt::SkipEmptyParts))
        pSaanto.VanhatLyhenteet << vanha.trimmed().toString();
    // Strings are made only once every check has passed.
    pSaanto.Tunnus = tunnus.toString();
    pSaanto.Tiedot.Lyhenne = pSarakkeet[1].toString();
    pSaanto.Tiedot.Nimi = pSarakkeet[2].toString();
    return {};
}

// Why pSaanto cannot stand beside the rows read before it, or empty.
QString Ristiriita(const JuhlaSaanto &pSaanto, const QList<JuhlaSaanto> &pAiemmat)
{
    for (const JuhlaSaanto &aiempi : pAiemmat) {
        if (aiempi.Tunnus != pSaanto.Tunnus)
            continue;
        // The ranges are inclusive, so 1900–1950 and 1950–2000 overlap in 1950.
        if (aiempi.Alkaen <= pSaanto.Asti && pSaanto.Alkaen <= aiempi.Asti)
            return QStringLiteral("juhlan %1 vuodet %2–%3 ovat päällekkäin toisen rivin "
                                  "vuosien %4–%5 kanssa")
                .arg(pSaanto.Tunnus)
                .arg(pSaanto.Alkaen)
                .arg(pSaanto.Asti)
                .arg(aiempi.Alkaen)
                .arg(aiempi.Asti);
        // Rows of one feast must agree on their entry place.
        if (aiempi.Syotto != pSaanto.Syotto)
            return QStringLiteral("juhlan %1 syöttöjärjestys %2 ei ole toisen rivin %3")
                .arg(pSaanto.Tunnus)
                .arg(pSaanto.Syotto)
                .arg(aiempi.Syotto);
    }
    return {};
}

QString Ristiriita(const Karkauskausi &pKausi, const QList<Karkauskausi> &pAiemmat)
{
    for (const Karkauskausi &aiempi : pAiemmat) {
        // Leap-day eras may not overlap at all, whatever their rule.
        if (aiempi.Alkaen <= pKausi.Asti && pKausi.Alkaen <= aiempi.Asti)
            return QStringLiteral("karkauspäivän vuodet %1–%2 ovat päällekkäin toisen rivin "
                                  "vuosien %3–%4 kanssa")
                .arg(pKausi.Alkaen)
                .arg(pKausi.Asti)
                .arg(aiempi.Alkaen)
                .arg(aiempi.Asti);
    }
    return {};
}

// Adds a label to its day and month unless that day already lists the same text for the same
// feast. A new day is appended and marked in Tiedostopaivalla.
void LisaaLyhenne(
    Juhlahakemisto &pHakemisto, int pPaiva, int pKuukausi, const QString &pTeksti, int pJuhla)
{
    for (Juhlahakemisto::Tiedostopaiva &paiva : pHakemisto.Tiedostopaivat) {
        if (paiva.Paiva == pPaiva && paiva.Kuukausi == pKuukausi) {
            for (const Juhlahakemisto::Lyhenne &lyhenne : std::as_const(paiva.Lyhenteet)) {
                if (lyhenne.Teksti == pTeksti && lyhenne.Juhla == pJuhla)
                    return;
            }
            paiva.Lyhenteet << Juhlahakemisto::Lyhenne { pTeksti, pJuhla };
            return;
        }
    }
    pHakemisto.Tiedostopaivat << Juhlahakemisto::Tiedostopaiva { pPaiva, pKuukausi,
        { Juhlahakemisto::Lyhenne { pTeksti, pJuhla } } };
    pHakemisto.Tiedostopaivalla[pPaiva][pKuukausi] = true;
}

Juhlahakemisto Hakemisto(const QList<JuhlaSaanto> &pRivit)
{
    Juhlahakemisto h;
    // The sort is stable, and an entry place of 0 counts as 1000. So places 3, 0, 1 give the order
    // of rows 2, 0, 1, and ties keep file order.
    QList<int> jarjestyksessa(pRivit.size());
    std::iota(jarjestyksessa.begin(), jarjestyksessa.end(), 0);
    std::stable_sort(jarjestyksessa.begin(), jarjestyksessa.end(), [&pRivit](int pA, int pB) {
        const auto paikka = [](int pSyotto) { return pSyotto > 0 ? pSyotto : 1000; };
        return paikka(pRivit[pA].Syotto) < paikka(pRivit[pB].Syotto);
    });
    for (const int i : std::as_const(jarjestyksessa)) {
        const JuhlaSaanto &saanto = pRivit[i];
        // Feasts are numbered in the order of their first sorted row.
        if (!h.Juhlat.contains(saanto.Tunnus)) {
            h.Juhlat << saanto.Tunnus;
            h.Tiedoston << false;
            h.JuhlanRivit.append(QList<int>());
        }
        const int juhla = int(h.Juhlat.indexOf(saanto.Tunnus));
        h.Rivit << Juhlahakemisto::Rivi { i, juhla };
        h.JuhlanRivit[juhla] << i;
        const auto *kiintea = std::get_if<KiinteaPaiva>(&saanto.Saanto);
        // The latest row of a feast is the one that no other row of that identifier ends after.
        // Since a feast's rows cannot overlap, it has exactly one. Tiedoston records whether that
        // row is a fixed date.
        const bool viimeisin =
            std::none_of(pRivit.cbegin(), pRivit.cend(), [&saanto](const JuhlaSaanto &pMuu) {
                return pMuu.Tunnus == saanto.Tunnus && pMuu.Asti > saanto.Asti;
            });
        if (viimeisin)
            h.Tiedoston[juhla] = kiintea != nullptr;
        if (kiintea)
            LisaaLyhenne(h, kiintea->Paiva, kiintea->Kuukausi, saanto.Tiedot.Lyhenne, juhla);
    }
    // Older labels are added only after every current one, so each day lists its current labels
    // first.
    for (const Juhlahakemisto::Rivi &rivi : std::as_const(h.Rivit)) {
        const JuhlaSaanto &saanto = pRivit[rivi.Saanto];
        if (const auto *kiintea = std::get_if<KiinteaPaiva>(&saanto.Saanto)) {
            for (const QString &vanha : saanto.VanhatLyhenteet)
                LisaaLyhenne(h, kiintea->Paiva, kiintea->Kuukausi, vanha, rivi.Juhla);
        }
    }

    // The first entry with a given text is kept.
    const auto lisaa = [&h](const Juhlahakemisto::TunnettuLyhenne &pLyhenne) {
        for (const Juhlahakemisto::TunnettuLyhenne &aiempi : std::as_const(h.TunnetutLyhenteet)) {
            if (aiempi.Teksti == pLyhenne.Teksti)
                return;
        }
        h.TunnetutLyhenteet << pLyhenne;
    };
    // Rows are walked from the end, so when rows share a text the last row in the file wins.
    for (auto rivi = pRivit.crbegin(); rivi != pRivit.crend(); ++rivi)
        lisaa({ rivi->Tiedot.Lyhenne, int(h.Juhlat.indexOf(rivi->Tunnus)), rivi->Tiedot });
    // An older label is read as its words say: its feast's present name is not what the file
    // wrote.
    for (const JuhlaSaanto &rivi : pRivit) {
        for (const QString &vanha : rivi.VanhatLyhenteet)
            lisaa({ vanha, int(h.Juhlat.indexOf(rivi.Tunnus)),
                Juhla { vanha, AvattuLyhenne(vanha.split(u' ')), false, false } });
    }
    // Longer labels come first, and labels of equal length keep the order in which they were
    // added.
    std::stable_sort(h.TunnetutLyhenteet.begin(), h.TunnetutLyhenteet.end(),
        [](const Juhlahakemisto::TunnettuLyhenne &pA, const Juhlahakemisto::TunnettuLyhenne &pB) {
            return pA.Teksti.size() > pB.Teksti.size();
        });
    return h;
}

} // namespace

// ["2.", "Pääsiäisp."] gives "Toinen pääsiäispäivä", and "Laskiaissunn." gives
// "Laskiaissunnuntai".
QString AvattuLyhenne(const QStringList &pSanat)
{
    QStringList avatut;
    for (qsizetype i = 0; i < pSanat.size(); ++i) {
        QString sana = pSanat[i];
        // A "2." opens the word that follows it, which is lower-cased at its first letter.
        if (sana == QLatin1String("2.") && i + 1 < pSanat.size()) {
            avatut << QStringLiteral("Toinen");
            sana = pSanat[++i];
            sana[0] = sana[0].toLower();
        }
        if (sana.endsWith(QLatin1String("sunn.")))
            sana = sana.chopped(1) + QStringLiteral("untai");
        else if (sana.endsWith(QLatin1String("p.")))
            sana = sana.chopped(2) + QStringLiteral("päivä");
        avatut << sana;
    }
    return avatut.join(u' ');
}

Juhlasaannot LueJuhlasaannot(QStringView pTeksti)
{
    Juhlasaannot saannot;
    bool otsikko = true;
    qsizetype i = -1;
    // i counts every line, including comments and blanks, so i + 1 is the line's number in the
    // text.
    for (QStringView rivi : pTeksti.tokenize(u'\n')) {
        ++i;
        // This strips the carriage return from CRLF line endings.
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
        // Every column is counted but only the first eleven are kept, so the message gives the
        // real count.
        for (const QStringView sarake : rivi.tokenize(u'\t')) {
            if (++maara <= Sarakkeita)
                sarakkeet.append(sarake.trimmed());
        }
        QString virhe;
        // The columns are indexed only after the count has been checked as exactly eleven.
        if (maara != Sarakkeita)
            virhe = QStringLiteral("sarakkeita on %1, pitää olla %2").arg(maara).arg(Sarakkeita);
        else if (sarakkeet[0].isEmpty())
            virhe = QStringLiteral("tunnus puuttuu");
        else if (sarakkeet[0] == QLatin1String(KarkauspaivanTunnus)) {
            Karkauskausi kausi;
            virhe = LueKarkausrivi(sarakkeet, kausi);
            if (virhe.isEmpty())
                virhe = Ristiriita(kausi, saannot.Karkauspaivat);
            if (virhe.isEmpty())
                saannot.Karkauspaivat << kausi;
        } else {
            JuhlaSaanto saanto;
            virhe = LueRivi(sarakkeet, saanto);
            if (virhe.isEmpty())
                virhe = Ristiriita(saanto, saannot.Rivit);
            if (virhe.isEmpty())
                saannot.Rivit << saanto;
        }
        if (!virhe.isEmpty())
            saannot.Virheet << QStringLiteral("rivi %1: %2").arg(i + 1).arg(virhe);
    }
    // The index covers only the accepted rows.
    saannot.Hakemisto = Hakemisto(saannot.Rivit);
    return saannot;
}

// The feast's rows are searched in entry order; the first one whose Voimassa accepts the year is
// returned. The result is nullptr when none does.
const JuhlaSaanto *Juhlasaannot::VuodenRivi(int pJuhla, int pVuosi) const
{
    for (const int rivi : Hakemisto.JuhlanRivit[pJuhla]) {
        if (Rivit[rivi].Voimassa(pVuosi))
            return &Rivit[rivi];
    }
    return nullptr;
}

// The first era whose Voimassa accepts the year decides. With none, the names do not move.
bool Juhlasaannot::NimetSiirtyvat(int pVuosi) const
{
    for (const Karkauskausi &kausi : Karkauspaivat) {
        if (kausi.Voimassa(pVuosi))
            return kausi.NimetSiirtyvat;
    }
    return false;
}

// The comparison is exact and case-sensitive, except that a no-break space (U+00A0) in pTeksti
// counts as a plain space. Only pTeksti's side is mapped.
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
    // The static local is built on the first call only, and the language makes that initialisation
    // thread-safe.
    static const Juhlasaannot saannot = [] {
        QFile tiedosto(QStringLiteral(":/data/juhlasaannot.tsv"));
        // A table that cannot be opened yields a set with no rows and one error.
        if (!tiedosto.open(QIODevice::ReadOnly)) {
            Juhlasaannot puuttuu;
            puuttuu.Virheet << QStringLiteral("juhlasääntöjä ei ole ohjelmassa");
            return puuttuu;
        }
        return LueJuhlasaannot(QString::fromUtf8(tiedosto.readAll()));
    }();
    return saannot;
}

namespace {

struct CPaivanLaskija
{
    int Vuosi;
    QDate Paasiainen;

    QDate operator()(const KiinteaPaiva &pSaanto) const
    {
        // 29.2. gives an invalid date in a year with no leap day.
        return QDate(Vuosi, pSaanto.Kuukausi, pSaanto.Paiva);
    }
    QDate operator()(const PaasiaisestaPaivia &pSaanto) const
    {
        return Paasiainen.addDays(pSaanto.Paivia);
    }
    QDate operator()(const ViikonpaivaValilla &pSaanto) const
    {
        return EnsimmainenViikonpaiva(
            QDate(Vuosi, pSaanto.Kuukausi, pSaanto.Paiva), pSaanto.Viikonpaiva);
    }
    QDate operator()(const MonesSunnuntai &pSaanto) const
    {
        // The first Sunday on or after the date, plus whole weeks. If that Sunday is the 2nd,
        // Monesko 2 gives the 9th.
        return EnsimmainenViikonpaiva(QDate(Vuosi, pSaanto.Kuukausi, pSaanto.Paiva), Qt::Sunday)
            .addDays(7 * (pSaanto.Monesko - 1));
    }
    QDate operator()(const ViimeinenViikonpaiva &pSaanto) const
    {
        // Adding a month to the 1st and going back a day gives the month's last day. Searching
        // from six days before it finds the last given weekday.
        const QDate viimeinen = QDate(Vuosi, pSaanto.Kuukausi, 1).addMonths(1).addDays(-1);
        return EnsimmainenViikonpaiva(viimeinen.addDays(-6), pSaanto.Viikonpaiva);
    }
    QDate operator()(const MarianSunnuntai &) const { return LaskeMarianPaiva(Paasiainen); }
};

} // namespace

QDate SaannonPaiva(const Paivasaanto &pSaanto, QDate pPaasiainen)
{
    // The year comes from pPaasiainen, so it must be that year's Easter Sunday.
    return std::visit(CPaivanLaskija { pPaasiainen.year(), pPaasiainen }, pSaanto);
}

const Juhla *TunnettuJuhla(const Juhlasaannot &pSaannot, QStringView pLyhenne, int pVuosi)
{
    // Rows are scanned in file order. The first row in force that year whose non-empty label
    // matches is returned.
    for (const JuhlaSaanto &saanto : pSaannot.Rivit) {
        if (saanto.Voimassa(pVuosi) && !saanto.Tiedot.Lyhenne.isEmpty()
            && OnLyhenne(pLyhenne, saanto.Tiedot.Lyhenne))
            return &saanto.Tiedot;
    }
    return nullptr;
}
