// The program started for its window where no display can be opened: one Finnish line on stderr
// and status 1, never Qt's abort; the command line goes on working there.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// A display number nobody serves here.
QByteArray TyhjaNaytto()
{
    // Counts up from 99 and returns the first number with no socket file under /tmp/.X11-unix, so
    // DISPLAY names a server that is not running. For example, with X99 present and X100 absent
    // the result is ":100".
    for (int n = 99;; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return ':' + QByteArray::number(n);
    }
}

} // namespace

class tst_naytto : public QObject
{
    Q_OBJECT

private slots:
    void EiNayttoa_data();
    void EiNayttoa();
};

void tst_naytto::EiNayttoa_data()
{
    QTest::addColumn<QStringList>("ymparisto"); // NAME=value; the others are unset
    QTest::addColumn<QStringList>("argumentit");
    QTest::addColumn<int>("paluuarvo");
    QTest::addColumn<QString>("virhe"); // what the one line on stderr says, or "" for none

    // Each X11 row points DISPLAY at that free number, so opening the display fails instead of
    // reaching a running server.
    const QString x11 = QStringLiteral("DISPLAY=") + QString::fromLatin1(TyhjaNaytto());
    // Rows are compared by prefix only, so whatever the message says after the parenthesis is left
    // free.
    const QString eiAvata = QStringLiteral("kuuvaro: Kuuvaro ei voinut avata näyttöä (");
    // With none of the display variables set, the expected message says a graphical display is
    // needed, not that one could not be opened.
    QTest::newRow("no-variables") << QStringList() << QStringList() << 1
                                  << QStringLiteral("kuuvaro: Kuuvaro tarvitsee graafisen näytön");
    QTest::newRow("x11-nobody-there") << QStringList { x11 } << QStringList() << 1 << eiAvata;
    QTest::newRow("x11-in-a-wayland-session")
        << QStringList { x11, QStringLiteral("XDG_SESSION_TYPE=wayland") } << QStringList() << 1
        << eiAvata;
    QTest::newRow("wayland-nobody-there") << QStringList {
        QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("WAYLAND_DISPLAY=kuuvaro-ei-ole")
    } << QStringList() << 1 << eiAvata;
    // The -platform option must be named in the message after the parenthesis, even though DISPLAY
    // is set as well.
    QTest::newRow("platform-option")
        << QStringList { x11 }
        << QStringList { QStringLiteral("-platform"), QStringLiteral("wayland") } << 1
        << QStringLiteral("kuuvaro: Kuuvaro ei voinut avata näyttöä (-platform wayland");
    QTest::newRow("unknown-platform")
        << QStringList { QStringLiteral("QT_QPA_PLATFORM=eiole") } << QStringList() << 1 << eiAvata;
    // While the display is unreachable, a command-line run with a date must still end with status
    // 0 and nothing on stderr.
    QTest::newRow("command-line-still-works")
        << QStringList { x11 }
        << QStringList { QStringLiteral("--paiva"), QStringLiteral("6.12.2026") } << 0 << QString();
}

void tst_naytto::EiNayttoa()
{
    QFETCH(QStringList, ymparisto);
    QFETCH(QStringList, argumentit);
    QFETCH(int, paluuarvo);
    QFETCH(QString, virhe);

    // Starts from the test's own environment but drops the variables that pick or reach a display,
    // and QT_PLUGIN_PATH, so only the row's own settings count.
    QProcessEnvironment muuttujat = QProcessEnvironment::systemEnvironment();
    for (const char *nimi :
        { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "QT_PLUGIN_PATH" })
        muuttujat.remove(QString::fromLatin1(nimi));
    // The name is the text before the first '='. Taking sections from 1 onward keeps the rest
    // whole, so a value may itself hold '='.
    for (const QString &asetus : ymparisto)
        muuttujat.insert(asetus.section(u'=', 0, 0), asetus.section(u'=', 1));

    QProcess kuuvaro;
    kuuvaro.setProcessEnvironment(muuttujat);
    kuuvaro.start(QStringLiteral(KUUVARO_OHJELMA), argumentit);
    // A program that hangs fails the row after 60 seconds instead of blocking the run.
    QVERIFY(kuuvaro.waitForFinished(60000));
    const QString tuloste = QString::fromUtf8(kuuvaro.readAllStandardError());
    QCOMPARE(kuuvaro.exitStatus(), QProcess::NormalExit); // no abort
    QCOMPARE(kuuvaro.exitCode(), paluuarvo);
    if (virhe.isEmpty()) {
        QCOMPARE(tuloste, QString());
    } else {
        QVERIFY2(tuloste.startsWith(virhe), qPrintable(tuloste));
        // Exactly one newline, and it is the last character, so the message is one line.
        QVERIFY2(tuloste.count(u'\n') == 1 && tuloste.endsWith(u'\n'), qPrintable(tuloste));
    }
}

QTEST_MAIN(tst_naytto)
#include "tst_naytto.moc"
