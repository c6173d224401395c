/*
 * Checks the feast rules and the yearly day texts built from them against the expected history.
 * initTestCase reads the name-day data file once into Tiedosto, and each test derives a year's
 * texts from it with VuodenTekstit, then writes them out with Kirjoitettu or describes a day with
 * KuvaaPaiva. Small tab-separated tables fed to LueJuhlasaannot show how single rows are parsed or
 * refused. The program's own table is checked for errors and, for 1992–2399, hashed against a
 * stored file of SHA-1 digests. A day text may open with a marker ',', '.' or ':', which the
 * helpers strip or map before comparing.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include "Juhlasaannot.h"
#include "Kalenterisaannot.h"
#include "Kirjoitettu.h"
#include "Nimipaivat.h"
#include "Paivakuvaus.h"
#include "Paivantiedot.h"

using namespace Qt::StringLiterals;

// Every year as its own almanac had it: the feast rules of the table through the prepared day
// texts and their description, and the years of today's rules against what the program showed
// before the rules became data.
class tst_historia : public QObject
{
    Q_OBJECT

private slots:
    // Runs first; every later slot reads Tiedosto, so a failure here leaves the other tests
    // without data.
    void initTestCase();
    // The program's built-in rule table parses with no errors and yields more than 20 rows.
    void OhjelmanTauluEhja();
    // Each row pairs one bad table row with a piece of the one error message it must cause.
    void VirheellisetRivit_data();
    void VirheellisetRivit();
    void Saannot_data();
    // Parses a one-row table per rule text and compares the parsed variant, flattened to text,
    // with the expected fields.
    void Saannot();
    // Each row gives a date, the label its text should carry, the kind of day and the feast name
    // the description should list.
    void VuodenJuhlat_data();
    void VuodenJuhlat();
    void MarianPaivaJaPaasiainen_data();
    // Compares the whole ordered list of feast names on a date, so both which feasts appear and
    // which reads first are checked.
    void MarianPaivaJaPaasiainen();
    // Hashes the day texts of every year from 1992 to 2399 and compares them, with year-by-year
    // allowances, against the stored digests.
    void NykyisetVuodetEnnallaan();

private:
    // Name-day texts read once by initTestCase; VuodenTekstit builds each year's texts from it.
    PaivaTekstit Tiedosto;
};

namespace {

// Returns the leading marker ',', '.' or ':' of a day text, or a null QChar when the text is empty
// or starts with anything else.
QChar Merkki(const QString &pTeksti)
{
    return pTeksti.isEmpty() || !u",.:"_s.contains(pTeksti.front()) ? QChar() : pTeksti.front();
}

// Drops one leading marker so the text reads as shown; a text without a marker is returned
// unchanged.
QString NakyvaTeksti(const QString &pTeksti)
{
    return Merkki(pTeksti).isNull() ? pTeksti : pTeksti.sliced(1);
}

// The day text without the label pLyhenne, or a null string when the text does not hold it.
QString IlmanLyhennetta(const QString &pTeksti, const QString &pLyhenne)
{
    QString teksti = NakyvaTeksti(pTeksti);
    teksti.replace(QChar(0xA0), u' ');
    // The label must be the whole text or be followed by a space, so "Vappu" does not match a text
    // opening "Vappupäivä".
    if (!teksti.startsWith(pLyhenne + u' ') && teksti != pLyhenne)
        return {};
    // qMin keeps the slice in range when the text is exactly the label, leaving nothing after it.
    return teksti.sliced(qMin(pLyhenne.size() + 1, teksti.size()));
}

// A day text with its flag taken off its marker.
QString IlmanLippua(const QString &pTeksti)
{
    // ':' and ',' form one pair and '.' and no marker the other; mapping each flagged form onto
    // its unflagged partner lets texts be compared with flags ignored.
    const QChar merkki = Merkki(pTeksti);
    if (merkki == u':')
        return u',' + pTeksti.sliced(1);
    if (merkki == u'.')
        return pTeksti.sliced(1);
    return pTeksti;
}

// Each text is followed by a newline before hashing, so the list ["ab", "c"] and ["a", "bc"] give
// different digests.
QByteArray Tiiviste(const QStringList &pTekstit)
{
    QCryptographicHash tiiviste(QCryptographicHash::Sha1);
    for (const QString &teksti : pTekstit) {
        tiiviste.addData(teksti.toUtf8());
        tiiviste.addData("\n");
    }
    // Hex form so the digest compares directly with the text columns of the data file.
    return tiiviste.result().toHex();
}

} // namespace

void tst_historia::initTestCase()
{
    // Only the texts in Tiedosto are used afterwards; this list just receives the other output of
    // the reader.
    PaivaTekstit nimet;
    // Kokonainen must hold, so a partly read file fails here instead of later as odd day texts.
    QVERIFY(LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), nimet, Tiedosto).Kokonainen());
}

void tst_historia::OhjelmanTauluEhja()
{
    const Juhlasaannot &saannot = OhjelmanJuhlasaannot();
    // Prints every error, one per line, when the table is not clean.
    QVERIFY2(saannot.Virheet.isEmpty(), qPrintable(saannot.Virheet.join(u'\n')));
    QVERIFY(saannot.Rivit.size() > 20);
}

void tst_historia::VirheellisetRivit_data()
{
    // The row inserted as the table's fourth line, after the header, a vappu row and a leap-day
    // row.
    QTest::addColumn<QString>("rivi");
    // A substring that the single error must contain.
    QTest::addColumn<QString>("virhe");

    // clang-format off
    QTest::newRow("unknown-rule")     << u"x\tX p.\tX päivä\tjoka toinen ma\t0\t1\t\t\t\t\t"_s     << u"rivi 4: tuntematon sääntö \"joka toinen ma\""_s;
    // 31 April does not exist, so the fixed-date pattern is refused as an unknown rule.
    QTest::newRow("no-such-date")     << u"x\tX p.\tX päivä\t31.4.\t0\t1\t\t\t\t\t"_s             << u"tuntematon sääntö \"31.4.\""_s;
    // Saturday 20.6.–28.6. spans nine days, more than one week, and is refused.
    QTest::newRow("window-not-week")  << u"x\tX p.\tX päivä\tla 20.6.–28.6.\t0\t1\t\t\t\t\t"_s    << u"tuntematon sääntö"_s;
    // A leap-day row only accepts its own dates; 25.2. is refused as unknown.
    QTest::newRow("leap-day-other")   << u"karkauspaiva\t\t\t25.2.\t0\t0\t\t\t\t\t"_s             << u"tuntematon sääntö \"25.2.\""_s;
    QTest::newRow("years-reversed")   << u"x\tX p.\tX päivä\t1.5.\t0\t1\t1990\t1980\t\t\t"_s      << u"vuodet 1990–1980 ovat väärin päin"_s;
    // Year columns must be whole numbers within 1–9999.
    QTest::newRow("year-not-a-year")  << u"x\tX p.\tX päivä\t1.5.\t0\t1\t19x0\t\t\t\t"_s          << u"eivät ole vuosia 1–9999"_s;
    QTest::newRow("empty-rule")       << u"x\tX p.\tX päivä\t\t0\t1\t\t\t\t\t"_s                  << u"juhlan x sääntö puuttuu"_s;
    QTest::newRow("empty-label")      << u"x\t\tX päivä\t1.5.\t0\t1\t\t\t\t\t"_s                  << u"juhlan x lyhenne tai nimi puuttuu"_s;
    QTest::newRow("empty-id")         << u"\tX p.\tX päivä\t1.5.\t0\t1\t\t\t\t\t"_s               << u"tunnus puuttuu"_s;
    QTest::newRow("kind-not-0-or-1")  << u"x\tX p.\tX päivä\t1.5.\tkyllä\t1\t\t\t\t\t"_s          << u"pyhä ja liputus ovat 0 tai 1"_s;
    // Every row needs all 11 tab-separated columns, empty ones included.
    QTest::newRow("columns-missing")  << u"x\tX p.\tX päivä\t1.5."_s                          << u"sarakkeita on 4, pitää olla 11"_s;
    QTest::newRow("entry-not-a-number") << u"x\tX p.\tX päivä\t1.5.\t0\t1\t\t\tx\t\t"_s         << u"syöttöjärjestys \"x\" ei ole luku"_s;
    // Rows sharing an id must agree on entry order; the existing vappu row leaves it empty, which
    // is read as 0.
    QTest::newRow("entry-differs")      << u"vappu\tVappu\tVappu\t1.5.\t1\t1\t1979\t\t3\t\t"_s  << u"juhlan vappu syöttöjärjestys 3 ei ole toisen rivin 0"_s;
    // Empty years default to 1–9999, which collides with the leap-day row that already covers up
    // to 1999.
    QTest::newRow("leap-days-overlap")  << u"karkauspaiva\t\t\t29.2.\t0\t0\t\t\t\t\t"_s        << u"karkauspäivän vuodet 1–9999 ovat päällekkäin"_s;
    // 1970 onward overlaps the good vappu row's 1944–1978.
    QTest::newRow("overlaps-the-other") << u"vappu\tVappu\tVappu\t1.5.\t1\t1\t1970\t\t\t\t"_s    << u"juhlan vappu vuodet 1970–9999 ovat päällekkäin toisen rivin vuosien 1944–1978 kanssa"_s;
    // clang-format on
}

// A bad row is named with its line and why, is left out, and leaves the good rows read.
void tst_historia::VirheellisetRivit()
{
    QFETCH(QString, rivi);
    QFETCH(QString, virhe);
    // Header, one good feast row, one good leap-day row, the row under test, then a '#' line that
    // must not count as an error.
    const QString taulu =
        u"tunnus\tlyhenne\tnimi\tsaanto\tpyha\tliputus\talkaen\tasti\tsyotto\tvanhat\tlahde\n"
        "vappu\tVappu\tVappu\t1.5.\t1\t0\t1944\t1978\t\t\t\n"
        "karkauspaiva\t\t\t24.2.\t0\t0\t\t1999\t\t\t\n"_s
        + rivi + u"\n# loppu\n"_s;
    const Juhlasaannot saannot = LueJuhlasaannot(taulu);
    // Exactly one error, so the good rows and the '#' line add none.
    QCOMPARE(saannot.Virheet.size(), 1);
    QVERIFY2(saannot.Virheet.first().contains(virhe), qPrintable(saannot.Virheet.first()));
    // Leap-day rows land in Karkauspaivat, not Rivit, so only the vappu row is counted here.
    QCOMPARE(saannot.Rivit.size(), 1);
    QCOMPARE(saannot.Rivit.first().Tunnus, u"vappu"_s);
    // Only the good leap-day period survives; the bad row adds nothing to the list.
    QCOMPARE(saannot.Karkauspaivat, (QList<Karkauskausi> { { true, 1, 1999 } }));
}

void tst_historia::Saannot_data()
{
    // The rule text placed in the fourth column of a one-row table.
    QTest::addColumn<QString>("saanto");
    // What the row holds: its kind and the kind's fields in their order; "-" for a rule the table
    // may not use.
    QTest::addColumn<QString>("odotettu");

    // clang-format off
    QTest::newRow("fixed")                << u"24.6."_s                  << u"kiintea 24 6"_s;
    // Leading zeros are accepted and dropped in the parsed numbers.
    QTest::newRow("fixed-leading-zeros")  << u"01.05."_s                 << u"kiintea 1 5"_s;
    // Day and month take at most two digits each.
    QTest::newRow("fixed-three-digits")   << u"100.5."_s                 << u"-"_s;
    QTest::newRow("fixed-no-last-stop")   << u"1.5"_s                    << u"-"_s;
    QTest::newRow("fixed-trailing-text")  << u"1.5.x"_s                  << u"-"_s;
    // Offset in days from Easter, signed; up to three digits are accepted.
    QTest::newRow("easter-plus")          << u"pääsiäinen+39"_s          << u"paasiainen 39"_s;
    QTest::newRow("easter-minus")         << u"pääsiäinen-2"_s           << u"paasiainen -2"_s;
    QTest::newRow("easter-three-digits")  << u"pääsiäinen-100"_s         << u"paasiainen -100"_s;
    QTest::newRow("easter-four-digits")   << u"pääsiäinen+1000"_s        << u"-"_s;
    QTest::newRow("easter-no-sign")       << u"pääsiäinen39"_s           << u"-"_s;
    QTest::newRow("easter-no-number")     << u"pääsiäinen+"_s            << u"-"_s;
    // Weekday, then start and end of the window; "la" is read as 6, so "la 20.6.–26.6." becomes 6
    // 20 6 26 6.
    QTest::newRow("window-en-dash")       << u"la 20.6.–26.6."_s         << u"valilla 6 20 6 26 6"_s;
    // A plain hyphen is accepted like the en dash, and the window may cross a month end.
    QTest::newRow("window-hyphen")        << u"la 31.10.-6.11."_s        << u"valilla 6 31 10 6 11"_s;
    QTest::newRow("window-no-weekday")    << u"xx 20.6.–26.6."_s         << u"-"_s;
    // Exactly one space must separate the weekday from the date.
    QTest::newRow("window-two-spaces")    << u"la  20.6.–26.6."_s        << u"-"_s;
    // Only the 1st to 5th Sunday from a date is accepted, and the word "alkaen" is required.
    QTest::newRow("nth-sunday")           << u"2. su 1.5. alkaen"_s      << u"mones 2 1 5"_s;
    QTest::newRow("nth-sunday-sixth")     << u"6. su 1.5. alkaen"_s      << u"-"_s;
    QTest::newRow("nth-sunday-zeroth")    << u"0. su 1.5. alkaen"_s      << u"-"_s;
    QTest::newRow("nth-sunday-no-alkaen") << u"2. su 1.5."_s             << u"-"_s;
    // "su" is read as 7; the number after it is the month, 1–12.
    QTest::newRow("last-weekday")         << u"viimeinen su 8"_s         << u"viimeinen 7 8"_s;
    QTest::newRow("last-weekday-month-13")<< u"viimeinen su 13"_s        << u"-"_s;
    QTest::newRow("last-weekday-3-digits")<< u"viimeinen su 100"_s       << u"-"_s;
    QTest::newRow("annunciation")         << u"marianpäivä"_s            << u"marianpaiva"_s;
    // Rule words are matched in lower case only.
    QTest::newRow("capitals")             << u"Pääsiäinen+39"_s          << u"-"_s;
    // clang-format on
}

// Each shape of rule is read into its fields, and a text that only nearly has one is refused.
void tst_historia::Saannot()
{
    QFETCH(QString, saanto);
    QFETCH(QString, odotettu);
    const Juhlasaannot saannot =
        LueJuhlasaannot(u"tunnus\tlyhenne\tnimi\tsaanto\tpyha\tliputus\talkaen\tasti\tsyotto\t"
                        "vanhat\tlahde\nx\tX p.\tX päivä\t"_s
            + saanto + u"\t0\t1\t\t\t\t\t\n"_s);
    // A refused rule leaves no row and exactly one error.
    if (odotettu == u"-") {
        QCOMPARE(saannot.Rivit.size(), 0);
        QCOMPARE(saannot.Virheet.size(), 1);
        return;
    }
    QVERIFY2(saannot.Virheet.isEmpty(), qPrintable(saannot.Virheet.join(u'\n')));
    QCOMPARE(saannot.Rivit.size(), 1);
    // Joins a kind name and its integers with single spaces, e.g. "kiintea" with {24, 6} gives
    // "kiintea 24 6".
    const auto kentat = [](const QString &pLaji, std::initializer_list<int> pLuvut) {
        QStringList osat { pLaji };
        for (const int luku : pLuvut)
            osat << QString::number(luku);
        return osat.join(u' ');
    };
    // Each rule alternative is flattened with its fields in the order the expected strings use;
    // any remaining alternative is written as "marianpaiva".
    const QString luettu = std::visit(
        [&](const auto &pSaanto) -> QString {
            using T = std::decay_t<decltype(pSaanto)>;
            if constexpr (std::is_same_v<T, KiinteaPaiva>)
                return kentat(u"kiintea"_s, { pSaanto.Paiva, pSaanto.Kuukausi });
            else if constexpr (std::is_same_v<T, PaasiaisestaPaivia>)
                return kentat(u"paasiainen"_s, { pSaanto.Paivia });
            else if constexpr (std::is_same_v<T, ViikonpaivaValilla>)
                return kentat(u"valilla"_s,
                    { pSaanto.Viikonpaiva, pSaanto.Paiva, pSaanto.Kuukausi, pSaanto.LoppuPaiva,
                        pSaanto.LoppuKuukausi });
            else if constexpr (std::is_same_v<T, MonesSunnuntai>)
                return kentat(u"mones"_s, { pSaanto.Monesko, pSaanto.Paiva, pSaanto.Kuukausi });
            else if constexpr (std::is_same_v<T, ViimeinenViikonpaiva>)
                return kentat(u"viimeinen"_s, { pSaanto.Viikonpaiva, pSaanto.Kuukausi });
            else
                return kentat(u"marianpaiva"_s, {});
        },
        saannot.Rivit.first().Saanto);
    QCOMPARE(luettu, odotettu);
}

void tst_historia::VuodenJuhlat_data()
{
    // Each date is built in the year under test, and the texts for that year come from
    // VuodenTekstit.
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<QString>("lyhenne");
    // "tavallinen" marks a feast present with neither holiday nor flag; "ei" means the label must
    // not begin the day's text.
    QTest::addColumn<QString>("laji"); // "pyhä", "lippu", "pyhä+lippu", "tavallinen", "ei"
    QTest::addColumn<QString>("nimi");

    // clang-format off
    QTest::newRow("midsummer-1949-fixed")      << QDate(1949, 6, 24) << u"Juhannusp."_s << u"pyhä"_s << u"Juhannuspäivä"_s;
    // Before the midsummer move, the Saturday after 24 June has no midsummer label.
    QTest::newRow("midsummer-1949-not-sat")    << QDate(1949, 6, 25) << u"Juhannusp."_s << u"ei"_s << QString();
    QTest::newRow("midsummer-1954-flag")       << QDate(1954, 6, 24) << u"Juhannusp."_s << u"pyhä+lippu"_s << u"Juhannuspäivä"_s;
    // From 1955 midsummer is the Saturday in the 20–26 June window, here 25 June.
    QTest::newRow("midsummer-1955-saturday")   << QDate(1955, 6, 25) << u"Juhannusp."_s << u"pyhä+lippu"_s << u"Juhannuspäivä"_s;
    QTest::newRow("all-saints-1954-sunday")    << QDate(1954, 11, 7) << u"Pyhäinp."_s << u"pyhä"_s << u"Pyhäinmiestenpäivä"_s;
    QTest::newRow("all-saints-1955-saturday")  << QDate(1955, 11, 5) << u"Pyhäinp."_s << u"pyhä"_s << u"Pyhäinpäivä"_s;
    QTest::newRow("annunciation-1954-fixed")   << QDate(1954, 3, 25) << u"Marianp."_s << u"pyhä"_s << u"Marian ilmestyspäivä"_s;
    // From 1955 the feast moves to a Sunday and its name changes with it.
    QTest::newRow("annunciation-1955-sunday")  << QDate(1955, 3, 27) << u"Marianp."_s << u"pyhä"_s << u"Marianpäivä"_s;
    QTest::newRow("epiphany-1972")             << QDate(1972, 1, 6) << u"Loppiainen"_s << u"pyhä"_s << u"Loppiainen"_s;
    QTest::newRow("epiphany-1980-saturday")    << QDate(1980, 1, 12) << u"Loppiainen"_s << u"pyhä"_s << u"Loppiainen"_s;
    QTest::newRow("epiphany-1980-not-6th")     << QDate(1980, 1, 6) << u"Loppiainen"_s << u"ei"_s << QString();
    QTest::newRow("epiphany-1992")             << QDate(1992, 1, 6) << u"Loppiainen"_s << u"pyhä"_s << u"Loppiainen"_s;
    QTest::newRow("ascension-1972-thursday")   << QDate(1972, 5, 11) << u"Helatorstai"_s << u"pyhä"_s << u"Helatorstai"_s;
    // In these years Ascension falls on the Saturday and carries its longer name.
    QTest::newRow("ascension-1980-saturday")   << QDate(1980, 5, 10) << u"Helatorstai"_s << u"pyhä"_s << u"Kristuksen taivaaseenastumisen päivä"_s;
    QTest::newRow("ascension-1991-saturday")   << QDate(1991, 5, 4) << u"Helatorstai"_s << u"pyhä"_s << u"Kristuksen taivaaseenastumisen päivä"_s;
    QTest::newRow("ascension-1992-thursday")   << QDate(1992, 5, 28) << u"Helatorstai"_s << u"pyhä"_s << u"Helatorstai"_s;
    QTest::newRow("whit-monday-1972")          << QDate(1972, 5, 22) << u"2. helluntaip."_s << u"pyhä"_s << u"Toinen helluntaipäivä"_s;
    QTest::newRow("whit-saturday-1973")        << QDate(1973, 6, 9) << u"Helluntain valmistusp."_s << u"pyhä"_s << u"Helluntain valmistuspäivä"_s;
    QTest::newRow("whit-saturday-1991")        << QDate(1991, 5, 18) << u"Helluntain valmistusp."_s << u"pyhä"_s << u"Helluntain valmistuspäivä"_s;
    QTest::newRow("whit-saturday-1992-gone")   << QDate(1992, 6, 6) << u"Helluntain valmistusp."_s << u"ei"_s << QString();
    QTest::newRow("may-day-1943-gone")         << QDate(1943, 5, 1) << u"Vappu"_s << u"ei"_s << QString();
    QTest::newRow("may-day-1978-no-flag")      << QDate(1978, 5, 1) << u"Vappu"_s << u"pyhä"_s << u"Vappu"_s;
    QTest::newRow("may-day-1979-flag")         << QDate(1979, 5, 1) << u"Vappu"_s << u"pyhä+lippu"_s << u"Vappu"_s;
    QTest::newRow("independence-1850-gone")    << QDate(1850, 12, 6) << u"Itsenäisyysp."_s << u"ei"_s << QString();
    QTest::newRow("independence-1917-plain")   << QDate(1917, 12, 6) << u"Itsenäisyysp."_s << u"tavallinen"_s << u"Itsenäisyyspäivä"_s;
    QTest::newRow("independence-1937-holiday") << QDate(1937, 12, 6) << u"Itsenäisyysp."_s << u"pyhä"_s << u"Itsenäisyyspäivä"_s;
    QTest::newRow("independence-1952-flag")    << QDate(1952, 12, 6) << u"Itsenäisyysp."_s << u"pyhä+lippu"_s << u"Itsenäisyyspäivä"_s;
    QTest::newRow("mothers-1926-third-sunday") << QDate(1926, 5, 16) << u"Äitienp."_s << u"tavallinen"_s << u"Äitienpäivä"_s;
    QTest::newRow("mothers-1948-flag")         << QDate(1948, 5, 9) << u"Äitienp."_s << u"lippu"_s << u"Äitienpäivä"_s;
    QTest::newRow("fathers-1973-gone")         << QDate(1973, 11, 11) << u"Isänp."_s << u"ei"_s << QString();
    QTest::newRow("fathers-1987-flag")         << QDate(1987, 11, 8) << u"Isänp."_s << u"lippu"_s << u"Isänpäivä"_s;
    QTest::newRow("kalevala-1930-gone")        << QDate(1930, 2, 28) << u"Kalevalan p."_s << u"ei"_s << QString();
    QTest::newRow("kalevala-1951-plain")       << QDate(1951, 2, 28) << u"Kalevalan p."_s << u"tavallinen"_s << u"Kalevalan päivä"_s;
    QTest::newRow("kalevala-1952-flag")        << QDate(1952, 2, 28) << u"Kalevalan p."_s << u"lippu"_s << u"Kalevalan päivä"_s;
    QTest::newRow("kivi-1952-gone")            << QDate(1952, 10, 10) << u"A. Kiven p."_s << u"ei"_s << QString();
    QTest::newRow("kivi-1953-flag")            << QDate(1953, 10, 10) << u"A. Kiven p."_s << u"lippu"_s << u"Aleksis Kiven päivä"_s;
    QTest::newRow("child-rights-1900-gone")    << QDate(1900, 11, 20) << u"Lapsen oikeuksien p."_s << u"ei"_s << QString();
    QTest::newRow("child-rights-2019-plain")   << QDate(2019, 11, 20) << u"Lapsen oikeuksien p."_s << u"tavallinen"_s << u"Lapsen oikeuksien päivä"_s;
    QTest::newRow("child-rights-2020-flag")    << QDate(2020, 11, 20) << u"Lapsen oikeuksien p."_s << u"lippu"_s << u"Lapsen oikeuksien päivä"_s;
    QTest::newRow("leino-1997-plain")          << QDate(1997, 7, 6) << u"Leinon p."_s << u"tavallinen"_s << u"Eino Leinon päivä"_s;
    QTest::newRow("europe-2011-flag")          << QDate(2011, 5, 9) << u"Eurooppa-p."_s << u"lippu"_s << u"Eurooppa-päivä"_s;
    QTest::newRow("sillanpaa-2022-plain")      << QDate(2022, 10, 1) << u"Sillanpään p."_s << u"tavallinen"_s << u"Miina Sillanpään päivä"_s;
    QTest::newRow("nature-2019-gone")          << QDate(2019, 8, 31) << u"Luonnon p."_s << u"ei"_s << QString();
    QTest::newRow("nature-2020-plain")         << QDate(2020, 8, 29) << u"Luonnon p."_s << u"tavallinen"_s << u"Suomen luonnon päivä"_s;
    QTest::newRow("nature-2023-flag")          << QDate(2023, 8, 26) << u"Luonnon p."_s << u"lippu"_s << u"Suomen luonnon päivä"_s;
    QTest::newRow("nature-2026-flag")          << QDate(2026, 8, 29) << u"Luonnon p."_s << u"lippu"_s << u"Suomen luonnon päivä"_s;
    // A year far before the other rows still gets Easter from the Easter rule.
    QTest::newRow("easter-1500")               << QDate(1500, 4, 1) << u"Pääsiäisp."_s << u"pyhä"_s << u"Pääsiäispäivä"_s;
    // clang-format on
}

// The day's text carries the label as that year's almanac would, with that year's kinds, and
// the description reads the feast by that year's name.
void tst_historia::VuodenJuhlat()
{
    QFETCH(QDate, paiva);
    QFETCH(QString, lyhenne);
    QFETCH(QString, laji);
    QFETCH(QString, nimi);
    // Texts are derived per year, so each row rebuilds them for its own year.
    const PaivaTekstit tekstit = VuodenTekstit(Tiedosto, paiva.year());
    const QString teksti = Kirjoitettu(tekstit.Paiva(paiva.month(), paiva.day()));
    // The shown text, without marker and with plain spaces, used for the label check below.
    const QString nakyva = NakyvaTeksti(teksti).replace(QChar(0xA0), u' ');
    if (laji == u"ei") {
        // Only requires the label not to open the text; the label appearing later in the text is
        // not checked here.
        QVERIFY2(IlmanLyhennetta(teksti, lyhenne).isNull(), qPrintable(teksti));
        return;
    }
    // The label may appear anywhere in the shown text, for instance after another feast sharing
    // the day.
    QVERIFY2(nakyva.contains(lyhenne), qPrintable(teksti));
    const PaivanKuvaus kuvaus = KuvaaPaiva(tekstit.Paiva(paiva.month(), paiva.day()));
    QVERIFY2(kuvaus.JuhlienNimet().contains(nimi), qPrintable(kuvaus.JuhlienNimet().join(u'|')));
    // "pyhä+lippu" contains both words, so both holiday and flag are expected; "tavallinen"
    // contains neither.
    QCOMPARE(kuvaus.Pyha, laji.contains(u"pyhä"));
    QCOMPARE(kuvaus.Liputus, laji.contains(u"lippu"));
}

// Before 1955 the Annunciation kept its date, so in the years when 25 March fell in Holy Week or
// at Easter both feasts share the day, and the greater one, of Holy Week or Easter, reads first;
// in a year without such a meeting the day has the Annunciation alone, or, from 1955, nothing.
void tst_historia::MarianPaivaJaPaasiainen_data()
{
    // Every date is 25 March of the row's year, the Annunciation's fixed date before 1955.
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<QStringList>("juhlat");
    // clang-format off
    QTest::newRow("easter-1883")         << QDate(1883, 3, 25) << QStringList { u"Pääsiäispäivä"_s, u"Marian ilmestyspäivä"_s };
    // The list is ordered: the Holy Week or Easter feast must come before the Annunciation.
    QTest::newRow("easter-1894")         << QDate(1894, 3, 25) << QStringList { u"Pääsiäispäivä"_s, u"Marian ilmestyspäivä"_s };
    QTest::newRow("easter-1951")         << QDate(1951, 3, 25) << QStringList { u"Pääsiäispäivä"_s, u"Marian ilmestyspäivä"_s };
    QTest::newRow("good-friday-1910")    << QDate(1910, 3, 25) << QStringList { u"Pitkäperjantai"_s, u"Marian ilmestyspäivä"_s };
    QTest::newRow("palm-sunday-1923")    << QDate(1923, 3, 25) << QStringList { u"Palmusunnuntai"_s, u"Marian ilmestyspäivä"_s };
    QTest::newRow("easter-monday-1940")  << QDate(1940, 3, 25) << QStringList { u"Toinen pääsiäispäivä"_s, u"Marian ilmestyspäivä"_s };
    QTest::newRow("alone-1950")          << QDate(1950, 3, 25) << QStringList { u"Marian ilmestyspäivä"_s };
    // From 1955 the Annunciation no longer sits on 25 March, so the description lists no feast
    // that day.
    QTest::newRow("nothing-2026")        << QDate(2026, 3, 25) << QStringList {};
    // clang-format on
}

void tst_historia::MarianPaivaJaPaasiainen()
{
    QFETCH(QDate, paiva);
    QFETCH(QStringList, juhlat);
    const PaivaTekstit tekstit = VuodenTekstit(Tiedosto, paiva.year());
    // QCOMPARE on the lists checks both the names and their order.
    QCOMPARE(KuvaaPaiva(tekstit.Paiva(paiva.month(), paiva.day())).JuhlienNimet(), juhlat);
}

// Today's rules were in force, flags apart, from 1992 on: the texts of 1992..2399 as the program
// wrote them before its rules became data (tests/data/vuodet_1992_2399.tsv: a year, the SHA-1 of
// its 366 texts, and up to 2022 the SHA-1 of the texts without flags and the days with a flag;
// the leap years 1992 and 1996 hash their days of 24..27 February as the records write them,
// without the blanks the cells of the moved names used to keep).
// From 2023 on they differ by Suomen luonnon päivä only; before, by the flags of the flag days
// that were younger than the year, and from 2020 by Suomen luonnon päivä without a flag.
void tst_historia::NykyisetVuodetEnnallaan()
{
    // Each line: year, SHA-1 of all texts, and up to 2022 the SHA-1 of texts without flags and a
    // comma-separated list of flagged days as "d.m".
    QFile tiedosto(QStringLiteral(KUUVARO_LAHDE "/tests/data/vuodet_1992_2399.tsv"));
    QVERIFY(tiedosto.open(QIODevice::ReadOnly));
    // Flag days younger than 1992 and their first year with a flag; a day of theirs keeps its flag
    // in an earlier year only for a moveable flag day on it.
    const QStringList liputetut = { u"Äitienp."_s, u"Kaatuneitten muistop."_s, u"Juhannusp."_s,
        u"Isänp."_s };
    // Keys use the same "d.m" form as the data file and as liput, without a trailing stop.
    const QMap<QString, int> nuoret = { { u"6.7"_s, 1998 }, { u"19.3"_s, 2007 }, { u"9.5"_s, 2011 },
        { u"8.12"_s, 2011 }, { u"20.11"_s, 2020 }, { u"1.10"_s, 2023 } };
    const Juhlasaannot &saannot = OhjelmanJuhlasaannot();
    // The nature day's rule is taken from the program's own table so its date follows whatever
    // that table says.
    const auto luonnon = std::find_if(saannot.Rivit.cbegin(), saannot.Rivit.cend(),
        [](const JuhlaSaanto &pSaanto) { return pSaanto.Tunnus == u"luonnon_paiva"_s; });
    QVERIFY(luonnon != saannot.Rivit.cend());
    int vuosia = 0;
    for (const QByteArray &rivi : tiedosto.readAll().split('\n')) {
        if (rivi.isEmpty())
            continue;
        const QList<QByteArray> sarakkeet = rivi.split('\t');
        const int vuosi = sarakkeet[0].toInt();
        const PaivaTekstit tekstit = VuodenTekstit(Tiedosto, vuosi);
        // The nature day's date for this year, computed from its rule and that year's Easter.
        const QDate luonnonPaiva = SaannonPaiva(*luonnon, LaskePaasiainen(vuosi));
        QStringList kaikki;
        QStringList ilmanLippuja;
        QStringList liput;
        for (int m = 1; m <= 12; ++m) {
            // Month lengths come from leap year 2000, so every year yields 366 texts including 29
            // February, matching the stored digests.
            for (int d = 1; d <= QDate(2000, m, 1).daysInMonth(); ++d) {
                QString teksti = Kirjoitettu(tekstit.Paiva(m, d));
                // The digests were taken when the remembrance day's label was spelt
                // "Kaatuneiden"; it now has the form of the feast's name, the only change meant.
                teksti.replace(u"Kaatuneitten muistop."_s, u"Kaatuneiden muistop."_s);
                // From 2020 the nature day must carry no marker before 2023 and '.' from 2023, and
                // its label is stripped, marker included, so the rest hashes as the stored record.
                if (vuosi >= 2020 && QDate(vuosi, m, d) == luonnonPaiva) {
                    QCOMPARE(Merkki(teksti), vuosi >= 2023 ? QChar(u'.') : QChar());
                    const QString loput = IlmanLyhennetta(teksti, u"Luonnon p."_s);
                    QVERIFY2(!loput.isNull(), qPrintable(teksti));
                    teksti = loput;
                }
                kaikki << teksti;
                ilmanLippuja << IlmanLippua(teksti);
                // Days are gathered in calendar order as "d.m", so the list compares directly with
                // the file's column only if that column is in the same order.
                if (Merkki(teksti) == u'.' || Merkki(teksti) == u':')
                    liput << QStringLiteral("%1.%2").arg(d).arg(m);
            }
        }
        if (vuosi >= 2023) {
            // From 2023 the flags are expected to match the stored texts exactly, so the full
            // digest is used.
            QVERIFY2(Tiiviste(kaikki) == sarakkeet[1], qPrintable(QString::number(vuosi)));
        } else {
            // Before 2023 flags may differ, so texts are compared with flags folded away and the
            // flagged days are checked separately.
            QVERIFY2(Tiiviste(ilmanLippuja) == sarakkeet[2],
                qPrintable(
                    u"%1: %2"_s.arg(vuosi).arg(QString::fromLatin1(Tiiviste(ilmanLippuja)))));
            QStringList odotetut;
            for (const QByteArray &paiva : sarakkeet[3].split(',')) {
                const QStringList pv = QString::fromLatin1(paiva).split(u'.');
                const QString teksti = Kirjoitettu(tekstit.Paiva(pv[1].toInt(), pv[0].toInt()));
                // A stored flagged day is expected only if its flag existed by that year (days not
                // in nuoret count from 0) or a moveable flag day falls on it; for example 9.5
                // starts in 2011, yet in 2010 it is kept because Mother's Day fell on 9 May.
                if (nuoret.value(QString::fromLatin1(paiva), 0) <= vuosi
                    || std::any_of(liputetut.cbegin(), liputetut.cend(),
                        [&](const QString &pLyhenne) { return teksti.contains(pLyhenne); }))
                    odotetut << QString::fromLatin1(paiva);
            }
            // Prints the year with the found and expected day lists when they differ.
            QVERIFY2(liput == odotetut,
                qPrintable(QString::number(vuosi) + u": "_s + liput.join(u' ') + u" / "_s
                    + odotetut.join(u' ')));
        }
        ++vuosia;
    }
    // Every year of 1992–2399 must have had its own line, 408 in all.
    QCOMPARE(vuosia, 2399 - 1992 + 1);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_historia)
#include "tst_historia.moc"
