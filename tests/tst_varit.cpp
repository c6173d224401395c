/*
 * Tests how colours stored as 0x00BBGGRR integers convert to and from QColor, how the text under a
 * "Väri<n>" settings key is read back as a colour, and how the colour keys are saved, removed and
 * restored. Each test makes its own QTemporaryDir, writes raw INI bytes with Kirjoita, then reads
 * them through QSettings or through CAsetukset. Asetustiedosto moves the per-user native store
 * into the temporary folder and must run before a CAsetukset is built, so that its Lue and
 * Tallenna work on that file.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "Asetukset.h"
#include "VariMuunnos.h"
#include "Varit.h"

// Each _data slot feeds the slot of the same name without the suffix, which QTest runs once per
// row.
class tst_varit : public QObject
{
    Q_OBJECT

private slots:
    void VariMuunnos_data();
    void VariMuunnos();
    void LueTallennettuVari_data();
    void LueTallennettuVari();
    void AvaimetSailyvatTiedostossa();
    void KasinKirjoitettuAvainLuetaan();
    void PoistoVieVainVarit();
    void EpaonnistunutKirjoitusOhitetaan();
    void AsetuksetTallessa();
    void OletusvaritPalautetaan();

private:
    // A failed open or short write records a failure, but QVERIFY and QCOMPARE return only from
    // this helper, so the caller carries on.
    static void Kirjoita(const QString &pPolku, const QByteArray &pSisalto);
    static QString Asetustiedosto(const QTemporaryDir &pKansio, const QByteArray &pSisalto);
};

void tst_varit::Kirjoita(const QString &pPolku, const QByteArray &pSisalto)
{
    QFile tiedosto(pPolku);
    QVERIFY(tiedosto.open(QIODevice::WriteOnly));
    QCOMPARE(tiedosto.write(pSisalto), pSisalto.size());
}

// The user's settings file in pKansio, holding pSisalto, where the settings' owner looks for it.
QString tst_varit::Asetustiedosto(const QTemporaryDir &pKansio, const QByteArray &pSisalto)
{
    // This changes the path for every later NativeFormat, UserScope QSettings in the process, not
    // only the one built here.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pKansio.path());
    const QString polku = pKansio.filePath("Kuuvaro/Kuuvaro.conf");
    // If the folder cannot be made, nothing is written; the callers then catch this with
    // QFile::exists on the returned path.
    if (QDir().mkpath(pKansio.filePath("Kuuvaro")))
        Kirjoita(polku, pSisalto);
    return polku;
}

void tst_varit::VariMuunnos_data()
{
    QTest::addColumn<qint32>("pVari");
    QTest::addColumn<QColor>("odotettu");
    // clang-format off
    QTest::newRow("default-background") << qint32(0x00DDF3F9) << QColor(0xF9, 0xF3, 0xDD);
    QTest::newRow("red-low-byte")       << qint32(0x000000FF) << QColor(0xFF, 0, 0);
    QTest::newRow("green-middle")       << qint32(0x0000FF00) << QColor(0, 0xFF, 0);
    QTest::newRow("blue-high")          << qint32(0x00FF0000) << QColor(0, 0, 0xFF);
    QTest::newRow("all-different")      << qint32(0x00123456) << QColor(0x56, 0x34, 0x12);
    // clang-format on
}

void tst_varit::VariMuunnos()
{
    QFETCH(qint32, pVari);
    QFETCH(QColor, odotettu);
    // Checked both ways, so each row also proves that QColorVariksi inverts VariQColoriksi.
    QCOMPARE(VariQColoriksi(pVari), odotettu);
    QCOMPARE(QColorVariksi(odotettu), pVari);
}

void tst_varit::LueTallennettuVari_data()
{
    // The stored text as it stands in the file after "Väri2=", or a null text for no key at all.
    // odotettu -1 stands for "no stored colour": the default applies. A text with no number at
    // its start is damaged, not black.
    QTest::addColumn<QByteArray>("tallennettu");
    QTest::addColumn<qint64>("odotettu");
    // clang-format off
    QTest::newRow("absent")               << QByteArray()               << qint64(-1);
    // 14545913 is 0x00DDF3F9, the default background in decimal.
    QTest::newRow("default-background")   << QByteArray("14545913")     << qint64(14545913);
    QTest::newRow("red")                  << QByteArray("255")          << qint64(255);
    QTest::newRow("zero-black")           << QByteArray("0")            << qint64(0);
    QTest::newRow("minus-one")            << QByteArray("-1")           << qint64(-1);
    // Only negative values that round to zero are accepted, as "-0.5" shows; "-1" and "-255" both
    // mean no stored colour.
    QTest::newRow("negative")             << QByteArray("-255")         << qint64(-1);
    QTest::newRow("not-a-number")         << QByteArray("punainen")     << qint64(-1);
    QTest::newRow("hash-no-digits")       << QByteArray("#zzz")         << qint64(-1);
    QTest::newRow("hex-prefix")           << QByteArray("&H00FF")       << qint64(-1);
    QTest::newRow("empty")                << QByteArray("")             << qint64(-1);
    QTest::newRow("sign-only")            << QByteArray("-")            << qint64(-1);
    QTest::newRow("point-only")           << QByteArray(".")            << qint64(-1);
    // Reading takes the longest number at the start of the text and ignores what follows, as
    // "12px", "1,5" and "1.6.9" show.
    QTest::newRow("number-then-text")     << QByteArray("12px")         << qint64(12);
    QTest::newRow("plus-sign")            << QByteArray("+7")           << qint64(7);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0.
    QTest::newRow("half-down-to-even")    << QByteArray("2.5")          << qint64(2);
    QTest::newRow("half-up-to-even")      << QByteArray("3.5")          << qint64(4);
    QTest::newRow("half-to-zero")         << QByteArray("0.5")          << qint64(0);
    QTest::newRow("minus-half-to-zero")   << QByteArray("-0.5")         << qint64(0);
    QTest::newRow("below-half")           << QByteArray("6.49")         << qint64(6);
    QTest::newRow("above-half")           << QByteArray("6.51")         << qint64(7);
    QTest::newRow("leading-point")        << QByteArray(".75")          << qint64(1);
    QTest::newRow("second-point-ends")    << QByteArray("1.6.9")        << qint64(2);
    QTest::newRow("exponent")             << QByteArray("2.55E2")       << qint64(255);
    // Both E and D mark an exponent, so "1d3" is 1000; a mark with no digits after it, as in "5e"
    // or "8e+", is ignored.
    QTest::newRow("d-exponent")           << QByteArray("1d3")          << qint64(1000);
    QTest::newRow("negative-exponent")    << QByteArray("2550e-1")      << qint64(255);
    QTest::newRow("bare-exponent-mark")   << QByteArray("5e")           << qint64(5);
    QTest::newRow("comma-ends-number")    << QByteArray("1,5")          << qint64(1);
    QTest::newRow("white")                << QByteArray("16777215")     << qint64(16777215);
    QTest::newRow("rounds-to-white")      << QByteArray("16777215.4")   << qint64(16777215);
    // The range is checked after rounding: 16777215.5 rounds to 16777216, one past 0xFFFFFF, so it
    // is rejected.
    QTest::newRow("rounds-past-white")    << QByteArray("16777215.5")   << qint64(-1);
    QTest::newRow("past-white")           << QByteArray("16777216")     << qint64(-1);
    QTest::newRow("largest-32-bit")       << QByteArray("2147483647")   << qint64(-1);
    QTest::newRow("past-largest")         << QByteArray("2147483648")   << qint64(-1);
    QTest::newRow("far-past-largest")     << QByteArray("99999999999")  << qint64(-1);
    QTest::newRow("below-smallest")       << QByteArray("-2147483649")  << qint64(-1);
    QTest::newRow("exponent-overflow")    << QByteArray("1e400")        << qint64(-1);
    QTest::newRow("digits-overflow")      << QByteArray(400, '9')       << qint64(-1);
    // Underflow reads as zero, while overflow, by digits or by exponent, gives no colour.
    QTest::newRow("exponent-underflow")   << QByteArray("7e-400")       << qint64(0);
    QTest::newRow("tiny-times-huge")      << QByteArray("0.0001e3")     << qint64(0);
    QTest::newRow("zeros-then-exponent")  << QByteArray("0.000e999")    << qint64(0);
    QTest::newRow("exponent-sign-only")   << QByteArray("8e+")          << qint64(8);
    // clang-format on
}

void tst_varit::LueTallennettuVari()
{
    QFETCH(QByteArray, tallennettu);
    QFETCH(qint64, odotettu);

    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString polku = kansio.filePath("Kuuvaro.ini");
    // The bytes C3 A4 are ä in UTF-8; Väri0 is a neighbour key whose value must survive the read
    // of Väri2.
    QByteArray sisalto = "[Asetukset]\nV\xC3\xA4ri0=255\n";
    // A null text leaves the key out, while an empty non-null text writes "Väri2=" with nothing
    // after it.
    if (!tallennettu.isNull())
        sisalto += "V\xC3\xA4ri2=" + tallennettu + "\n";
    Kirjoita(polku, sisalto);

    // With an explicit file and IniFormat, setPath plays no part.
    QSettings asetukset(polku, QSettings::IniFormat);
    const std::optional<qint32> vari = ::LueTallennettuVari(asetukset, 2);
    if (odotettu < 0) {
        // The failure message shows the value that was read when none was expected.
        QVERIFY2(!vari, qPrintable(QString::number(vari.value_or(0))));
    } else {
        QVERIFY(vari);
        QCOMPARE(qint64(*vari), odotettu);
    }
    // Reading one key must not disturb the others.
    QCOMPARE(::LueTallennettuVari(asetukset, 0), std::optional<qint32>(255));
}

// The six keys go to disk and come back through a fresh store, in the per-user place.
void tst_varit::AvaimetSailyvatTiedostossa()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    // Both formats are redirected, so the store lands in the temporary folder whichever format the
    // application name resolves to.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kansio.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, kansio.path());
    {
        // AsetusSovellus is passed as both organization and application, which gives the folder
        // and file name checked next.
        QSettings asetukset(AsetusSovellus(), AsetusSovellus());
        QCOMPARE(asetukset.fileName(), kansio.filePath("Kuuvaro/Kuuvaro.conf"));
        for (int i = 0; i < 6; ++i)
            TallennaAsetus(asetukset, VariAvain(i), QString::number(OletusVarit[i]));
        // sync writes to disk now, so that status reports whether the write succeeded.
        asetukset.sync();
        QCOMPARE(asetukset.status(), QSettings::NoError);
    }
    // The native file is read back as INI, which the status and key checks below depend on.
    QSettings luettu(kansio.filePath("Kuuvaro/Kuuvaro.conf"), QSettings::IniFormat);
    QCOMPARE(luettu.childGroups(), QStringList { "Asetukset" });
    // These are OletusVarit in decimal; index 0 is 0x00DDF3F9 and index 3 is red.
    const QStringList odotetut { "14545913", "16777215", "0", "255", "0", "0" };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(LueAsetus(luettu, QStringLiteral("Väri%1").arg(i), "-1"), odotetut[i]);
        QCOMPARE(::LueTallennettuVari(luettu, i), std::optional<qint32>(OletusVarit[i]));
    }
    // Only six colour keys exist; Väri6 falls back to its default.
    QCOMPARE(LueAsetus(luettu, "Väri6", "-1"), QString("-1"));
}

// A user may edit the file by hand and write the key in UTF-8, or QSettings' own escaped form.
void tst_varit::KasinKirjoitettuAvainLuetaan()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString polku = kansio.filePath("kasin.ini");
    // Väri1 is in UTF-8, Väri3 is percent-escaped and Vari4 lacks the ä.
    Kirjoita(polku, "[Asetukset]\nV\xC3\xA4ri1=65280\nV%E4ri3=16711680\nVari4=255\n");

    QSettings asetukset(polku, QSettings::IniFormat);
    QCOMPARE(::LueTallennettuVari(asetukset, 1), std::optional<qint32>(65280));
    QCOMPARE(::LueTallennettuVari(asetukset, 3), std::optional<qint32>(16711680));
    // Without the ä the key is another key.
    QCOMPARE(::LueTallennettuVari(asetukset, 4), std::nullopt);
}

// The colours go; the zoom step and whatever else the store holds stay.
void tst_varit::PoistoVieVainVarit()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString polku = kansio.filePath("poisto.ini");
    Kirjoita(
        polku, "[Asetukset]\nV\xC3\xA4ri0=255\nV\xC3\xA4ri5=0\nZoomaus=150\n[Muut]\nAvain=1\n");
    {
        QSettings asetukset(polku, QSettings::IniFormat);
        // The inner scope destroys the store, writing the removal out before the file is opened
        // again.
        PoistaVarit(asetukset);
    }
    QSettings luettu(polku, QSettings::IniFormat);
    // allKeys is sorted and qualifies each key with its group; both colour keys are gone.
    QCOMPARE(luettu.allKeys(), QStringList({ "Asetukset/Zoomaus", "Muut/Avain" }));
    QCOMPARE(LueAsetus(luettu, QStringLiteral("Zoomaus"), {}), QStringLiteral("150"));
    QCOMPARE(::LueTallennettuVari(luettu, 0), std::nullopt);
    QCOMPARE(LueAsetus(luettu, VariAvain(5), "-1"), QString("-1"));
}

// The store's folder cannot be made (its parent is a file, which stops even root): the writes
// and the removal go through without complaint, and nothing reaches the disk.
void tst_varit::EpaonnistunutKirjoitusOhitetaan()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString este = kansio.filePath("tiedosto");
    // A plain file stands where the store's parent folder would have to be, so mkpath beneath it
    // must fail.
    Kirjoita(este, "ei kansio\n");
    const QString polku = este + "/Kuuvaro/Kuuvaro.ini";
    {
        QSettings asetukset(polku, QSettings::IniFormat);
        for (int i = 0; i < 6; ++i)
            TallennaAsetus(asetukset, VariAvain(i), QString::number(OletusVarit[i]));
        asetukset.sync();
        // The failed write shows as AccessError; PoistaVarit and the second sync after it must not
        // fail the test.
        QCOMPARE(asetukset.status(), QSettings::AccessError);
        PoistaVarit(asetukset);
        asetukset.sync();
    }
    QVERIFY(!QFile::exists(polku));
    QSettings luettu(polku, QSettings::IniFormat);
    QCOMPARE(::LueTallennettuVari(luettu, 3), std::nullopt);
}

// The settings through their owner: the store's texts become typed values and go back as texts
// that read the same. A damaged colour is kept as it stands until set, and the zoom key holds
// whatever number it held.
void tst_varit::AsetuksetTallessa()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString polku = Asetustiedosto(kansio,
        "[Asetukset]\nV\xC3\xA4ri0=255\nV\xC3\xA4ri1=#zzz\nV\xC3\xA4ri2=abc\nV\xC3\xA4ri3=2.5\n"
        "Zoomaus=130\n[Muut]\nAvain=1\n");
    QVERIFY(QFile::exists(polku));

    CAsetukset asetukset;
    asetukset.Lue();
    // The damaged "#zzz" and "abc" give the defaults, and "2.5" rounds half to even to 2.
    const VariTaulu luetut { 255, OletusVarit[1], OletusVarit[2], 2, OletusVarit[4],
        OletusVarit[5] };
    QCOMPARE(asetukset.Varit(), luetut);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(asetukset.OnTallennettuVari(i), i == 0 || i == 3);
    QCOMPARE(asetukset.Zoomaus(), std::optional<int>(130));

    // Varit() returns a writable table, but only the index passed to MerkitseAsetetuksi is treated
    // as set.
    asetukset.Varit()[2] = 0x00123456;
    asetukset.MerkitseAsetetuksi(2);
    asetukset.AsetaZoomaus(175);
    asetukset.Tallenna();

    QSettings luettu(polku, QSettings::IniFormat);
    // 0x00123456 is 1193046; "#zzz" stays as written because colour 1 was never set, "2.5" is
    // rewritten as "2", and colours 4 and 5 get their default "0".
    const QStringList tekstit { "255", "#zzz", "1193046", "2", "0", "0" };
    for (int i = 0; i < 6; ++i)
        QCOMPARE(LueAsetus(luettu, VariAvain(i), {}), tekstit[i]);
    QCOMPARE(LueAsetus(luettu, QStringLiteral("Zoomaus"), {}), QStringLiteral("175"));
    QCOMPARE(luettu.value(QStringLiteral("Muut/Avain")).toString(), QStringLiteral("1"));

    // Without a zoom step (one never read nor set) the key is left alone.
    Kirjoita(polku, "[Asetukset]\nZoomaus=suuri\n");
    CAsetukset toinen;
    toinen.Lue();
    QCOMPARE(toinen.Zoomaus(), std::nullopt);
    toinen.Tallenna();
    QSettings uudelleen(polku, QSettings::IniFormat);
    QCOMPARE(LueAsetus(uudelleen, QStringLiteral("Zoomaus"), {}), QStringLiteral("suuri"));
}

// "Palauta oletukset" puts back the default colours, in the store at once, damaged ones too; the
// zoom step and the other settings stay.
void tst_varit::OletusvaritPalautetaan()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString polku = Asetustiedosto(kansio,
        "[Asetukset]\nV\xC3\xA4ri0=255\nV\xC3\xA4ri1=#zzz\nV\xC3\xA4ri5=65280\nZoomaus=150\n"
        "[Muut]\nAvain=1\n");
    QVERIFY(QFile::exists(polku));

    CAsetukset asetukset;
    asetukset.Lue();
    QCOMPARE(asetukset.Varit()[0], 255);
    // The colour keys go from the store at once, before any Tallenna, as the listing below shows.
    asetukset.PalautaOletusvarit();
    QCOMPARE(asetukset.Varit(), OletusVarit);
    for (int i = 0; i < 6; ++i)
        QVERIFY(!asetukset.OnTallennettuVari(i));
    QCOMPARE(asetukset.Zoomaus(), std::optional<int>(150));
    {
        QSettings luettu(polku, QSettings::IniFormat);
        // Zoomaus and the other group's key are all that remain.
        QCOMPARE(luettu.allKeys(), QStringList({ "Asetukset/Zoomaus", "Muut/Avain" }));
        QCOMPARE(LueAsetus(luettu, QStringLiteral("Zoomaus"), {}), QStringLiteral("150"));
    }

    // Closing writes the defaults, over what was damaged as well.
    asetukset.Tallenna();
    QSettings luettu(polku, QSettings::IniFormat);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(::LueTallennettuVari(luettu, i), std::optional<qint32>(OletusVarit[i]));
    QCOMPARE(LueAsetus(luettu, QStringLiteral("Zoomaus"), {}), QStringLiteral("150"));
}

// GUILESS: the tests need only a QCoreApplication and no widgets.
QTEST_GUILESS_MAIN(tst_varit)
#include "tst_varit.moc"
