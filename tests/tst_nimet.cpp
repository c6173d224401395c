/*
 * Checks how name-day file contents become tables of day texts, and how those texts are searched
 * and described. LueNimipaivat takes bytes or a QIODevice and fills two PaivaTekstit tables, one
 * field per day of a leap year; it answers with a Lataustulos holding the count read,
 * completeness, a reason and a warning. LueNimipaivatiedosto and EtsiNimipaivatiedosto add the
 * file system around it. initTestCase reads the shipped Nimet.Dat once into Tiedosto, and Vuodelle
 * hands that table, with the program's feast rules, to ValmisteleVuosi for one year. The search
 * and description tests work on such year tables and compare them with data/nimipaivat.tsv and the
 * rules table.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "Kirjoitettu.h"
#include "Nimihaku.h"
#include "Nimipaivat.h"
#include "Nobodyna.h"
#include "Paivakuvaus.h"
#include "Paivantiedot.h"
#include "Viikot.h"

using namespace Qt::StringLiterals;

namespace {

// Days of each month as the tables hold them: February with 29.
int PaiviaTaulussa(int pKuukausi)
{
    // Year 2000 is a leap year, so February gives 29 and the twelve months add up to 366 entries.
    return QDate(2000, pKuukausi, 1).daysInMonth();
}

// Unquoted fields "pEka" ... "pVika", one per line.
QByteArray Numerokentat(int pEka, int pVika)
{
    // For example, Numerokentat(1, 3) is "1\n2\n3\n". Field k then reads as "k", so a check can
    // compute what each day should hold.
    QByteArray tulos;
    for (int k = pEka; k <= pVika; ++k)
        tulos += QByteArray::number(k) + '\n';
    return tulos;
}

// Sets every day of a fresh table to the same field. The tests use that text as a marker for days
// the reader must leave as they were.
PaivaTekstit Taytetty(const QString &pTeksti)
{
    PaivaTekstit tulos;
    for (Paivateksti &paiva : tulos)
        paiva = LueKentanPaiva(pTeksti);
    return tulos;
}

// Lines of a tab-separated table without its header, each split into its columns.
QList<QStringList> LueTsv(const QString &pPolku)
{
    QFile tiedosto(pPolku);
    // An unreadable table gives an empty list, which the tests' count checks then reject.
    if (!tiedosto.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rivit;
    const QStringList rivitTeksti = QString::fromUtf8(tiedosto.readAll()).split(u'\n');
    // Index 0 is the header line. Empty lines, such as the one after the final newline, are
    // dropped.
    for (qsizetype i = 1; i < rivitTeksti.size(); ++i) {
        if (!rivitTeksti[i].isEmpty())
            rivit.append(rivitTeksti[i].split(u'\t'));
    }
    return rivit;
}

QString Lahde(const QString &pPolku)
{
    // The path is taken from the source tree named by the KUUVARO_LAHDE macro and passed to
    // Lahdetiedosto.
    return Lahdetiedosto(QStringLiteral(KUUVARO_LAHDE "/") + pPolku);
}

// The name-day file's own feasts, those whose newest row of the rules table is a fixed date, by
// their day in a leap year.
QMap<QDate, JuhlaSaanto> TiedostonJuhlat()
{
    // Keeps, for each Tunnus, the row with the greatest Asti. A later row with an equal Asti does
    // not replace the earlier one.
    QMap<QString, JuhlaSaanto> uusimmat;
    for (const JuhlaSaanto &rivi : OhjelmanJuhlasaannot().Rivit) {
        if (!uusimmat.contains(rivi.Tunnus) || uusimmat[rivi.Tunnus].Asti < rivi.Asti)
            uusimmat[rivi.Tunnus] = rivi;
    }
    QMap<QDate, JuhlaSaanto> juhlat;
    // Only rules whose Saanto holds a KiinteaPaiva are kept. They are keyed by a date of 2000, so
    // 29 February is a valid key. QMap::insert replaces, so of two feasts on one date the one
    // whose Tunnus sorts later stays.
    for (const JuhlaSaanto &rivi : std::as_const(uusimmat)) {
        if (const auto *kiintea = std::get_if<KiinteaPaiva>(&rivi.Saanto))
            juhlat.insert(QDate(2000, kiintea->Kuukausi, kiintea->Paiva), rivi);
    }
    return juhlat;
}

// A device that gives pAlku and after it pTayte over and over, without end, and counts what was
// taken from it: a name-day file followed by gigabytes of anything, or a FIFO that never closes.
class CLoputon : public QIODevice
{
public:
    CLoputon(QByteArray pAlku, QByteArray pTayte)
        : Alku(std::move(pAlku))
        , Tayte(std::move(pTayte))
    {
        // Unbuffered, so that what is counted is what the reader asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // Sequential, so a reader cannot seek or use a size; it has to decide by itself when to stop.
    bool isSequential() const override { return true; }
    // Bytes handed out so far. This is also the position in the endless stream from which the next
    // read continues.
    qint64 Luettu = 0;

protected:
    // Every call fills all pMaksimi bytes and never returns 0 or -1, so the end of data never
    // comes. For example, with Alku "ab" and Tayte "xyz", a first read of 5 gives "abxyz" and the
    // next read of 5 gives "xyzxy", since (5 - 2) % 3 is 0.
    qint64 readData(char *pData, qint64 pMaksimi) override
    {
        for (qint64 i = 0; i < pMaksimi; ++i, ++Luettu)
            pData[i] =
                Luettu < Alku.size() ? Alku[Luettu] : Tayte[(Luettu - Alku.size()) % Tayte.size()];
        return pMaksimi;
    }
    // Writing always fails; the device is opened read-only.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray Alku;
    const QByteArray Tayte;
};

} // namespace

// QTest runs initTestCase before the other private slots, so Tiedosto is filled before any test
// uses it.
class tst_nimet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void LueNimipaivat_data();
    void LueNimipaivat();
    void KokoTiedosto_data();
    void KokoTiedosto();
    void KeskenLoppuvaTiedosto_data();
    void KeskenLoppuvaTiedosto();
    void RoskaEiKaada();
    void LoputonLahde_data();
    void LoputonLahde();
    void EiTavallinenTiedosto();
    void Merkistot_data();
    void Merkistot();
    void Sekakoodaus_data();
    void Sekakoodaus();
    void LukuvirheenSyy_data();
    void LukuvirheenSyy();
    void EtsiNimipaivatiedosto();
    void ToimitettuTiedosto();

    void Merkki_data();
    void Merkki();
    void LisaaJuhla_data();
    void LisaaJuhla();
    void Pyhat1998_data();
    void Pyhat1998();
    void Pyhat1998MuutPaivatEnnallaan();
    void SovitaKarkauspaiva_data();
    void SovitaKarkauspaiva();
    void HelmikuuToimitetullaTiedostolla_data();
    void HelmikuuToimitetullaTiedostolla();
    void VuodenVaihtoEiJataJalkia();

    void EtsiNimi_data();
    void EtsiNimi();
    void HaeNimea_data();
    void HaeNimea();
    void HaunVastaus_data();
    void HaunVastaus();
    void KuvaaPaiva_data();
    void KuvaaPaiva();
    void OmanTiedostonJuhlat_data();
    void OmanTiedostonJuhlat();
    void KuvausToimitetullaTiedostolla();
    void PaivaSanoin_data();
    void PaivaSanoin();

private:
    PaivaTekstit Tiedosto; // the shipped file's texts, as read
    // Builds a new table for the given year from Tiedosto, leaving Tiedosto itself unchanged.
    PaivaTekstit Vuodelle(int pVuosi) const;
};

void tst_nimet::initTestCase()
{
    // The name matches the Kuuvaro folder under XDG_DATA_HOME in which EtsiNimipaivatiedosto is
    // expected to find a file.
    QCoreApplication::setApplicationName(u"Kuuvaro"_s);
    QFile tiedosto(Lahde(u"src/ydin/Nimet.Dat"_s));
    QVERIFY2(tiedosto.open(QIODevice::ReadOnly), qPrintable(tiedosto.fileName()));
    PaivaTekstit alkuperaiset;
    // The shipped file must fill every field. Only the first table is kept; the copy read into
    // alkuperaiset is thrown away.
    QVERIFY(::LueNimipaivat(tiedosto.readAll(), Tiedosto, alkuperaiset).Kokonainen());
}

// A fresh copy of the shipped texts prepared for pVuosi, as the window shows them.
PaivaTekstit tst_nimet::Vuodelle(int pVuosi) const
{
    PaivaTekstit nimet;
    // Each call writes into an empty table, unlike VuodenVaihtoEiJataJalkia, which reuses one
    // table across years.
    ValmisteleVuosi(Tiedosto, pVuosi, OhjelmanJuhlasaannot(), nimet);
    return nimet;
}

void tst_nimet::LueNimipaivat_data()
{
    QTest::addColumn<QByteArray>("sisalto");
    QTest::addColumn<QStringList>("odotettu");

    // clang-format off
    QTest::newRow("quoted-keeps-commas")      << "\"Aatami, Eeva\",Taneli\n"_ba    << QStringList { u"Aatami, Eeva"_s, u"Taneli"_s };
    // Inside quotes a comma is text, so the leading marker and the trailing space stay in the
    // field.
    QTest::newRow("quoted-leading-marker")    << "\",Joulup. \"\n\"Aapeli\""_ba    << QStringList { u",Joulup. "_s, u"Aapeli"_s };
    // Unquoted, the comma separates fields, so an empty field comes first and the marker is lost.
    QTest::newRow("unquoted-marker-splits")   << ",Joulup. \nAapeli"_ba            << QStringList { QString(), u"Joulup. "_s, u"Aapeli"_s };
    QTest::newRow("leading-spaces-skipped")   << "   Elmo,   \" Ruut\"\n"_ba       << QStringList { u"Elmo"_s, u" Ruut"_s };
    // Text after a closing quote, up to the next separator, is dropped.
    QTest::newRow("after-quote-dropped")      << "\"Lea\" ja Leea,Harri"_ba        << QStringList { u"Lea"_s, u"Harri"_s };
    QTest::newRow("crlf-is-one-line-end")     << "A\r\nB\r\n\"C\"\r\nD"_ba         << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
    QTest::newRow("cr-alone-ends-line")       << "A\rB\r\"C\"\rD"_ba               << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
    // An empty line and an empty quoted field each store one empty field, so four fields are read.
    QTest::newRow("empty-line-empty-field")   << "A\n\n\"\"\nB"_ba                 << QStringList { u"A"_s, QString(), QString(), u"B"_s };
    QTest::newRow("final-line-end-no-field")  << "A\nB\n"_ba                       << QStringList { u"A"_s, u"B"_s };
    QTest::newRow("trailing-spaces-no-field") << "A,B,   "_ba                      << QStringList { u"A"_s, u"B"_s };
    // Line ends inside quotes stay in the text exactly as written, CRLF included.
    QTest::newRow("quoted-over-lines")        << "\"Matti,\r\nMatias\nTuija\",N"_ba << QStringList { u"Matti,\r\nMatias\nTuija"_s, u"N"_s };
    QTest::newRow("unclosed-quote-to-end")    << "A,\"Onni, Torsti\nB"_ba          << QStringList { u"A"_s, u"Onni, Torsti\nB"_s };
    // An opening quote with nothing after it still counts as one empty field.
    QTest::newRow("lone-quote-at-end")        << "A,\""_ba                         << QStringList { u"A"_s, QString() };
    QTest::newRow("empty")                    << QByteArray()                      << QStringList {};
    QTest::newRow("spaces-only")              << "   "_ba                          << QStringList {};
    // Valid UTF-8 is read as UTF-8, and a leading BOM is no part of the first field. Bytes that
    // are not UTF-8 are read as Windows-1252; for example, 0x80 becomes the euro sign in the
    // expected "Åke €".
    QTest::newRow("utf8")                     << "\"Pääsiäisp.\",Åke"_ba           << QStringList { u"Pääsiäisp."_s, u"Åke"_s };
    QTest::newRow("utf8-bom-skipped")         << "\xEF\xBB\xBF\"Äitienp.\""_ba     << QStringList { u"Äitienp."_s };
    QTest::newRow("windows-1252")             << "\"P\xE4\xE4si\xE4isp.\",\xC5ke \x80"_ba << QStringList { u"Pääsiäisp."_s, u"Åke €"_s };
    // clang-format on

    // Every byte above ASCII, and those of the Latin-1 half alone (read without ICU), as ICU's
    // converter for the code page reads them.
    QByteArray ylaosa;
    // Builds 128 bytes, 0x80 to 0xFF, as the expected value comes from Qt's own Windows-1252
    // decoder.
    for (int tavu = 0x80; tavu <= 0xFF; ++tavu)
        ylaosa.append(char(tavu));
    QStringDecoder windows1252("windows-1252");
    // The five bytes the code page leaves undefined are no letters: U+FFFD, whatever ICU makes
    // of them.
    QString kaikki = windows1252(ylaosa);
    // Indexing with tavu - 0x80 relies on each of these bytes decoding to one UTF-16 unit. For
    // example, byte 0x81 lands at index 1.
    for (const int tavu : { 0x81, 0x8D, 0x8F, 0x90, 0x9D })
        kaikki[tavu - 0x80] = QChar::ReplacementCharacter;
    // Quotes make the whole range a single field, so the row checks decoding alone.
    QTest::newRow("windows-1252-every-byte")
        << "\""_ba + ylaosa + "\""_ba << QStringList { kaikki };
    // sliced(0x20) keeps bytes 0xA0 to 0xFF, where the code page matches Latin-1.
    QTest::newRow("windows-1252-latin1-half") << "\""_ba + ylaosa.sliced(0x20) + "\""_ba
                                              << QStringList { windows1252(ylaosa.sliced(0x20)) };
}

void tst_nimet::LueNimipaivat()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(QStringList, odotettu);

    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    const Lataustulos tulos = ::LueNimipaivat(sisalto, nimet, alkuperaiset);
    // Luettu counts stored fields, empty ones included.
    QCOMPARE(tulos.Luettu, odotettu.size());
    // These inputs hold fewer than a full year of fields, so none is complete.
    QVERIFY(!tulos.Kokonainen());
    // A handful of fields all land in January.
    for (int d = 1; d <= odotettu.size(); ++d) {
        QCOMPARE(nimet.Paiva(1, d), LueKentanPaiva(odotettu[d - 1]));
        QCOMPARE(alkuperaiset.Paiva(1, d), LueKentanPaiva(odotettu[d - 1]));
    }
    // The day after the last field keeps a default Paivateksti, so no extra field was stored.
    QCOMPARE(nimet.Paiva(1, odotettu.size() + 1), Paivateksti());
}

void tst_nimet::KokoTiedosto_data()
{
    QTest::addColumn<QByteArray>("sisalto");
    QTest::addColumn<QString>("ensimmainen");
    QTest::addColumn<QString>("viimeinen");

    const QByteArray rivi(50000, 'x');
    // The first field is two 50000-byte lines joined by CRLF inside quotes, followed by fields 2
    // to 366. A long field must not shift the count.
    const QByteArray pitka = '"' + rivi + "\r\n" + rivi + "\"\n" + Numerokentat(2, 366);

    // clang-format off
    QTest::newRow("exactly-366")             << Numerokentat(1, 366)              << u"1"_s << u"366"_s;
    QTest::newRow("no-final-line-end")       << Numerokentat(1, 366).chopped(1)   << u"1"_s << u"366"_s;
    // Fields after the 366th are left unread, and the result is still complete.
    QTest::newRow("370-rest-unread")         << Numerokentat(1, 370)              << u"1"_s << u"366"_s;
    // Commas instead of line ends give the same 366 fields.
    QTest::newRow("all-on-one-line")         << Numerokentat(1, 366).replace('\n', ',') << u"1"_s << u"366"_s;
    QTest::newRow("first-over-two-lines")    << pitka << QString::fromLatin1(rivi + "\r\n" + rivi) << u"366"_s;
    // An unclosed quote in the last field runs to the end of the data and still counts as the
    // 366th field.
    QTest::newRow("unclosed-quote-last")     << Numerokentat(1, 365) + "\"Sylvester, Sil"_ba << u"1"_s << u"Sylvester, Sil"_s;
    // clang-format on
}

// The fields fill exactly the days of a leap year, in calendar order, and nothing else.
void tst_nimet::KokoTiedosto()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(QString, ensimmainen);
    QFETCH(QString, viimeinen);

    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    const Lataustulos tulos = ::LueNimipaivat(sisalto, nimet, alkuperaiset);
    QVERIFY(tulos.Kokonainen());
    // The exactly-366 row makes this count 366, one field per day of a leap year.
    QCOMPARE(tulos.Luettu, NimipaivaKenttia);

    // kentta numbers the days in calendar order over the leap-year table. The first and last
    // fields come from the row; every other field is its own number.
    int kentta = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            ++kentta;
            const QString odotettu = kentta == 1 ? ensimmainen
                : kentta == NimipaivaKenttia     ? viimeinen
                                                 : QString::number(kentta);
            QCOMPARE(nimet.Paiva(m, d), LueKentanPaiva(odotettu));
            QCOMPARE(alkuperaiset.Paiva(m, d), LueKentanPaiva(odotettu));
        }
    }
    // Field 60 is 29 February (31 + 29) and field 61 is 1 March. The file's table keeps an entry
    // for 29 February whatever the year.
    QCOMPARE(nimet.Paiva(2, 29), LueKentanPaiva(u"60"_s));
    QCOMPARE(nimet.Paiva(3, 1), LueKentanPaiva(u"61"_s));
}

void tst_nimet::KeskenLoppuvaTiedosto_data()
{
    QTest::addColumn<QByteArray>("sisalto");
    QTest::addColumn<int>("luettu");
    QTest::addColumn<QString>("viimeinen");

    // 31 + 29 + 31 days come before April: the 100th field is 9 April.
    // clang-format off
    QTest::newRow("empty")                 << QByteArray()                          << 0   << QString();
    QTest::newRow("100-fields")            << Numerokentat(1, 100)                  << 100 << u"100"_s;
    QTest::newRow("365-fields")            << Numerokentat(1, 365)                  << 365 << u"365"_s;
    // An unclosed quote as the 100th field still counts, so 100 fields are read.
    QTest::newRow("unclosed-quote-100th")  << Numerokentat(1, 99) + "\"Eliel, Ee"_ba << 100 << u"Eliel, Ee"_s;
    // clang-format on
}

// What was read stays; the days after it keep what they had.
void tst_nimet::KeskenLoppuvaTiedosto()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(int, luettu);
    QFETCH(QString, viimeinen);

    // Both tables start filled with "ennallaan" so that any day the reader touches stands out.
    PaivaTekstit nimet = Taytetty(u"ennallaan"_s);
    PaivaTekstit alkuperaiset = Taytetty(u"ennallaan"_s);
    const Lataustulos tulos = ::LueNimipaivat(sisalto, nimet, alkuperaiset);
    QVERIFY(!tulos.Kokonainen());
    QCOMPARE(tulos.Luettu, luettu);

    int kentta = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            ++kentta;
            // For luettu 100, the days up to 8 April hold "1" to "99", 9 April holds the row's
            // last field, and 10 April onward still reads "ennallaan".
            const QString odotettu = kentta < luettu ? QString::number(kentta)
                : kentta == luettu                   ? viimeinen
                                                     : u"ennallaan"_s;
            QCOMPARE(nimet.Paiva(m, d), LueKentanPaiva(odotettu));
            QCOMPARE(alkuperaiset.Paiva(m, d), LueKentanPaiva(odotettu));
        }
    }
}

// Whatever the bytes, the reader stops inside the tables and reports what it stored.
void tst_nimet::RoskaEiKaada()
{
    // Long runs of one separator or of NULs, a lone quote, a bare UTF-8 mark and a UTF-16 mark are
    // each read on their own.
    QList<QByteArray> syotteet = {
        QByteArray(5000, '"'),
        QByteArray(5000, ','),
        QByteArray(5000, '\r'),
        QByteArray(5000, '\0'),
        "\""_ba,
        "\xEF\xBB\xBF"_ba,
        "\xFF\xFE\x00\"\x00,"_ba,
    };
    // A fixed seed gives the same 200 inputs on every run, each 0 to 7999 bytes long, so a failure
    // can be repeated.
    QRandomGenerator satunnainen(20240229);
    for (int i = 0; i < 200; ++i) {
        QByteArray roska(satunnainen.bounded(8000), Qt::Uninitialized);
        for (char &tavu : roska)
            tavu = char(satunnainen.bounded(256));
        syotteet.append(roska);
    }

    for (const QByteArray &roska : std::as_const(syotteet)) {
        PaivaTekstit nimet;
        PaivaTekstit alkuperaiset;
        const Lataustulos tulos = ::LueNimipaivat(roska, nimet, alkuperaiset);
        // The count stays within the table whatever the input.
        QVERIFY(tulos.Luettu >= 0 && tulos.Luettu <= NimipaivaKenttia);
        // Complete means exactly that every field was read.
        QCOMPARE(tulos.Kokonainen(), tulos.Luettu == NimipaivaKenttia);
        // Both tables receive the same contents for any input.
        QCOMPARE(nimet, alkuperaiset);
    }
}

void tst_nimet::LoputonLahde_data()
{
    QTest::addColumn<QByteArray>("alku");
    QTest::addColumn<QByteArray>("tayte");
    QTest::addColumn<int>("luettu");
    QTest::addColumn<QString>("tammikuu1");

    // The shipped file is followed by endless text, so the reader must stop by itself after 366
    // fields.
    QFile toimitettu(Lahde(u"src/ydin/Nimet.Dat"_s));
    QVERIFY(toimitettu.open(QIODevice::ReadOnly));
    const QByteArray tiedosto = toimitettu.readAll();
    QByteArray utf8;
    // Builds 366 quoted UTF-8 fields, the first reading "Päivä 1" as the row expects.
    for (int k = 1; k <= NimipaivaKenttia; ++k)
        utf8 += "\"P\xC3\xA4iv\xC3\xA4 " + QByteArray::number(k) + "\"\n";

    // clang-format off
    QTest::newRow("shipped-file-then-text")   << tiedosto        << "Matti, Maija\n"_ba << 366 << Kirjoitettu(Tiedosto.Paiva(1, 1));
    // Endless invalid bytes after valid UTF-8 fields must not change how those fields are decoded.
    QTest::newRow("utf8-fields-then-invalid") << utf8            << "\xFF\xFE\x80"_ba   << 366 << u"Päivä 1"_s;
    // Endless NUL bytes with no separator store no field at all.
    QTest::newRow("zeros-without-separator")  << QByteArray()    << "\0"_ba             << 0   << QString();
    // The quote opened in the 100th field never closes, so that field runs until the read limit
    // and is not counted: 99, not the 100 of the finite case.
    QTest::newRow("endless-100th-quote")      << Numerokentat(1, 99) + '"' << "Aino, "_ba << 99 << u"1"_s;
    // clang-format on
}

// However long the data, only what the fields need is read, and never more than the bound: a
// field that the bound cuts short counts as not read.
void tst_nimet::LoputonLahde()
{
    QFETCH(QByteArray, alku);
    QFETCH(QByteArray, tayte);
    QFETCH(int, luettu);
    QFETCH(QString, tammikuu1);

    CLoputon lahde(alku, tayte);
    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    const Lataustulos tulos = ::LueNimipaivat(lahde, nimet, alkuperaiset);
    QCOMPARE(tulos.Luettu, luettu);
    QCOMPARE(tulos.Kokonainen(), luettu == NimipaivaKenttia);
    QCOMPARE(nimet.Paiva(1, 1), LueKentanPaiva(tammikuu1));
    // The device's count must stay within the limit, with at most one byte beyond it.
    QVERIFY2(lahde.Luettu <= NimipaivaTiedostonRaja + 1, qPrintable(QString::number(lahde.Luettu)));
    // Once every field is found, at most 64 KiB may be read past the bytes the fields took.
    if (tulos.Kokonainen())
        QVERIFY2(
            lahde.Luettu <= alku.size() + 64 * 1024, qPrintable(QString::number(lahde.Luettu)));
}

// A FIFO or a device in the file's place is not read: nothing waits for a writer that never comes
// or for the end of /dev/zero, and the lookup passes them by.
void tst_nimet::EiTavallinenTiedosto()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    // Each special file is named Nimet.Dat in its own folder, so the lookup by name can meet it.
    const QString fifo = kansio.filePath(u"fifo/Nimet.Dat"_s);
    const QString nolla = kansio.filePath(u"nolla/Nimet.Dat"_s);
    QVERIFY(QDir(kansio.path()).mkpath(u"fifo"_s) && QDir(kansio.path()).mkpath(u"nolla"_s));
    // Nothing ever opens the FIFO for writing, so a reader that opened it to read could wait
    // forever.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(QFile::link(u"/dev/zero"_s, nolla));

    // The temporary directory itself is the third case: a directory in the file's place.
    for (const QString &polku : { fifo, nolla, kansio.path() }) {
        PaivaTekstit nimet;
        PaivaTekstit alkuperaiset;
        const Lataustulos tulos = ::LueNimipaivatiedosto(polku, nimet, alkuperaiset);
        // Each is refused before any field is stored, and the result carries a reason.
        QVERIFY2(!tulos.Ok && tulos.Luettu == 0, qPrintable(polku));
        QVERIFY2(!tulos.Syy.isEmpty(), qPrintable(polku));
    }

    const QString vanha = QDir::currentPath();
    // The guard restores the working directory even when a check ends the test early.
    const auto palauta = qScopeGuard([&vanha] { QDir::setCurrent(vanha); });
    for (const QString &polku : { fifo, nolla }) {
        // With the FIFO or the link in the current directory, the lookup must return some other
        // path or none.
        QVERIFY(QDir::setCurrent(QFileInfo(polku).path()));
        QVERIFY(::EtsiNimipaivatiedosto() != QFileInfo(polku).absoluteFilePath());
    }
}

void tst_nimet::Merkistot_data()
{
    QTest::addColumn<QByteArray>("sisalto");
    QTest::addColumn<bool>("luettava"); // the shipped texts come out, or nothing and a reason

    QFile toimitettu(Lahde(u"src/ydin/Nimet.Dat"_s));
    QVERIFY(toimitettu.open(QIODevice::ReadOnly));
    // The shipped file's raw bytes, which ToimitettuTiedosto checks are not valid UTF-8.
    const QByteArray ansi = toimitettu.readAll();
    QStringDecoder windows1252("windows-1252");
    // The decoded text is encoded again as UTF-16 in both byte orders. With a byte order mark, it
    // must read back as the same days.
    const QString teksti = windows1252(ansi);
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    // One NUL byte replaces the first letter of the first "Aapeli", so a name would be cut.
    QByteArray nul = ansi;
    nul[nul.indexOf("Aapeli")] = '\0';

    // clang-format off
    QTest::newRow("utf16le-with-mark")    << "\xFF\xFE"_ba + QByteArray(le(teksti)) << true;
    QTest::newRow("utf16be-with-mark")    << "\xFE\xFF"_ba + QByteArray(be(teksti)) << true;
    // Without the mark, UTF-16 is full of NUL bytes and must be refused like the other NUL cases.
    QTest::newRow("utf16le-without-mark") << QByteArray(le(teksti))               << false;
    QTest::newRow("all-nul")              << QByteArray(20000, '\0')              << false;
    QTest::newRow("one-nul-in-a-name")    << nul                                  << false;
    // clang-format on
}

// A file that Notepad saved as "Unicode" reads as the same days as the shipped one, Christmas a
// holiday; NUL bytes never end up as names.
void tst_nimet::Merkistot()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(bool, luettava);
    PaivaTekstit nimet = Taytetty(u"ennallaan"_s);
    // A copy of the prefilled table shows that both outputs end up the same in either outcome.
    PaivaTekstit alkuperaiset = nimet;
    const Lataustulos tulos = ::LueNimipaivat(sisalto, nimet, alkuperaiset);
    if (luettava) {
        QVERIFY(tulos.Kokonainen());
        QCOMPARE(tulos.Syy, QString());
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= PaiviaTaulussa(m); ++d)
                QCOMPARE(nimet.Paiva(m, d), Tiedosto.Paiva(m, d));
        // Christmas must keep the holiday marker and no flag after going through UTF-16.
        QVERIFY(nimet.Paiva(12, 25).Pyha && !nimet.Paiva(12, 25).Liputus);
    } else {
        // A refusal stores nothing, names NUL in the reason, and leaves the prefilled days
        // untouched.
        QCOMPARE(tulos.Luettu, 0);
        QVERIFY(!tulos.Ok);
        QVERIFY2(tulos.Syy.contains(u"NUL"_s), qPrintable(tulos.Syy));
        QCOMPARE(nimet, Taytetty(u"ennallaan"_s));
    }
    QCOMPARE(nimet, alkuperaiset);
}

// A file read whole, but not all of it as it stands: the text it gives, and the warning that
// names the lines.
void tst_nimet::Sekakoodaus_data()
{
    QTest::addColumn<QByteArray>("sisalto");
    QTest::addColumn<QStringList>("kentat");
    QTest::addColumn<QString>("varoitus");
    // The warning names the lines that held the stray bytes: "rivillä" for one line, "riveillä 1
    // ja 3" for two.
    const QString vieras = u"Nimipäivätiedosto on UTF-8-tekstiä, mutta %1 on tavuja, jotka eivät "
                           "ole UTF-8:aa; ne luettiin Windows-1252-merkkeinä."_s;
    const QString maarittelematon = u"Nimipäivätiedostossa on %1 tavuja, joita Windows-1252 ei "
                                    "määrittele (0x81, 0x8D, 0x8F, 0x90 tai 0x9D); ne korvattiin "
                                    "merkillä \uFFFD."_s;
    const QString korvike = u"Nimipäivätiedostossa on %1 pariton UTF-16-korvikemerkki, joka ei "
                            "ole merkki; se korvattiin merkillä \uFFFD."_s;
    QStringEncoder le(QStringEncoder::Utf16LE);
    // clang-format off
    QTest::newRow("utf8-one-stray-byte")   << "\"Pääsiäisp.\"\n\"Elm\xF6\"\n\"Åke\""_ba
        << QStringList { u"Pääsiäisp."_s, u"Elmö"_s, u"Åke"_s } << vieras.arg(u"rivillä 2"_s);
    QTest::newRow("utf8-strays-crlf-cr")   << "\"Äiti\xE4\"\r\n\"Öö\"\r\"\xC4\xE5\""_ba
        << QStringList { u"Äitiä"_s, u"Öö"_s, u"Äå"_s } << vieras.arg(u"riveillä 1 ja 3"_s);
    // An undefined Windows-1252 byte in UTF-8 text gives both warnings, joined by one space, the
    // mixture first.
    QTest::newRow("utf8-undefined-byte")   << "\"Pääsiäisp.\"\n\"Ak\x81\""_ba
        << QStringList { u"Pääsiäisp."_s, u"Ak\uFFFD"_s }
        << vieras.arg(u"rivillä 2"_s) + u' ' + maarittelematon.arg(u"rivillä 2"_s);
    // An encoded surrogate is not reported as a stray byte; it becomes U+FFFD with the surrogate
    // warning.
    QTest::newRow("utf8-encoded-surrogate") << "\"Ä\"\n\"A\xED\xA0\x80\""_ba
        << QStringList { u"Ä"_s, u"A\uFFFD"_s } << korvike.arg(u"rivillä 2"_s);
    // A file wholly in Windows-1252 gets only the undefined-byte warning.
    QTest::newRow("ansi-undefined-byte")   << "\"P\xE4\xE4si\xE4isp.\"\n\"A\x8D\""_ba
        << QStringList { u"Pääsiäisp."_s, u"A\uFFFD"_s } << maarittelematon.arg(u"rivillä 2"_s);
    // Valid Windows-1252 throughout is no mixture, so no warning at all.
    QTest::newRow("ansi-is-no-mixture")    << "\"P\xE4\xE4si\xE4isp.\"\n\"\xC5ke \x80\""_ba
        << QStringList { u"Pääsiäisp."_s, u"Åke €"_s } << QString();
    // In UTF-16 a lone high surrogate is replaced the same way and reported on its line.
    QTest::newRow("utf16-lone-surrogate")  << "\xFF\xFE"_ba + QByteArray(le(u"\"A\"\n\"B\xD800\""_s))
        << QStringList { u"A"_s, u"B\uFFFD"_s } << korvike.arg(u"rivillä 2"_s);
    // clang-format on
}

void tst_nimet::Sekakoodaus()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(QStringList, kentat);
    QFETCH(QString, varoitus);
    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    const Lataustulos tulos = ::LueNimipaivat(sisalto, nimet, alkuperaiset);
    // Warnings never stop the reading: the result stays Ok.
    QVERIFY(tulos.Ok);
    QCOMPARE(tulos.Luettu, kentat.size());
    for (int d = 1; d <= kentat.size(); ++d)
        QCOMPARE(nimet.Paiva(1, d).Teksti(), kentat[d - 1]);
    QCOMPARE(tulos.Varoitus, varoitus);
}

void tst_nimet::LukuvirheenSyy_data()
{
    QTest::addColumn<QString>("laji");
    QTest::addColumn<QString>("syy");
    QTest::newRow("no-permission") << u"tila-000"_s << u"lukuoikeus puuttuu"_s;
    QTest::newRow("missing") << u"puuttuu"_s << u"tiedostoa ei ole"_s;
    QTest::newRow("under-a-file") << u"tiedoston-alla"_s << u"ei ole kansio"_s;
    QTest::newRow("link-loop") << u"silmukka"_s << u"symbolisia linkkejä"_s;
    QTest::newRow("name-too-long") << u"pitka-nimi"_s << u"liian pitkä"_s;
}

// A file that cannot be read says why, as the system told it, not as a count of days read.
void tst_nimet::LukuvirheenSyy()
{
    QFETCH(QString, laji);
    QFETCH(QString, syy);
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    QString polku = kansio.filePath(u"Nimet.Dat"_s);
    // root can read a file whatever its permissions. For root, the row is handed to
    // AjaRiviNobodyna with the shipped file and the data folder, and ends here.
    if (laji == u"tila-000"_s) {
        if (::geteuid() == 0) {
            AjaRiviNobodyna({ Lahde(u"src/ydin/Nimet.Dat"_s), Lahde(u"data"_s) });
            return;
        }
        QVERIFY(QFile::copy(Lahde(u"src/ydin/Nimet.Dat"_s), polku));
        // Removes every permission bit, so opening for reading fails for an ordinary user.
        QVERIFY(QFile::setPermissions(polku, {}));
    } else if (laji == u"tiedoston-alla"_s) {
        // The path continues below a regular file, which the system reports as not a directory.
        QVERIFY(QFile::copy(Lahde(u"src/ydin/Nimet.Dat"_s), polku));
        polku += u"/Nimet.Dat"_s;
    } else if (laji == u"silmukka"_s) {
        // A symbolic link pointing to itself makes the lookup loop.
        QVERIFY(QFile::link(polku, polku));
    } else if (laji == u"pitka-nimi"_s) {
        // 300 characters exceed the common 255-byte limit on one name in a path.
        polku = kansio.filePath(QString(300, u'n'));
    }
    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    const Lataustulos tulos = ::LueNimipaivatiedosto(polku, nimet, alkuperaiset);
    // No field is stored, and the reason carries the system's own explanation.
    QCOMPARE(tulos.Luettu, 0);
    QVERIFY2(tulos.Syy.contains(syy), qPrintable(tulos.Syy));
}

// Each place found overrides the ones after it: current directory, the user's data, the
// installed data, the share folder beside the program's own folder, beside the executable.
void tst_nimet::EtsiNimipaivatiedosto()
{
    QTemporaryDir juuri;
    QVERIFY(juuri.isValid());
    const QDir hakemisto(juuri.path());
    // tyo becomes the current directory, koti the user data folder and jarjestelma the system data
    // folder; note the different capitals of Kuuvaro and kuuvaro.
    for (const char *kansio : { "tyo", "koti/Kuuvaro", "jarjestelma/kuuvaro" })
        QVERIFY(hakemisto.mkpath(QLatin1String(kansio)));

    const QByteArray vanhaKoti = qgetenv("XDG_DATA_HOME");
    const QByteArray vanhatJarjestelmat = qgetenv("XDG_DATA_DIRS");
    const QString vanhaTyo = QDir::currentPath();
    const QDir ohjelma(QCoreApplication::applicationDirPath());
    const QString ohjelmanViereen = ohjelma.filePath(u"Nimet.Dat"_s);
    const QString ohjelmanShare = ohjelma.filePath(u"../share/kuuvaro/Nimet.Dat"_s);
    // Restores both variables (unsetting one that was unset before) and the current directory. It
    // also removes the files written beside the program, which lie outside the temporary
    // directory.
    const auto palauta = qScopeGuard([&] {
        for (const auto &[nimi, arvo] :
            { std::pair { "XDG_DATA_HOME", vanhaKoti }, { "XDG_DATA_DIRS", vanhatJarjestelmat } }) {
            if (arvo.isNull())
                qunsetenv(nimi);
            else
                qputenv(nimi, arvo);
        }
        QDir::setCurrent(vanhaTyo);
        QFile::remove(ohjelmanViereen);
        QFile::remove(ohjelmanShare);
    });
    qputenv("XDG_DATA_HOME", QFile::encodeName(hakemisto.filePath(u"koti"_s)));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(hakemisto.filePath(u"jarjestelma"_s)));
    QVERIFY(QDir::setCurrent(hakemisto.filePath(u"tyo"_s)));
    // Files already there would change the results, and the guard would delete them.
    QVERIFY(!QFile::exists(ohjelmanViereen));
    QVERIFY(!QFile::exists(ohjelmanShare));
    QVERIFY(ohjelma.mkpath(u"../share/kuuvaro"_s));

    // With no file in any place, the lookup returns an empty path.
    QCOMPARE(::EtsiNimipaivatiedosto(), QString());

    // Ordered from the last place searched to the first, so each new file must win over all the
    // files written before it.
    const QString polut[] = {
        ohjelmanViereen,
        ohjelmanShare,
        hakemisto.filePath(u"jarjestelma/kuuvaro/Nimet.Dat"_s),
        hakemisto.filePath(u"koti/Kuuvaro/Nimet.Dat"_s),
        hakemisto.filePath(u"tyo/Nimet.Dat"_s),
    };
    for (const QString &polku : polut) {
        QFile tiedosto(polku);
        QVERIFY2(tiedosto.open(QIODevice::WriteOnly), qPrintable(polku));
        tiedosto.close();
        // Canonical paths are compared, so relative forms or links in the paths do not matter.
        QCOMPARE(QFileInfo(::EtsiNimipaivatiedosto()).canonicalFilePath(),
            QFileInfo(polku).canonicalFilePath());
    }

    // One that others may write is passed over with a line, and the next place has the file.
    QVERIFY(QFile::setPermissions(polut[4], QFile::permissions(polut[4]) | QFile::WriteOther));
    QStringList ohitetut;
    QCOMPARE(QFileInfo(::EtsiNimipaivatiedosto(&ohitetut)).canonicalFilePath(),
        QFileInfo(polut[3]).canonicalFilePath());
    // The skipped place is reported once, by its absolute path.
    QCOMPARE(ohitetut,
        QStringList { u"Nimipäivätiedostoa %1 ei lueta, koska muutkin käyttäjät voivat kirjoittaa "
                      "siihen."_s.arg(QFileInfo(polut[4]).absoluteFilePath()) });
}

// The shipped file holds the name list of data/nimipaivat.tsv and the rules table's fixed-date
// holidays and flag days, with the names of February's last day in entry 29.
void tst_nimet::ToimitettuTiedosto()
{
    QFile tiedosto(Lahde(u"src/ydin/Nimet.Dat"_s));
    QVERIFY(tiedosto.open(QIODevice::ReadOnly));
    const QByteArray sisalto = tiedosto.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString utf8Teksti = utf8(sisalto); // the decoder works only when its result is taken
    QVERIFY(!utf8Teksti.isEmpty());
    // A decoding error shows the file is not valid UTF-8.
    QVERIFY2(utf8.hasError(), "the file should be 8-bit Windows text");

    const QList<QStringList> nimirivit = LueTsv(Lahde(u"data/nimipaivat.tsv"_s));
    const QMap<QDate, JuhlaSaanto> juhlat = TiedostonJuhlat();
    // The name list has one row per table field, and 22 fixed-date feasts are expected in the
    // rules.
    QCOMPARE(nimirivit.size(), NimipaivaKenttia);
    QCOMPARE(juhlat.size(), 22);

    // Indexed [day][month]. Sizes 32 and 13 let the 1-based day and month be used as they are.
    std::array<std::array<QString, 13>, 32> odotetutNimet;
    for (const QStringList &rivi : nimirivit) {
        QCOMPARE(rivi.size(), 3);
        // Column 0 is the month, column 1 the day and column 2 the names.
        odotetutNimet[rivi[1].toInt()][rivi[0].toInt()] = rivi[2];
    }
    // The list has no names on 29 February; the file puts 28 February's names into entry 29 and
    // leaves 28 with none.
    QCOMPARE(odotetutNimet[29][2], QString());
    odotetutNimet[29][2] = std::exchange(odotetutNimet[28][2], QString());

    // A listed day without a marker (Christmas Eve) gets a space, so that it still needs a label.
    std::array<std::array<QChar, 13>, 32> odotetutMerkit {};
    // Marker per fixed feast: ':' for both kinds, ',' for a holiday, '.' for a flag day, ' ' for
    // neither. Days without a feast keep a null QChar.
    for (auto juhla = juhlat.cbegin(); juhla != juhlat.cend(); ++juhla) {
        const bool pyha = juhla->Tiedot.Pyha;
        const bool liputus = juhla->Tiedot.Liputus;
        odotetutMerkit[juhla.key().day()][juhla.key().month()] = pyha && liputus ? u':'
            : pyha                                                               ? u','
            : liputus                                                            ? u'.'
                                                                                 : u' ';
    }

    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    QVERIFY(::LueNimipaivat(sisalto, nimet, alkuperaiset).Kokonainen());
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            const QString paiva = QStringLiteral("%1.%2.").arg(d).arg(m);
            const QChar merkki = odotetutMerkit[d][m];
            QCOMPARE(nimet.Paiva(m, d).Pyha, merkki == u',' || merkki == u':');
            QCOMPARE(nimet.Paiva(m, d).Liputus, merkki == u'.' || merkki == u':');

            // A fixed-date day starts with its label and a space, the names come last.
            QString nakyva = Kirjoitettu(nimet.Paiva(m, d));
            if (!merkki.isNull() && merkki != u' ')
                nakyva.remove(0, 1);
            QVERIFY2(nakyva.endsWith(odotetutNimet[d][m]), qPrintable(paiva));
            // "p." never starts a line of its own in a narrow cell.
            QVERIFY2(!nakyva.contains(u" p."_s), qPrintable(paiva));
            // The label part is what comes before the list's names. It is empty without a feast,
            // and otherwise at least two characters, ending in a space and not starting with
            // whitespace.
            const QString otsikko = nakyva.chopped(odotetutNimet[d][m].size());
            if (merkki.isNull())
                QVERIFY2(otsikko.isEmpty(), qPrintable(paiva));
            else
                QVERIFY2(otsikko.size() > 1 && otsikko.endsWith(u' ') && !otsikko[0].isSpace(),
                    qPrintable(paiva));
        }
    }
    // The no-break space keeps "p." on the same line as the word before it.
    QCOMPARE(Kirjoitettu(nimet.Paiva(2, 28)), u".Kalevalan\u00A0p. "_s);
    // Entry 29 holds only the names moved there from the 28th.
    QCOMPARE(Kirjoitettu(nimet.Paiva(2, 29)), u"Onni"_s);
    QCOMPARE(Kirjoitettu(nimet.Paiva(11, 6)), u".Ruotsalaisuuden\u00A0p. "_s);
    QCOMPARE(Kirjoitettu(nimet.Paiva(12, 6)), u":Itsenäisyysp. "_s + odotetutNimet[6][12]);
    // Christmas Eve has no marker, but it still has its label.
    QCOMPARE(Kirjoitettu(nimet.Paiva(12, 24)), u"Jouluaatto "_s + odotetutNimet[24][12]);
    QCOMPARE(
        Kirjoitettu(nimet.Paiva(11, 20)), u".Lapsen oikeuksien\u00A0p. "_s + odotetutNimet[20][11]);
    QCOMPARE(Kirjoitettu(nimet.Paiva(3, 19)), u".Canthin\u00A0p. "_s + odotetutNimet[19][3]);
    QCOMPARE(
        Kirjoitettu(nimet.Paiva(10, 10)), u".A.\u00A0Kiven\u00A0p. "_s + odotetutNimet[10][10]);
}

void tst_nimet::Merkki_data()
{
    QTest::addColumn<QString>("teksti");
    QTest::addColumn<QChar>("merkki");
    QTest::addColumn<QString>("nakyva");

    // clang-format off
    QTest::newRow("holiday")   << u",Joulup. "_s    << QChar(u',') << u"Joulup."_s;
    QTest::newRow("flag-day")  << u".Vappu"_s       << QChar(u'.') << u"Vappu"_s;
    QTest::newRow("both")      << u":Vappu Tuomo"_s << QChar(u':') << u"Vappu Tuomo"_s;
    QTest::newRow("none")      << u"Aapeli"_s       << QChar()     << u"Aapeli"_s;
    // Leading spaces are no marker and are not part of the visible text.
    QTest::newRow("space")     << u"  Matti"_s      << QChar()     << u"Matti"_s;
    QTest::newRow("empty")     << QString()         << QChar()     << QString();
    // A marker alone gives the kinds with an empty text.
    QTest::newRow("only-mark") << u","_s            << QChar(u',') << QString();
    // clang-format on
}

// The mark in front of a field gives the day its kinds and is no part of the cell's text.
void tst_nimet::Merkki()
{
    QFETCH(QString, teksti);
    QFETCH(QChar, merkki);
    QFETCH(QString, nakyva);
    const Paivateksti paiva = LueKentanPaiva(teksti);
    QCOMPARE(paiva.Pyha, merkki == u',' || merkki == u':');
    QCOMPARE(paiva.Liputus, merkki == u'.' || merkki == u':');
    // The trailing space of ",Joulup. " is not part of the visible text.
    QCOMPARE(paiva.Teksti(), nakyva);
}

void tst_nimet::LisaaJuhla_data()
{
    QTest::addColumn<QString>("alku");
    QTest::addColumn<QString>("merkki"); // the feast's kinds as the file would mark them
    QTest::addColumn<QString>("odotettu");

    // clang-format off
    QTest::newRow("empty-day")              << QString()        << u","_s << u",Juhla "_s;
    QTest::newRow("plain-day")              << u"Asser"_s       << u","_s << u",Juhla Asser"_s;
    QTest::newRow("holiday-on-flag-day")    << u".Lippu Asser"_s << u","_s << u":Juhla Lippu Asser"_s;
    QTest::newRow("flag-on-holiday")        << u",Pyhä Asser"_s << u"."_s << u":Juhla Pyhä Asser"_s;
    QTest::newRow("flag-on-both")           << u":Molemmat "_s  << u"."_s << u":Juhla Molemmat "_s;
    QTest::newRow("same-marker")            << u",Pyhä "_s      << u","_s << u",Juhla Pyhä "_s;
    QTest::newRow("unmarked-on-plain")      << u"Asser"_s       << QString() << u"Juhla Asser"_s;
    QTest::newRow("unmarked-keeps-flag")    << u".Lippu Asser"_s << QString() << u".Juhla Lippu Asser"_s;
    QTest::newRow("unmarked-keeps-holiday") << u",Pyhä "_s      << QString() << u",Juhla Pyhä "_s;
    // clang-format on
}

void tst_nimet::LisaaJuhla()
{
    QFETCH(QString, alku);
    QFETCH(QString, merkki);
    QFETCH(QString, odotettu);

    Paivateksti paiva = LueKentanPaiva(alku);
    const Paivateksti ennen = paiva;
    // The two strings are the feast's label and longer name. The marker string is turned into the
    // holiday and flag kinds.
    const Juhla juhla { u"Juhla"_s, u"Juhlapäivä"_s, merkki == u","_s, merkki == u"."_s };
    ::LisaaJuhla(paiva, juhla);
    // The new label goes first. The day's marker becomes the union of both kinds; for example, a
    // holiday added to '.' gives ':'.
    QCOMPARE(Kirjoitettu(paiva), odotettu);
    // The added feast comes before the day's earlier feasts.
    QCOMPARE(paiva.Juhlat, QList<Juhla> { juhla } + ennen.Juhlat);
    // The names are never touched.
    QCOMPARE(paiva.Nimet(), ennen.Nimet());
}

void tst_nimet::Pyhat1998_data()
{
    QTest::addColumn<QDate>("pvm");
    QTest::addColumn<QString>("alku");

    // clang-format off
    QTest::newRow("shrove-sunday")  << QDate(1998, 2, 22)  << u",Laskiaissunn. "_s;
    QTest::newRow("shrove-tuesday") << QDate(1998, 2, 24)  << u"Laskiaistiistai "_s;
    QTest::newRow("annunciation")   << QDate(1998, 3, 22)  << u",Marianp. "_s;
    QTest::newRow("palm-sunday")    << QDate(1998, 4, 5)   << u",Palmusunn. "_s;
    QTest::newRow("good-friday")    << QDate(1998, 4, 10)  << u",Pitkäperjantai "_s;
    QTest::newRow("easter")         << QDate(1998, 4, 12)  << u",Pääsiäisp. "_s;
    QTest::newRow("easter-monday")  << QDate(1998, 4, 13)  << u",2. pääsiäisp. "_s;
    QTest::newRow("mothers-day")    << QDate(1998, 5, 10)  << u".Äitienp. "_s;
    QTest::newRow("rogation-and-remembrance") << QDate(1998, 5, 17) << u":Kaatuneitten muistop. Rukoussunn. "_s;
    QTest::newRow("ascension")      << QDate(1998, 5, 21)  << u",Helatorstai "_s;
    QTest::newRow("pentecost")      << QDate(1998, 5, 31)  << u",Helluntaip. "_s;
    QTest::newRow("midsummer")      << QDate(1998, 6, 20)  << u":Juhannusp. "_s;
    QTest::newRow("all-saints")     << QDate(1998, 10, 31) << u",Pyhäinp. "_s;
    QTest::newRow("fathers-day")    << QDate(1998, 11, 8)  << u".Isänp. "_s;
    // clang-format on
}

// The labels go in front of the file's text of the day (none of these days has a marker of its
// own in the file).
void tst_nimet::Pyhat1998()
{
    QFETCH(QDate, pvm);
    QFETCH(QString, alku);

    const Paivateksti &tiedostossa = Tiedosto.Paiva(pvm.month(), pvm.day());
    // None of these days has a marker in the file, so any marker seen comes from the rule.
    QVERIFY(!tiedostossa.Pyha && !tiedostossa.Liputus);
    // The year's text is the rule's label followed by the file's text of that day.
    QCOMPARE(
        Kirjoitettu(Vuodelle(1998).Paiva(pvm.month(), pvm.day())), alku + tiedostossa.Teksti());
}

void tst_nimet::Pyhat1998MuutPaivatEnnallaan()
{
    const PaivaTekstit nimet = Vuodelle(1998);
    // The listed days are left to other tests; every other day must read as in the file.
    const QList<QDate> pyhat = { { 1998, 2, 22 }, { 1998, 2, 24 }, { 1998, 3, 22 }, { 1998, 4, 5 },
        { 1998, 4, 10 }, { 1998, 4, 12 }, { 1998, 4, 13 }, { 1998, 5, 10 }, { 1998, 5, 17 },
        { 1998, 5, 21 }, { 1998, 5, 31 }, { 1998, 6, 20 }, { 1998, 10, 31 }, { 1998, 11, 8 },
        { 1998, 2, 28 } };
    // Flag days that were not yet flag days in 1998 are there without their flag.
    const QList<QDate> nuoret = { { 1998, 3, 19 }, { 1998, 5, 9 }, { 1998, 10, 1 },
        { 1998, 11, 20 }, { 1998, 12, 8 } };
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            // For the flag days that came later, the expected text is the file's text without its
            // marker.
            const QString odotettu = nuoret.contains(QDate(1998, m, d))
                ? Tiedosto.Paiva(m, d).Teksti()
                : Kirjoitettu(Tiedosto.Paiva(m, d));
            if (!pyhat.contains(QDate(1998, m, d)))
                QCOMPARE(Kirjoitettu(nimet.Paiva(m, d)), odotettu);
        }
    }
}

void tst_nimet::SovitaKarkauspaiva_data()
{
    QTest::addColumn<int>("vuosi");
    // The label of entry 28, which then has no names of its own, as the shipped file's.
    QTest::addColumn<QString>("lyhenne28");
    QTest::addColumn<QStringList>("odotettu"); // 24 to 29 February

    // Common years: the 28th takes both "F28, F29" and the 29th keeps F29. Table entry 29 is still
    // filled, though the date does not occur.
    const QStringList ennallaan = { u"F24"_s, u"F25"_s, u"F26"_s, u"F27"_s, u"F28, F29"_s,
        u"F29"_s };
    // Leap years before 2000: the 24th is empty, the 25th to 27th take F24 to F26, and the 28th
    // reads "F28, F27".
    const QStringList siirretty = { QString(), u"F24"_s, u"F25"_s, u"F26"_s, u"F28, F27"_s,
        u"F29"_s };
    // Leap years from 2000: the 24th to 28th are as in a common year, and the 29th has no names.
    const QStringList karkauspaiva29 = { u"F24"_s, u"F25"_s, u"F26"_s, u"F27"_s, u"F28, F29"_s,
        QString() };
    // Puts the label L28 and a space before the 28th's names, since the test gives that day only a
    // label.
    const auto merkitty = [](QStringList pPaivat, const QString &pJatko) {
        pPaivat[4] = u"L28 "_s + pJatko;
        return pPaivat;
    };

    QTest::newRow("1996-leap-day-24th") << 1996 << QString() << siirretty;
    // Year 4 is a leap year by the same rule as 1996 and is handled like it.
    QTest::newRow("4-leap-day-24th") << 4 << QString() << siirretty;
    QTest::newRow("1900-common") << 1900 << QString() << ennallaan;
    QTest::newRow("1999-common") << 1999 << QString() << ennallaan;
    QTest::newRow("2000-leap-day-29th") << 2000 << QString() << karkauspaiva29;
    QTest::newRow("2024-leap-day-29th") << 2024 << QString() << karkauspaiva29;
    QTest::newRow("2100-common") << 2100 << QString() << ennallaan;
    // A label alone on the 28th is followed by the names it takes over.
    QTest::newRow("1996-label") << 1996 << u"L28"_s << merkitty(siirretty, u"F27"_s);
    QTest::newRow("2024-label") << 2024 << u"L28"_s << merkitty(karkauspaiva29, u"F29"_s);
    QTest::newRow("2023-label") << 2023 << u"L28"_s << merkitty(ennallaan, u"F29"_s);
}

void tst_nimet::SovitaKarkauspaiva()
{
    QFETCH(int, vuosi);
    QFETCH(QString, lyhenne28);
    QFETCH(QStringList, odotettu);

    PaivaTekstit nimet;
    // Names F1 to F29 show which entry's names land on which day.
    for (int d = 1; d <= 29; ++d)
        nimet.Paiva(2, d).Nimilista = QStringLiteral("F%1").arg(d);
    if (!lyhenne28.isEmpty())
        nimet.Paiva(2, 28) = Paivateksti { { Juhla { lyhenne28, lyhenne28 } }, QString() };
    ::SovitaKarkauspaiva(nimet, vuosi, OhjelmanJuhlasaannot());
    for (int d = 24; d <= 29; ++d)
        QCOMPARE(Kirjoitettu(nimet.Paiva(2, d)), odotettu[d - 24]);
    // The 23rd and 1 March stay as they were: only the 24th to 29th change.
    QCOMPARE(Kirjoitettu(nimet.Paiva(2, 23)), u"F23"_s);
    QCOMPARE(Kirjoitettu(nimet.Paiva(3, 1)), QString());
}

void tst_nimet::HelmikuuToimitetullaTiedostolla_data()
{
    QTest::addColumn<int>("vuosi");
    QTest::addColumn<int>("paiva");
    QTest::addColumn<QString>("odotettu");

    // clang-format off
    QTest::newRow("1996-24th-empty")   << 1996 << 24 << QString();
    QTest::newRow("1996-25th-moved")   << 1996 << 25 << u"Matti, Matias"_s;
    QTest::newRow("1996-28th")         << 1996 << 28 << u".Kalevalan\u00A0p. Torsti"_s;
    QTest::newRow("1996-29th")         << 1996 << 29 << u"Onni"_s;
    QTest::newRow("1999-24th")         << 1999 << 24 << u"Matti, Matias"_s;
    QTest::newRow("1999-28th")         << 1999 << 28 << u".Kalevalan\u00A0p. Onni"_s;
    QTest::newRow("2024-24th")         << 2024 << 24 << u"Matti, Matias"_s;
    QTest::newRow("2024-25th")         << 2024 << 25 << u"Tuija, Tuire, Vanessa"_s;
    QTest::newRow("2024-28th")         << 2024 << 28 << u".Kalevalan\u00A0p. Onni"_s;
    // From 2000 on, the 29th is the leap day and has no names.
    QTest::newRow("2024-29th-no-name") << 2024 << 29 << QString();
    // In 2008 Shrove Tuesday fell on Runeberg's day. The moveable label goes in front, and the
    // flag marker stays.
    QTest::newRow("2008-shrove-tuesday-on-runeberg") << 2008 << 5 << u".Laskiaistiistai Runebergin\u00A0p. Asser"_s;
    // clang-format on
}

void tst_nimet::HelmikuuToimitetullaTiedostolla()
{
    QFETCH(int, vuosi);
    QFETCH(int, paiva);
    QFETCH(QString, odotettu);
    QCOMPARE(Kirjoitettu(Vuodelle(vuosi).Paiva(2, paiva)), odotettu);
}

// The window prepares each new year in the table of the year before; nothing of the year shown
// before may remain.
void tst_nimet::VuodenVaihtoEiJataJalkia()
{
    // Starts from the file's own texts and prepares each year in the same table, going back and
    // forth in time.
    PaivaTekstit nimet = Tiedosto;
    for (const int vuosi : { 1998, 1996, 2024, 2023, 2008 }) {
        ValmisteleVuosi(Tiedosto, vuosi, OhjelmanJuhlasaannot(), nimet);
        // The reused table must equal one prepared from scratch, so nothing carries over from the
        // year before.
        QCOMPARE(nimet, Vuodelle(vuosi));
    }
    // After 2008 the day is back to the file's text.
    QCOMPARE(
        nimet.Paiva(4, 12), Tiedosto.Paiva(4, 12)); // Easter 1998, an ordinary Saturday in 2008
    // 2008 is a leap year from 2000 on, so the 28th keeps its label and Onni.
    QCOMPARE(Kirjoitettu(nimet.Paiva(2, 28)), u".Kalevalan\u00A0p. Onni"_s);
}

void tst_nimet::EtsiNimi_data()
{
    QTest::addColumn<int>("vuosi");
    QTest::addColumn<QString>("haku");
    QTest::addColumn<int>("paiva");
    QTest::addColumn<int>("kuukausi");
    // clang-format off
    QTest::newRow("lower-case")          << 2026 << u"matti"_s       << 24 << 2;
    QTest::newRow("inside-a-word")       << 2026 << u"ATIA"_s        << 24 << 2;  // Matias
    // A whole name beats a name that only contains the search, even one earlier in the year.
    QTest::newRow("whole-name-wins")     << 2026 << u"Ari"_s         << 4  << 3;  // not Kari 11.1.
    QTest::newRow("whole-name-anna")     << 2026 << u"anna"_s        << 9  << 12; // not Janna 12.4.
    // Names win over feast labels that begin the same way.
    QTest::newRow("name-before-feast")   << 2026 << u"juha"_s        << 24 << 6;  // not Juhannusp.
    QTest::newRow("finnish-capitals")    << 2026 << u"ÄITIENP"_s     << 10 << 5;
    QTest::newRow("finnish-lower")       << 2026 << u"pääsiäisp"_s   << 5  << 4;
    QTest::newRow("first-of-several")    << 2026 << u"Ilm"_s         << 16 << 1;  // Ilmari
    QTest::newRow("whole-before-prefix") << 2026 << u"Ilma"_s        << 26 << 8;  // not Ilmari
    // In a common year the 29th's Onni is found on the 28th.
    QTest::newRow("common-year-29-feb")  << 2026 << u"Onni"_s        << 28 << 2;
    QTest::newRow("leap-year-2024")      << 2024 << u"Onni"_s        << 28 << 2;
    // In 1996 the names of the 28th stand on the 29th.
    QTest::newRow("leap-year-1996")      << 1996 << u"Onni"_s        << 29 << 2;
    QTest::newRow("feast-of-the-year")   << 1998 << u"Helatorstai"_s << 21 << 5;
    QTest::newRow("label-typed-spaced")  << 2026 << u"kalevalan p."_s << 28 << 2;
    QTest::newRow("feast-full-name")     << 1980 << u"taivaaseen"_s  << 10 << 5;
    // Markers, commas and the dot are not searchable text.
    QTest::newRow("marker-is-no-text")   << 2026 << u":Itsen"_s      << 0  << 0;
    QTest::newRow("comma-is-no-name")    << 2026 << u","_s           << 0  << 0;
    QTest::newRow("mark-is-no-name")     << 2026 << u"."_s           << 0  << 0;
    // A search never spans the separator between two names.
    QTest::newRow("across-two-names")    << 2026 << u"Kari, Karri"_s << 0  << 0;
    QTest::newRow("not-found")           << 2026 << u"Zyxw"_s        << 0  << 0;
    // No match gives day 0 of month 0.
    QTest::newRow("empty")               << 2026 << QString()        << 0  << 0;
    // clang-format on
}

void tst_nimet::EtsiNimi()
{
    QFETCH(int, vuosi);
    QFETCH(QString, haku);
    QFETCH(int, paiva);
    QFETCH(int, kuukausi);
    // The extra parentheses keep the comma of the braced value inside one macro argument.
    QCOMPARE(::EtsiNimi(Vuodelle(vuosi), haku), (Nimipaiva { paiva, kuukausi }));
}

// The kinds of match in their order, the names before the feasts of a kind, and what counts as
// the same letter: "Nimi d.m." for each match, with "*" after a feast.
void tst_nimet::HaeNimea_data()
{
    QTest::addColumn<int>("vuosi");
    QTest::addColumn<QString>("haku");
    QTest::addColumn<QStringList>("osumat");
    // clang-format off
    QTest::newRow("whole-name-only")      << 2026 << u"ANNA"_s        << QStringList { u"Anna 9.12."_s };
    // Whole names come first, then names that begin with the search, then the feasts, each shown
    // by its full name.
    QTest::newRow("exact-then-beginning") << 2026 << u"mari"_s        << QStringList { u"Mari 2.7."_s, u"Maria 2.7."_s, u"Marika 2.7."_s, u"Marianna 15.8."_s, u"Marita 15.8."_s, u"Maritta 15.8."_s, u"Marianne 15.8."_s, u"Marianpäivä 22.3.*"_s };
    QTest::newRow("names-then-feasts")    << 2026 << u"juha"_s        << QStringList { u"Juha 24.6."_s, u"Juhani 24.6."_s, u"Juhana 24.6."_s, u"Juhannuspäivä 20.6.*"_s };
    // Matches inside a word come in calendar order.
    QTest::newRow("part-in-calendar-order") << 2026 << u"pia"_s       << QStringList { u"Topias 2.11."_s, u"Loppiainen 6.1.*"_s };
    QTest::newRow("part-only-by-name")    << 2026 << u"ikla"_s        << QStringList { u"Niklas 6.12."_s };
    QTest::newRow("feast-not-a-name")     << 2026 << u"helatorstai"_s << QStringList { u"Helatorstai 14.5.*"_s };
    QTest::newRow("feast-beginning")      << 2026 << u"Äiti"_s        << QStringList { u"Äitienpäivä 10.5.*"_s };
    QTest::newRow("accent-ignored")       << 2026 << u"ÉLMO"_s        << QStringList { u"Elmo 3.1."_s };
    // A typed base letter with a combining diaeresis is the same as the composed letter, so it
    // matches Väinö.
    QTest::newRow("combining-mark-typed") << 2026 << u"va\u0308ino\u0308"_s << QStringList { u"Väinö 17.2."_s };
    // A plain a is not ä, so "vaino" finds nothing.
    QTest::newRow("a-umlaut-is-no-a")     << 2026 << u"vaino"_s       << QStringList {};
    // Surrounding spaces are dropped, and a typed space matches the no-break space in the label.
    QTest::newRow("no-break-space-label") << 2026 << u" kalevalan p. "_s << QStringList { u"Kalevalan päivä 28.2.*"_s };
    QTest::newRow("common-year-once")     << 2026 << u"onni"_s        << QStringList { u"Onni 28.2."_s };
    QTest::newRow("leap-year-29")         << 1996 << u"onni"_s        << QStringList { u"Onni 29.2."_s };
    // Punctuation alone finds nothing.
    QTest::newRow("punctuation-only")     << 2026 << u" , "_s         << QStringList {};
    // clang-format on
}

void tst_nimet::HaeNimea()
{
    QFETCH(int, vuosi);
    QFETCH(QString, haku);
    QFETCH(QStringList, osumat);
    QStringList saadut;
    // Each match gives its name, its day and month, and a star for a feast.
    for (const Nimiosuma &osuma : ::HaeNimea(Vuodelle(vuosi), haku))
        saadut << u"%1 %2.%3.%4"_s.arg(osuma.Nimi)
                      .arg(osuma.Paiva.Paiva)
                      .arg(osuma.Paiva.Kuukausi)
                      .arg(osuma.Juhla ? u"*"_s : QString());
    QCOMPARE(saadut, osumat);
}

// What the window says: which name matched when it is not the one typed, a feast's day in the
// shown year, and the others when several match.
void tst_nimet::HaunVastaus_data()
{
    QTest::addColumn<QString>("haku");
    QTest::addColumn<QString>("vastaus");
    // clang-format off
    QTest::newRow("the-name-asked")  << u"Anna"_s        << u"Antamasi nimen nimipäivä on 9.12."_s;
    QTest::newRow("another-name")    << u"ikla"_s        << u"Nimi Niklas: nimipäivä 6.12."_s;
    QTest::newRow("feast-with-year") << u"helatorstai"_s << u"Helatorstai on 14.5.2026."_s;
    QTest::newRow("several")         << u"juha"_s        << u"juha: Juha 24.6. — muita: Juhani 24.6., Juhana 24.6., Juhannuspäivä 20.6.2026."_s;
    // This row lists nine matches and then an ellipsis in place of the rest.
    QTest::newRow("several-capped")  << u"mar"_s         << u"mar: Markku 25.4. — muita: Marko 25.4., Markus 25.4., Maria 2.7., Mari 2.7., Marika 2.7., Marketta 20.7., Margareeta 20.7., Martta 26.7., …"_s;
    // clang-format on
}

void tst_nimet::HaunVastaus()
{
    QFETCH(QString, haku);
    QFETCH(QString, vastaus);
    const QList<Nimiosuma> osumat = ::HaeNimea(Vuodelle(2026), haku);
    // Every row must match something before the answer text is compared.
    QVERIFY(!osumat.isEmpty());
    // The year is passed so that a feast's answer gives its date in that year.
    QCOMPARE(::HaunVastaus(osumat, haku, 2026), vastaus);
}

void tst_nimet::KuvaaPaiva_data()
{
    QTest::addColumn<QString>("teksti");
    QTest::addColumn<QStringList>("juhlat");
    QTest::addColumn<bool>("pyha");
    QTest::addColumn<bool>("liputus");
    QTest::addColumn<QStringList>("nimet");

    const QStringList ei;
    // clang-format off
    QTest::newRow("flag-and-holiday")   << u":Itsenäisyysp. Niilo, Niko, Nikolai"_s << QStringList { u"Itsenäisyyspäivä"_s } << true << true << QStringList { u"Niilo"_s, u"Niko"_s, u"Nikolai"_s };
    QTest::newRow("two-word-label")     << u".Kalevalan\u00A0p. Onni"_s << QStringList { u"Kalevalan päivä"_s } << false << true << QStringList { u"Onni"_s };
    QTest::newRow("three-word-label")   << u".Lapsen oikeuksien\u00A0p. Jari, Jalmari"_s << QStringList { u"Lapsen oikeuksien päivä"_s } << false << true << QStringList { u"Jari"_s, u"Jalmari"_s };
    QTest::newRow("two-moveable")       << u":Kaatuneitten muistop. Rukoussunn. Emilia, Emma"_s << QStringList { u"Kaatuneitten muistopäivä"_s, u"Rukoussunnuntai"_s } << true << true << QStringList { u"Emilia"_s, u"Emma"_s };
    QTest::newRow("older-label")        << u":Kaatuneiden muistop. Emilia, Emma"_s << QStringList { u"Kaatuneiden muistopäivä"_s } << true << true << QStringList { u"Emilia"_s, u"Emma"_s };
    QTest::newRow("ordinal-label")      << u",2. pääsiäisp. Tapio"_s << QStringList { u"Toinen pääsiäispäivä"_s } << true << false << QStringList { u"Tapio"_s };
    QTest::newRow("full-name-not-words") << u".Lippujuhlan\u00A0p. Jaana"_s << QStringList { u"Puolustusvoimain lippujuhlan päivä"_s } << false << true << QStringList { u"Jaana"_s };
    QTest::newRow("initial-and-surname") << u".A.\u00A0Kiven\u00A0p. Aleksi, Aleksis"_s << QStringList { u"Aleksis Kiven päivä"_s } << false << true << QStringList { u"Aleksi"_s, u"Aleksis"_s };
    // A known label without a marker still brings that feast's own kinds.
    QTest::newRow("kinds-of-the-feast") << u"Itsenäisyysp. Niilo"_s << QStringList { u"Itsenäisyyspäivä"_s } << true << true << QStringList { u"Niilo"_s };
    QTest::newRow("unknown-label-in-words") << u".Kiven p. Aleksi"_s << QStringList { u"Kiven päivä"_s } << false << true << QStringList { u"Aleksi"_s };
    QTest::newRow("unknown-ordinal-label") << u",2. Pääsiäisp. Tapio"_s << QStringList { u"Toinen pääsiäispäivä"_s } << true << false << QStringList { u"Tapio"_s };
    QTest::newRow("label-of-capitals")  << u".Suuri Juhla Matti"_s << QStringList { u"Suuri Juhla"_s } << false << true << QStringList { u"Matti"_s };
    QTest::newRow("one-word-label")     << u",Kyläjuhla "_s << QStringList { u"Kyläjuhla"_s } << true << false << ei;
    QTest::newRow("moveable-on-fixed")  << u".Laskiaistiistai Runebergin\u00A0p. Asser"_s << QStringList { u"Laskiaistiistai"_s, u"Runebergin päivä"_s } << false << true << QStringList { u"Asser"_s };
    QTest::newRow("moveable-alone")     << u"Laskiaistiistai "_s << QStringList { u"Laskiaistiistai"_s } << false << false << ei;
    QTest::newRow("label-is-a-name")    << u":Vappu Vappu, Valpuri"_s << QStringList { u"Vappu"_s } << true << true << QStringList { u"Vappu"_s, u"Valpuri"_s };
    QTest::newRow("label-alone")        << u",Joulup. "_s << QStringList { u"Joulupäivä"_s } << true << false << ei;
    QTest::newRow("one-name")           << u"Onni"_s << ei << false << false << QStringList { u"Onni"_s };
    QTest::newRow("hyphenated-name")    << u"Kukka-Maaria, Maaria"_s << ei << false << false << QStringList { u"Kukka-Maaria"_s, u"Maaria"_s };
    QTest::newRow("leap-shift-spaces")  << u"  Matti, Matias"_s << ei << false << false << QStringList { u"Matti"_s, u"Matias"_s };
    QTest::newRow("leap-day-blank")     << u" "_s << ei << false << false << ei;
    QTest::newRow("empty")              << QString() << ei << false << false << ei;
    // Text without a marker or label is read as names, split at the commas.
    QTest::newRow("not-a-name-list")    << u"Hello world, foo bar"_s << ei << false << false << QStringList { u"Hello world"_s, u"foo bar"_s };
    // clang-format on
}

void tst_nimet::KuvaaPaiva()
{
    QFETCH(QString, teksti);
    QFETCH(QStringList, juhlat);
    QFETCH(bool, pyha);
    QFETCH(bool, liputus);
    QFETCH(QStringList, nimet);
    // The text is a field of the user's own file on 2 January, where no rule puts a feast.
    PaivaTekstit tiedosto;
    // The field goes into an otherwise empty table, so only this text and the year's rules shape
    // the day.
    tiedosto.Paiva(1, 2) = LueKentanPaiva(teksti);
    PaivaTekstit vuosi;
    ValmisteleVuosi(tiedosto, 2026, OhjelmanJuhlasaannot(), vuosi);
    const PaivanKuvaus kuvaus = ::KuvaaPaiva(vuosi.Paiva(1, 2));
    // Known labels become their full names, and an unknown one keeps its words with "p." written
    // out in full.
    QCOMPARE(kuvaus.JuhlienNimet(), juhlat);
    QCOMPARE(kuvaus.Pyha, pyha);
    QCOMPARE(kuvaus.Liputus, liputus);
    QCOMPARE(kuvaus.Nimet(), nimet);
}

void tst_nimet::OmanTiedostonJuhlat_data()
{
    QTest::addColumn<QDate>("kohta"); // where the field stands in the file, as a date of 2000
    QTest::addColumn<QString>("kentta"); // the field in a file of the user's own
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<QString>("rivi");
    // clang-format off
    QTest::newRow("capital-inside-a-label") << QDate(2000, 1, 14) << u".Suuri Juhla Matti"_s << QDate(2026, 1, 14)
        << u"keskiviikko 14.1.2026, viikko 3: Suuri Juhla (liputuspäivä). Nimipäivä: Matti"_s;
    QTest::newRow("one-word-label") << QDate(2000, 1, 15) << u",Kyläjuhla "_s << QDate(2026, 1, 15)
        << u"torstai 15.1.2026, viikko 3: Kyläjuhla (pyhäpäivä)."_s;
    // Before 2000 the leap day is the 24th, so a field of 24 February shows on 25 February 1996.
    QTest::newRow("moved-by-the-old-leap-day") << QDate(2000, 2, 24) << u".Oma juhla Matti"_s << QDate(1996, 2, 25)
        << u"sunnuntai 25.2.1996, viikko 8: Oma juhla (liputuspäivä). Nimipäivä: Matti"_s;
    // clang-format on
}

// A label the program does not know is the one the file's field holds, whatever capitals it has
// and wherever the year puts the field, with the kinds the file marks it with.
void tst_nimet::OmanTiedostonJuhlat()
{
    QFETCH(QDate, kohta);
    QFETCH(QString, kentta);
    QFETCH(QDate, paiva);
    QFETCH(QString, rivi);
    QList<QByteArray> kentat(NimipaivaKenttia, "Nimi");
    // The field's place is its day of 2000 less one; for example, 24 February is the 55th day, so
    // index 54. Every other field is an unquoted "Nimi".
    kentat[kohta.dayOfYear() - 1] = '"' + kentta.toUtf8() + '"';
    PaivaTekstit nimet;
    PaivaTekstit alkuperaiset;
    QVERIFY(::LueNimipaivat(kentat.join('\n'), nimet, alkuperaiset).Kokonainen());
    // The day is built from the copy read into alkuperaiset.
    QCOMPARE(PaivanTiedot(paiva, VuodenTekstit(alkuperaiset, paiva.year())), rivi);
}

// Whatever feasts a year puts on a day, the names read out are the list's names of that date,
// and a day of the file's holidays and flag days has a label.
void tst_nimet::KuvausToimitetullaTiedostolla()
{
    // The names are split at ", " and keyed by the list's month and day in 2000.
    QMap<QDate, QStringList> lista; // the list's names by the date of a leap year
    for (const QStringList &rivi : LueTsv(Lahde(u"data/nimipaivat.tsv"_s)))
        lista.insert(QDate(2000, rivi[0].toInt(), rivi[1].toInt()),
            rivi[2].isEmpty() ? QStringList() : rivi[2].split(u", "_s));
    QMap<QDate, PaivanJuhla> juhlapaivat; // the table's feast by its date in a leap year
    const QMap<QDate, JuhlaSaanto> juhlat = TiedostonJuhlat();
    for (auto juhla = juhlat.cbegin(); juhla != juhlat.cend(); ++juhla)
        juhlapaivat.insert(juhla.key(),
            PaivanJuhla { juhla->Tiedot.Nimi, juhla->Tiedot.Pyha, juhla->Tiedot.Liputus });

    // The range covers leap years before 2000, the years 2000 and 2100, and present-day rules.
    for (int vuosi = 1990; vuosi <= 2110; ++vuosi) {
        const PaivaTekstit nimet = Vuodelle(vuosi);
        // Before 2000, the leap day of a leap year was the 24th.
        const bool vanhaKarkaus = QDate::isLeapYear(vuosi) && vuosi < 2000;
        for (QDate paiva(vuosi, 1, 1); paiva.year() == vuosi; paiva = paiva.addDays(1)) {
            QDate listalla(2000, paiva.month(), paiva.day());
            // For example, 25 February 1996 shows the names listed for the 24th.
            if (vanhaKarkaus && paiva.month() == 2 && paiva.day() >= 25)
                listalla = listalla.addDays(-1); // names a day later before 2000
            const QStringList odotetut =
                vanhaKarkaus && paiva == QDate(vuosi, 2, 24) ? QStringList() : lista[listalla];
            const PaivanKuvaus kuvaus = ::KuvaaPaiva(nimet.Paiva(paiva.month(), paiva.day()));
            QVERIFY2(kuvaus.Nimet() == odotetut,
                qPrintable(paiva.toString(Qt::ISODate) + u": "_s + kuvaus.Nimet().join(u'|')));
            // The table's feast by its full name and its own kinds, whatever the weekday, in the
            // years of today's rules (the earlier ones have their own, held in tst_historia).
            if (const auto juhla = juhlapaivat.constFind(QDate(2000, paiva.month(), paiva.day()));
                vuosi >= 2023 && juhla != juhlapaivat.cend())
                QVERIFY2(kuvaus.Juhlat.contains(*juhla),
                    qPrintable(paiva.toString(Qt::ISODate) + u": "_s + juhla->Nimi));
            // Every feast has a name, and none contains a comma that could mix it into the name
            // list.
            for (const PaivanJuhla &juhla : kuvaus.Juhlat)
                QVERIFY2(
                    !juhla.Nimi.isEmpty() && !juhla.Nimi.contains(u','), qPrintable(juhla.Nimi));
        }
    }
}

void tst_nimet::PaivaSanoin_data()
{
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<QString>("nimi");
    QTest::addColumn<QString>("selitys");
    QTest::addColumn<QString>("rivi");
    // clang-format off
    QTest::newRow("independence-on-sunday") << QDate(2026, 12, 6)
        << u"sunnuntai 6. joulukuuta 2026"_s
        << u"Itsenäisyyspäivä (pyhäpäivä, liputuspäivä). Nimipäivät: Niilo, Niko, Niki, Niklas, Nikolai"_s
        << u"sunnuntai 6.12.2026, viikko 49: Itsenäisyyspäivä (pyhäpäivä, liputuspäivä). Nimipäivät: Niilo, Niko, Niki, Niklas, Nikolai"_s;
    QTest::newRow("weekday-holiday-and-flag") << QDate(2024, 5, 9)
        << u"torstai 9. toukokuuta 2024"_s
        << u"Helatorstai (pyhäpäivä), Eurooppa-päivä (liputuspäivä). Nimipäivät: Timo, Timi"_s
        << u"torstai 9.5.2024, viikko 19: Helatorstai (pyhäpäivä), Eurooppa-päivä (liputuspäivä). Nimipäivät: Timo, Timi"_s;
    QTest::newRow("kalevala-leap-year") << QDate(2024, 2, 28)
        << u"keskiviikko 28. helmikuuta 2024"_s
        << u"Kalevalan päivä (liputuspäivä). Nimipäivä: Onni"_s
        << u"keskiviikko 28.2.2024, viikko 9: Kalevalan päivä (liputuspäivä). Nimipäivä: Onni"_s;
    // Without feasts or names, the line is only the date and its week.
    QTest::newRow("leap-day-nothing") << QDate(2024, 2, 29)
        << u"torstai 29. helmikuuta 2024"_s << QString() << u"torstai 29.2.2024, viikko 9"_s;
    // QDate::weekNumber gives ISO weeks, and 1 January 2023 belongs to week 52 of 2022.
    QTest::newRow("holiday-on-sunday-week-52") << QDate(2023, 1, 1)
        << u"sunnuntai 1. tammikuuta 2023"_s << u"Uudenvuodenpäivä (pyhäpäivä)."_s
        << u"sunnuntai 1.1.2023, viikko 52: Uudenvuodenpäivä (pyhäpäivä)."_s;
    QTest::newRow("easter-sunday-a-holiday") << QDate(2027, 3, 28)
        << u"sunnuntai 28. maaliskuuta 2027"_s << u"Pääsiäispäivä (pyhäpäivä). Nimipäivä: Armas"_s
        << u"sunnuntai 28.3.2027, viikko 12: Pääsiäispäivä (pyhäpäivä). Nimipäivä: Armas"_s;
    QTest::newRow("mothers-day-rogation-sunday") << QDate(2026, 5, 10)
        << u"sunnuntai 10. toukokuuta 2026"_s << u"Äitienpäivä (liputuspäivä), rukoussunnuntai (pyhäpäivä). Nimipäivät: Aino, Aini, Aina, Ainikki"_s
        << u"sunnuntai 10.5.2026, viikko 19: Äitienpäivä (liputuspäivä), rukoussunnuntai (pyhäpäivä). Nimipäivät: Aino, Aini, Aina, Ainikki"_s;
    QTest::newRow("full-name-of-a-person") << QDate(2026, 10, 10)
        << u"lauantai 10. lokakuuta 2026"_s << u"Aleksis Kiven päivä (liputuspäivä). Nimipäivät: Aleksi, Aleksis"_s
        << u"lauantai 10.10.2026, viikko 41: Aleksis Kiven päivä (liputuspäivä). Nimipäivät: Aleksi, Aleksis"_s;
    QTest::newRow("names-only") << QDate(2026, 1, 11)
        << u"sunnuntai 11. tammikuuta 2026"_s << u"Nimipäivät: Kari, Karri"_s
        << u"sunnuntai 11.1.2026, viikko 2: Nimipäivät: Kari, Karri"_s;
    // clang-format on
}

void tst_nimet::PaivaSanoin()
{
    QFETCH(QDate, paiva);
    QFETCH(QString, nimi);
    QFETCH(QString, selitys);
    QFETCH(QString, rivi);
    const PaivanKuvaus kuvaus =
        ::KuvaaPaiva(Vuodelle(paiva.year()).Paiva(paiva.month(), paiva.day()));
    QCOMPARE(PaivanNimi(paiva), nimi);
    // The explanation says "Nimipäivä" for one name and "Nimipäivät" for several.
    QCOMPARE(PaivanSelitys(kuvaus), selitys);
    // The week number is passed separately, taken from QDate's ISO week.
    QCOMPARE(PaivanRivi(paiva, paiva.weekNumber(), kuvaus), rivi);
}

QTEST_GUILESS_MAIN(tst_nimet)
#include "tst_nimet.moc"
