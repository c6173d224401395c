// One Kuuvaro per user: the listening side offscreen, spoken to by plain QLocalSocket clients,
// and the choice of the socket's folder.

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "kalenteri/AinoaKuuvaro.h"

namespace {

// A client that connects to pPolku; nullptr when it cannot.
std::unique_ptr<QLocalSocket> Yhdista(const QString &pPolku)
{
    auto asiakas = std::make_unique<QLocalSocket>();
    asiakas->connectToServer(pPolku);
    if (!asiakas->waitForConnected(2000))
        return nullptr;
    return asiakas;
}

// A socket file that nobody listens on, as a crash leaves it.
bool JataKuollutPistoke(const QString &pPolku)
{
    const int kahva = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un osoite {};
    osoite.sun_family = AF_UNIX;
    const QByteArray nimi = QFile::encodeName(pPolku);
    std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()) + 1);
    const bool ok = ::bind(kahva, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) == 0;
    ::close(kahva);
    return ok && QFile::exists(pPolku);
}

mode_t Tila(const QString &pPolku)
{
    struct stat tila = {};
    return ::lstat(QFile::encodeName(pPolku).constData(), &tila) == 0 ? tila.st_mode : 0;
}

} // namespace

class tst_ainoa : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void PyyntoNostaaIkkunan();
    void ToinenKaynnistysPyytaa();
    void KuollutPistokeEiEsta();
    void PistokeOnVainKayttajan();
    void MuutViestitEivatNayta_data();
    void MuutViestitEivatNayta();
    void HiljaisetAsiakkaatEivatTuki();
    void PistokkeenKansio_data();
    void PistokkeenKansio();

private:
    std::unique_ptr<QTemporaryDir> Kansio;
    QString Polku;
};

void tst_ainoa::init()
{
    Kansio = std::make_unique<QTemporaryDir>();
    QVERIFY(Kansio->isValid());
    Polku = Kansio->filePath(QStringLiteral("kuuvaro.socket"));
}

void tst_ainoa::PyyntoNostaaIkkunan()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    QWidget ikkuna;
    connect(&ainoa, &CAinoaKuuvaro::NaytaPyydetty, &ikkuna, [&ikkuna] { NostaEsiin(ikkuna); });
    ikkuna.showMinimized();
    QTRY_VERIFY(ikkuna.isMinimized());

    const auto asiakas = Yhdista(Polku);
    QVERIFY(asiakas);
    asiakas->write(CAinoaKuuvaro::Pyyntosana.data(), CAinoaKuuvaro::Pyyntosana.size());
    QTRY_VERIFY(!ikkuna.isMinimized());
    QVERIFY(ikkuna.isVisible());

    // A hidden window is shown again as well.
    ikkuna.hide();
    const auto toinen = Yhdista(Polku);
    QVERIFY(toinen);
    toinen->write(CAinoaKuuvaro::Pyyntosana.data(), CAinoaKuuvaro::Pyyntosana.size());
    QTRY_VERIFY(ikkuna.isVisible());
}

void tst_ainoa::ToinenKaynnistysPyytaa()
{
    CAinoaKuuvaro ensimmainen;
    QCOMPARE(ensimmainen.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    QSignalSpy pyynnot(&ensimmainen, &CAinoaKuuvaro::NaytaPyydetty);
    CAinoaKuuvaro toinen;
    QCOMPARE(toinen.Aloita(Polku), CAinoaKuuvaro::Tila::Toinen);
    QTRY_COMPARE(pyynnot.count(), 1);
    // The second did not take the first one's place.
    CAinoaKuuvaro kolmas;
    QCOMPARE(kolmas.Aloita(Polku), CAinoaKuuvaro::Tila::Toinen);
    QTRY_COMPARE(pyynnot.count(), 2);
}

void tst_ainoa::KuollutPistokeEiEsta()
{
    QVERIFY(JataKuollutPistoke(Polku));
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);
    CAinoaKuuvaro toinen;
    QCOMPARE(toinen.Aloita(Polku), CAinoaKuuvaro::Tila::Toinen);
    QTRY_COMPARE(pyynnot.count(), 1);
}

void tst_ainoa::PistokeOnVainKayttajan()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    const mode_t tila = Tila(Polku);
    QVERIFY(S_ISSOCK(tila));
    QCOMPARE(tila & 077, mode_t(0));
}

// Whatever else arrives is read no further than the request word allows and shows nothing;
// the server goes on answering a proper request afterwards.
void tst_ainoa::MuutViestitEivatNayta_data()
{
    QTest::addColumn<QByteArray>("viesti");
    QTest::addColumn<bool>("nayttaa");
    QTest::newRow("rubbish") << QByteArray("avaa /etc/passwd\n") << false;
    QTest::newRow("word-cut-short") << QByteArray("kuuvaro-na") << false;
    QTest::newRow("word-in-capitals") << QByteArray("KUUVARO-NAYTA\n") << false;
    QTest::newRow("oversize") << QByteArray(4 * 1024 * 1024, 'x') << false;
    QTest::newRow("word-and-more-after-it")
        << CAinoaKuuvaro::Pyyntosana.toByteArray() + QByteArray(1024 * 1024, 'y') << true;
}

void tst_ainoa::MuutViestitEivatNayta()
{
    QFETCH(QByteArray, viesti);
    QFETCH(bool, nayttaa);

    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);

    const auto asiakas = Yhdista(Polku);
    QVERIFY(asiakas);
    asiakas->write(viesti);
    asiakas->flush();
    // The server hangs up after what it reads.
    QTRY_COMPARE_WITH_TIMEOUT(asiakas->state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(pyynnot.count(), nayttaa ? 1 : 0);

    const auto oikea = Yhdista(Polku);
    QVERIFY(oikea);
    oikea->write(CAinoaKuuvaro::Pyyntosana.data(), CAinoaKuuvaro::Pyyntosana.size());
    QTRY_COMPARE(pyynnot.count(), nayttaa ? 2 : 1);
}

// Clients that connect and say nothing are hung up on after a while, and more of them than the
// server reads at once are hung up on at once; the window's event loop never waits on them.
void tst_ainoa::HiljaisetAsiakkaatEivatTuki()
{
    CAinoaKuuvaro ainoa;
    QCOMPARE(ainoa.Aloita(Polku), CAinoaKuuvaro::Tila::Ensimmainen);
    QSignalSpy pyynnot(&ainoa, &CAinoaKuuvaro::NaytaPyydetty);

    std::vector<std::unique_ptr<QLocalSocket>> hiljaiset;
    for (int i = 0; i < 20; ++i) {
        hiljaiset.push_back(Yhdista(Polku));
        QVERIFY(hiljaiset.back());
    }
    bool ajastin = false;
    QTimer::singleShot(50, [&ajastin] { ajastin = true; });
    QTRY_VERIFY(ajastin); // the event loop runs while they are connected
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(hiljaiset.begin(), hiljaiset.end(),
            [](const auto &a) { return a->state() == QLocalSocket::UnconnectedState; }),
        10000);
    QCOMPARE(pyynnot.count(), 0);

    const auto oikea = Yhdista(Polku);
    QVERIFY(oikea);
    oikea->write(CAinoaKuuvaro::Pyyntosana.data(), CAinoaKuuvaro::Pyyntosana.size());
    QTRY_COMPARE(pyynnot.count(), 1);
}

// Where the socket goes: the runtime folder when it is private, else a private folder of our own
// in the temporary folder; a folder that anybody else could reach is never used.
void tst_ainoa::PistokkeenKansio_data()
{
    QTest::addColumn<QString>("ajokansio"); // "": XDG_RUNTIME_DIR unset
    QTest::addColumn<int>("ajokansionTila");
    QTest::addColumn<QString>("varakansio"); // what stands at TMPDIR/kuuvaro-UID beforehand
    QTest::addColumn<QString>("odotettu"); // "ajo", "vara" or "" for none
    QTest::newRow("private-runtime-folder") << "ajo" << 0700 << ""
                                            << "ajo";
    QTest::newRow("runtime-folder-open-to-others") << "ajo" << 0755 << ""
                                                   << "vara";
    QTest::newRow("runtime-folder-unset-made-private") << "" << 0 << ""
                                                       << "vara";
    QTest::newRow("runtime-folder-relative") << "suhteellinen" << 0700 << ""
                                             << "vara";
    QTest::newRow("fallback-exists-private") << "" << 0 << "kansio-0700"
                                             << "vara";
    QTest::newRow("fallback-open-to-others") << "" << 0 << "kansio-0777"
                                             << "";
    QTest::newRow("fallback-is-a-link") << "" << 0 << "linkki"
                                        << "";
    QTest::newRow("fallback-is-a-file") << "" << 0 << "tiedosto"
                                        << "";
    if (::geteuid() == 0)
        QTest::newRow("fallback-of-another-user") << "" << 0 << "toisen"
                                                  << "";
}

void tst_ainoa::PistokkeenKansio()
{
    QFETCH(QString, ajokansio);
    QFETCH(int, ajokansionTila);
    QFETCH(QString, varakansio);
    QFETCH(QString, odotettu);

    const QByteArray vanhaAjo = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray vanhaTmp = qgetenv("TMPDIR");
    const auto palauta = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", vanhaAjo);
        qputenv("TMPDIR", vanhaTmp);
    });

    const QString ajo = ajokansio == QLatin1String("suhteellinen")
        ? ajokansio
        : Kansio->filePath(QStringLiteral("ajo"));
    if (ajokansio.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        QVERIFY(QDir().mkpath(Kansio->filePath(QStringLiteral("ajo"))));
        QVERIFY(::chmod(QFile::encodeName(Kansio->filePath(QStringLiteral("ajo"))).constData(),
                    mode_t(ajokansionTila))
            == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ajo));
    }
    const QString tmp = Kansio->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString vara = tmp + QStringLiteral("/kuuvaro-") + QString::number(::geteuid());
    const QByteArray varaNimi = QFile::encodeName(vara);
    if (varakansio == QLatin1String("kansio-0700") || varakansio == QLatin1String("kansio-0777")
        || varakansio == QLatin1String("toisen")) {
        QVERIFY(QDir().mkdir(vara));
        QVERIFY(
            ::chmod(varaNimi.constData(), varakansio == QLatin1String("kansio-0777") ? 0777 : 0700)
            == 0);
        if (varakansio == QLatin1String("toisen"))
            QVERIFY(::chown(varaNimi.constData(), 54321, 54321) == 0);
    } else if (varakansio == QLatin1String("linkki")) {
        QVERIFY(QDir().mkdir(Kansio->filePath(QStringLiteral("muualla"))));
        QVERIFY(QFile::link(Kansio->filePath(QStringLiteral("muualla")), vara));
    } else if (varakansio == QLatin1String("tiedosto")) {
        QFile tiedosto(vara);
        QVERIFY(tiedosto.open(QIODevice::WriteOnly));
    }

    QString virhe;
    const QString polku = CAinoaKuuvaro::PistokkeenPolku(virhe);
    if (odotettu == QLatin1String("ajo")) {
        QCOMPARE(polku, ajo + QStringLiteral("/fi.kuuvaro.kuuvaro.socket"));
    } else if (odotettu == QLatin1String("vara")) {
        QCOMPARE(polku, vara + QStringLiteral("/fi.kuuvaro.kuuvaro.socket"));
        QVERIFY(S_ISDIR(Tila(vara)));
        QCOMPARE(Tila(vara) & 0777, mode_t(0700));
    } else {
        QCOMPARE(polku, QString());
        QVERIFY(!virhe.isEmpty());
        // Nothing was changed on a folder that is not to be trusted.
        if (varakansio == QLatin1String("kansio-0777"))
            QCOMPARE(Tila(vara) & 0777, mode_t(0777));
    }
}

QTEST_MAIN(tst_ainoa)
#include "tst_ainoa.moc"
