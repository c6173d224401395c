/*
 * Tests the frmMuistettavat dialog by driving its child widgets, which are found by object name,
 * and then checking what lands on disk byte for byte. The name-day texts are loaded once into
 * Nimet and shared by every dialog the tests build. Before each test, the remembered-names file is
 * removed, so each test starts from an empty or self-written file. The tests cover editing the
 * list, the suggestion shown for an unknown name, and the autostart entry together with the
 * reminder's day count.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include "Automaattikaynnistys.h"
#include "Muistettavat.h"
#include "frmMuistettavat.h"

using namespace Qt::StringLiterals;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content.
QByteArray Lue(const QString &pPolku)
{
    QFile tiedosto(pPolku);
    return tiedosto.open(QIODevice::ReadOnly) ? tiedosto.readAll() : QByteArray();
}

void Kirjoita(const QString &pPolku, const QByteArray &pSisalto)
{
    // Creates the parent directories first, because the settings location may not exist yet on a
    // fresh test machine.
    QDir().mkpath(QFileInfo(pPolku).absolutePath());
    QFile tiedosto(pPolku);
    QVERIFY(tiedosto.open(QIODevice::WriteOnly));
    tiedosto.write(pSisalto);
}

template <typename T> T *Hae(QWidget &pIkkuna, const char *pNimi)
{
    T *ohjain = pIkkuna.findChild<T *>(QLatin1String(pNimi));
    // qFatal ends the whole run rather than failing one test, so a renamed widget stops every test
    // that follows.
    if (!ohjain)
        qFatal("%s puuttuu", pNimi);
    return ohjain;
}

} // namespace

class tst_frmmuistettavat : public QObject
{
    Q_OBJECT

    PaivaTekstit Nimet {};

private slots:
    void initTestCase()
    {
        PaivaTekstit valmiit {};
        // Only the third output is kept for the dialogs; the read must report Ok.
        QVERIFY(LueNimipaivatiedosto(QStringLiteral(KUUVARO_NIMET_DAT), valmiit, Nimet).Ok);
    }
    // Runs before every test function, so the previous test's file never leaks into the next one.
    void init() { QFile::remove(MuistettavienPolku()); }

    void Ohjainten_nimet();
    void LisaaMuutaPoista();
    void Tarkoititko();
    void Automaattikaynnistys();
};

void tst_frmmuistettavat::Ohjainten_nimet()
{
    frmMuistettavat ikkuna(Nimet);
    QCOMPARE(ikkuna.objectName(), u"frmMuistettavat"_s);
    // Only direct children are checked; widgets nested inside layouts' containers are not reached.
    for (const QWidget *ohjain : ikkuna.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!ohjain->objectName().isEmpty(), ohjain->metaObject()->className());
}

// Every change is in the file at once; the line the program could not read stays as it was.
void tst_frmmuistettavat::LisaaMuutaPoista()
{
    const QString polku = MuistettavienPolku();
    // The second line is not valid UTF-8 and the comment line is not an entry, so the list shows
    // only Heimo.
    Kirjoita(polku, "# omat\nJouko - is\xE4\nHeimo\n"_ba);
    frmMuistettavat ikkuna(Nimet);
    QSignalSpy muuttui(&ikkuna, &frmMuistettavat::Muuttui);
    auto *lista = Hae<QListWidget>(ikkuna, "lstMuistettavat");
    QCOMPARE(lista->count(), 1);
    QVERIFY(Hae<QLabel>(ikkuna, "lblHuomiot")
                ->text()
                .contains(u"Rivi 2: rivi ei ole UTF-8-tekstiä."_s));

    Hae<QLineEdit>(ikkuna, "txtNimi")->setText(u"Aino"_s);
    Hae<QLineEdit>(ikkuna, "txtHuomautus")->setText(u"äiti"_s);
    QVERIFY(Hae<QPushButton>(ikkuna, "cmdLisaa")->isEnabled());
    QTest::mouseClick(Hae<QPushButton>(ikkuna, "cmdLisaa"), Qt::LeftButton);
    // The new entry is appended after the untouched lines, and its note is written as UTF-8.
    QCOMPARE(Lue(polku), "# omat\nJouko - is\xE4\nHeimo\nAino \xE2\x80\x94 \xC3\xA4iti\n"_ba);
    QCOMPARE(lista->count(), 2);
    QCOMPARE(muuttui.count(), 1);

    // Row 0 is Heimo because the unreadable line has no row; selecting a row fills the edit
    // fields.
    lista->setCurrentRow(0); // Heimo
    QCOMPARE(Hae<QLineEdit>(ikkuna, "txtNimi")->text(), u"Heimo"_s);
    Hae<QLineEdit>(ikkuna, "txtHuomautus")->setText(u"naapuri"_s);
    QTest::mouseClick(Hae<QPushButton>(ikkuna, "cmdMuuta"), Qt::LeftButton);
    QCOMPARE(Lue(polku),
        "# omat\nJouko - is\xE4\nHeimo \xE2\x80\x94 naapuri\nAino \xE2\x80\x94 \xC3\xA4iti\n"_ba);

    // Aino sits at row 1 because additions go to the end of the list.
    lista->setCurrentRow(1); // Aino
    QTest::mouseClick(Hae<QPushButton>(ikkuna, "cmdPoista"), Qt::LeftButton);
    QCOMPARE(Lue(polku), "# omat\nJouko - is\xE4\nHeimo \xE2\x80\x94 naapuri\n"_ba);
    QCOMPARE(ikkuna.Merkinnat(), (QList<Muistettava> { { u"Heimo"_s, u"naapuri"_s } }));
    // One Muuttui emission for each of the add, change and remove steps.
    QCOMPARE(muuttui.count(), 3);
}

// A name the list lacks is told at once with the nearest names, and is saved only once kept.
void tst_frmmuistettavat::Tarkoititko()
{
    frmMuistettavat ikkuna(Nimet);
    // Shown so that isVisible can report the label and check box; on a hidden window it is always
    // false.
    ikkuna.show();
    auto *nimi = Hae<QLineEdit>(ikkuna, "txtNimi");
    auto *lisaa = Hae<QPushButton>(ikkuna, "cmdLisaa");
    auto *silti = Hae<QCheckBox>(ikkuna, "chkPidaSilti");
    auto *viesti = Hae<QLabel>(ikkuna, "lblTarkoititko");
    // Typed key by key so that the dialog reacts to each edit as a user's typing would.
    QTest::keyClicks(nimi, u"Ainoo"_s);
    QVERIFY(viesti->isVisible());
    QVERIFY2(viesti->text().startsWith(
                 u"Nimeä ”Ainoo” ei ole nimipäiväluettelossa. Tarkoititko: Aino?"_s),
        qPrintable(viesti->text()));
    QVERIFY(!lisaa->isEnabled());
    QVERIFY(silti->isVisible());
    silti->setChecked(true);
    QVERIFY(lisaa->isEnabled());
    // Corrected, the message goes and the box is unset again.
    nimi->setText(u"Aino"_s);
    QVERIFY(!viesti->isVisible());
    // Because the correct name cleared the box, the misspelling below needs it ticked again before
    // cmdLisaa is enabled.
    QVERIFY(!silti->isChecked());
    nimi->setText(u"Ainoo"_s);
    QVERIFY(!lisaa->isEnabled());
    silti->setChecked(true);
    QTest::mouseClick(lisaa, Qt::LeftButton);
    // init left no file, so the kept name is its only line.
    QCOMPARE(Lue(MuistettavienPolku()), "Ainoo\n"_ba);
    // The kept name is listed with the note that the list lacks it.
    QVERIFY(Hae<QLabel>(ikkuna, "lblHuomiot")
                ->text()
                .contains(u"Rivi 1: nimeä ”Ainoo” ei ole nimipäiväluettelossa."_s));
}

// The check box writes a valid autostart entry and removes it; a new dialog reads its presence.
void tst_frmmuistettavat::Automaattikaynnistys()
{
    const QString polku = AutomaattikaynnistyksenPolku();
    QCOMPARE(polku,
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + u"/autostart/fi.kuuvaro.kuuvaro-muistutus.desktop"_s);
    // Removed first so that the first dialog starts unchecked whatever an earlier run left behind.
    QFile::remove(polku);
    {
        frmMuistettavat ikkuna(Nimet);
        auto *muistuta = Hae<QCheckBox>(ikkuna, "chkMuistuta");
        QVERIFY(!muistuta->isChecked());
        muistuta->setChecked(true);
        QVERIFY(QFileInfo(polku).isFile());
        QVERIFY(Lue(polku).contains("\nExec=kuuvaro --muistuta\n"));
        const QString tarkistin = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        // The validator is optional; without it only the entry's Exec line is checked.
        if (tarkistin.isEmpty()) {
            qWarning("desktop-file-validate puuttuu");
        } else {
            QProcess tarkistus;
            tarkistus.start(tarkistin, { polku });
            QVERIFY(tarkistus.waitForFinished());
            // Passing means exit code 0 and nothing on standard output; standard error is shown
            // when it fails.
            QVERIFY2(tarkistus.exitCode() == 0 && tarkistus.readAll().isEmpty(),
                qPrintable(tarkistus.readAllStandardError()));
        }
    }
    {
        // A new dialog must find the entry that the first dialog wrote and show the box as
        // checked.
        frmMuistettavat ikkuna(Nimet);
        auto *muistuta = Hae<QCheckBox>(ikkuna, "chkMuistuta");
        QVERIFY(muistuta->isChecked());
        muistuta->setChecked(false);
        QVERIFY(!QFileInfo::exists(polku));
        // The days ahead are the reminder's setting.
        Hae<QSpinBox>(ikkuna, "spnPaivia")->setValue(7);
        // The value is stored while the dialog is still open, so no accept or close step is
        // needed.
        QCOMPARE(MuistutuksenPaivat(), 7);
    }
}

QTEST_MAIN(tst_frmmuistettavat)
#include "tst_frmmuistettavat.moc"
