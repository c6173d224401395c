#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include "Apu.h"
#include "frmAbout.h"
#include "frmMuistettavat.h"
#include "frmPaletti.h"

// The window as a user meets it: its controls, the month it shows, and moving between months and
// years. What the grid draws is checked in tst_kuukausimalli and tst_ruudukko.
class tst_frmkalenteri : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void Ikkuna();
    void Ohjaimet_data();
    void Ohjaimet();
    void Zoomaus_data();
    void Zoomaus();
    void ZoomausNappaimin();
    void DialogitZoomattuina();
    void PonnahduksetZoomattuina();
    void Suurennus();
    void ZoomausTallessa_data();
    void ZoomausTallessa();
    void TamaPaiva();
    void KeskiyonAjastin();
    void LatausvirheIkkunanJalkeen_data();
    void LatausvirheIkkunanJalkeen();

    void KuukaudenValinta();
    void VuodenKirjoitus();
    void HylattyVuosi_data();
    void HylattyVuosi();
    void VierityspalkkiKoko();
    void Tulostus_data();
    void Tulostus();
    void MuistettavatPainike();

private:
    QTemporaryDir Tyokansio;
};

namespace {

QLineEdit *Vuosikentta(QWidget &pIkkuna)
{
    return Ohjain<QLineEdit>(pIkkuna, QStringLiteral("txtVuosi"));
}

QScrollBar *Vuosipalkki(QWidget &pIkkuna)
{
    return Ohjain<QScrollBar>(pIkkuna, QStringLiteral("scrlVuosi"));
}

} // namespace

void tst_frmkalenteri::initTestCase()
{
    QVERIFY(TyokansioNimilla(Tyokansio));
}

// Each test starts at the designed size, as a user who chose it, whatever step an earlier one
// left in the settings.
void tst_frmkalenteri::init()
{
    QSettings asetukset(AsetusSovellus(), AsetusSovellus());
    TallennaAsetus(asetukset, QStringLiteral("Zoomaus"), QStringLiteral("100"));
}

void tst_frmkalenteri::Ikkuna()
{
    frmKalenteri ikkuna(QDate(1998, 1, 15));
    QCOMPARE(ikkuna.objectName(), QStringLiteral("frmKalenteri"));
    QCOMPARE(ikkuna.size(), QSize(562, 446));
    QCOMPARE(ikkuna.minimumSize(), ikkuna.maximumSize());
    QVERIFY(!(ikkuna.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(ikkuna.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Tammikuu 1998"));
    QCOMPARE(ikkuna.palette().color(QPalette::Window), QColor(0xF9, 0xF3, 0xDD));
    QCOMPARE(
        ikkuna.findChild<QLabel *>("lblKuukausiJaVuosi")->text(), QStringLiteral("Tammikuu 1998"));
    QCOMPARE(Vuosikentta(ikkuna)->text(), QStringLiteral("1998"));
    QCOMPARE(Vuosipalkki(ikkuna)->value(), 1998);
    QCOMPARE(Vuosipalkki(ikkuna)->accessibleName(), QStringLiteral("Edellinen tai seuraava vuosi"));
    QCOMPARE(Teksti(Ohjain(ikkuna, "lblKuukausi", 1)), QColor(Qt::red));
    for (int m = 2; m <= 12; ++m)
        QCOMPARE(Teksti(Ohjain(ikkuna, "lblKuukausi", m)), QColor(Qt::black));
    QCOMPARE(Malli(ikkuna).Vuosi(), 1998);
    QCOMPARE(Malli(ikkuna).Kuukausi(), 1);

    // clang-format off
    const struct { const char *nimi; const char *teksti; QRect alue; } painikkeet[] = {
        { "ntnEtsi",      "&Etsi nimi",    QRect(455, 346, 72, 23) },
        { "btnAsetukset", "&Muuta värejä", QRect(370, 346, 74, 23) },
        { "btnOhje",      "&Ohje",         QRect(370, 379, 74, 23) },
        { "btnTietoja",   "&Tietoja",      QRect(455, 379, 73, 23) },
    };
    // clang-format on
    for (const auto &p : painikkeet) {
        auto *painike = ikkuna.findChild<QPushButton *>(QLatin1String(p.nimi));
        QVERIFY2(painike, p.nimi);
        QCOMPARE(painike->text(), QString::fromUtf8(p.teksti));
        QCOMPARE(painike->geometry(), p.alue);
        QVERIFY(!painike->autoDefault() && !painike->isDefault());
    }
}

void tst_frmkalenteri::Ohjaimet_data()
{
    QTest::addColumn<QString>("ohjain");
    QTest::addColumn<QRect>("alue");
    // Twips of the design divided by 15.
    // clang-format off
    QTest::newRow("grid")             << "grdKuukausi"        << QRect(0, 0, 529, 402);
    QTest::newRow("week-text")        << "lblViikkoTeksti"    << QRect(8, 25, 39, 16);
    QTest::newRow("title")            << "lblKuukausiJaVuosi" << QRect(237, 348, 98, 52);
    QTest::newRow("month-1")          << "lblKuukausi(1)"     << QRect(64, 12, 23, 19);
    QTest::newRow("month-12-to-5100") << "lblKuukausi(12)"    << QRect(317, 12, 23, 19);
    QTest::newRow("frame")            << "AlaFrame"           << QRect(53, 404, 475, 37);
    // clang-format on
}

void tst_frmkalenteri::Ohjaimet()
{
    QFETCH(QString, ohjain);
    QFETCH(QRect, alue);
    frmKalenteri ikkuna(QDate(1998, 1, 15));
    QWidget *w = Ohjain(ikkuna, ohjain);
    QVERIFY(w);
    QCOMPARE(w->geometry(), alue);
}

void tst_frmkalenteri::Zoomaus_data()
{
    QTest::addColumn<int>("prosentti");
    QTest::addColumn<QDate>("paiva");
    for (const int prosentti : { 100, 150, 200 }) {
        // The busiest day, a month of six rows, the first and the last month.
        for (const QDate paiva :
            { QDate(1998, 5, 17), QDate(2026, 8, 15), QDate(1, 1, 1), QDate(9999, 12, 31) })
            QTest::addRow("%d%%-%s", prosentti, qPrintable(paiva.toString(Qt::ISODate)))
                << prosentti << paiva;
    }
}

// At a step the window is its designed size times the step and fixed; every control keeps its
// place and font in proportion, inside its parent; no text comes within 2 pixels (zoomed) of a
// cell's border, and from 150 % every text fits whole. A screen reader's cell is the drawn one.
void tst_frmkalenteri::Zoomaus()
{
    QFETCH(int, prosentti);
    QFETCH(QDate, paiva);
    const qreal z = prosentti / 100.0;
    frmKalenteri perus(paiva);
    frmKalenteri ikkuna(paiva);
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QVERIFY2(ikkuna.SuurinZoomaus() >= 200, "the test screen is 1920 x 1080");
    ikkuna.Zoomaa(prosentti);
    QCOMPARE(ikkuna.Zoomaus(), prosentti);
    const auto lahella = [](qreal a, qreal b) { return qAbs(a - b) <= 1; };
    QVERIFY(lahella(ikkuna.width(), 562 * z) && lahella(ikkuna.height(), 446 * z));
    QCOMPARE(ikkuna.minimumSize(), ikkuna.maximumSize());
    QCOMPARE(ikkuna.size(), ikkuna.maximumSize());
    QVERIFY(ikkuna.screen()->availableGeometry().contains(ikkuna.frameGeometry()));

    int ohjaimia = 0;
    for (const QWidget *ohjain : ikkuna.findChildren<QWidget *>()) {
        const QString nimi = ohjain->objectName();
        if (nimi.isEmpty() || nimi.startsWith(u'q'))
            continue;
        const QWidget *malli = Ohjain(perus, nimi);
        QVERIFY(malli);
        const QRect alue = ohjain->geometry(), alku = malli->geometry();
        QVERIFY2(lahella(alue.left(), alku.left() * z) && lahella(alue.top(), alku.top() * z)
                && lahella(alue.right() + 1, (alku.right() + 1) * z)
                && lahella(alue.bottom() + 1, (alku.bottom() + 1) * z),
            qPrintable(QStringLiteral("%1 %2,%3 %4x%5 / %6,%7 %8x%9")
                           .arg(nimi)
                           .arg(alue.x())
                           .arg(alue.y())
                           .arg(alue.width())
                           .arg(alue.height())
                           .arg(alku.x())
                           .arg(alku.y())
                           .arg(alku.width())
                           .arg(alku.height())));
        QVERIFY2(ohjain->parentWidget()->rect().contains(alue), qPrintable(nimi));
        QVERIFY2(qAbs(ohjain->font().pointSizeF() - malli->font().pointSizeF() * z) < 0.01,
            qPrintable(nimi));
        ++ohjaimia;
    }
    QVERIFY(ohjaimia >= 23);

    CKuukausiRuudukko *ruudukko = Ruudukko(ikkuna);
    const QImage kuva = ruudukko->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b) {
        const Paivaruutu &ruutu = Malli(ikkuna).Ruutu(b);
        if (ruutu.Paiva == 0 || ruutu.Tanaan)
            continue;
        QVERIFY2(PikseleitaReunalla(kuva, *ruudukko, b, 2 * z) == 0, qPrintable(ruutu.Teksti()));
        if (prosentti >= 150)
            QVERIFY2(!ruudukko->SovitaTeksti(ruutu.Tiedot).Lyhennetty, qPrintable(ruutu.Teksti()));
    }

    const int b = Malli(ikkuna).RuutuPaivalle(paiva.day());
    QAccessibleInterface *solu =
        QAccessible::queryAccessibleInterface(ruudukko)->tableInterface()->cellAt(
            CKuukausiMalli::Rivi(b), CKuukausiMalli::Sarake(b));
    const QRect piirretty = ruudukko->RuudunAlue(b);
    QCOMPARE(solu->rect(), QRect(ruudukko->mapToGlobal(piirretty.topLeft()), piirretty.size()));
}

// Ctrl++ (or Ctrl+=, or the keypad's +) a step up, Ctrl+- a step down, Ctrl+0 the designed size;
// Ctrl and the wheel anywhere over the window. The day's menu offers the same with its keys.
void tst_frmkalenteri::ZoomausNappaimin()
{
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    ikkuna.show();
    ikkuna.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&ikkuna));
    QWidget *vuosi = Vuosikentta(ikkuna);
    QTest::keyClick(vuosi, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(vuosi, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(ikkuna.Zoomaus(), 150);
    QCOMPARE(ikkuna.width(), 843);
    QTest::keyClick(vuosi, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(ikkuna.Zoomaus(), 175);
    QTest::keyClick(vuosi, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(ikkuna.Zoomaus(), 200);
    QTest::keyClick(vuosi, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(ikkuna.Zoomaus(), 175);
    QTest::keyClick(vuosi, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(ikkuna.Zoomaus(), 100);
    QCOMPARE(ikkuna.width(), 562);
    QTest::keyClick(vuosi, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(ikkuna.Zoomaus(), 100);

    // A notch of the wheel over the grid or the year's scroll bar, which alone would scroll.
    for (QWidget *kohde :
        { static_cast<QWidget *>(Ruudukko(ikkuna)), static_cast<QWidget *>(Vuosipalkki(ikkuna)) }) {
        const QPoint kohta = kohde->rect().center();
        QWheelEvent rulla(kohta, kohde->mapToGlobal(kohta), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(kohde, &rulla);
        QCOMPARE(ikkuna.Zoomaus(), 125);
        QCOMPARE(Vuosipalkki(ikkuna)->value(), 2024);
        QWheelEvent takaisin(kohta, kohde->mapToGlobal(kohta), QPoint(), QPoint(0, -120),
            Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(kohde, &takaisin);
        QCOMPARE(ikkuna.Zoomaus(), 100);
    }

    // clang-format off
    const struct { const char *nimi; const char *teksti; QKeySequence nappain; } kohdat[] = {
        { "mnuSuurenna",     "Suurenna",          QKeySequence(Qt::ControlModifier | Qt::Key_Plus) },
        { "mnuPienenna",     "Pienennä",          QKeySequence(Qt::ControlModifier | Qt::Key_Minus) },
        { "mnuAlkuperainen", "Alkuperäinen koko", QKeySequence(Qt::ControlModifier | Qt::Key_0) },
    };
    // clang-format on
    for (const auto &kohta : kohdat) {
        auto *toiminto = ikkuna.findChild<QAction *>(QLatin1String(kohta.nimi));
        QVERIFY2(toiminto, kohta.nimi);
        QCOMPARE(toiminto->text(), QString::fromUtf8(kohta.teksti));
        QCOMPARE(toiminto->shortcut(), kohta.nappain);
    }
}

// The program's own dialogs open at the window's step: their size, their controls' places and
// fonts scaled alike, the colour dialog's palette too, and the about box's icon drawn at its size.
// At 200 % the windows the desktop lays out for the program, its menu and its tooltips have the
// desktop's font at twice its size, and so larger than at the designed size.
void tst_frmkalenteri::PonnahduksetZoomattuina()
{
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    const qreal vihje = QToolTip::font().pointSizeF();
    ikkuna.Zoomaa(200);
    QCOMPARE(ikkuna.Zoomaus(), 200);
    const auto kaksinkertainen = [](QWidget *pIkkuna) {
        const qreal odotettu = QApplication::font(pIkkuna).pointSizeF() * 2;
        QList<QWidget *> ohjaimet = pIkkuna->findChildren<QWidget *>();
        ohjaimet << pIkkuna;
        for (const QWidget *ohjain : std::as_const(ohjaimet)) {
            if (qobject_cast<const QAbstractButton *>(ohjain)
                || qobject_cast<const QLabel *>(ohjain) || ohjain == pIkkuna) {
                if (qAbs(ohjain->font().pointSizeF() - odotettu) > 0.01)
                    return QStringLiteral("%1 %2: %3 pt, ei %4 pt")
                        .arg(QLatin1String(ohjain->metaObject()->className()), ohjain->objectName())
                        .arg(ohjain->font().pointSizeF())
                        .arg(odotettu);
            }
        }
        return QString();
    };
    QCOMPARE(QToolTip::font().pointSizeF(), vihje * 2);

    QString vika = QStringLiteral("ei avattu");
    KunAuki<QInputDialog>([&](QInputDialog *pKysely) { vika = kaksinkertainen(pKysely); });
    Ohjain<QPushButton>(ikkuna, "ntnEtsi")->click();
    QVERIFY2(vika.isEmpty(), qPrintable(vika));

    // The colour dialog's question, asked from a dialog of its own (KunAuki runs no second modal
    // loop inside another's check).
    vika = QStringLiteral("ei avattu");
    VariTaulu taulu = OletusVarit;
    frmVarit varit(taulu, &ikkuna);
    KunAuki<QMessageBox>([&](QMessageBox *pLaatikko) {
        vika = kaksinkertainen(pLaatikko);
        pLaatikko->button(QMessageBox::No)->click();
    });
    Ohjain<QPushButton>(varit, "btnOletukset")->click();
    QVERIFY2(vika.isEmpty(), qPrintable(vika));

    vika = QStringLiteral("ei avattu");
    QTimer::singleShot(50, [&] {
        if (QWidget *valikko = QApplication::activePopupWidget()) {
            vika = kaksinkertainen(valikko);
            valikko->close();
        }
    });
    emit Ruudukko(ikkuna)->ValikkoPyydetty(10, ikkuna.mapToGlobal(QPoint(50, 50)));
    QVERIFY2(vika.isEmpty(), qPrintable(vika));

    QTest::keyClick(&ikkuna, Qt::Key_F1);
    QWidget *ohje = nullptr;
    QTRY_VERIFY((ohje = ikkuna.findChild<QWidget *>(QStringLiteral("frmOhje"))));
    QTRY_VERIFY(ohje->isVisible());
    QCOMPARE(ohje->font().pointSizeF(), QApplication::font(ohje).pointSizeF() * 2);
    QVERIFY(ohje->width() > 640);
    ohje->close();
}

void tst_frmkalenteri::DialogitZoomattuina()
{
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    ikkuna.Zoomaa(150);
    const auto vertaa = [](QWidget *pDialogi, QWidget *pMalli) {
        const auto lahella = [](qreal a, qreal b) { return qAbs(a - b) <= 1; };
        QVERIFY(lahella(pDialogi->width(), pMalli->width() * 1.5)
            && lahella(pDialogi->height(), pMalli->height() * 1.5));
        QCOMPARE(pDialogi->minimumSize(), pDialogi->maximumSize());
        for (QWidget *ohjain : pDialogi->findChildren<QWidget *>()) {
            const QString nimi = ohjain->objectName();
            if (nimi.isEmpty() || nimi.startsWith(u"qt_") || ohjain->window() != pDialogi)
                continue;
            // The model's control of that name in the same window, not in a dialog inside it.
            QWidget *malli = nullptr;
            for (QWidget *ehdokas : pMalli->findChildren<QWidget *>(nimi))
                if (ehdokas->window() == pMalli)
                    malli = ehdokas;
            QVERIFY2(malli, qPrintable(nimi));
            QVERIFY2(lahella(ohjain->x(), malli->x() * 1.5)
                    && lahella(ohjain->width(), malli->width() * 1.5),
                qPrintable(nimi));
            QVERIFY2(qAbs(ohjain->font().pointSizeF() - malli->font().pointSizeF() * 1.5) < 0.01,
                qPrintable(nimi));
        }
    };

    frmAbout tietoja;
    bool nahty = false;
    KunAuki<frmAbout>([&](frmAbout *pDialogi) {
        vertaa(pDialogi, &tietoja);
        const QPixmap kuvake = Ohjain<QLabel>(*pDialogi, "imgKuvake")->pixmap();
        QCOMPARE(kuvake.deviceIndependentSize().toSize(),
            Ohjain<QLabel>(*pDialogi, "imgKuvake")->size());
        nahty = true;
    });
    Ohjain<QPushButton>(ikkuna, "btnTietoja")->click();
    QVERIFY(nahty);

    VariTaulu varit = OletusVarit;
    frmVarit varit100(varit);
    nahty = false;
    KunAuki<frmVarit>([&](frmVarit *pDialogi) {
        vertaa(pDialogi, &varit100);
        vertaa(pDialogi->findChild<frmPaletti *>(), varit100.findChild<frmPaletti *>());
        nahty = true;
    });
    Ohjain<QPushButton>(ikkuna, "btnAsetukset")->click();
    QVERIFY(nahty);
}

// Maximised (where the desktop offers it whatever the window says), the window takes the screen
// with the largest step that fits in its middle; restored, it is fixed-size at its step again.
void tst_frmkalenteri::Suurennus()
{
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    ikkuna.Zoomaa(125);
    ikkuna.setWindowState(ikkuna.windowState() | Qt::WindowMaximized);
    const QRect tila = ikkuna.screen()->availableGeometry();
    QTRY_COMPARE(ikkuna.frameGeometry().size(), tila.size());
    const int zoomaus = ikkuna.Zoomaus();
    QVERIFY(zoomaus >= 200);
    const QRect ruudukko = Ruudukko(ikkuna)->geometry();
    const int oikea = ikkuna.width() - qRound(562 * zoomaus / 100.0) - ruudukko.left();
    QVERIFY(ruudukko.left() > 0 && qAbs(ruudukko.left() - oikea) <= 1);
    QVERIFY(ikkuna.rect().contains(Ohjain(ikkuna, "AlaFrame")->geometry()));
    QCOMPARE(Ohjain(ikkuna, "AlaFrame")->x() - ruudukko.left(), qRound(53 * zoomaus / 100.0));

    ikkuna.setWindowState(ikkuna.windowState() & ~Qt::WindowMaximized);
    QTRY_COMPARE(ikkuna.Zoomaus(), 125);
    QCOMPARE(ikkuna.minimumSize(), ikkuna.maximumSize());
    QCOMPARE(ikkuna.size(), ikkuna.maximumSize());
    QCOMPARE(Ruudukko(ikkuna)->pos(), QPoint(0, 0));
}

void tst_frmkalenteri::ZoomausTallessa_data()
{
    QTest::addColumn<QString>("tallennettu");
    QTest::addColumn<int>("odotettu"); // 0: the largest step that fits the screen
    QTest::newRow("kept") << "175" << 175;
    QTest::newRow("too-large") << "800" << 0;
    // No number is no choice: a first start on the 1920 x 1080 test screen takes 125 %.
    QTest::newRow("damaged") << "suuri" << 125;
    QTest::newRow("between-steps") << "130" << 100;
    QTest::newRow("below-designed") << "50" << 100;
    QTest::newRow("none-comfortable") << "" << 125;
    QTest::newRow("chosen-designed") << "100" << 100;
}

// The step is read at start-up; what the window was left at is kept on closing.
void tst_frmkalenteri::ZoomausTallessa()
{
    QFETCH(QString, tallennettu);
    QFETCH(int, odotettu);
    {
        QSettings asetukset(AsetusSovellus(), AsetusSovellus());
        TallennaAsetus(asetukset, QStringLiteral("Zoomaus"), tallennettu);
    }
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    QCOMPARE(ikkuna.Zoomaus(), odotettu ? odotettu : ikkuna.SuurinZoomaus());
    QVERIFY(ikkuna.SuurinZoomaus() < 800);
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QVERIFY(ikkuna.screen()->availableGeometry().contains(ikkuna.frameGeometry()));

    ikkuna.Zoomaa(125);
    ikkuna.close();
    frmKalenteri uusi(QDate(2024, 5, 15));
    QCOMPARE(uusi.Zoomaus(), 125);
}

// The red frame stands on today's cell in today's month only.
void tst_frmkalenteri::TamaPaiva()
{
    frmKalenteri ikkuna(QDate(2024, 2, 10)); // a Saturday: February 2024 starts in cell 4
    const auto kehystetyt = [&ikkuna] {
        QList<int> solut;
        for (int b = 1; b <= CKuukausiMalli::Ruutuja; ++b)
            if (Malli(ikkuna).Ruutu(b).Tanaan)
                solut << b;
        return solut;
    };
    QCOMPARE(kehystetyt(), QList<int>({ 13 }));
    ValitseKuukausi(ikkuna, 3);
    QCOMPARE(kehystetyt(), QList<int>());
    NaytaVuosi(ikkuna, 2025);
    ValitseKuukausi(ikkuna, 2);
    QCOMPARE(kehystetyt(), QList<int>());
    NaytaVuosi(ikkuna, 2024);
    QCOMPARE(kehystetyt(), QList<int>({ 13 }));
}

// A window on the real clock re-draws just after midnight; one on a fixed day never does.
void tst_frmkalenteri::KeskiyonAjastin()
{
    frmKalenteri kiintea(QDate(2024, 2, 10));
    QVERIFY(!kiintea.findChild<QTimer *>("tmrKeskiyo"));

    const QDateTime ennen = QDateTime::currentDateTime();
    frmKalenteri ikkuna;
    auto *ajastin = ikkuna.findChild<QTimer *>("tmrKeskiyo");
    QVERIFY(ajastin && ajastin->isActive() && ajastin->isSingleShot());
    const QDateTime keskiyo(ennen.date().addDays(1), QTime(0, 0));
    const qint64 odotettu = ennen.msecsTo(keskiyo) + 1000;
    QVERIFY2(qAbs(ajastin->remainingTime() - odotettu) < 5000,
        qPrintable(QString::number(ajastin->remainingTime())));
    QCOMPARE(ikkuna.NaytettyKuukausi(), QDate::currentDate().month());
}

void tst_frmkalenteri::LatausvirheIkkunanJalkeen_data()
{
    QTest::addColumn<QByteArray>("sisalto"); // null: no name-day file at all
    QTest::addColumn<QString>("syy");
    QTest::newRow("missing") << QByteArray() << "Nimipäivätiedostoa Nimet.Dat ei löytynyt.";
    QTest::newRow("broken") << QByteArray("A\0B", 3)
                            << "Nimipäivätiedostoa %1 ei voitu lukea: se ei ole tekstiä";
}

// A name-day file that cannot be loaded is told in a modal box, but not from the constructor,
// which would not return before the box was closed: the window is built, and can be shown, first;
// the box comes once the event loop runs, once.
void tst_frmkalenteri::LatausvirheIkkunanJalkeen()
{
    QFETCH(QByteArray, sisalto);
    QFETCH(QString, syy);
    QTemporaryDir kansio;
    QVERIFY(kansio.isValid());
    const QString polku = kansio.filePath(QStringLiteral("Nimet.Dat"));
    if (!sisalto.isNull()) {
        QFile tiedosto(polku);
        QVERIFY(tiedosto.open(QIODevice::WriteOnly));
        QCOMPARE(tiedosto.write(sisalto), sisalto.size());
    }
    const QString kotona = QDir::currentPath();
    QVERIFY(QDir::setCurrent(kansio.path()));

    bool rakennettu = false;
    QStringList viestit;
    QList<bool> naytetty; // whether the window was up when the box came
    const QObject vahti;
    std::unique_ptr<frmKalenteri> ikkuna;
    VastaaModaaliin(
        [&](QWidget *pModaali) {
            if (auto *laatikko = qobject_cast<QMessageBox *>(pModaali)) {
                viestit << laatikko->text();
                naytetty << (rakennettu && ikkuna && ikkuna->isVisible());
                laatikko->button(QMessageBox::Ok)->click();
            }
        },
        &vahti);
    ikkuna = std::make_unique<frmKalenteri>(QDate(2024, 1, 10));
    rakennettu = true;
    QVERIFY(QDir::setCurrent(kotona));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(viestit, QStringList());
    ikkuna->show();
    QTRY_COMPARE(viestit.size(), 1);
    QCOMPARE(naytetty, QList<bool>({ true }));
    QVERIFY(viestit[0].startsWith(QStringLiteral(
        "Nimipäivätiedostoa avattaessa tapahtui virhe.\nNimipäiviä ei voitu ladata.")));
    QVERIFY2(viestit[0].contains(
                 syy.contains(u"%1") ? syy.arg(QFileInfo(polku).absoluteFilePath()) : syy),
        qPrintable(viestit[0]));
    QTest::qWait(50);
    QCOMPARE(viestit.size(), 1);
    QCOMPARE(ikkuna->windowTitle(), QStringLiteral("Kuuvaro – Tammikuu 2024"));
}

void tst_frmkalenteri::KuukaudenValinta()
{
    frmKalenteri ikkuna(QDate(2026, 1, 20));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));

    ValitseKuukausi(ikkuna, 3);
    QCOMPARE(Teksti(Ohjain(ikkuna, "lblKuukausi", 1)), QColor(Qt::black));
    QCOMPARE(Teksti(Ohjain(ikkuna, "lblKuukausi", 3)), QColor(Qt::red));
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Maaliskuu 2026"));
    QCOMPARE(Malli(ikkuna).Ruutu(7).Paiva, 1); // 1.3.2026 is a Sunday

    // The shown month's selector only re-marks itself; a double-click selects as well.
    ValitseKuukausi(ikkuna, 3);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Maaliskuu 2026"));
    QTest::mouseDClick(Ohjain(ikkuna, "lblKuukausi", 12), Qt::LeftButton);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Joulukuu 2026"));
    QCOMPARE(Teksti(Ohjain(ikkuna, "lblKuukausi", 3)), QColor(Qt::black));
    QCOMPARE(Teksti(Ohjain(ikkuna, "lblKuukausi", 12)), QColor(Qt::red));
    QCOMPARE(Malli(ikkuna).Kuukausi(), 12);
}

void tst_frmkalenteri::VuodenKirjoitus()
{
    frmKalenteri ikkuna(QDate(1998, 2, 10));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QLineEdit *kentta = Vuosikentta(ikkuna);
    QSignalSpy otsikot(&ikkuna, &QWidget::windowTitleChanged);

    kentta->selectAll();
    QTest::keyClicks(kentta, "2024");
    QStringList nahdyt;
    for (const QList<QVariant> &otsikko : otsikot)
        nahdyt << otsikko.first().toString();
    QCOMPARE(nahdyt,
        QStringList({ "Kuuvaro – Helmikuu 2", "Kuuvaro – Helmikuu 20", "Kuuvaro – Helmikuu 202",
            "Kuuvaro – Helmikuu 2024" }));
    QCOMPARE(Vuosipalkki(ikkuna)->value(), 2024);
    QCOMPARE(Malli(ikkuna).Ruutu(32).Paiva, 29); // 29.2.2024, a Thursday
    // The rows number the new year's weeks.
    for (int b = 1; b <= CKuukausiMalli::Paivaruutuja; ++b)
        if (const QDate paiva = Malli(ikkuna).Paivamaara(b); paiva.isValid())
            QCOMPARE(Malli(ikkuna).Viikko(CKuukausiMalli::Rivi(b)), paiva.weekNumber());

    // Deleting every digit puts the year back at once, so the box is never empty.
    QTest::keyClick(kentta, Qt::Key_Backspace);
    QCOMPARE(kentta->text(), QStringLiteral("202"));
    kentta->selectAll();
    QTest::keyClick(kentta, Qt::Key_Backspace);
    QCOMPARE(kentta->text(), QStringLiteral("202"));
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Helmikuu 202"));
}

void tst_frmkalenteri::HylattyVuosi_data()
{
    QTest::addColumn<QString>("teksti");
    QTest::addColumn<QString>("jaa");
    // clang-format off
    QTest::newRow("letters")        << "abc"   << "1998";
    QTest::newRow("zero")           << "0"     << "1998";
    QTest::newRow("zeros")          << "00"    << "1998";
    QTest::newRow("sign")           << "-5"    << "1998";
    QTest::newRow("decimal")        << "0.4"   << "1998";
    QTest::newRow("space")          << " 12"   << "1998";
    QTest::newRow("arabic-digits")  << "١٢"    << "1998";
    QTest::newRow("pasted-12345")   << "12345" << "1234";
    // clang-format on
}

void tst_frmkalenteri::HylattyVuosi()
{
    QFETCH(QString, teksti);
    QFETCH(QString, jaa);
    frmKalenteri ikkuna(QDate(1998, 6, 1));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QLineEdit *kentta = Vuosikentta(ikkuna);
    kentta->selectAll();
    kentta->insert(teksti); // as a paste: one edit
    QCOMPARE(kentta->text(), jaa);
    QCOMPARE(
        ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Kesäkuu ") + QString::number(jaa.toInt()));
    QCOMPARE(Vuosipalkki(ikkuna)->value(), jaa.toInt());
}

// Holding the arrow from year 1 to 9999: every step shows its year, and the ends hold.
void tst_frmkalenteri::VierityspalkkiKoko()
{
    frmKalenteri ikkuna(QDate(2024, 2, 29));
    QScrollBar *palkki = Vuosipalkki(ikkuna);
    NaytaVuosi(ikkuna, 1);
    QCOMPARE(palkki->value(), 1);
    palkki->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(Vuosikentta(ikkuna)->text(), QStringLiteral("1"));
    for (int vuosi = 2; vuosi <= 9999; ++vuosi) {
        palkki->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        if (Vuosikentta(ikkuna)->text() != QString::number(vuosi))
            QFAIL(qPrintable(
                QStringLiteral("step to %1 shows %2").arg(vuosi).arg(Vuosikentta(ikkuna)->text())));
    }
    palkki->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro – Helmikuu 9999"));
    QCOMPARE(Malli(ikkuna).Ruutu(28).Paiva, 28); // 9999 is not a leap year
    QCOMPARE(Malli(ikkuna).Ruutu(29).Paiva, 0);
}

// The print preview opens from Ctrl+P and from the printer button beside the four buttons, without
// waiting on anything (no printer is installed here), and offers the three layouts of the shown
// month and year, each in its own orientation and page count.
void tst_frmkalenteri::Tulostus_data()
{
    QTest::addColumn<bool>("nappain");
    QTest::newRow("ctrl-p") << true;
    QTest::newRow("button") << false;
}

void tst_frmkalenteri::Tulostus()
{
    QFETCH(bool, nappain);
    frmKalenteri ikkuna(QDate(2027, 6, 15));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    auto *painike = ikkuna.findChild<QToolButton *>(QStringLiteral("cmdTulosta"));
    QVERIFY(painike && painike->isVisible());
    QCOMPARE(painike->geometry(), QRect(532, 346, 25, 23));
    QCOMPARE(painike->accessibleName(), QStringLiteral("Tulosta…"));
    QVERIFY(!painike->icon().isNull());
    if (nappain)
        QTest::keyClick(&ikkuna, Qt::Key_P, Qt::ControlModifier);
    else
        QTest::mouseClick(painike, Qt::LeftButton);
    QPointer<QPrintPreviewDialog> dialogi;
    QTRY_VERIFY((dialogi = ikkuna.findChild<QPrintPreviewDialog *>(QStringLiteral("frmTulostus")))
        && dialogi->isVisible());
    auto *asettelu = dialogi->findChild<QComboBox *>(QStringLiteral("cboAsettelu"));
    QVERIFY(asettelu && asettelu->isVisible());
    QCOMPARE(asettelu->count(), 3);
    QCOMPARE(asettelu->itemText(0), QStringLiteral("Kesäkuu 2027"));
    QCOMPARE(asettelu->itemText(1), QStringLiteral("Vuosi 2027 yhdellä sivulla"));
    QCOMPARE(asettelu->itemText(2), QStringLiteral("Vuoden 2027 nimiluettelo"));
    auto *esikatselu = dialogi->findChild<QPrintPreviewWidget *>();
    QVERIFY(esikatselu);
    QTRY_COMPARE(esikatselu->pageCount(), 1);
    QCOMPARE(dialogi->printer()->pageLayout().orientation(), QPageLayout::Landscape);
    asettelu->setCurrentIndex(2);
    QTRY_COMPARE(esikatselu->pageCount(), 2);
    QCOMPARE(dialogi->printer()->pageLayout().orientation(), QPageLayout::Portrait);
    QCOMPARE(dialogi->printer()->docName(), QStringLiteral("Kuuvaro – Nimipäivät 2027"));
    dialogi->close();
    QTRY_VERIFY(!dialogi);
}

// The remembered names are found from the window itself, under the print button, not only from
// the grid's context menu.
void tst_frmkalenteri::MuistettavatPainike()
{
    frmKalenteri ikkuna(QDate(2027, 6, 15));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    auto *painike = ikkuna.findChild<QToolButton *>(QStringLiteral("cmdMuistettavat"));
    auto *tulosta = ikkuna.findChild<QToolButton *>(QStringLiteral("cmdTulosta"));
    QVERIFY(painike && tulosta && painike->isVisible());
    QCOMPARE(painike->x(), tulosta->x());
    QVERIFY(painike->y() > tulosta->geometry().bottom());
    QCOMPARE(painike->accessibleName(), QStringLiteral("Muistettavat nimet…"));
    QVERIFY(!painike->icon().isNull());
    // The pictures grow with the step, as the buttons do.
    const QSize kuvake = painike->iconSize();
    ikkuna.Zoomaa(200);
    QCOMPARE(painike->iconSize(), kuvake * 2);
    QCOMPARE(tulosta->iconSize(), kuvake * 2);
    ikkuna.Zoomaa(100);
    bool avattiin = false;
    QTimer::singleShot(0, &ikkuna, [&avattiin] {
        auto *dialogi = qobject_cast<frmMuistettavat *>(QApplication::activeModalWidget());
        avattiin = dialogi && dialogi->isVisible();
        if (QWidget *auki = QApplication::activeModalWidget())
            auki->close();
    });
    QTest::mouseClick(painike, Qt::LeftButton);
    QVERIFY(avattiin);
}

QTEST_MAIN(tst_frmkalenteri)
#include "tst_frmkalenteri.moc"
