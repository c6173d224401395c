#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "Apu.h"
#include "Asetukset.h"
#include "VariMuunnos.h"
#include "Varit.h"

using namespace Qt::StringLiterals;

// The colour settings as a user's disk may hold them: damaged, out of range, or where nothing can
// be written. The window opens with the colours that the stored values give, and closing it,
// which writes them back, fails without a word.
class tst_asetusviat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void VaratLuetaan_data();
    void VaratLuetaan();
    void ValittuVariKorvaaVaurioituneen();
    void KirjoitusEstetty_data();
    void KirjoitusEstetty();
    void MuutosTallentuuIlmanSulkemista();
    void LiianSuuriTiedosto();
    void RajattuZoomausEiKorvaaTallennettua();

private:
    QTemporaryDir Tyokansio;
};

namespace {

// 15 May 2024 is a Wednesday in a month with weekday holidays (1 May, Ascension Day 9 May).
const QDate Paiva(2024, 5, 15);

// The first place of the window that does not show colour pIndeksi as pVari, or an empty string:
// every place each colour reaches at start-up is looked at, the drawn grid through its month.
QString VaaraVari(frmKalenteri &pIkkuna, int pIndeksi, qint32 pVari)
{
    const QColor vari = VariQColoriksi(pVari);
    const CKuukausiMalli &malli = Malli(pIkkuna);
    if (pIndeksi >= 1 && pIndeksi <= 5 && malli.Vari(pIndeksi) != pVari)
        return QStringLiteral("grdKuukausi");
    QList<QWidget *> tekstit;
    switch (pIndeksi) {
    case 0:
        for (QWidget *ohjain :
            { static_cast<QWidget *>(&pIkkuna), Ohjain(pIkkuna, u"AlaFrame"_s) }) {
            if (Tausta(ohjain) != vari)
                return ohjain->objectName();
        }
        return {};
    case 1:
    case 2:
    case 3:
        for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b) {
            const Paivaruutu &ruutu = malli.Ruutu(b);
            const bool kohde =
                pIndeksi == 1 || (ruutu.Tag == Ruutulaji::Arkipaiva) == (pIndeksi == 2);
            if (kohde && (pIndeksi == 1 ? ruutu.Taustavari : ruutu.Tekstivari) != pVari)
                return Nimi("ruutu", b);
        }
        return {};
    case 5:
        for (const char *nimi :
            { "lblKuukausiTeksti", "lblVuosiTeksti", "lblViikkoTeksti", "lblKuukausiJaVuosi" })
            tekstit.append(Ohjain(pIkkuna, QLatin1String(nimi)));
        break;
    default:
        break;
    }
    for (QWidget *ohjain : std::as_const(tekstit)) {
        if (Teksti(ohjain) != vari)
            return ohjain->objectName();
    }
    return {};
}

void Kirjoita(const QString &pPolku, const QByteArray &pSisalto)
{
    QFile tiedosto(pPolku);
    QVERIFY2(tiedosto.open(QIODevice::WriteOnly), qPrintable(pPolku));
    QCOMPARE(tiedosto.write(pSisalto), pSisalto.size());
}

QByteArray Lue(const QString &pPolku)
{
    QFile tiedosto(pPolku);
    return tiedosto.open(QIODevice::ReadOnly) ? tiedosto.readAll() : QByteArray();
}

// Where this row's settings live; every QSettings made after this call looks there.
QString Asetuskansio(const QTemporaryDir &pKansio)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pKansio.path());
    return pKansio.filePath(QStringLiteral("Kuuvaro"));
}

// Closes the window as the user does. A message box on the way would stop close() for good, so
// any modal window is noted and shut.
QStringList Sulje(frmKalenteri &pIkkuna)
{
    QStringList modaalit;
    const QObject vahti;
    VastaaModaaliin(
        [&modaalit](QWidget *pModaali) {
            modaalit.append(QLatin1String(pModaali->metaObject()->className()));
            pModaali->close();
        },
        &vahti);
    pIkkuna.close();
    QTest::qWait(30);
    return modaalit;
}

} // namespace

void tst_asetusviat::initTestCase()
{
    QVERIFY(TyokansioNimilla(Tyokansio));
}

void tst_asetusviat::VaratLuetaan_data()
{
    QTest::addColumn<QByteArray>("sisalto");
    QTest::addColumn<QList<qint32>>("odotetut");
    QTest::addColumn<QList<int>>("jaavat"); // damaged keys, left on the disk as they were
    QTest::addColumn<bool>("ilmoitus"); // a line for the user

    const qint32 tausta = OletusVarit[0], valkoinen = OletusVarit[1], punainen = OletusVarit[3];
    QByteArray binaari;
    for (int i = 0; i < 3000; ++i)
        binaari += char((i * 167 + 11) % 256);

    // "Väri" in UTF-8, as Qt writes it.
    // clang-format off
    QTest::newRow("garbage-lines")
        << "\xFF\xFE roskaa\n\x01\x02\x03\n[Asetukset]\nei avainta\n=\nV\xC3\xA4ri0=255\n"
           ";; kommentti\n\x7F\x80\x81\nV\xC3\xA4ri4=65280\n:::\n"_ba
        << QList<qint32> { 255, valkoinen, 0, punainen, 65280, 0 } << QList<int> {} << false;
    QTest::newRow("not-numbers-are-defaults")
        << "[Asetukset]\nV\xC3\xA4ri0=sininen\nV\xC3\xA4ri1=\nV\xC3\xA4ri3=FF\nV\xC3\xA4ri5=x12\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> { 0, 1, 3, 5 } << false;
    QTest::newRow("six-damaged")
        << "[Asetukset]\nV\xC3\xA4ri0=#zzz\nV\xC3\xA4ri1=abc\nV\xC3\xA4ri2=#zzz\nV\xC3\xA4ri3=abc\n"
           "V\xC3\xA4ri4=-\nV\xC3\xA4ri5=.\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> { 0, 1, 2, 3, 4, 5 } << false;
    // No colour lies outside 0 .. 16777215: such a value is damage, kept as it is.
    QTest::newRow("huge-and-negative-are-damage")
        << "[Asetukset]\nV\xC3\xA4ri0=99999999999\nV\xC3\xA4ri1=1e400\nV\xC3\xA4ri2=2147483648\n"
           "V\xC3\xA4ri3=-5\nV\xC3\xA4ri4=-99999999999999999999\nV\xC3\xA4ri5=2147483647\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> { 0, 1, 2, 3, 4, 5 } << false;
    QTest::newRow("above-white-is-damage")
        << "[Asetukset]\nV\xC3\xA4ri1=16777216\nV\xC3\xA4ri4=16711680\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 16711680, 0 } << QList<int> { 1 } << false;
    // Read as before, but no text may take the colour of its ground: that pair is the defaults.
    QTest::newRow("hex-reads-black-cells")
        << "[Asetukset]\nV\xC3\xA4ri1=0xFFFFFF\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> { 1 } << true;
    QTest::newRow("point-four-black-cells")
        << "[Asetukset]\nV\xC3\xA4ri1=0.4\nV\xC3\xA4ri3=65280\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, 65280, 0, 0 } << QList<int> { 1 } << true;
    QTest::newRow("minus-zero-background")
        << "[Asetukset]\nV\xC3\xA4ri0=-0\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> { 0 } << true;
    QTest::newRow("white-holidays-on-white")
        << "[Asetukset]\nV\xC3\xA4ri3=16777215\nV\xC3\xA4ri0=255\nV\xC3\xA4ri5=255\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> { 0, 3, 5 } << true;
    QTest::newRow("same-but-different-grounds")
        << "[Asetukset]\nV\xC3\xA4ri0=255\nV\xC3\xA4ri3=14545913\n"_ba
        << QList<qint32> { 255, valkoinen, 0, 14545913, 0, 0 } << QList<int> {} << false;
    QTest::newRow("binary-file")
        << binaari
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> {} << false;
    QTest::newRow("other-sections-only")
        << "V\xC3\xA4ri1=255\n[Muut]\nV\xC3\xA4ri0=255\n[Asetukset2]\nV\xC3\xA4ri2=255\n"_ba
        << QList<qint32> { tausta, valkoinen, 0, punainen, 0, 0 } << QList<int> {} << false;
    // clang-format on
}

// The colours read are the ones applied, everywhere, and closing writes them back in a form
// that reads the same. A damaged value is left as it was.
void tst_asetusviat::VaratLuetaan()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(QList<qint32>, odotetut);
    QFETCH(QList<int>, jaavat);
    QFETCH(bool, ilmoitus);

    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString asetukset = Asetuskansio(kansio);
    QVERIFY(QDir().mkpath(asetukset));
    const QString tiedosto = asetukset + QStringLiteral("/Kuuvaro.conf");
    Kirjoita(tiedosto, sisalto);
    QMap<int, QString> vaurioituneet;
    {
        QSettings ennen(tiedosto, QSettings::IniFormat);
        for (const int i : std::as_const(jaavat))
            vaurioituneet.insert(i, LueAsetus(ennen, VariAvain(i), {}));
    }
    {
        CAsetukset asetukset;
        asetukset.Lue();
        QCOMPARE(asetukset.Ilmoitukset().size(), ilmoitus ? 1 : 0);
    }

    VariTaulu luetut {};
    {
        frmKalenteri ikkuna(Paiva);
        ikkuna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
        luetut = ikkuna.Varit();
        for (int i = 0; i <= 5; ++i) {
            QCOMPARE(luetut[i], odotetut[i]);
            const QString vaara = VaaraVari(ikkuna, i, odotetut[i]);
            QVERIFY2(vaara.isEmpty(), qPrintable(QStringLiteral("väri %1: %2").arg(i).arg(vaara)));
        }
        QCOMPARE(Sulje(ikkuna), QStringList());
    }

    QSettings takaisin(tiedosto, QSettings::IniFormat);
    for (int i = 0; i <= 5; ++i) {
        if (vaurioituneet.contains(i))
            QCOMPARE(LueAsetus(takaisin, VariAvain(i), {}), vaurioituneet[i]);
        else
            QCOMPARE(LueTallennettuVari(takaisin, i), std::optional<qint32>(luetut[i]));
    }
}

// A colour the user picks replaces a damaged value; the damaged ones not picked stay.
void tst_asetusviat::ValittuVariKorvaaVaurioituneen()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString asetukset = Asetuskansio(kansio);
    QVERIFY(QDir().mkpath(asetukset));
    const QString tiedosto = asetukset + QStringLiteral("/Kuuvaro.conf");
    Kirjoita(tiedosto, "[Asetukset]\nV\xC3\xA4ri0=#zzz\nV\xC3\xA4ri2=abc\n"_ba);
    {
        frmKalenteri ikkuna(Paiva);
        ikkuna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
        ikkuna.Varit()[2] = 0x00123456;
        ikkuna.MuutaVari(2);
        QCOMPARE(Sulje(ikkuna), QStringList());
    }
    QSettings takaisin(tiedosto, QSettings::IniFormat);
    QCOMPARE(LueAsetus(takaisin, VariAvain(0), {}), QStringLiteral("#zzz"));
    QCOMPARE(LueTallennettuVari(takaisin, 2), std::optional<qint32>(0x00123456));
    QCOMPARE(LueTallennettuVari(takaisin, 1), std::optional<qint32>(OletusVarit[1]));
}

void tst_asetusviat::KirjoitusEstetty_data()
{
    QTest::addColumn<QString>("este");
    QTest::newRow("read-only-folder") << QStringLiteral("vain-luku");
    QTest::newRow("folder-is-a-file") << QStringLiteral("tiedosto");
    QTest::newRow("settings-file-is-a-folder") << QStringLiteral("kansio");
}

// Nothing can be written: the window still opens with what could be read, and closing it
// neither complains, nor hangs, nor changes what is on the disk.
void tst_asetusviat::KirjoitusEstetty()
{
    QFETCH(QString, este);

    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString asetukset = Asetuskansio(kansio);
    const QString tiedosto = asetukset + QStringLiteral("/Kuuvaro.conf");
    const QByteArray punainen = "[Asetukset]\nV\xC3\xA4ri0=255\n";
    qint32 tausta = OletusVarit[0];
    if (este == QLatin1String("vain-luku")) {
        // Root writes into a read-only folder all the same.
        if (geteuid() == 0) {
            AjaRiviNobodyna({ QStringLiteral(KUUVARO_NIMET_DAT) });
            return;
        }
        QVERIFY(QDir().mkpath(asetukset));
        Kirjoita(tiedosto, punainen);
        QVERIFY(QFile::setPermissions(tiedosto, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(asetukset, QFile::ReadOwner | QFile::ExeOwner));
        tausta = 255;
    } else if (este == QLatin1String("tiedosto")) {
        Kirjoita(asetukset, punainen);
    } else {
        QVERIFY(QDir().mkpath(tiedosto));
    }
    const QByteArray ennen = Lue(tiedosto);

    {
        frmKalenteri ikkuna(Paiva);
        ikkuna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
        QCOMPARE(ikkuna.Varit()[0], tausta);
        QCOMPARE(Tausta(&ikkuna), VariQColoriksi(tausta));
        // A colour changed in the run, so that closing has something new to write.
        ikkuna.Varit()[2] = 0x00123456;
        ikkuna.MuutaVari(2);
        QCOMPARE(Sulje(ikkuna), QStringList());
        QVERIFY(!ikkuna.isVisible());
    }

    QCOMPARE(Lue(tiedosto), ennen);
    if (este == QLatin1String("tiedosto"))
        QCOMPARE(Lue(asetukset), punainen);
    if (este == QLatin1String("kansio"))
        QVERIFY(QFileInfo(tiedosto).isDir());
    QFile::setPermissions(asetukset, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A logout's SIGTERM ends the program without closing the window: a colour and a zoom step the
// user changed are on the disk shortly after the change, while the window is still open.
void tst_asetusviat::MuutosTallentuuIlmanSulkemista()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString tiedosto = Asetuskansio(kansio) + QStringLiteral("/Kuuvaro.conf");
    const auto tallennettu = [&tiedosto](const QString &pAvain) {
        QSettings luettu(tiedosto, QSettings::IniFormat);
        return LueAsetus(luettu, pAvain, {});
    };
    frmKalenteri ikkuna(Paiva);
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QVERIFY(!QFile::exists(tiedosto));

    ikkuna.Varit()[3] = 0x00800000;
    ikkuna.MuutaVari(3);
    ikkuna.Zoomaa(125);
    QCOMPARE(ikkuna.Zoomaus(), 125);
    QTRY_COMPARE(tallennettu(VariAvain(3)), QStringLiteral("8388608"));
    QCOMPARE(tallennettu(QStringLiteral("Zoomaus")), QStringLiteral("125"));

    ikkuna.Zoomaa(100);
    QTRY_COMPARE(tallennettu(QStringLiteral("Zoomaus")), QStringLiteral("100"));
    // The window goes without close(), as it does when the process is killed.
}

// A stored step larger than the screen holds is shown at the largest that fits, and stays in the
// file as the user left it, through closing, until the user picks another step.
void tst_asetusviat::RajattuZoomausEiKorvaaTallennettua()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString asetukset = Asetuskansio(kansio);
    QVERIFY(QDir().mkpath(asetukset));
    const QString tiedosto = asetukset + QStringLiteral("/Kuuvaro.conf");
    Kirjoita(tiedosto, "[Asetukset]\nZoomaus=800\n"_ba);
    const auto zoomaus = [&tiedosto] {
        QSettings luettu(tiedosto, QSettings::IniFormat);
        return LueAsetus(luettu, QStringLiteral("Zoomaus"), {});
    };
    {
        frmKalenteri ikkuna(Paiva);
        ikkuna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
        QVERIFY(ikkuna.Zoomaus() < 800);
        QCOMPARE(ikkuna.Zoomaus(), ikkuna.SuurinZoomaus());
        // A step up at the largest that fits changes nothing, so nothing is written.
        ikkuna.Zoomaa(ikkuna.Zoomaus() + 25);
        ikkuna.Varit()[2] = 0x00123456;
        ikkuna.MuutaVari(2);
        QTRY_VERIFY(
            LueTallennettuVari(*std::make_unique<QSettings>(tiedosto, QSettings::IniFormat), 2)
            == std::optional<qint32>(0x00123456));
        QCOMPARE(Sulje(ikkuna), QStringList());
    }
    QCOMPARE(zoomaus(), QStringLiteral("800"));
    {
        frmKalenteri ikkuna(Paiva);
        ikkuna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
        ikkuna.Zoomaa(100);
        QCOMPARE(Sulje(ikkuna), QStringList());
    }
    QCOMPARE(zoomaus(), QStringLiteral("100"));
}

// A settings file over 1 MB is not read: the defaults, one line, and the file untouched through
// a whole run and its closing. When the user then changes a colour, the old file goes aside
// whole and a fresh one holds only the program's own keys.
void tst_asetusviat::LiianSuuriTiedosto()
{
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString asetukset = Asetuskansio(kansio);
    QVERIFY(QDir().mkpath(asetukset));
    const QString tiedosto = asetukset + QStringLiteral("/Kuuvaro.conf");
    QByteArray suuri = "[Asetukset]\nV\xC3\xA4ri0=255\nZoomaus=150\n[Muut]\n"_ba;
    while (suuri.size() <= CAsetukset::RajaTavuina)
        suuri += "Avain" + QByteArray::number(suuri.size()) + "=roskaa\n";
    Kirjoita(tiedosto, suuri);

    CAsetukset luetut;
    luetut.Lue();
    QCOMPARE(luetut.Ilmoitukset().size(), 1);
    QVERIFY(luetut.Ilmoitukset().constFirst().contains(tiedosto));
    QCOMPARE(luetut.Varit(), OletusVarit);
    QCOMPARE(luetut.Zoomaus(), std::nullopt);
    {
        frmKalenteri ikkuna(Paiva);
        ikkuna.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
        QCOMPARE(ikkuna.Varit(), OletusVarit);
        QCOMPARE(Sulje(ikkuna), QStringList());
    }
    QCOMPARE(Lue(tiedosto), suuri);

    frmKalenteri ikkuna(Paiva);
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    ikkuna.Varit()[2] = 0x00123456;
    ikkuna.MuutaVari(2);
    QTRY_COMPARE(Lue(tiedosto + QStringLiteral(".liian-suuri")), suuri);
    QTRY_VERIFY(QFileInfo(tiedosto).size() > 0);
    QVERIFY(QFileInfo(tiedosto).size() < 1000);
    QSettings uusi(tiedosto, QSettings::IniFormat);
    QStringList avaimet;
    for (int i = 0; i <= 5; ++i)
        avaimet << QStringLiteral("Asetukset/") + VariAvain(i);
    QCOMPARE(uusi.allKeys(), avaimet);
    QCOMPARE(LueTallennettuVari(uusi, 2), std::optional<qint32>(0x00123456));
}

QTEST_MAIN(tst_asetusviat)
#include "tst_asetusviat.moc"
