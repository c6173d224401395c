#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Apu.h"
#include "VariMuunnos.h"
#include "Varit.h"
#include "frmKalenteri.h"
#include "frmPaletti.h"
#include "frmVarit.h"

#include <functional>
#include <memory>

namespace {

// The day 15 May 2024 shows a month with Sundays and two weekday holidays: Vappu on Wednesday
// the 1st and Ascension Day on Thursday the 9th.
const QDate Paiva(2024, 5, 15);

// Clicks swatch pIndeksi of pVarit; pToimi answers the picker.
void ValitseVari(frmVarit &pVarit, int pIndeksi, std::function<void(frmPaletti *)> pToimi)
{
    KunAuki<frmPaletti>(std::move(pToimi));
    QTest::mouseClick(Ohjain<QLabel>(pVarit, Nimi("lblVari", pIndeksi)), Qt::LeftButton);
}

// Sets the picker's sliders to red, green and blue.
void AsetaLiukusaatimet(frmPaletti *pPaletti, int pPunainen, int pVihrea, int pSininen)
{
    Ohjain<QScrollBar>(*pPaletti, QStringLiteral("scrlVari(0)"))->setValue(pPunainen);
    Ohjain<QScrollBar>(*pPaletti, QStringLiteral("scrlVari(1)"))->setValue(pVihrea);
    Ohjain<QScrollBar>(*pPaletti, QStringLiteral("scrlVari(2)"))->setValue(pSininen);
}

QList<int> Liukusaatimet(const frmPaletti *pPaletti)
{
    return { Ohjain<QScrollBar>(*pPaletti, QStringLiteral("scrlVari(0)"))->value(),
        Ohjain<QScrollBar>(*pPaletti, QStringLiteral("scrlVari(1)"))->value(),
        Ohjain<QScrollBar>(*pPaletti, QStringLiteral("scrlVari(2)"))->value() };
}

void Paina(const QObject *pIkkuna, const char *pNappi)
{
    QTest::mouseClick(Ohjain<QPushButton>(*pIkkuna, QLatin1String(pNappi)), Qt::LeftButton);
}

} // namespace

class tst_varit_dialogit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void Ulkoasu();
    void EnsimmainenValintaAlkaaMustasta();
    void Peruutus_data();
    void Peruutus();
    void ToinenValintaJatkaaEdellisesta();
    void EsikatseluSeuraaVetoa();
    void UudelleenAvausNollaa();
    void PyhienVariHeti();
    void OletustenPalautus_data();
    void OletustenPalautus();
    void NappaimetEivatSulje();
    void VariruudutNappaimistolla_data();
    void VariruudutNappaimistolla();

private:
    QTemporaryDir Kansio;
    QString AsetusTiedosto;
};

void tst_varit_dialogit::initTestCase()
{
    VaimennaKokovihjeet();
    QVERIFY(Kansio.isValid());
    // Before any QSettings exists, so that none of them reaches the real user's store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Kansio.filePath("asetukset"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Kansio.filePath("asetukset"));
    AsetusTiedosto = QSettings(AsetusSovellus(), AsetusSovellus()).fileName();
    QVERIFY(AsetusTiedosto.startsWith(Kansio.path()));

    // The window looks for the name-day file in the current directory first.
    QVERIFY(QFile::copy(
        QStringLiteral(KUUVARO_LAHDE "/src/ydin/Nimet.Dat"), Kansio.filePath("Nimet.Dat")));
    QVERIFY(QDir::setCurrent(Kansio.path()));
}

void tst_varit_dialogit::init()
{
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    asetukset.clear();
}

void tst_varit_dialogit::Ulkoasu()
{
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    auto *paletti = varit.findChild<frmPaletti *>("frmPaletti");
    QVERIFY(paletti);

    QCOMPARE(varit.windowTitle(), QString("Kuuvaro – Värien vaihto"));
    QCOMPARE(paletti->windowTitle(), QString("Kuuvaro – Värin valinta"));
    QCOMPARE(varit.size(), QSize(299, 202));
    // Wider than designed by the sliders' names and values.
    QCOMPARE(paletti->size(), QSize(371, 129));
    for (const QDialog *dialogi :
        { static_cast<QDialog *>(&varit), static_cast<QDialog *>(paletti) }) {
        QCOMPARE(dialogi->minimumSize(), dialogi->maximumSize());
        QVERIFY(!(dialogi->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialogi->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(dialogi->windowFlags() & Qt::WindowMinMaxButtonsHint));
        for (const QPushButton *nappi : dialogi->findChildren<QPushButton *>()) {
            QVERIFY(!nappi->autoDefault());
            QVERIFY(!nappi->isDefault());
        }
    }
    QCOMPARE(Tausta(&varit), QColor(0xC0, 0xC0, 0xC0));

    // Row i names colour i; there is no lblKohde(4).
    const QStringList kohteet { "Kalenterin taustaväri:", "Päivä- ja viikkoruutujen tausta:",
        "Arkipäivien päivämäärät:", "Sunnuntai- ja pyhäpäivien päivämäärät:",
        "Viikkoruutujen numerot:", "Muut tekstit (esim. viikonpäivien nimet):" };
    const QList<int> kohdeIndeksit { 0, 1, 2, 3, 5, 6 };
    QVERIFY(!varit.findChild<QLabel *>("lblKohde(4)"));
    for (int i = 0; i < 6; ++i) {
        const QLabel *kohde = Ohjain<QLabel>(varit, Nimi("lblKohde", kohdeIndeksit[i]));
        const QLabel *ruutu = Ohjain<QLabel>(varit, Nimi("lblVari", i));
        QCOMPARE(kohde->text(), kohteet[i]);
        QCOMPARE(ruutu->y(), kohde->y());
        QVERIFY2(kohde->geometry().right() < ruutu->x(), qPrintable(kohde->text()));
        QCOMPARE(Tausta(ruutu), VariQColoriksi(OletusVarit[i]));
    }
}

void tst_varit_dialogit::EnsimmainenValintaAlkaaMustasta()
{
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    varit.show();

    QList<int> liukusaatimet;
    QColor esikatselu;
    ValitseVari(varit, 1, [&](frmPaletti *pPaletti) {
        liukusaatimet = Liukusaatimet(pPaletti);
        esikatselu = Tausta(Ohjain<QLabel>(*pPaletti, "lblVari"));
        Paina(pPaletti, "btnOk");
    });
    // The picker starts at the colour being changed, white, and OK at once keeps it.
    QCOMPARE(liukusaatimet, QList<int>({ 255, 255, 255 }));
    QCOMPARE(esikatselu, QColor(Qt::white));

    auto *paletti = varit.findChild<frmPaletti *>("frmPaletti");
    QCOMPARE(paletti->Valinta(), std::optional<qint32>(0x00FFFFFF));
    QVERIFY(!paletti->isVisible());
    QCOMPARE(ikkuna.Varit()[1], 0x00FFFFFF);
    QCOMPARE(Tausta(Ohjain<QLabel>(varit, "lblVari(1)")), QColor(Qt::white));
    // Colour 1 is the background of the day and week cells.
    QCOMPARE(Malli(ikkuna).Ruutu(10).Taustavari, 0x00FFFFFF);
    // Each slider's value stands beside it.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Ohjain<QLabel>(*paletti, "lblArvo", i)->text(), QStringLiteral("255"));
        QCOMPARE(Ohjain<QLabel>(*paletti, "lblNimi", i)->buddy(),
            Ohjain<QWidget>(*paletti, "scrlVari", i));
    }
}

void tst_varit_dialogit::Peruutus_data()
{
    QTest::addColumn<bool>("suljeIkkuna");
    QTest::newRow("peruuta-button") << false;
    QTest::newRow("close-key") << true;
}

void tst_varit_dialogit::Peruutus()
{
    QFETCH(bool, suljeIkkuna);
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    varit.show();
    const QColor ennen = Tausta(&ikkuna);

    bool suljettu = false;
    ValitseVari(varit, 0, [&](frmPaletti *pPaletti) {
        AsetaLiukusaatimet(pPaletti, 255, 0, 0);
        if (suljeIkkuna)
            suljettu = pPaletti->close();
        else
            Paina(pPaletti, "btnPeruuta");
    });
    if (suljeIkkuna)
        QVERIFY(suljettu);

    QCOMPARE(varit.findChild<frmPaletti *>("frmPaletti")->Valinta(), std::optional<qint32>());
    QCOMPARE(ikkuna.Varit(), OletusVarit);
    QCOMPARE(Tausta(Ohjain<QLabel>(varit, "lblVari(0)")), VariQColoriksi(OletusVarit[0]));
    QCOMPARE(Tausta(&ikkuna), ennen);
    QCOMPARE(Tausta(&ikkuna), VariQColoriksi(OletusVarit[0]));
}

void tst_varit_dialogit::ToinenValintaJatkaaEdellisesta()
{
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    varit.show();
    const QColor uusi(0x0A, 0x14, 0x1E);

    ValitseVari(varit, 4, [&](frmPaletti *pPaletti) {
        AsetaLiukusaatimet(pPaletti, 0x0A, 0x14, 0x1E);
        Paina(pPaletti, "btnOk");
    });
    QCOMPARE(ikkuna.Varit()[4], 0x001E140A);
    QCOMPARE(VariQColoriksi(Malli(ikkuna).Vari(4)), uusi);

    QList<int> liukusaatimet;
    QColor esikatselu;
    ValitseVari(varit, 5, [&](frmPaletti *pPaletti) {
        liukusaatimet = Liukusaatimet(pPaletti);
        esikatselu = Tausta(Ohjain<QLabel>(*pPaletti, "lblVari"));
        Paina(pPaletti, "btnOk");
    });
    // Colour 5 is still black: its own colour, not the last pick, is where the picker starts.
    QCOMPARE(liukusaatimet, QList<int>({ 0, 0, 0 }));
    QCOMPARE(esikatselu, QColor(Qt::black));
    ValitseVari(varit, 4, [&](frmPaletti *pPaletti) {
        liukusaatimet = Liukusaatimet(pPaletti);
        AsetaLiukusaatimet(pPaletti, 0x0A, 0x14, 0x1E);
        Paina(pPaletti, "btnOk");
    });
    QCOMPARE(liukusaatimet, QList<int>({ 0x0A, 0x14, 0x1E }));
    ValitseVari(varit, 5, [&](frmPaletti *pPaletti) {
        AsetaLiukusaatimet(pPaletti, 0x0A, 0x14, 0x1E);
        Paina(pPaletti, "btnOk");
    });
    QCOMPARE(ikkuna.Varit()[5], 0x001E140A);
    QCOMPARE(Tausta(Ohjain<QLabel>(varit, "lblVari(5)")), uusi);
    QCOMPARE(Teksti(Ohjain<QLabel>(ikkuna, "lblKuukausiJaVuosi")), uusi);
}

// The preview follows the thumb while it is dragged, before the value settles.
void tst_varit_dialogit::EsikatseluSeuraaVetoa()
{
    frmPaletti paletti;
    auto *vihrea = Ohjain<QScrollBar>(paletti, "scrlVari(1)");
    auto *esikatselu = Ohjain<QLabel>(paletti, "lblVari");

    vihrea->setTracking(false);
    vihrea->setSliderDown(true);
    vihrea->setSliderPosition(200);
    QCOMPARE(vihrea->value(), 0);
    QCOMPARE(Tausta(esikatselu), QColor(0, 200, 0));
    vihrea->setSliderDown(false);
    QCOMPARE(vihrea->value(), 200);

    Ohjain<QScrollBar>(paletti, "scrlVari(2)")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(Tausta(esikatselu), QColor(0, 200, 20));

    paletti.Nollaa();
    QCOMPARE(Liukusaatimet(&paletti), QList<int>({ 0, 0, 0 }));
    QCOMPARE(Tausta(esikatselu), QColor(Qt::black));
}

// Through the main window's button, as the user opens the dialog.
void tst_varit_dialogit::UudelleenAvausNollaa()
{
    frmKalenteri ikkuna(Paiva);
    ikkuna.show();

    QList<QList<int>> alussa;
    const auto valitse = [&](int pPunainen) {
        KunAuki<frmVarit>([&, pPunainen](frmVarit *pVarit) {
            ValitseVari(*pVarit, 2, [&, pPunainen](frmPaletti *pPaletti) {
                alussa << Liukusaatimet(pPaletti);
                AsetaLiukusaatimet(pPaletti, pPunainen, 0, 0);
                Paina(pPaletti, "btnOk");
            });
            Paina(pVarit, "btnOk");
        });
        Paina(&ikkuna, "btnAsetukset");
    };
    valitse(90);
    QCOMPARE(ikkuna.Varit()[2], 90);
    valitse(120);
    QCOMPARE(ikkuna.Varit()[2], 120);
    // Black, the weekday text's default, then the red picked before.
    QCOMPARE(alussa, QList<QList<int>>({ { 0, 0, 0 }, { 90, 0, 0 } }));
}

void tst_varit_dialogit::PyhienVariHeti()
{
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    varit.show();
    const QColor vihrea(0, 0x80, 0);

    ValitseVari(varit, 3, [&](frmPaletti *pPaletti) {
        AsetaLiukusaatimet(pPaletti, 0, 0x80, 0);
        Paina(pPaletti, "btnOk");
    });
    QCOMPARE(ikkuna.Varit()[3], 0x00008000);

    QMap<Ruutulaji, int> lajit;
    for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b) {
        const Paivaruutu &ruutu = Malli(ikkuna).Ruutu(b);
        ++lajit[ruutu.Tag];
        const QColor odotettu = ruutu.Tag == Ruutulaji::Arkipaiva ? QColor(Qt::black) : vihrea;
        QVERIFY2(VariQColoriksi(ruutu.Tekstivari) == odotettu, qPrintable(Nimi("ruutu", b)));
    }
    // Sundays, and the weekday holidays 1 and 9 May.
    QCOMPARE(lajit.value(Ruutulaji::Pyhapaiva), 2);
    QVERIFY(lajit.value(Ruutulaji::Sunnuntai) >= 4);
}

void tst_varit_dialogit::OletustenPalautus_data()
{
    QTest::addColumn<bool>("kylla");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

// Yes puts back the default colours, in the window and in the store at once; the zoom step kept
// in the store stays.
void tst_varit_dialogit::OletustenPalautus()
{
    QFETCH(bool, kylla);
    {
        QSettings asetukset(AsetusSovellus(), AsetusSovellus());
        for (int i = 0; i < 6; ++i)
            TallennaAsetus(asetukset, VariAvain(i), QString::number(0x00102030 + i));
        TallennaAsetus(asetukset, QStringLiteral("Zoomaus"), QStringLiteral("125"));
    }
    frmKalenteri ikkuna(Paiva);
    QCOMPARE(ikkuna.Varit()[0], 0x00102030);
    VaritIkkunalle varit(ikkuna);
    varit.show();

    QString teksti;
    QString otsikko;
    QMessageBox::Icon kuvake = QMessageBox::NoIcon;
    QMessageBox::StandardButtons napit;
    KunAuki<QMessageBox>([&](QMessageBox *pKysymys) {
        teksti = pKysymys->text();
        otsikko = pKysymys->windowTitle();
        kuvake = pKysymys->icon();
        napit = pKysymys->standardButtons();
        QTest::mouseClick(
            pKysymys->button(kylla ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
    Paina(&varit, "btnOletukset");
    QCOMPARE(teksti, QString("Haluatko varmasti palauttaa oletusvärit?"));
    QCOMPARE(otsikko, QString("Kuuvaro"));
    QCOMPARE(kuvake, QMessageBox::Question);
    QCOMPARE(napit, QMessageBox::Yes | QMessageBox::No);

    QSettings luettu(AsetusTiedosto, QSettings::IniFormat);
    QCOMPARE(LueAsetus(luettu, QStringLiteral("Zoomaus"), {}), QStringLiteral("125"));
    if (!kylla) {
        QCOMPARE(luettu.allKeys().size(), 7);
        QCOMPARE(ikkuna.Varit()[0], 0x00102030);
        QCOMPARE(Tausta(Ohjain<QLabel>(varit, "lblVari(0)")), QColor(0x30, 0x20, 0x10));
        return;
    }
    QCOMPARE(luettu.allKeys(), QStringList { "Asetukset/Zoomaus" });
    QCOMPARE(ikkuna.Varit(), OletusVarit);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(Tausta(Ohjain<QLabel>(varit, Nimi("lblVari", i))), VariQColoriksi(OletusVarit[i]));
    // Every colour is applied to the window again, the title's text colour among them.
    QCOMPARE(Tausta(&ikkuna), QColor(0xF9, 0xF3, 0xDD));
    QCOMPARE(Malli(ikkuna).Ruutu(10).Taustavari, 0x00FFFFFF);
    QCOMPARE(Malli(ikkuna).Ruutu(10).Tekstivari, 0);
    QCOMPARE(Teksti(Ohjain<QLabel>(ikkuna, "lblKuukausiJaVuosi")), QColor(Qt::black));
}

// Escape cancels the picker and closes the colour dialog, Enter presses only the focused button,
// focus starts on OK and Tab goes as the eye reads. Keys go to the window's focus widget: after
// the picker closes, the offscreen platform need not make the colour dialog the active window
// again.
void tst_varit_dialogit::NappaimetEivatSulje()
{
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    varit.show();
    QVERIFY(QTest::qWaitForWindowActive(&varit));
    QTRY_COMPARE(QApplication::focusWidget(), Ohjain<QWidget>(varit, "btnOk"));
    QStringList kierros;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(varit.focusWidget(), Qt::Key_Tab);
        kierros << varit.focusWidget()->objectName();
    }
    QCOMPARE(kierros,
        QStringList({ "lblVari(0)", "lblVari(1)", "lblVari(2)", "lblVari(3)", "lblVari(4)",
            "lblVari(5)", "btnOletukset", "btnOk", "lblVari(0)" }));

    QStringList jarjestys;
    bool nakyiEscapenJalkeen = true;
    ValitseVari(varit, 0, [&](frmPaletti *pPaletti) {
        QVERIFY(QTest::qWaitForWindowActive(pPaletti));
        // The window is active before the application has moved the focus into it: on a busy
        // machine the first key would still reach the colour dialog.
        QTRY_VERIFY(pPaletti->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 6; ++i) {
            jarjestys << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        AsetaLiukusaatimet(pPaletti, 1, 2, 3);
        QTest::keyClick(pPaletti->focusWidget(), Qt::Key_Escape);
        nakyiEscapenJalkeen = pPaletti->isVisible();
    });
    QCOMPARE(jarjestys,
        QStringList(
            { "btnOk", "btnPeruuta", "scrlVari(0)", "scrlVari(1)", "scrlVari(2)", "btnOk" }));
    QVERIFY(!nakyiEscapenJalkeen);
    QCOMPARE(ikkuna.Varit()[0], OletusVarit[0]);

    bool nakyiEnterinJalkeen = false;
    ValitseVari(varit, 0, [&](frmPaletti *pPaletti) {
        AsetaLiukusaatimet(pPaletti, 1, 2, 3);
        // On a slider Enter presses nothing.
        Ohjain<QWidget>(*pPaletti, "scrlVari(1)")->setFocus();
        QTest::keyClick(pPaletti->focusWidget(), Qt::Key_Return);
        nakyiEnterinJalkeen = pPaletti->isVisible();
        Ohjain<QWidget>(*pPaletti, "btnOk")->setFocus();
        QTest::keyClick(pPaletti->focusWidget(), Qt::Key_Return);
    });
    QVERIFY(nakyiEnterinJalkeen);
    QCOMPARE(ikkuna.Varit()[0], 0x00030201);

    // Enter on a focused "Palauta oletukset" asks; the answer No leaves everything as it was.
    bool kysyttiin = false;
    KunAuki<QMessageBox>([&kysyttiin](QMessageBox *pKysymys) {
        kysyttiin = true;
        QTest::mouseClick(pKysymys->button(QMessageBox::No), Qt::LeftButton);
    });
    Ohjain<QWidget>(varit, "btnOletukset")->setFocus();
    QTest::keyClick(varit.focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(kysyttiin);
    QVERIFY(varit.isVisible());
    QCOMPARE(ikkuna.Varit()[0], 0x00030201);
    Ohjain<QWidget>(varit, "btnOk")->setFocus();
    QTest::keyClick(varit.focusWidget(), Qt::Key_Escape);
    QVERIFY(!varit.isVisible());
}

void tst_varit_dialogit::VariruudutNappaimistolla_data()
{
    QTest::addColumn<int>("nappain");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad-enter") << int(Qt::Key_Enter);
}

// A swatch reached with Tab shows that it has the focus and opens the picker from the keyboard,
// as a click does.
void tst_varit_dialogit::VariruudutNappaimistolla()
{
    QFETCH(int, nappain);
    frmKalenteri ikkuna(Paiva);
    VaritIkkunalle varit(ikkuna);
    varit.show();
    QVERIFY(QTest::qWaitForWindowActive(&varit));
    auto *ruutu = Ohjain<QLabel>(varit, "lblVari(3)");
    // The ring stands round the swatch, on the dialog.
    const QRect ymparys = ruutu->geometry().adjusted(-4, -4, 4, 4);
    const QImage ilman = varit.grab(ymparys).toImage();
    for (int i = 0; i < 10 && varit.focusWidget() != ruutu; ++i)
        QTest::keyClick(varit.focusWidget(), Qt::Key_Tab);
    QCOMPARE(varit.focusWidget(), ruutu);
    QVERIFY(varit.grab(ymparys).toImage() != ilman);

    KunAuki<frmPaletti>([](frmPaletti *pPaletti) {
        AsetaLiukusaatimet(pPaletti, 10, 20, 30);
        Paina(pPaletti, "btnOk");
    });
    const Qt::KeyboardModifiers muut =
        nappain == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(ruutu, Qt::Key(nappain), muut);
    QCOMPARE(ikkuna.Varit()[3], 0x001E140A);
    QCOMPARE(Tausta(ruutu), QColor(10, 20, 30));
    QVERIFY(varit.isVisible());
}

QTEST_MAIN(tst_varit_dialogit)
#include "tst_varit_dialogit.moc"
