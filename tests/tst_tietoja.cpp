#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "Apu.h"
#include "CKlikattavaLabel.h"
#include "Kuvake.h"
#include "Nimipaivat.h"
#include "Ohje.h"
#include "Varit.h"
#include "frmAbout.h"
#include "frmOhje.h"
#include "frmVarit.h"

namespace {
const QString Lahde =
    QStringLiteral("Nimipäivät: Helsingin yliopiston almanakkatoimiston laatima suomenkielinen "
                   "nimipäiväluettelo, vuosien 2010–2014 laitos.");

// The help as a reader sees it: its text without the markup.
QString Ohjeteksti()
{
    QTextBrowser selain;
    selain.setSource(QUrl("qrc:/ohje/Kuuvaro.html"));
    return selain.toPlainText();
}

QString OhjeHtml()
{
    QFile tiedosto(QStringLiteral(":/ohje/Kuuvaro.html"));
    return tiedosto.open(QIODevice::ReadOnly) ? QString::fromUtf8(tiedosto.readAll()) : QString();
}

frmOhje *Ohjeikkuna()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *ohje = qobject_cast<frmOhje *>(w))
            return ohje;
    return nullptr;
}

bool OhjeNakyvissa()
{
    const frmOhje *ohje = Ohjeikkuna();
    return ohje && ohje->isVisible();
}

// Clicks the help window's close button the way the window system delivers a click, so a
// window blocked by a modal dialog would never see it.
void SuljeOhjeHiirella()
{
    frmOhje *ohje = Ohjeikkuna();
    QVERIFY(ohje);
    auto *btnSulje = ohje->findChild<QPushButton *>("btnSulje");
    QVERIFY(btnSulje);
    QTest::mouseClick(
        ohje->windowHandle(), Qt::LeftButton, {}, btnSulje->mapTo(ohje, btnSulje->rect().center()));
}

// A plain window with a text box, standing in for any window of the program. It counts the F1
// presses that reach the text box.
struct CIkkuna : QObject
{
    QWidget Ikkuna;
    QLineEdit *Teksti = new QLineEdit(&Ikkuna);
    int F1Painalluksia = 0;

    CIkkuna()
    {
        auto *asettelu = new QVBoxLayout(&Ikkuna);
        asettelu->addWidget(Teksti);
        Teksti->installEventFilter(this);
        Ikkuna.show();
        QApplication::setActiveWindow(&Ikkuna);
        Teksti->setFocus();
    }

    bool eventFilter(QObject *, QEvent *pTapahtuma) override
    {
        if (pTapahtuma->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(pTapahtuma)->key() == Qt::Key_F1)
            ++F1Painalluksia;
        return false;
    }
};
} // namespace

class tst_tietoja : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resurssit_data();
    void resurssit();
    void kuvake();
    void ohjeenLinkit();
    void ohjeenKansiot();
    void ohjeenAvaimet();
    void ohjeSulkeutuuEscapella();
    void ohjeLainaaOhjelmaa();

    void aboutOhjaimet_data();
    void aboutOhjaimet();
    void aboutLahdeKokonaan();
    void aboutOtsikkoMahtuu_data();
    void aboutOtsikkoMahtuu();
    void aboutIkkuna();
    void aboutNappaimet_data();
    void aboutNappaimet();
    void aboutSulkeutuu();

    void f1AvaaOhjeenSisallykseen();
    void f1MuuntimienKanssa_data();
    void f1MuuntimienKanssa();
    void f1ModaalisessaIkkunassa();
    void f1ModaalisessaKunOhjeJoAuki();
    void lahetaF1();
    void puuttuvaOhjetiedosto();

    void paaikkunaRekisteroiOhjeen();
    void paaikkunanF1();
    void btnOhje();
    void f1PaaikkunanDialogeissa_data();
    void f1PaaikkunanDialogeissa();

private:
    QTemporaryDir Tyokansio;
};

void tst_tietoja::initTestCase()
{
    // The main window reads its name-day file from the working directory.
    QVERIFY(TyokansioNimilla(Tyokansio));
}

void tst_tietoja::init()
{
    AsetaOhjetiedosto(KuuvaronOhjetiedosto);
}

void tst_tietoja::cleanup()
{
    delete Ohjeikkuna();
}

void tst_tietoja::resurssit_data()
{
    QTest::addColumn<QString>("tiedosto");
    QTest::newRow("kuvake") << ":/resurssit/kuvake-256.png";
    QTest::newRow("lippu") << ":/resurssit/lippu-100.png";
    QTest::newRow("ohje") << ":/ohje/Kuuvaro.html";
}

void tst_tietoja::resurssit()
{
    QFETCH(QString, tiedosto);
    QVERIFY(QFile::exists(tiedosto));
    if (tiedosto.endsWith(".png"))
        QVERIFY(!QImage(tiedosto).isNull());
}

void tst_tietoja::kuvake()
{
    // The red header band lies at (10, 18) of the 64-unit drawing, the outside at (2, 2).
    const QImage kuva = KuuvaronKuvakeKuvana(QSize(32, 32), 2.0).toImage();
    QCOMPARE(kuva.size(), QSize(64, 64));
    QCOMPARE(kuva.devicePixelRatio(), 2.0);
    QCOMPARE(kuva.pixelColor(10, 18), QColor(0xd3, 0x2f, 0x2f));
    QCOMPARE(kuva.pixelColor(2, 2).alpha(), 0);

    const QIcon kuvake = KuuvaronKuvake();
    QVERIFY(kuvake.availableSizes().contains(QSize(16, 16)));
    QVERIFY(kuvake.availableSizes().contains(QSize(256, 256)));

    // The application gets the icon once its first window has been painted; every window then
    // carries it, and the about box its own copy.
    AsetaSovelluksenKuvake();
    QVERIFY(QApplication::windowIcon().isNull());
    frmKalenteri ikkuna(QDate(2024, 5, 10));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(ikkuna.windowIcon().availableSizes().contains(QSize(256, 256)));
    frmAbout dlg;
    QVERIFY(!dlg.windowIcon().isNull());
}

// Every link of the help points at an anchor that exists, so no part of it is out of reach.
void tst_tietoja::ohjeenLinkit()
{
    QTextBrowser selain;
    selain.setSource(QUrl("qrc:/ohje/Kuuvaro.html"));
    QSet<QString> ankkurit;
    QStringList linkit;
    for (QTextBlock lohko = selain.document()->begin(); lohko.isValid(); lohko = lohko.next()) {
        for (auto osa = lohko.begin(); !osa.atEnd(); ++osa) {
            const QTextCharFormat muoto = osa.fragment().charFormat();
            for (const QString &nimi : muoto.anchorNames())
                ankkurit.insert(nimi);
            if (!muoto.anchorHref().isEmpty())
                linkit << muoto.anchorHref();
        }
    }
    QVERIFY(ankkurit.contains("sisallys"));
    QVERIFY(linkit.size() >= 9);
    for (const QString &linkki : linkit) {
        QVERIFY2(linkki.startsWith('#'), qPrintable(linkki));
        QVERIFY2(ankkurit.contains(linkki.mid(1)), qPrintable(linkki));
    }
}

// Each of the user's folders that the help names is one where the program finds a name-day file.
void tst_tietoja::ohjeenKansiot()
{
    QStringList kansiot;
    const QRegularExpression koodi(QStringLiteral("<code>(~/[^<]*)</code>"));
    for (const QRegularExpressionMatch &osuma : koodi.globalMatch(OhjeHtml())) {
        if (osuma.captured(1).startsWith(QLatin1String("~/.local/share/")))
            kansiot << osuma.captured(1);
    }
    QVERIFY(kansiot.size() >= 2);

    const QByteArray koti = qgetenv("HOME"), data = qgetenv("XDG_DATA_HOME");
    const QString tyo = QDir::currentPath();
    const QString organisaatio = QCoreApplication::organizationName();
    const QString sovellus = QCoreApplication::applicationName();
    const auto palauta = qScopeGuard([&] {
        qputenv("HOME", koti);
        qputenv("XDG_DATA_HOME", data);
        QDir::setCurrent(tyo);
        QCoreApplication::setOrganizationName(organisaatio);
        QCoreApplication::setApplicationName(sovellus);
    });
    // As the program names itself, which its data folder follows.
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("Kuuvaro"));
    for (const QString &kansio : std::as_const(kansiot)) {
        QTemporaryDir uusiKoti;
        QVERIFY(uusiKoti.isValid());
        qputenv("HOME", QFile::encodeName(uusiKoti.path()));
        qunsetenv("XDG_DATA_HOME");
        QVERIFY(QDir::setCurrent(uusiKoti.path()));
        const QString polku = uusiKoti.path() + kansio.mid(1);
        QVERIFY(QDir().mkpath(polku));
        QVERIFY(
            QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), polku + QStringLiteral("Nimet.Dat")));
        QCOMPARE(QFileInfo(EtsiNimipaivatiedosto()).absolutePath() + u'/', polku);
    }
}

// The help writes the colour keys as the settings file shows them.
void tst_tietoja::ohjeenAvaimet()
{
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("Kuuvaro.conf"));
    {
        QSettings asetukset(polku, QSettings::IniFormat);
        for (int i = 0; i <= 5; ++i)
            TallennaAsetus(asetukset, VariAvain(i), QString::number(OletusVarit[i]));
    }
    QFile tiedosto(polku);
    QVERIFY(tiedosto.open(QIODevice::ReadOnly));
    const QString sisalto = QString::fromLatin1(tiedosto.readAll());
    const QString ohje = Ohjeteksti();
    QVERIFY(ohje.contains(QStringLiteral("[Asetukset]"))
        && sisalto.contains(QStringLiteral("[Asetukset]")));
    for (const int i : { 0, 5 }) {
        const QString avain = sisalto.section(u'\n', i + 1, i + 1).section(u'=', 0, 0);
        QVERIFY2(ohje.contains(avain), qPrintable(avain));
    }
}

// The help calls buttons, windows and colour targets by the words the program shows.
// Escape closes the help from its text as from its buttons.
void tst_tietoja::ohjeSulkeutuuEscapella()
{
    for (const char *nimi : { "txtOhje", "btnSisallys" }) {
        frmOhje ohje;
        ohje.NaytaSisallys(KuuvaronOhjetiedosto);
        ohje.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ohje));
        QWidget *kohde = ohje.findChild<QWidget *>(QLatin1String(nimi));
        QVERIFY(kohde);
        QTest::keyClick(kohde, Qt::Key_Escape);
        QVERIFY2(!ohje.isVisible(), nimi);
    }
}

void tst_tietoja::ohjeLainaaOhjelmaa()
{
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    VaritIkkunalle varit(ikkuna);
    QStringList sanat;
    for (const QWidget *w : { static_cast<QWidget *>(&ikkuna), static_cast<QWidget *>(&varit),
             varit.findChild<QWidget *>(QStringLiteral("frmPaletti")) }) {
        if (w != &ikkuna)
            sanat << w->windowTitle();
        for (const QAction *toiminto : w->actions())
            sanat << toiminto->text();
        for (const QPushButton *nappi : w->findChildren<QPushButton *>())
            sanat << nappi->text().remove(u'&');
        for (const QLabel *lbl : w->findChildren<QLabel *>()) {
            if (lbl->objectName().startsWith(QLatin1String("lblKohde"))
                || lbl->objectName() == QLatin1String("Label1"))
                sanat << lbl->text();
        }
    }
    sanat << QStringLiteral("Anna etsittävä nimi:") << QStringLiteral("Kuukausi:")
          << QStringLiteral("Vuosi:") << QStringLiteral("Viikko:");
    const QString ohje = Ohjeteksti();
    for (const QString &sana : std::as_const(sanat))
        QVERIFY2(ohje.contains(u'”' + sana + u'”'), qPrintable(sana));
}

void tst_tietoja::aboutOhjaimet_data()
{
    QTest::addColumn<QString>("nimi");
    QTest::addColumn<QRect>("alue"); // pixels: the designed twips / 15
    QTest::addColumn<bool>("alle"); // below the credit line, moved down by its extra lines
    QTest::addColumn<bool>("oikealla"); // keeps to the right edge of a wider box, or widens

    // clang-format off
    QTest::newRow("txtTietoja") << "txtTietoja" << QRect(6, 9, 208, 98)    << false << false;
    QTest::newRow("btnOk")      << "btnOk"      << QRect(7, 130, 167, 22)  << true  << false;
    QTest::newRow("imgKuvake")  << "imgKuvake"  << QRect(179, 124, 32, 32) << true  << true;
    // clang-format on
}

void tst_tietoja::aboutOhjaimet()
{
    QFETCH(QString, nimi);
    QFETCH(QRect, alue);
    QFETCH(bool, alle);
    QFETCH(bool, oikealla);
    frmAbout dlg;
    auto *ohjain = dlg.findChild<QWidget *>(nimi);
    QVERIFY(ohjain);
    const int lisa = dlg.findChild<QLabel *>("Label1")->height() - 14;
    const int leveampi = dlg.width() - 219;
    alue.translate(0, alle ? lisa : 0);
    if (oikealla)
        alue.translate(leveampi, 0);
    else
        alue.adjust(0, 0, leveampi, 0);
    QCOMPARE(ohjain->geometry(), alue);
    QCOMPARE(dlg.height(), 160 + lisa);
    QVERIFY(!ohjain->accessibleName().isEmpty());
}

// The credit line names the holder of the rights to the name list: it is the condition on which
// the list is used, so all of it is on screen, not only in a tooltip.
void tst_tietoja::aboutLahdeKokonaan()
{
    frmAbout dlg;
    auto *Label1 = dlg.findChild<QLabel *>("Label1");
    QCOMPARE(Label1->text(), Lahde);
    QCOMPARE(Label1->geometry().topLeft(), QPoint(7, 111));
    const QRect ala = Label1->contentsRect();
    const QFontMetrics mitat(Label1->font());
    const int tarve = Label1->wordWrap()
        ? mitat.boundingRect(QRect(0, 0, ala.width(), 10000), Qt::TextWordWrap, Lahde).height()
        : mitat.height();
    const int leveys = Label1->wordWrap() ? ala.width() : mitat.horizontalAdvance(Lahde);
    QVERIFY2(tarve <= ala.height() && leveys <= ala.width(),
        qPrintable(QStringLiteral("%1×%2 in %3×%4")
                       .arg(leveys)
                       .arg(tarve)
                       .arg(ala.width())
                       .arg(ala.height())));
    QVERIFY(dlg.rect().contains(Label1->geometry()));
    QVERIFY(Label1->geometry().bottom() < dlg.findChild<QWidget *>("btnOk")->y());
    QVERIFY(!Label1->geometry().intersects(dlg.findChild<QWidget *>("imgKuvake")->geometry()));
    QVERIFY2(tarve < 3 * mitat.lineSpacing(), "the credit takes at most two lines");
}

void tst_tietoja::aboutOtsikkoMahtuu_data()
{
    QTest::addColumn<qreal>("pisteet"); // of the title-bar font; 0 for the desktop's own
    QTest::newRow("desktop-font") << 0.0;
    QTest::newRow("large-title-font") << 20.0;
}

// The title fits the title bar, also where the desktop draws titles large: its text in the bar's
// bold font, beside the window's icon and a close button as wide as the bar is tall.
void tst_tietoja::aboutOtsikkoMahtuu()
{
    QFETCH(qreal, pisteet);
    const QFont ennen = QApplication::font("QMdiSubWindowTitleBar");
    const auto palauta =
        qScopeGuard([&ennen] { QApplication::setFont(ennen, "QMdiSubWindowTitleBar"); });
    if (pisteet > 0) {
        QFont suuri = ennen;
        suuri.setPointSizeF(pisteet);
        QApplication::setFont(suuri, "QMdiSubWindowTitleBar");
    }
    frmAbout dlg;
    QFont fontti = QApplication::font("QMdiSubWindowTitleBar");
    fontti.setBold(true);
    const QFontMetrics mitat(fontti);
    const int palkki = mitat.height() + 8;
    QVERIFY2(dlg.width() >= mitat.horizontalAdvance(dlg.windowTitle()) + 2 * palkki,
        qPrintable(QString::number(dlg.width())));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
}

void tst_tietoja::aboutIkkuna()
{
    QWidget paaikkuna;
    frmAbout dlg(&paaikkuna);
    QCOMPARE(dlg.objectName(), "frmAbout");
    QCOMPARE(dlg.windowTitle(), "Tietoja ohjelmasta");
    QVERIFY(dlg.width() >= 219);
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *txtTietoja = dlg.findChild<QPlainTextEdit *>("txtTietoja");
    QVERIFY(txtTietoja->isReadOnly());
    const QStringList rivit = txtTietoja->toPlainText().split('\n', Qt::SkipEmptyParts);
    // The program and its version first, then the terms; no empty credit line.
    QCOMPARE(rivit.size(), 2);
    QCOMPARE(rivit[0], "Kuuvaro " KUUVARO_VERSIO);
    QVERIFY(rivit[1].contains("vapaasti"));
    QVERIFY(rivit[1].contains("ei saa myydä"));
    QVERIFY(rivit[1].contains("ohje"));
    QVERIFY(!txtTietoja->toPlainText().contains("tekijät"));

    auto *Label1 = dlg.findChild<QLabel *>("Label1");
    QCOMPARE(Label1->text(), Lahde);
    QCOMPARE(Label1->toolTip(), Lahde);
    QVERIFY(!dlg.findChild<QLabel *>("imgKuvake")->pixmap().isNull());

    auto *btnOk = dlg.findChild<QPushButton *>("btnOk");
    QCOMPARE(btnOk->text(), "OK");
    QVERIFY(!btnOk->isDefault());
    QVERIFY(!btnOk->autoDefault());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(QApplication::focusWidget(), btnOk);
    QTest::keyClick(btnOk, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), txtTietoja);
    QTest::keyClick(txtTietoja, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), btnOk);
}

void tst_tietoja::aboutNappaimet_data()
{
    QTest::addColumn<QString>("kohdistus");
    QTest::addColumn<int>("nappain");
    QTest::addColumn<bool>("sulkeutuu");

    // clang-format off
    QTest::newRow("escape-ok")          << "btnOk"      << int(Qt::Key_Escape) << true;
    QTest::newRow("escape-teksti")      << "txtTietoja" << int(Qt::Key_Escape) << true;
    QTest::newRow("enter-ok")           << "btnOk"      << int(Qt::Key_Return) << true;
    QTest::newRow("enter-teksti")       << "txtTietoja" << int(Qt::Key_Return) << false;
    QTest::newRow("enter-teksti-kautta-ok") << "btnOk,txtTietoja" << int(Qt::Key_Enter) << false;
    QTest::newRow("valilyonti-ok")      << "btnOk"      << int(Qt::Key_Space)  << true;
    // clang-format on
}

void tst_tietoja::aboutNappaimet()
{
    QFETCH(QString, kohdistus);
    QFETCH(int, nappain);
    QFETCH(bool, sulkeutuu);

    QWidget paaikkuna;
    paaikkuna.show();
    frmAbout dlg(&paaikkuna);
    dlg.setModal(true);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The focus may visit several controls first (comma-separated), as a user would tab.
    QWidget *ohjain = nullptr;
    for (const QString &nimi : kohdistus.split(',')) {
        ohjain = dlg.findChild<QWidget *>(nimi);
        ohjain->setFocus(Qt::TabFocusReason);
    }
    QTest::keyClick(ohjain, Qt::Key(nappain));
    QCOMPARE(dlg.isVisible(), !sulkeutuu);
    if (sulkeutuu)
        QCOMPARE(dlg.result(),
            nappain == Qt::Key_Escape ? int(QDialog::Rejected) : int(QDialog::Accepted));
}

// OK and the close box both end the box the same way, also from a running exec().
void tst_tietoja::aboutSulkeutuu()
{
    QWidget paaikkuna;
    paaikkuna.show();
    {
        frmAbout dlg(&paaikkuna);
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.findChild<QPushButton *>("btnOk")->click(); });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    }
    {
        frmAbout dlg(&paaikkuna);
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.close(); });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
    }
}

void tst_tietoja::f1AvaaOhjeenSisallykseen()
{
    CIkkuna ikkuna;
    // In the far corner of the screen, where a help in the default place would not reach.
    const QRect ruutu = ikkuna.Ikkuna.screen()->availableGeometry();
    ikkuna.Ikkuna.setGeometry(ruutu.right() - 100, ruutu.bottom() - 50, 90, 40);
    QVERIFY(QTest::qWaitForWindowActive(&ikkuna.Ikkuna));
    QTest::keyClick(ikkuna.Teksti, Qt::Key_F1);

    frmOhje *ohje = Ohjeikkuna();
    QVERIFY(ohje);
    QVERIFY(ohje->isVisible());
    QCOMPARE(ohje->objectName(), "frmOhje");
    QCOMPARE(ohje->windowTitle(), "Kuuvaro – Ohje");
    QCOMPARE(ohje->windowModality(), Qt::NonModal);
    auto *txtOhje = ohje->findChild<QTextBrowser *>("txtOhje");
    QCOMPARE(txtOhje->source(), QUrl("qrc:/ohje/Kuuvaro.html"));
    QVERIFY(txtOhje->toPlainText().contains("Sisällys"));
    QVERIFY(txtOhje->toPlainText().contains(Lahde));
    QVERIFY(QTest::qWaitForWindowExposed(ohje));
    QCOMPARE(txtOhje->verticalScrollBar()->value(), 0);

    // It opens over the window it was asked from, whole on the screen.
    QVERIFY(ohje->geometry().intersects(ikkuna.Ikkuna.geometry()));
    QVERIFY(ikkuna.Ikkuna.screen()->availableGeometry().contains(ohje->geometry()));

    // Read further and move the help aside, then F1 again: back at the contents, in the same
    // window where the user left it.
    QVERIFY(txtOhje->verticalScrollBar()->maximum() > 0);
    txtOhje->verticalScrollBar()->setValue(txtOhje->verticalScrollBar()->maximum());
    ohje->move(7, 9);
    QApplication::setActiveWindow(&ikkuna.Ikkuna);
    QTest::keyClick(ikkuna.Teksti, Qt::Key_F1);
    QCOMPARE(Ohjeikkuna(), ohje);
    QTRY_COMPARE(txtOhje->verticalScrollBar()->value(), 0);
    QCOMPARE(ohje->pos(), QPoint(7, 9));

    // F1 never reaches the widget it was pressed in.
    QCOMPARE(ikkuna.F1Painalluksia, 0);

    // In the help itself F1 also leads back to the contents.
    txtOhje->verticalScrollBar()->setValue(txtOhje->verticalScrollBar()->maximum());
    QTest::keyClick(txtOhje, Qt::Key_F1);
    QTRY_COMPARE(txtOhje->verticalScrollBar()->value(), 0);
    QCOMPARE(Ohjeikkuna(), ohje);
}

void tst_tietoja::f1MuuntimienKanssa_data()
{
    QTest::addColumn<int>("muuntimet");
    QTest::addColumn<bool>("avautuu");
    QTest::newRow("numeronappaimisto") << int(Qt::KeypadModifier) << true;
    QTest::newRow("vaihto") << int(Qt::ShiftModifier) << false;
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << false;
}

void tst_tietoja::f1MuuntimienKanssa()
{
    QFETCH(int, muuntimet);
    QFETCH(bool, avautuu);
    CIkkuna ikkuna;
    QTest::keyClick(ikkuna.Teksti, Qt::Key_F1, Qt::KeyboardModifiers(muuntimet));
    QCOMPARE(OhjeNakyvissa(), avautuu);
    QCOMPARE(ikkuna.F1Painalluksia, avautuu ? 0 : 1);
}

// The help opened from a modal dialog must take input while the dialog stays open.
void tst_tietoja::f1ModaalisessaIkkunassa()
{
    CIkkuna ikkuna;
    frmAbout dlg(&ikkuna.Ikkuna);
    dlg.setModal(true);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    QTest::keyClick(dlg.findChild<QPushButton *>("btnOk"), Qt::Key_F1);
    QVERIFY(OhjeNakyvissa());
    QVERIFY(dlg.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Ohjeikkuna()));

    SuljeOhjeHiirella();
    QVERIFY(!OhjeNakyvissa());
    QVERIFY(dlg.isVisible());
}

void tst_tietoja::f1ModaalisessaKunOhjeJoAuki()
{
    CIkkuna ikkuna;
    QTest::keyClick(ikkuna.Teksti, Qt::Key_F1);
    frmOhje *ohje = Ohjeikkuna();
    QVERIFY(ohje && ohje->isVisible());

    frmAbout dlg(&ikkuna.Ikkuna);
    dlg.setModal(true);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));

    QTest::keyClick(dlg.findChild<QPlainTextEdit *>("txtTietoja"), Qt::Key_F1);
    QCOMPARE(Ohjeikkuna(), ohje);
    QVERIFY(ohje->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(ohje));
    SuljeOhjeHiirella();
    QVERIFY(!ohje->isVisible());
    QVERIFY(dlg.isVisible());

    // Once the dialog is gone the help opens beside the window again, without modality.
    dlg.close();
    QApplication::setActiveWindow(&ikkuna.Ikkuna);
    QTest::keyClick(ikkuna.Teksti, Qt::Key_F1);
    QVERIFY(OhjeNakyvissa());
    QCOMPARE(Ohjeikkuna()->windowModality(), Qt::NonModal);
}

void tst_tietoja::lahetaF1()
{
    CIkkuna ikkuna;
    QVERIFY(QTest::qWaitForWindowActive(&ikkuna.Ikkuna));
    LahetaF1(&ikkuna.Ikkuna);
    QTRY_VERIFY(OhjeNakyvissa());
}

void tst_tietoja::puuttuvaOhjetiedosto()
{
    AsetaOhjetiedosto("/ei/ole/Kuuvaro.html");
    QCOMPARE(Ohjetiedosto(), "/ei/ole/Kuuvaro.html");
    CIkkuna ikkuna;
    QTest::keyClick(ikkuna.Teksti, Qt::Key_F1);
    QVERIFY(OhjeNakyvissa());
    const QString teksti = Ohjeikkuna()->findChild<QTextBrowser *>("txtOhje")->toPlainText();
    QVERIFY2(teksti.contains("Ohjetiedostoa ei löytynyt"), qPrintable(teksti));
    QVERIFY(teksti.contains("/ei/ole/Kuuvaro.html"));
}

void tst_tietoja::paaikkunaRekisteroiOhjeen()
{
    AsetaOhjetiedosto(QString());
    frmKalenteri ikkuna(QDate(2024, 5, 10));
    QCOMPARE(Ohjetiedosto(), KuuvaronOhjetiedosto);
    QVERIFY(!ikkuna.windowIcon().isNull());
}

void tst_tietoja::paaikkunanF1()
{
    frmKalenteri ikkuna(QDate(2024, 5, 10));
    ikkuna.show();
    QApplication::setActiveWindow(&ikkuna);
    QVERIFY(QTest::qWaitForWindowActive(&ikkuna));
    auto *txtVuosi = ikkuna.findChild<QLineEdit *>("txtVuosi");
    QCOMPARE(QApplication::focusWidget(), txtVuosi);
    QTest::keyClick(txtVuosi, Qt::Key_F1);
    QVERIFY(OhjeNakyvissa());
    QCOMPARE(Ohjeikkuna()->windowModality(), Qt::NonModal);
    QCOMPARE(txtVuosi->text(), "2024");
}

void tst_tietoja::btnOhje()
{
    frmKalenteri ikkuna(QDate(2024, 5, 10));
    ikkuna.show();
    QApplication::setActiveWindow(&ikkuna);
    QVERIFY(QTest::qWaitForWindowActive(&ikkuna));
    auto *btnOhje = ikkuna.findChild<QPushButton *>("btnOhje");
    QCOMPARE(btnOhje->text(), "&Ohje");
    btnOhje->click();
    QTRY_VERIFY(OhjeNakyvissa());
}

namespace {
// What happened in one modal window of the main window.
struct CModaalinTulos
{
    QString Nimi;
    bool OhjeAuki = false;
    bool OhjeSuljettu = false;
    bool EscapeSulki = false;
};

// Presses F1 in pModaali, closes the help by a click that the window system delivers (a window
// blocked by the modal one would never get it), tries Escape in the about box, then closes
// pModaali as its user would.
void KokeileOhjetta(QWidget *pModaali, CModaalinTulos &pTulos)
{
    pTulos.Nimi = pModaali->objectName().isEmpty() ? pModaali->metaObject()->className()
                                                   : pModaali->objectName();
    QWidget *kohdistus = pModaali->focusWidget() ? pModaali->focusWidget() : pModaali;
    QTest::keyClick(kohdistus, Qt::Key_F1);
    frmOhje *ohje = Ohjeikkuna();
    pTulos.OhjeAuki = ohje && ohje->isVisible() && QTest::qWaitForWindowExposed(ohje);
    if (pTulos.OhjeAuki) {
        auto *btnSulje = ohje->findChild<QPushButton *>("btnSulje");
        QTest::mouseClick(ohje->windowHandle(), Qt::LeftButton, {},
            btnSulje->mapTo(ohje, btnSulje->rect().center()));
        pTulos.OhjeSuljettu = !ohje->isVisible();
    }
    if (auto *laatikko = qobject_cast<QMessageBox *>(pModaali)) {
        laatikko->button(QMessageBox::Ok)->click();
    } else if (pTulos.Nimi == "frmPaletti") {
        pModaali->findChild<QPushButton *>("btnPeruuta")->click();
    } else {
        if (pTulos.Nimi == "frmAbout") {
            QTest::keyClick(pModaali, Qt::Key_Escape);
            pTulos.EscapeSulki = !pModaali->isVisible();
        }
        pModaali->findChild<QPushButton *>("btnOk")->click();
    }
}
} // namespace

// Every modal window of the main window, opened as the user opens it: F1 in it opens a help
// that takes input while the modal window waits. The colour picker is a modal window opened
// from another one.
void tst_tietoja::f1PaaikkunanDialogeissa_data()
{
    QTest::addColumn<QString>("mista");
    QTest::addColumn<QString>("modaali");
    // clang-format off
    QTest::newRow("tietoja")      << "btnTietoja"   << "frmAbout";
    QTest::newRow("varit")        << "btnAsetukset" << "frmVarit";
    QTest::newRow("paletti")      << "lblVari(0)"   << "frmPaletti";
    QTest::newRow("paivan-nimet") << "grdKuukausi"  << "QMessageBox";
    // clang-format on
}

void tst_tietoja::f1PaaikkunanDialogeissa()
{
    QFETCH(QString, mista);
    QFETCH(QString, modaali);

    frmKalenteri ikkuna(QDate(2024, 5, 10));
    ikkuna.show();
    QApplication::setActiveWindow(&ikkuna);
    QVERIFY(QTest::qWaitForWindowActive(&ikkuna));

    CModaalinTulos tulos;
    if (mista == "lblVari(0)") {
        // The picker opens from the colour dialog; the colour dialog closes after it.
        VastaaModaaliin([&](QWidget *pVarit) {
            VastaaModaaliin([&](QWidget *pPaletti) { KokeileOhjetta(pPaletti, tulos); });
            QTest::mouseClick(pVarit->findChild<QWidget *>(mista), Qt::LeftButton);
            pVarit->findChild<QPushButton *>("btnOk")->click();
        });
        ikkuna.findChild<QPushButton *>("btnAsetukset")->click();
    } else if (mista == "grdKuukausi") {
        VastaaModaaliin([&](QWidget *pModaali) { KokeileOhjetta(pModaali, tulos); });
        KlikkaaPaivanNimia(ikkuna, 10);
    } else {
        VastaaModaaliin([&](QWidget *pModaali) { KokeileOhjetta(pModaali, tulos); });
        ikkuna.findChild<QPushButton *>(mista)->click();
    }

    QCOMPARE(tulos.Nimi, modaali);
    QVERIFY(tulos.OhjeAuki);
    QVERIFY(tulos.OhjeSuljettu);
    QCOMPARE(tulos.EscapeSulki, modaali == QLatin1String("frmAbout"));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_tietoja)
#include "tst_tietoja.moc"
