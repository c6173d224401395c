#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include "KalenterinTila.h"

// What the main window shows and at what size, without a window: moving between months and years,
// the zoom steps and the maximised window's bookkeeping, and today turning at midnight.
class tst_tila : public QObject
{
    Q_OBJECT

private slots:
    void LueVuosi_data();
    void LueVuosi();
    void Siirtyminen_data();
    void Siirtyminen();

    void AloitaZoomaus_data();
    void AloitaZoomaus();
    void MukavaZoomaus_data();
    void MukavaZoomaus();
    void Zoomaa_data();
    void Zoomaa();
    void SuurinMahtuva_data();
    void SuurinMahtuva();
    void Suurennus();
    void Rullaus_data();
    void Rullaus();

    void Keskiyo_data();
    void Keskiyo();
    void PaivanVaihto();
    void KiinteaPaiva();
};

namespace {

// The designed size of the main window in pixels.
const QSize Suunniteltu(562, 446);

QTimer *Ajastin(const CKalenterinTila &pTila)
{
    return pTila.findChild<QTimer *>(QStringLiteral("tmrKeskiyo"));
}

} // namespace

void tst_tila::LueVuosi_data()
{
    QTest::addColumn<QString>("teksti");
    QTest::addColumn<int>("vuosi");
    // clang-format off
    QTest::newRow("year")          << "2024"  << 2024;
    QTest::newRow("first")         << "1"     << 1;
    QTest::newRow("leading-zeros") << "0042"  << 42;
    QTest::newRow("empty")         << ""      << 0;
    QTest::newRow("zero")          << "0"     << 0;
    QTest::newRow("letters")       << "abc"   << 0;
    QTest::newRow("digit-letter")  << "12a"   << 0;
    QTest::newRow("sign")          << "-5"    << 0;
    QTest::newRow("plus")          << "+5"    << 0;
    QTest::newRow("space")         << " 12"   << 0;
    QTest::newRow("decimal")       << "0.4"   << 0;
    QTest::newRow("arabic-digits") << "١٢"    << 0;
    // clang-format on
}

// Only decimal digits are a year: toInt alone would take " 12", "+5" and Arabic digits.
void tst_tila::LueVuosi()
{
    QFETCH(QString, teksti);
    QFETCH(int, vuosi);
    QCOMPARE(CKalenterinTila::LueVuosi(teksti), vuosi);
}

void tst_tila::Siirtyminen_data()
{
    QTest::addColumn<QString>("toimi");
    QTest::addColumn<int>("arvo"); // a month or a year
    QTest::addColumn<QDate>("paiva");
    QTest::addColumn<int>("vuosi");
    QTest::addColumn<int>("kuukausi");
    QTest::addColumn<bool>("vaihtui");
    // Each row starts on 15 May 2024.
    // clang-format off
    QTest::newRow("month")              << "kuukausi" << 3     << QDate() << 2024 << 3  << true;
    QTest::newRow("month-shown")        << "kuukausi" << 5     << QDate() << 2024 << 5  << false;
    QTest::newRow("month-13")           << "kuukausi" << 13    << QDate() << 2024 << 5  << false;
    QTest::newRow("month-0")            << "kuukausi" << 0     << QDate() << 2024 << 5  << false;
    QTest::newRow("year")               << "vuosi"    << 1998  << QDate() << 1998 << 5  << true;
    QTest::newRow("year-shown")         << "vuosi"    << 2024  << QDate() << 2024 << 5  << false;
    QTest::newRow("year-first")         << "vuosi"    << 1     << QDate() << 1    << 5  << true;
    QTest::newRow("year-last")          << "vuosi"    << 9999  << QDate() << 9999 << 5  << true;
    QTest::newRow("year-0")             << "vuosi"    << 0     << QDate() << 2024 << 5  << false;
    QTest::newRow("year-10000")         << "vuosi"    << 10000 << QDate() << 2024 << 5  << false;
    QTest::newRow("day-in-month")       << "paiva"    << 0 << QDate(2024, 5, 31)  << 2024 << 5  << false;
    QTest::newRow("day-next-month")     << "paiva"    << 0 << QDate(2024, 6, 1)   << 2024 << 6  << true;
    QTest::newRow("day-next-year")      << "paiva"    << 0 << QDate(2025, 1, 5)   << 2025 << 1  << true;
    QTest::newRow("day-year-before")    << "paiva"    << 0 << QDate(2023, 5, 2)   << 2023 << 5  << true;
    QTest::newRow("day-before-year-1")  << "paiva"    << 0 << QDate(-1, 12, 31)   << 2024 << 5  << false;
    QTest::newRow("day-after-9999")     << "paiva"    << 0 << QDate(10000, 1, 1)  << 2024 << 5  << false;
    QTest::newRow("day-invalid")        << "paiva"    << 0 << QDate()             << 2024 << 5  << false;
    // clang-format on
}

// A change is one signal, sent when the state already shows the new month and its year's week
// anchor, and names the month left; no change is no signal.
void tst_tila::Siirtyminen()
{
    QFETCH(QString, toimi);
    QFETCH(int, arvo);
    QFETCH(QDate, paiva);
    QFETCH(int, vuosi);
    QFETCH(int, kuukausi);
    QFETCH(bool, vaihtui);

    CKalenterinTila tila(QDate(2024, 5, 15));
    QCOMPARE(tila.Vuosi(), 2024);
    QCOMPARE(tila.Kuukausi(), 5);
    QList<QList<int>> nahdyt;
    QDate ankkuri;
    connect(&tila, &CKalenterinTila::Vaihtui, this, [&](int pVuosi, int pKuukausi) {
        nahdyt.append({ pVuosi, pKuukausi, tila.Vuosi(), tila.Kuukausi() });
        ankkuri = tila.ViikkoAnkkuri();
    });

    if (toimi == QLatin1String("kuukausi"))
        tila.ValitseKuukausi(arvo);
    else if (toimi == QLatin1String("vuosi"))
        QCOMPARE(tila.ValitseVuosi(arvo), vaihtui);
    else
        tila.SiirryPaivaan(paiva);

    QCOMPARE(tila.Vuosi(), vuosi);
    QCOMPARE(tila.Kuukausi(), kuukausi);
    if (!vaihtui) {
        QCOMPARE(nahdyt, QList<QList<int>>());
        return;
    }
    QCOMPARE(nahdyt, QList<QList<int>>({ { 2024, 5, vuosi, kuukausi } }));
    // The anchor lies in ISO week 1 of the shown year.
    int viikonVuosi = 0;
    QCOMPARE(ankkuri.weekNumber(&viikonVuosi), 1);
    QCOMPARE(viikonVuosi, vuosi);
}

void tst_tila::AloitaZoomaus_data()
{
    QTest::addColumn<std::optional<int>>("tallennettu");
    QTest::addColumn<int>("suurin");
    QTest::addColumn<int>("odotettu");
    // clang-format off
    QTest::newRow("kept")           << std::optional<int>(175) << 300 << 175;
    QTest::newRow("too-large")      << std::optional<int>(800) << 275 << 275;
    QTest::newRow("screen-too-small") << std::optional<int>(200) << 100 << 100;
    QTest::newRow("none")           << std::optional<int>()    << 300 << 100;
    QTest::newRow("none-comfortable") << std::optional<int>()  << 300 << 175;
    QTest::newRow("none-comfortable-too-large") << std::optional<int>() << 150 << 150;
    QTest::newRow("stored-wins-over-comfortable") << std::optional<int>(100) << 300 << 100;
    QTest::newRow("between-steps")  << std::optional<int>(130) << 300 << 100;
    QTest::newRow("below-designed") << std::optional<int>(50)  << 300 << 100;
    QTest::newRow("zero")           << std::optional<int>(0)   << 300 << 100;
    QTest::newRow("negative-step")  << std::optional<int>(-25) << 300 << 100;
    // clang-format on
}

void tst_tila::AloitaZoomaus()
{
    QFETCH(std::optional<int>, tallennettu);
    QFETCH(int, suurin);
    QFETCH(int, odotettu);
    // The rows named "comfortable" start on a screen that would take 175 %, the others on one
    // that takes the designed size.
    const int mukava = QByteArray(QTest::currentDataTag()).contains("comfortable") ? 175 : 100;
    CKalenterinTila tila(QDate(2024, 5, 15));
    tila.AloitaZoomaus(tallennettu, suurin, mukava);
    QCOMPARE(tila.Zoomaus(), odotettu);
    QCOMPARE(tila.TallennettavaZoomaus(), odotettu);
}

void tst_tila::MukavaZoomaus_data()
{
    QTest::addColumn<int>("korkeus");
    QTest::addColumn<int>("odotettu");
    // clang-format off
    // The designed height is 446 px: 558 at 125 %, 669 at 150 %, 781 at 175 %, 892 at 200 %.
    QTest::newRow("1366x768")  << 768  << 100;
    QTest::newRow("900")       << 900  << 100;
    QTest::newRow("1080")      << 1080 << 125;
    QTest::newRow("1080-panel") << 1040 << 125;
    QTest::newRow("1200")      << 1200 << 125;
    QTest::newRow("1440")      << 1440 << 175;
    QTest::newRow("2160")      << 2160 << 250;
    QTest::newRow("tiny")      << 300  << 100;
    // clang-format on
}

void tst_tila::MukavaZoomaus()
{
    QFETCH(int, korkeus);
    QFETCH(int, odotettu);
    QCOMPARE(CKalenterinTila::MukavaZoomaus(korkeus, Suunniteltu.height()), odotettu);
}

void tst_tila::Zoomaa_data()
{
    QTest::addColumn<int>("alku");
    QTest::addColumn<int>("pyydetty");
    QTest::addColumn<int>("suurin");
    QTest::addColumn<int>("odotettu");
    // clang-format off
    QTest::newRow("up")             << 100 << 125 << 300 << 125;
    QTest::newRow("down")           << 150 << 125 << 300 << 125;
    QTest::newRow("same")           << 150 << 150 << 300 << 150;
    QTest::newRow("below-designed") << 125 << 75  << 300 << 100;
    QTest::newRow("above-screen")   << 125 << 400 << 225 << 225;
    QTest::newRow("at-screen")      << 225 << 250 << 225 << 225;
    // clang-format on
}

void tst_tila::Zoomaa()
{
    QFETCH(int, alku);
    QFETCH(int, pyydetty);
    QFETCH(int, suurin);
    QFETCH(int, odotettu);
    CKalenterinTila tila(QDate(2024, 5, 15));
    tila.AloitaZoomaus(alku, 800);
    QCOMPARE(tila.Zoomaa(pyydetty, suurin), odotettu != alku);
    QCOMPARE(tila.Zoomaus(), odotettu);
}

void tst_tila::SuurinMahtuva_data()
{
    QTest::addColumn<QSize>("tila");
    QTest::addColumn<int>("odotettu");
    // clang-format off
    // 1920 × 1080 less a frame: 450 % would be wide enough, but 250 % is too high.
    QTest::newRow("full-hd")      << QSize(1912, 1048)   << 225;
    QTest::newRow("800x600")      << QSize(792, 568)     << 125;
    // 562 × 1.25 = 702.5 and 446 × 1.25 = 557.5 round up, as the controls' twips do.
    QTest::newRow("exact-125")    << QSize(703, 558)     << 125;
    QTest::newRow("pixel-short")  << QSize(702, 558)     << 100;
    QTest::newRow("designed")     << QSize(562, 446)     << 100;
    QTest::newRow("none-fits")    << QSize(100, 100)     << 100;
    QTest::newRow("limit")        << QSize(20000, 20000) << 800;
    // clang-format on
}

void tst_tila::SuurinMahtuva()
{
    QFETCH(QSize, tila);
    QFETCH(int, odotettu);
    QCOMPARE(CKalenterinTila::SuurinMahtuva(tila, Suunniteltu), odotettu);
}

// Maximised, the step is what the area holds and the keys change nothing; restored, the window
// goes back to the step it had, which is also the one kept in the settings meanwhile.
void tst_tila::Suurennus()
{
    CKalenterinTila tila(QDate(2024, 5, 15));
    QVERIFY(tila.Zoomaa(125, 300));
    tila.SovitaSuurennettuun(QSize(1920, 1080), Suunniteltu); // not maximised: no effect
    QCOMPARE(tila.Zoomaus(), 125);
    QVERIFY(!tila.AsetaSuurennettu(false));

    QVERIFY(tila.AsetaSuurennettu(true));
    QVERIFY(tila.Suurennettu());
    tila.SovitaSuurennettuun(QSize(1920, 1080), Suunniteltu);
    QCOMPARE(tila.Zoomaus(), 225);
    QCOMPARE(tila.TallennettavaZoomaus(), 125);
    QVERIFY(!tila.Zoomaa(100, 300));
    QCOMPARE(tila.Zoomaus(), 225);
    tila.SovitaSuurennettuun(QSize(800, 600), Suunniteltu);
    QCOMPARE(tila.Zoomaus(), 125);
    tila.SovitaSuurennettuun(QSize(1280, 1024), Suunniteltu);
    QCOMPARE(tila.Zoomaus(), 225);
    QVERIFY(!tila.AsetaSuurennettu(true));
    QCOMPARE(tila.TallennettavaZoomaus(), 125);

    QVERIFY(tila.AsetaSuurennettu(false));
    QCOMPARE(tila.Zoomaus(), 125);
    QCOMPARE(tila.TallennettavaZoomaus(), 125);
    QVERIFY(tila.Zoomaa(150, 300));
}

void tst_tila::Rullaus_data()
{
    QTest::addColumn<QList<int>>("kaannot");
    QTest::addColumn<QList<int>>("lovet");
    // clang-format off
    QTest::newRow("notch-up")      << QList<int> { 120 }            << QList<int> { 1 };
    QTest::newRow("notch-down")    << QList<int> { -120 }           << QList<int> { -1 };
    QTest::newRow("two-at-once")   << QList<int> { 240 }            << QList<int> { 2 };
    QTest::newRow("halves")        << QList<int> { 60, 60, 60 }     << QList<int> { 0, 1, 0 };
    QTest::newRow("touchpad")      << QList<int> { 40, 40, 40, 50 } << QList<int> { 0, 0, 1, 0 };
    QTest::newRow("back-and-forth")<< QList<int> { 100, -100, 20 }  << QList<int> { 0, 0, 0 };
    QTest::newRow("rest-kept")     << QList<int> { -100, -30, -110 } << QList<int> { 0, -1, -1 };
    // clang-format on
}

// A notch is 120 eighths of a degree; a touchpad's small turns add up, and a turn back cancels.
void tst_tila::Rullaus()
{
    QFETCH(QList<int>, kaannot);
    QFETCH(QList<int>, lovet);
    CKalenterinTila tila(QDate(2024, 5, 15));
    QList<int> saadut;
    for (const int kulma : std::as_const(kaannot))
        saadut << tila.Rullaa(kulma);
    QCOMPARE(saadut, lovet);
}

void tst_tila::Keskiyo_data()
{
    QTest::addColumn<QDateTime>("nyt");
    QTest::addColumn<qint64>("odotettu"); // ms to the timer
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone helsinki("Europe/Helsinki");
    constexpr qint64 Tunti = 3600 * 1000;
    // clang-format off
    QTest::newRow("noon")          << QDateTime(QDate(2024, 5, 15), QTime(12, 0), utc)     << 12 * Tunti + 1000;
    QTest::newRow("second-before") << QDateTime(QDate(2024, 5, 15), QTime(23, 59, 59), utc) << qint64(2000);
    QTest::newRow("at-midnight")   << QDateTime(QDate(2024, 5, 15), QTime(0, 0), utc)      << 24 * Tunti + 1000;
    QTest::newRow("year-end")      << QDateTime(QDate(2024, 12, 31), QTime(18, 0), utc)    << 6 * Tunti + 1000;
    if (helsinki.isValid()) {
        // The night the clocks go forward the day has 23 hours; back, 25.
        QTest::newRow("spring-forward") << QDateTime(QDate(2024, 3, 31), QTime(0, 30), helsinki)
                                        << 22 * Tunti + Tunti / 2 + 1000;
        QTest::newRow("fall-back")      << QDateTime(QDate(2024, 10, 27), QTime(0, 30), helsinki)
                                        << 24 * Tunti + Tunti / 2 + 1000;
    }
    // clang-format on
}

// On the real clock a precise single-shot timer runs out one second after the next midnight of
// the clock's own time zone.
void tst_tila::Keskiyo()
{
    QFETCH(QDateTime, nyt);
    QFETCH(qint64, odotettu);
    CKalenterinTila tila;
    tila.AsetaKello([nyt] { return nyt; });
    QCOMPARE(tila.Tanaan(), nyt.date());
    tila.AjastaKeskiyo();
    QTimer *ajastin = Ajastin(tila);
    QVERIFY(ajastin);
    QVERIFY(ajastin->isActive() && ajastin->isSingleShot());
    QCOMPARE(ajastin->timerType(), Qt::PreciseTimer);
    QCOMPARE(qint64(ajastin->interval()), odotettu);
}

// Today turns at the timer, and on activation after a sleep through which no timer ran; a view
// already marked for today hears nothing.
void tst_tila::PaivanVaihto()
{
    QDateTime nyt(QDate(2024, 5, 15), QTime(23, 59, 59), QTimeZone::utc());
    CKalenterinTila tila;
    tila.AsetaKello([&nyt] { return nyt; });
    const int vuosi = tila.Vuosi(), kuukausi = tila.Kuukausi();
    // As the window does: every change of day redraws the view, which marks today anew.
    QList<QDate> merkityt;
    connect(
        &tila, &CKalenterinTila::PaivaVaihtui, this, [&] { merkityt << tila.MerkitseTanaan(); });
    QCOMPARE(tila.MerkitseTanaan(), QDate(2024, 5, 15));
    tila.AjastaKeskiyo();
    QTimer *ajastin = Ajastin(tila);
    QVERIFY(ajastin);
    tila.Tarkista();
    QCOMPARE(merkityt, QList<QDate>());

    nyt = QDateTime(QDate(2024, 5, 16), QTime(0, 0, 1), QTimeZone::utc());
    QVERIFY(QMetaObject::invokeMethod(ajastin, "timeout"));
    QCOMPARE(merkityt, QList<QDate>({ QDate(2024, 5, 16) }));
    QVERIFY(ajastin->isActive());
    QCOMPARE(ajastin->interval(), 24 * 3600 * 1000);
    tila.Tarkista();
    QCOMPARE(merkityt.size(), 1);

    // The machine slept over two midnights.
    nyt = QDateTime(QDate(2024, 5, 18), QTime(9, 0), QTimeZone::utc());
    tila.Tarkista();
    QCOMPARE(merkityt, QList<QDate>({ QDate(2024, 5, 16), QDate(2024, 5, 18) }));
    QCOMPARE(ajastin->interval(), 15 * 3600 * 1000 + 1000);
    // The shown month is the user's: today's turn does not move it.
    QCOMPARE(tila.Vuosi(), vuosi);
    QCOMPARE(tila.Kuukausi(), kuukausi);
}

// A fixed today never turns, whatever the clock says, and no timer is made.
void tst_tila::KiinteaPaiva()
{
    CKalenterinTila tila(QDate(2024, 2, 10));
    tila.AsetaKello([] { return QDateTime(QDate(2030, 1, 1), QTime(12, 0), QTimeZone::utc()); });
    QSignalSpy vaihdot(&tila, &CKalenterinTila::PaivaVaihtui);
    QCOMPARE(tila.Tanaan(), QDate(2024, 2, 10));
    QCOMPARE(tila.MerkitseTanaan(), QDate(2024, 2, 10));
    tila.AjastaKeskiyo();
    QVERIFY(!Ajastin(tila));
    tila.Tarkista();
    QCOMPARE(vaihdot.size(), 0);
    QCOMPARE(tila.Kuukausi(), 2);
}

QTEST_GUILESS_MAIN(tst_tila)
#include "tst_tila.moc"
