#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Ikkuna.h"
#include "kalenteri/frmKalenteri.h"
#include "varit/Varit.h"

// The window as a user meets it: its controls, the grid, the month drawn, week numbers, and
// moving between months and years.
class tst_frmkalenteri : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void Ikkuna();
    void Ruudukko_data();
    void Ruudukko();
    void SunnuntaiSarake();
    void KuukaudenSijoittelu_data();
    void KuukaudenSijoittelu();
    void TamaPaiva();
    void KeskiyonAjastin();
    void Viikkonumerot_data();
    void Viikkonumerot();
    void ViikkonumerotKaikillaVuosilla();

    void KuukaudenValinta();
    void VuodenKirjoitus();
    void HylattyVuosi_data();
    void HylattyVuosi();
    void VierityspalkkiKoko();

private:
    QTemporaryDir Tyokansio;
};

namespace {

QColor Teksti(const QWidget *pOhjain)
{
    return pOhjain->palette().color(QPalette::WindowText);
}

QString Tag(const QWidget *pOhjain)
{
    return pOhjain->property("Tag").toString();
}

QLineEdit *Vuosikentta(QWidget &pIkkuna)
{
    return pIkkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
}

QScrollBar *Vuosipalkki(QWidget &pIkkuna)
{
    return pIkkuna.findChild<QScrollBar *>(QStringLiteral("scrlVuosi"));
}

// Every row that holds a day of the month must show that day's ISO week; returns the first
// disagreement, or an empty string.
QString VerraaViikkoja(QWidget &pIkkuna, int pVuosi, int pKuukausi)
{
    for (int b = 1; b <= 37; ++b) {
        const QString paiva = Solu(pIkkuna, "lblPaiva", b)->text();
        if (paiva.isEmpty())
            continue;
        const int rivi = (b - 1) / 7;
        const QLabel *viikko = Solu(pIkkuna, "lblViikko", rivi);
        const int odotettu = QDate(pVuosi, pKuukausi, paiva.toInt()).weekNumber();
        if (viikko->text() != QString::number(odotettu) || viikko->isHidden())
            return QStringLiteral("%1-%2-%3 row %4: %5, expected %6")
                .arg(pVuosi)
                .arg(pKuukausi)
                .arg(paiva)
                .arg(rivi)
                .arg(viikko->text())
                .arg(odotettu);
    }
    return {};
}

} // namespace

void tst_frmkalenteri::initTestCase()
{
    QVERIFY(Tyokansio.isValid());
    QVERIFY(QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), Tyokansio.filePath("Nimet.Dat")));
    QVERIFY(QDir::setCurrent(Tyokansio.path()));
}

void tst_frmkalenteri::Ikkuna()
{
    frmKalenteri ikkuna(QDate(1998, 1, 15));
    QCOMPARE(ikkuna.objectName(), QStringLiteral("frmKalenteri"));
    QCOMPARE(ikkuna.size(), QSize(562, 446));
    QCOMPARE(ikkuna.minimumSize(), ikkuna.maximumSize());
    QVERIFY(!(ikkuna.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(ikkuna.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Tammikuu 1998"));
    QCOMPARE(ikkuna.palette().color(QPalette::Window), QColor(0xF9, 0xF3, 0xDD));
    QCOMPARE(
        ikkuna.findChild<QLabel *>("lblKuukausiJaVuosi")->text(), QStringLiteral("Tammikuu 1998"));
    QCOMPARE(Vuosikentta(ikkuna)->text(), QStringLiteral("1998"));
    QCOMPARE(Vuosipalkki(ikkuna)->value(), 1998);
    QCOMPARE(Teksti(Solu(ikkuna, "lblKuukausi", 1)), QColor(Qt::red));
    for (int m = 2; m <= 12; ++m)
        QCOMPARE(Teksti(Solu(ikkuna, "lblKuukausi", m)), QColor(Qt::black));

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

    // The keyboard walks the year box, the scroll bar and then the buttons.
    QWidget *kohta = Vuosikentta(ikkuna);
    QStringList jarjestys;
    for (int i = 0; i < 6; ++i, kohta = kohta->nextInFocusChain()) {
        while (kohta->focusPolicy() == Qt::NoFocus)
            kohta = kohta->nextInFocusChain();
        jarjestys << kohta->objectName();
    }
    QCOMPARE(jarjestys,
        QStringList(
            { "txtVuosi", "scrlVuosi", "ntnEtsi", "btnAsetukset", "btnTietoja", "btnOhje" }));
}

void tst_frmkalenteri::Ruudukko_data()
{
    QTest::addColumn<QString>("ohjain");
    QTest::addColumn<QRect>("alue");
    // Twips of the design divided by 15.
    // clang-format off
    QTest::newRow("cell-1")          << "lblPaiva(1)"      << QRect(53, 24, 68, 63);
    QTest::newRow("cell-7")          << "lblPaiva(7)"      << QRect(461, 24, 68, 63);
    QTest::newRow("cell-8")          << "lblPaiva(8)"      << QRect(53, 87, 68, 63);
    QTest::newRow("cell-37")         << "lblPaiva(37)"     << QRect(121, 339, 68, 63);
    QTest::newRow("names-2")         << "lblNimi(2)"       << QRect(123, 56, 65, 32);
    QTest::newRow("week-0")          << "lblViikko(0)"     << QRect(8, 43, 39, 26);
    QTest::newRow("week-5")          << "lblViikko(5)"     << QRect(8, 358, 39, 26);
    QTest::newRow("weekday-0")       << "lblViikonpaiva(0)" << QRect(63, 1, 48, 22);
    QTest::newRow("weekday-6")       << "lblViikonpaiva(6)" << QRect(471, 1, 48, 22);
    QTest::newRow("month-1")         << "lblKuukausi(1)"   << QRect(64, 12, 23, 19);
    QTest::newRow("month-12-to-5100") << "lblKuukausi(12)" << QRect(317, 12, 23, 19);
    QTest::newRow("frame")           << "AlaFrame"         << QRect(53, 404, 475, 37);
    QTest::newRow("today-marker")    << "Nelio"            << QRect(53, 84, 68, 63);
    // clang-format on
}

void tst_frmkalenteri::Ruudukko()
{
    QFETCH(QString, ohjain);
    QFETCH(QRect, alue);
    frmKalenteri ikkuna(QDate(1998, 1, 15));
    auto *w = ikkuna.findChild<QWidget *>(ohjain);
    QVERIFY(w);
    if (ohjain == "Nelio") // only the size is fixed; it stands on today's cell
        QCOMPARE(w->size(), alue.size());
    else
        QCOMPARE(w->geometry(), alue);
}

void tst_frmkalenteri::SunnuntaiSarake()
{
    frmKalenteri ikkuna(QDate(1999, 2, 1));
    const QStringList paivat = { "Ma", "Ti", "Ke", "To", "Pe", "La", "Su" };
    for (int i = 0; i < 7; ++i)
        QCOMPARE(Solu(ikkuna, "lblViikonpaiva", i)->text(), paivat[i]);

    // February 1999 has no holidays, so the cells show just the grid's own kinds.
    for (int b = 1; b <= 37; ++b) {
        const bool sunnuntai = b % 7 == 0;
        QCOMPARE(Tag(Solu(ikkuna, "lblPaiva", b)),
            sunnuntai ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(
            Teksti(Solu(ikkuna, "lblPaiva", b)), sunnuntai ? QColor(Qt::red) : QColor(Qt::black));
        QCOMPARE(
            Teksti(Solu(ikkuna, "lblNimi", b)), sunnuntai ? QColor(Qt::red) : QColor(Qt::black));
        // A name label lies over the lower half of its own cell.
        const QRect solu = Solu(ikkuna, "lblPaiva", b)->geometry();
        QVERIFY(solu.contains(Solu(ikkuna, "lblNimi", b)->geometry().center()));
    }
}

void tst_frmkalenteri::KuukaudenSijoittelu_data()
{
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<int>("ensimmainenSolu");
    QTest::addColumn<int>("paivia");
    // clang-format off
    QTest::newRow("feb-1999-monday")       << QDate(1999, 2, 1)  << 1 << 28;
    QTest::newRow("mar-1998-sunday-31")    << QDate(1998, 3, 1)  << 7 << 31;
    QTest::newRow("feb-2024-leap")         << QDate(2024, 2, 1)  << 4 << 29;
    QTest::newRow("feb-2100-not-leap")     << QDate(2100, 2, 1)  << 1 << 28;
    QTest::newRow("jan-1-year-one")        << QDate(1, 1, 1)     << 1 << 31;
    QTest::newRow("dec-9999")              << QDate(9999, 12, 1) << 3 << 31;
    // clang-format on
}

void tst_frmkalenteri::KuukaudenSijoittelu()
{
    QFETCH(QDate, paiva);
    QFETCH(int, ensimmainenSolu);
    QFETCH(int, paivia);
    frmKalenteri ikkuna(paiva);
    for (int b = 1; b <= 37; ++b) {
        const int d = b - ensimmainenSolu + 1;
        const QString odotettu = d >= 1 && d <= paivia ? QString::number(d) : QString();
        QCOMPARE(Solu(ikkuna, "lblPaiva", b)->text(), odotettu);
    }
    QCOMPARE(
        Solu(ikkuna, "lblViikko", 5)->isVisibleTo(&ikkuna), ensimmainenSolu + paivia - 1 >= 36);
}

void tst_frmkalenteri::TamaPaiva()
{
    frmKalenteri ikkuna(QDate(2024, 2, 10)); // a Saturday: February 2024 starts in cell 4
    auto *nelio = ikkuna.findChild<QWidget *>("Nelio");
    QVERIFY(nelio->isVisibleTo(&ikkuna));
    QCOMPARE(nelio->geometry(), Solu(ikkuna, "lblPaiva", 13)->geometry());
    QVERIFY(nelio->testAttribute(Qt::WA_TransparentForMouseEvents));

    ValitseKuukausi(ikkuna, 3);
    QVERIFY(!nelio->isVisibleTo(&ikkuna));
    NaytaVuosi(ikkuna, 2025);
    ValitseKuukausi(ikkuna, 2);
    QVERIFY(!nelio->isVisibleTo(&ikkuna));
    NaytaVuosi(ikkuna, 2024);
    QVERIFY(nelio->isVisibleTo(&ikkuna));
    QCOMPARE(nelio->geometry(), Solu(ikkuna, "lblPaiva", 13)->geometry());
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

void tst_frmkalenteri::Viikkonumerot_data()
{
    QTest::addColumn<QDate>("kuukausi");
    QTest::addColumn<QStringList>("rivit");
    QTest::addColumn<bool>("kuudesNakyy");
    // clang-format off
    QTest::newRow("jan-2010-friday")   << QDate(2010, 1, 1)  << QStringList{"53", "1", "2", "3", "4"} << false;
    QTest::newRow("jan-2011-saturday") << QDate(2011, 1, 1)  << QStringList{"52", "1", "2", "3", "4", "5"} << true;
    QTest::newRow("jan-1998-thursday") << QDate(1998, 1, 1)  << QStringList{"1", "2", "3", "4", "5"} << false;
    QTest::newRow("dec-2008-to-week-1") << QDate(2008, 12, 1) << QStringList{"49", "50", "51", "52", "1"} << false;
    QTest::newRow("dec-2009-53-weeks") << QDate(2009, 12, 1) << QStringList{"49", "50", "51", "52", "53"} << false;
    QTest::newRow("mar-1998-six-rows") << QDate(1998, 3, 1)  << QStringList{"9", "10", "11", "12", "13", "14"} << true;
    QTest::newRow("feb-1999-empty-5th") << QDate(1999, 2, 1) << QStringList{"5", "6", "7", "8", "9"} << false;
    // clang-format on
}

void tst_frmkalenteri::Viikkonumerot()
{
    QFETCH(QDate, kuukausi);
    QFETCH(QStringList, rivit);
    QFETCH(bool, kuudesNakyy);
    frmKalenteri ikkuna(kuukausi);
    for (int r = 0; r < rivit.size(); ++r)
        QCOMPARE(Solu(ikkuna, "lblViikko", r)->text(), rivit[r]);
    for (int r = 0; r < 5; ++r)
        QVERIFY(Solu(ikkuna, "lblViikko", r)->isVisibleTo(&ikkuna));
    QCOMPARE(Solu(ikkuna, "lblViikko", 5)->isVisibleTo(&ikkuna), kuudesNakyy);
}

// Every shown week number against QDate's ISO week: 1901..2399 whole, the rest sampled.
void tst_frmkalenteri::ViikkonumerotKaikillaVuosilla()
{
    frmKalenteri ikkuna(QDate(2000, 1, 1));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));
    QList<int> vuodet;
    for (int v = 1; v <= 60; ++v)
        vuodet << v;
    for (int v = 61; v < 1901; v += 13)
        vuodet << v;
    for (int v = 1901; v <= 2399; ++v)
        vuodet << v;
    for (int v = 2400; v <= 9940; v += 13)
        vuodet << v;
    for (int v = 9941; v <= 9999; ++v)
        vuodet << v;
    for (const int vuosi : vuodet) {
        NaytaVuosi(ikkuna, vuosi);
        for (int m = 1; m <= 12; ++m) {
            ValitseKuukausi(ikkuna, m);
            if (const QString virhe = VerraaViikkoja(ikkuna, vuosi, m); !virhe.isEmpty())
                QFAIL(qPrintable(virhe));
        }
    }
}

void tst_frmkalenteri::KuukaudenValinta()
{
    frmKalenteri ikkuna(QDate(2026, 1, 20));
    ikkuna.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ikkuna));

    ValitseKuukausi(ikkuna, 3);
    QCOMPARE(Teksti(Solu(ikkuna, "lblKuukausi", 1)), QColor(Qt::black));
    QCOMPARE(Teksti(Solu(ikkuna, "lblKuukausi", 3)), QColor(Qt::red));
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Maaliskuu 2026"));
    QCOMPARE(Solu(ikkuna, "lblPaiva", 7)->text(), QStringLiteral("1")); // 1.3.2026 is a Sunday

    // The shown month's selector only re-marks itself; a double-click selects as well.
    ValitseKuukausi(ikkuna, 3);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Maaliskuu 2026"));
    QTest::mouseDClick(Solu(ikkuna, "lblKuukausi", 12), Qt::LeftButton);
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Joulukuu 2026"));
    QCOMPARE(Teksti(Solu(ikkuna, "lblKuukausi", 3)), QColor(Qt::black));
    QCOMPARE(Teksti(Solu(ikkuna, "lblKuukausi", 12)), QColor(Qt::red));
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
        QStringList({ "Kuuvaro - Helmikuu 2", "Kuuvaro - Helmikuu 20", "Kuuvaro - Helmikuu 202",
            "Kuuvaro - Helmikuu 2024" }));
    QCOMPARE(Vuosipalkki(ikkuna)->value(), 2024);
    QCOMPARE(Solu(ikkuna, "lblPaiva", 32)->text(), QStringLiteral("29")); // 29.2.2024, a Thursday

    // Deleting every digit puts the year back at once, so the box is never empty.
    QTest::keyClick(kentta, Qt::Key_Backspace);
    QCOMPARE(kentta->text(), QStringLiteral("202"));
    kentta->selectAll();
    QTest::keyClick(kentta, Qt::Key_Backspace);
    QCOMPARE(kentta->text(), QStringLiteral("202"));
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Helmikuu 202"));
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
        ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Kesäkuu ") + QString::number(jaa.toInt()));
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
    QCOMPARE(ikkuna.windowTitle(), QStringLiteral("Kuuvaro - Helmikuu 9999"));
    QCOMPARE(Solu(ikkuna, "lblPaiva", 28)->text(), QStringLiteral("28")); // 9999 is not a leap year
    QCOMPARE(Solu(ikkuna, "lblPaiva", 29)->text(), QString());
}

QTEST_MAIN(tst_frmkalenteri)
#include "tst_frmkalenteri.moc"
