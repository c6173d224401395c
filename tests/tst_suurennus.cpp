#include <QTest>
#include <QWindow>

#include "Apu.h"

// Maximise on a Wayland desktop that draws the title bar, where Qt offers it whatever the
// window's flags: the program lives on, drawn at the largest step that fits, and comes back to
// its step when restored. Run under a compositor of its own by smoke/weston.sh.
class tst_suurennus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void Suurennus();

private:
    QTemporaryDir Tyokansio;
};

void tst_suurennus::initTestCase()
{
    QVERIFY(TyokansioNimilla(Tyokansio));
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        QSKIP("vain Wayland-alustalla");
}

void tst_suurennus::Suurennus()
{
    frmKalenteri ikkuna(QDate(2024, 5, 15));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    const QSize suunniteltu = ikkuna.size();
    // The step a first start takes for the screen, the designed size or more.
    const int alku = ikkuna.Zoomaus();
    ikkuna.windowHandle()->setWindowStates(Qt::WindowMaximized);
    QTRY_VERIFY(ikkuna.width() > suunniteltu.width() && ikkuna.Zoomaus() > alku);
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    const QImage kuva = Ruudukko(ikkuna)->grab().toImage();
    QVERIFY(!kuva.isNull());
    QCOMPARE(kuva.pixelColor(Ruudukko(ikkuna)->RuudunAlue(1).topLeft() * kuva.devicePixelRatio()),
        QColor(0x80, 0x80, 0x80));

    ikkuna.windowHandle()->setWindowStates(Qt::WindowNoState);
    QTRY_COMPARE(ikkuna.size(), suunniteltu);
    QCOMPARE(ikkuna.Zoomaus(), alku);
    // Qt 6.4's Wayland client can destroy a frame callback twice when the window goes away while
    // the compositor still owes it one (its event thread and QWaylandWindow::reset race; it
    // aborted once here under the sanitizers' slower timing). The last frames are let through
    // before the window is destroyed.
    QTest::qWait(200);
}

QTEST_MAIN(tst_suurennus)
#include "tst_suurennus.moc"
