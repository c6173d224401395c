// Kuuvaro's speed figures, printed for people, not checked. Offscreen, in this process: a year
// change through the year box, the date rules alone, a name search that finds nothing and a
// flood of clients on the one-window socket. On a
// real X server (an Xvfb of its own) against three Qt windows of the same size, an empty one,
// one with a single word and one with QCalendarWidget: start-up time, instructions and memory to
// the first paint, a year change typed into the year box against a page change of
// QCalendarWidget, a zoom step by its keys and the year change at 200 % against 100 %, and
// memory with a huge name-day file. Without a display: the iCalendar
// export's peak memory for one year and for a hundred, and its instructions per year.
// `make bench` builds and starts it.

#include <QApplication>
#include <QCalendarWidget>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "funktiot/CKalenteriFunktiot.h"
#include "kalenteri/AinoaKuuvaro.h"
#include "kalenteri/frmKalenteri.h"
#include "nimet/Nimipaivat.h"
#include "ohjaimet/Twipit.h"

namespace {

// The day the window is opened on: May, a month with flag days and a weekday holiday.
const QDate Tanaan(2024, 5, 10);

qint64 Nyt()
{
    timespec nyt {};
    clock_gettime(CLOCK_MONOTONIC, &nyt);
    return static_cast<qint64>(nyt.tv_sec) * 1000000000LL + nyt.tv_nsec;
}

// The value below which pOsuus of the samples lie (nearest rank).
double Prosenttipiste(std::vector<double> pNaytteet, double pOsuus)
{
    if (pNaytteet.empty())
        return 0.0;
    std::sort(pNaytteet.begin(), pNaytteet.end());
    const auto indeksi = static_cast<std::size_t>(pOsuus * double(pNaytteet.size() - 1) + 0.5);
    return pNaytteet[std::min(indeksi, pNaytteet.size() - 1)];
}

// A text without arguments is printed as it is, so that no % in it is taken for a format.
void Tulosta(const char *pMuoto, auto... pArvot)
{
    if constexpr (sizeof...(pArvot) == 0)
        std::fputs(pMuoto, stdout);
    else
        std::printf(pMuoto, pArvot...);
    std::fflush(stdout);
}

// Years 1..9999 typed into the year box of a shown window, each timed from the text change until
// the handler has redrawn the month; with pMaalaa also until the window has been painted.
std::vector<double> VuodenVaihdot(frmKalenteri &pIkkuna, bool pMaalaa)
{
    auto *txtVuosi = pIkkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
    std::vector<double> ajat;
    ajat.reserve(9999);
    QElapsedTimer kello;
    for (int v = 1; v <= 9999; ++v) {
        const QString teksti = QString::number(v);
        kello.start();
        txtVuosi->setText(teksti);
        if (pMaalaa)
            pIkkuna.repaint();
        ajat.push_back(double(kello.nsecsElapsed()) / 1e6);
        // Paint requests and deferred deletions are handled between changes, as between the
        // user's keystrokes, and not counted.
        QCoreApplication::processEvents();
    }
    return ajat;
}

void VuodenVaihto()
{
    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    Tulosta("\n1. Vuoden vaihto vuosiruudun kautta, vuodet 1..9999 (ms):\n");
    Tulosta("   %-34s %8s %8s %8s %8s\n", "", "mediaani", "p90", "p99", "suurin");
    const struct
    {
        const char *Nimi;
        bool Maalaa;
    } kierrokset[] = {
        { "käsittelijä, 1. kierros", false },
        { "käsittelijä, 2. kierros", false },
        { "käsittelijä + ikkunan maalaus", true },
    };
    for (const auto &kierros : kierrokset) {
        const std::vector<double> ajat = VuodenVaihdot(ikkuna, kierros.Maalaa);
        Tulosta("   %-34s %8.3f %8.3f %8.3f %8.3f\n", kierros.Nimi, Prosenttipiste(ajat, 0.5),
            Prosenttipiste(ajat, 0.9), Prosenttipiste(ajat, 0.99),
            *std::max_element(ajat.begin(), ajat.end()));
    }
    Tulosta("   tavoite: mediaani < 0,5 ms, p99 < 2 ms (käsittelijä)\n");
}

// Easter and the fifteen feasts of every year 1..9999, best of five rounds.
void Saannot(const PaivaTekstit &pTiedosto)
{
    const CKalenteriFunktiot funktiot;
    qint64 summa = 0; // read at the end, so the compiler cannot drop the work
    double parasSaannot = 1e300;
    double parasTekstit = 1e300;
    for (int kierros = 0; kierros < 5; ++kierros) {
        QElapsedTimer kello;
        kello.start();
        for (int v = 1; v <= 9999; ++v) {
            const QDate p = funktiot.LaskePaasiainen(v);
            summa += p.toJulianDay();
            const QDate paivat[] = { funktiot.LaskeLaskiaisSunnuntai(p),
                funktiot.LaskeLaskiaisTiistai(p), funktiot.LaskeMarianPaiva(p),
                funktiot.LaskePalmuSunnuntai(p), funktiot.LaskePitkaPerjantai(p),
                funktiot.LaskeToinenPaasiaisPaiva(p), funktiot.LaskeRukousSunnuntai(p),
                funktiot.LaskeAitienpaiva(v), funktiot.LaskeKaatuneidenMuistoPaiva(v),
                funktiot.LaskeHelaTorstai(p), funktiot.LaskeHelluntai(p), funktiot.LaskeJuhannus(v),
                funktiot.LaskePyhainPaiva(v), funktiot.LaskeIsanPaiva(v) };
            for (const QDate &paiva : paivat)
                summa += paiva.toJulianDay();
        }
        parasSaannot = std::min(parasSaannot, double(kello.nsecsElapsed()) / 9999.0);

        PaivaTekstit nimet = pTiedosto;
        kello.start();
        for (int v = 1; v <= 9999; ++v) {
            PalautaNimet(nimet, pTiedosto);
            ValmisteleVuosi(nimet, v, funktiot);
        }
        parasTekstit = std::min(parasTekstit, double(kello.nsecsElapsed()) / 9999.0);
        summa += nimet[1][1].size();
    }
    Tulosta("\n2. Säännöt yksin, vuodet 1..9999, paras viidestä kierroksesta:\n");
    Tulosta("   pääsiäinen ja 14 muuta pyhää            %8.3f µs/vuosi\n", parasSaannot / 1000.0);
    Tulosta("   vuoden päivätekstit (palautus, karkauspäivä, pyhät)  %8.3f µs/vuosi\n",
        parasTekstit / 1000.0);
    Tulosta("   (tarkistussumma %lld)\n", static_cast<long long>(summa));
}

// Answers the search's input box with pHaettava and its message with OK as soon as each is
// shown, with no polling delay in the figure.
class CVastaaja : public QObject
{
public:
    explicit CVastaaja(QString pHaettava)
        : Haettava(std::move(pHaettava))
    {
    }

protected:
    bool eventFilter(QObject *pKohde, QEvent *pTapahtuma) override
    {
        if (pTapahtuma->type() != QEvent::Show)
            return false;
        if (auto *kysely = qobject_cast<QInputDialog *>(pKohde)) {
            QTimer::singleShot(0, kysely, [this, kysely] {
                kysely->setTextValue(Haettava);
                kysely->accept();
            });
        } else if (auto *viesti = qobject_cast<QMessageBox *>(pKohde)) {
            QTimer::singleShot(0, viesti, [viesti] { viesti->button(QMessageBox::Ok)->click(); });
        }
        return false;
    }

private:
    QString Haettava;
};

void Haku(const PaivaTekstit &pTiedosto)
{
    const QString haettava = QStringLiteral("Xyzzykäinen");
    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    QCoreApplication::processEvents();
    CVastaaja vastaaja(haettava);
    qApp->installEventFilter(&vastaaja);
    auto *ntnEtsi = ikkuna.findChild<QPushButton *>(QStringLiteral("ntnEtsi"));
    std::vector<double> ajat;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer kello;
        kello.start();
        ntnEtsi->click();
        ajat.push_back(double(kello.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    qApp->removeEventFilter(&vastaaja);

    // The comparison the search makes, over every day text of the year and nothing else.
    PaivaTekstit nimet = pTiedosto;
    CKalenteriFunktiot funktiot;
    ValmisteleVuosi(nimet, Tanaan.year(), funktiot);
    std::vector<double> vertailut;
    int osumia = 0;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer kello;
        kello.start();
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= QDate(2000, m, 1).daysInMonth(); ++d)
                osumia += nimet[d][m].contains(haettava, Qt::CaseInsensitive);
        }
        vertailut.push_back(double(kello.nsecsElapsed()) / 1e3);
    }

    Tulosta("\n3. Haku, joka ei löydä mitään (\"%s\") koko vuodesta:\n", qPrintable(haettava));
    Tulosta("   napista viestin sulkemiseen, kysely ja viesti mukana  mediaani %8.3f ms, p99 "
            "%8.3f ms\n",
        Prosenttipiste(ajat, 0.5), Prosenttipiste(ajat, 0.99));
    Tulosta("   pelkkä vertailu 366 päivätekstiin                     mediaani %8.3f µs "
            "(%d osumaa)\n",
        Prosenttipiste(vertailut, 0.5), osumia);
}

// A name padded to pLeveys characters: printf pads bytes, and the names hold letters like ä.
QByteArray Sarake(const QString &pTeksti, int pLeveys)
{
    return pTeksti.leftJustified(pLeveys).toUtf8();
}

// An X server of the benchmark's own on a free display, with no window manager, as users' windows
// meet a real platform: the offscreen platform skips much of what xcb costs at start-up and ranks
// the peers differently. It goes with its owner on every way out: the destructor stops it, and the
// kernel sends it SIGTERM if the benchmark dies before that.
class CXvfb
{
public:
    ~CXvfb()
    {
        if (Prosessi.state() == QProcess::NotRunning)
            return;
        Prosessi.terminate();
        if (!Prosessi.waitForFinished(5000)) {
            Prosessi.kill();
            Prosessi.waitForFinished();
        }
    }

    // Starts the server and waits until it answers; false, with the reason printed, if it does not.
    bool Kaynnista()
    {
        Prosessi.setProgram(QStringLiteral("Xvfb"));
        // -displayfd picks the first free display and writes its number when the server is ready.
        Prosessi.setArguments({ QStringLiteral("-displayfd"), QStringLiteral("1"),
            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        Prosessi.setStandardErrorFile(QProcess::nullDevice());
        Prosessi.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        Prosessi.start();
        if (!Prosessi.waitForStarted(10000)) {
            Tulosta("Xvfb ei käynnistynyt (%s): make bench asentaa sen\n",
                qPrintable(Prosessi.errorString()));
            return false;
        }
        QElapsedTimer kello;
        kello.start();
        while (!Prosessi.canReadLine() && kello.elapsed() < 20000)
            Prosessi.waitForReadyRead(1000);
        bool ok = false;
        const int numero = Prosessi.readLine().trimmed().toInt(&ok);
        if (!ok) {
            Tulosta("Xvfb ei kertonut näytön numeroa\n");
            return false;
        }
        Naytto = QStringLiteral(":%1").arg(numero);
        if (!Vastaa(numero)) {
            Tulosta("Xvfb ei vastaa näytössä %s\n", qPrintable(Naytto));
            return false;
        }
        return true;
    }

    QString Naytto;

private:
    // Opens an X connection on the display's local socket: the server answers a connection
    // set-up with a first byte of 1 once it accepts clients.
    static bool Vastaa(int pNumero)
    {
        const int pistoke = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (pistoke < 0)
            return false;
        sockaddr_un osoite {};
        osoite.sun_family = AF_UNIX;
        std::snprintf(osoite.sun_path, sizeof osoite.sun_path, "/tmp/.X11-unix/X%d", pNumero);
        // Little-endian byte order, protocol 11.0, no authorisation.
        const unsigned char pyynto[12] = { 'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
        unsigned char vastaus = 0;
        const timeval odotus { 10, 0 };
        ::setsockopt(pistoke, SOL_SOCKET, SO_RCVTIMEO, &odotus, sizeof odotus);
        const bool ok =
            ::connect(pistoke, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) == 0
            && ::write(pistoke, pyynto, sizeof pyynto) == sizeof pyynto
            && ::read(pistoke, &vastaus, 1) == 1 && vastaus == 1;
        ::close(pistoke);
        return ok;
    }

    QProcess Prosessi;
};

// What the programs started on the X server share: an empty home of their own, so no settings of
// the user's are read or written, and a working folder holding the shipped name-day file, as a
// user starting the program from its folder has it.
struct CKoti
{
    explicit CKoti(const QString &pNaytto)
    {
        Ymparisto = QProcessEnvironment::systemEnvironment();
        Ymparisto.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        Ymparisto.insert(QStringLiteral("DISPLAY"), pNaytto);
        Ymparisto.remove(QStringLiteral("WAYLAND_DISPLAY"));
        Ymparisto.remove(QStringLiteral("XAUTHORITY"));
        for (const char *muuttuja :
            { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            Ymparisto.insert(QLatin1String(muuttuja), Kansio.path());
        QDir(Kansio.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(Kansio.filePath(QStringLiteral("run")),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Ymparisto.insert(QStringLiteral("XDG_RUNTIME_DIR"), Kansio.filePath(QStringLiteral("run")));
        QFile::copy(
            QStringLiteral(KUUVARO_NIMET_DAT), Kansio.filePath(QStringLiteral("Nimet.Dat")));
    }

    QTemporaryDir Kansio;
    QProcessEnvironment Ymparisto;
};

struct Kaynnistys
{
    double Ms = 0; // process start to first paint
    double SovellusMs = 0; // process start to the application object
    long Kt = 0; // peak memory by the first paint
};

// Starts pOhjelma with the paint meter preloaded and waits for its report: the time from the
// start of the process to its first painted window, and its peak memory by then.
std::optional<Kaynnistys> Kaynnista(const QString &pOhjelma, const QStringList &pArgumentit,
    const QString &pKansio, const QProcessEnvironment &pYmparisto)
{
    QProcess prosessi;
    QProcessEnvironment ymparisto = pYmparisto;
    ymparisto.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KUUVARO_MITTARI));
    prosessi.setProcessEnvironment(ymparisto);
    prosessi.setWorkingDirectory(pKansio);
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 alku = Nyt();
    prosessi.start(pOhjelma, pArgumentit);
    if (!prosessi.waitForFinished(120000)) {
        prosessi.kill();
        prosessi.waitForFinished();
        return std::nullopt;
    }
    const QList<QByteArray> osat = prosessi.readAllStandardOutput().trimmed().split(' ');
    if (osat.size() != 4 || osat[0] != "maalattu")
        return std::nullopt;
    return Kaynnistys { double(osat[2].toLongLong() - alku) / 1e6,
        double(osat[1].toLongLong() - alku) / 1e6, osat[3].toLong() };
}

// A program measured at start-up: the shipped Kuuvaro and the yardsticks of paljas.cpp.
struct COhjelma
{
    QString Nimi;
    QString Tunnus; // names its callgrind profile
    QString Polku;
    QStringList Argumentit;
    std::vector<double> Ajat = {};
    std::vector<double> Sovellus = {};
    std::vector<double> Muisti = {}; // MB
    double Kaskyt = -1; // instructions to the first paint
};

// Indices into the list of programs.
enum { Tyhja, Sana, Kalenteri, Kuuvaro, Vertailtava };

std::vector<COhjelma> Ohjelmat(const QString &pVertailu)
{
    const QString paljas = QStringLiteral(KUUVARO_PALJAS);
    std::vector<COhjelma> ohjelmat = {
        { QStringLiteral("tyhjä ikkuna"), QStringLiteral("tyhja"), paljas, {} },
        { QStringLiteral("yhden sanan ikkuna"), QStringLiteral("sana"), paljas,
            { QStringLiteral("--teksti") } },
        { QStringLiteral("QCalendarWidget"), QStringLiteral("qcalendarwidget"), paljas,
            { QStringLiteral("--kalenteri") } },
        { QStringLiteral("kuuvaro"), QStringLiteral("kuuvaro"), QStringLiteral(KUUVARO_OHJELMA),
            {} },
    };
    // Another build of the program, to see what a change did, measured in the same way.
    if (!pVertailu.isEmpty())
        ohjelmat.push_back({ QStringLiteral("vertailtava kuuvaro"), QStringLiteral("vertailtava"),
            pVertailu, {} });
    return ohjelmat;
}

// What the goals are stated in, gathered from the parts that were run; -1 where a part was not.
struct CTulokset
{
    double VaihtoKuuvaro = -1, VaihtoKalenteri = -1;
    double ZoomausAskel = -1, Vuosi100 = -1, Vuosi200 = -1;
};

double Mediaani(const std::vector<double> &pNaytteet)
{
    return pNaytteet.empty() ? -1 : Prosenttipiste(pNaytteet, 0.5);
}

// pKierrokset rounds in which every program starts once, in an order that turns round by round,
// after one unmeasured start of each that fills the caches of the disk and of fontconfig, as any
// start after the first finds them.
bool Kaynnistykset(std::vector<COhjelma> &pOhjelmat, const CKoti &pKoti, int pKierrokset)
{
    const int n = int(pOhjelmat.size());
    for (COhjelma &ohjelma : pOhjelmat)
        Kaynnista(ohjelma.Polku, ohjelma.Argumentit, pKoti.Kansio.path(), pKoti.Ymparisto);
    for (int i = 0; i < pKierrokset; ++i) {
        for (int j = 0; j < n; ++j) {
            COhjelma &ohjelma = pOhjelmat[(i + j) % n];
            const auto tulos =
                Kaynnista(ohjelma.Polku, ohjelma.Argumentit, pKoti.Kansio.path(), pKoti.Ymparisto);
            if (!tulos) {
                Tulosta("   %s ei raportoinut maalausta\n", qPrintable(ohjelma.Nimi));
                return false;
            }
            ohjelma.Ajat.push_back(tulos->Ms);
            ohjelma.Sovellus.push_back(tulos->SovellusMs);
            ohjelma.Muisti.push_back(double(tulos->Kt) / 1024.0);
        }
    }

    Tulosta("\n4. Käynnistys prosessin alusta ensimmäiseen maalattuun ikkunaan (xcb), %d "
            "kierrosta:\n",
        pKierrokset);
    Tulosta("   %s %9s %9s %9s %16s %22s %12s\n", Sarake(QString(), 22).constData(), "mediaani",
        "pienin", "suurin", "josta Qt:n alku", "÷ tyhjä (kvartiilit)", "huippumuisti");
    for (const COhjelma &ohjelma : pOhjelmat) {
        // The machine's speed drifts over a run, so each program is compared with the empty
        // window of the same round, and the median of those ratios is the figure.
        std::vector<double> suhteet;
        for (std::size_t i = 0; i < ohjelma.Ajat.size(); ++i)
            suhteet.push_back(ohjelma.Ajat[i] / pOhjelmat[Tyhja].Ajat[i]);
        Tulosta("   %s %6.1f ms %6.1f ms %6.1f ms %13.1f ms %6.2f× (%.2f..%.2f) %9.1f MB\n",
            Sarake(ohjelma.Nimi, 22).constData(), Mediaani(ohjelma.Ajat),
            *std::min_element(ohjelma.Ajat.begin(), ohjelma.Ajat.end()),
            *std::max_element(ohjelma.Ajat.begin(), ohjelma.Ajat.end()), Mediaani(ohjelma.Sovellus),
            Prosenttipiste(suhteet, 0.5), Prosenttipiste(suhteet, 0.25),
            Prosenttipiste(suhteet, 0.75), Mediaani(ohjelma.Muisti));
    }
    Tulosta(
        "   (Qt:n alku: prosessin alusta QApplication-olion syntyyn, kirjastojen lataus mukana;\n"
        "    huippumuisti: VmHWM ensimmäisessä maalauksessa, mediaani, MB = 2^20 tavua)\n");
    return true;
}

// The total of the events line of a callgrind profile: every instruction the process ran.
double Kaskyja(const QString &pProfiili)
{
    QFile tiedosto(pProfiili);
    if (!tiedosto.open(QIODevice::ReadOnly))
        return -1;
    while (!tiedosto.atEnd()) {
        const QByteArray rivi = tiedosto.readLine().trimmed();
        if (rivi.startsWith("summary:") || rivi.startsWith("totals:"))
            return rivi.mid(rivi.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// Each program once under callgrind, which counts the same instructions whatever else the machine
// does: the figure to watch where the clock is noisy. The profiles are kept in pProfiilit when it
// is given, for callgrind_annotate.
bool Kaskyt(std::vector<COhjelma> &pOhjelmat, const CKoti &pKoti, const QString &pProfiilit)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        Tulosta("\n5. valgrind puuttuu: make bench asentaa sen\n");
        return false;
    }
    QTemporaryDir valiaikainen;
    const QString kansio = pProfiilit.isEmpty() ? valiaikainen.path() : pProfiilit;
    QDir().mkpath(kansio);
    for (COhjelma &ohjelma : pOhjelmat) {
        const QString profiili =
            QDir(kansio).absoluteFilePath(QStringLiteral("callgrind.out.") + ohjelma.Tunnus);
        QFile::remove(profiili);
        // The meter goes in through env, so that valgrind's own start-up scripts run without it;
        // callgrind follows the exec and the profile ends up holding the program alone.
        QProcess prosessi;
        prosessi.setProcessEnvironment(pKoti.Ymparisto);
        prosessi.setWorkingDirectory(pKoti.Kansio.path());
        prosessi.setStandardOutputFile(QProcess::nullDevice());
        prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        prosessi.start(valgrind,
            QStringList { QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
                QStringLiteral("--trace-children=yes"),
                QStringLiteral("--callgrind-out-file=") + profiili, QStringLiteral("env"),
                QStringLiteral("LD_PRELOAD=" KUUVARO_MITTARI), ohjelma.Polku }
                + ohjelma.Argumentit);
        if (!prosessi.waitForFinished(600000) || prosessi.exitCode() != 0) {
            prosessi.kill();
            prosessi.waitForFinished();
            Tulosta("\n5. %s ei päässyt callgrindin alla maalaukseen\n", qPrintable(ohjelma.Nimi));
            return false;
        }
        ohjelma.Kaskyt = Kaskyja(profiili);
    }

    Tulosta("\n5. Käskyjä ensimmäiseen maalaukseen (callgrind, xcb, koko prosessi):\n");
    Tulosta("   %s %12s %10s %14s\n", Sarake(QString(), 22).constData(), "miljoonaa", "÷ tyhjä",
        "÷ yksi sana");
    for (const COhjelma &ohjelma : pOhjelmat)
        Tulosta("   %s %12.1f %9.2f× %13.2f×\n", Sarake(ohjelma.Nimi, 22).constData(),
            ohjelma.Kaskyt / 1e6, ohjelma.Kaskyt / pOhjelmat[Tyhja].Kaskyt,
            ohjelma.Kaskyt / pOhjelmat[Sana].Kaskyt);
    if (!pProfiilit.isEmpty())
        Tulosta("   profiilit: %s/callgrind.out.*\n", qPrintable(QDir(kansio).absolutePath()));
    return true;
}

// A year change as the user makes it, in a window on the X server: a key into the year box, timed
// until the window has been repainted; against Qt's month view turning a page. Runs in a process
// of its own on xcb (see main()), and prints its figures and a line for the goals.
// One key in the year box, Backspace and a digit in turn so that every key is a year change
// (2024, 202, 2025, 202, ...), and the window painted at once. The milliseconds from the key to
// the end of the paint, or -1 when the box did not take the key.
double VuodenNappain(QLineEdit *pVuosi, QWidget &pIkkuna, int &pAskel)
{
    const bool pois = pAskel % 2 == 0;
    const int numero = (pAskel / 2 + 5) % 10;
    ++pAskel;
    const QString odotettu =
        pois ? pVuosi->text().chopped(1) : pVuosi->text() + QString::number(numero);
    const qint64 alku = Nyt();
    if (pois)
        QTest::keyClick(pVuosi, Qt::Key_Backspace);
    else
        QTest::keyClick(pVuosi, char('0' + numero));
    pIkkuna.repaint();
    const double ms = double(Nyt() - alku) / 1e6;
    return pVuosi->text() == odotettu ? ms : -1.0;
}

int NappainVaihdot(int pMaara)
{
    frmKalenteri ikkuna(Tanaan);
    ikkuna.move(0, 0);
    ikkuna.show();

    QWidget kalenteriIkkuna;
    kalenteriIkkuna.setFixedSize(Twipit(8430), Twipit(6690));
    auto *asettelu = new QVBoxLayout(&kalenteriIkkuna);
    asettelu->setContentsMargins(0, 0, 0, 0);
    auto *kalenteri = new QCalendarWidget(&kalenteriIkkuna);
    kalenteri->setSelectedDate(Tanaan);
    asettelu->addWidget(kalenteri);
    kalenteriIkkuna.move(600, 0);
    kalenteriIkkuna.show();

    if (!QTest::qWaitForWindowExposed(&ikkuna) || !QTest::qWaitForWindowExposed(&kalenteriIkkuna)) {
        Tulosta("   ikkunat eivät tulleet näkyviin\n");
        return 1;
    }
    auto *txtVuosi = ikkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
    auto *nakyma = kalenteri->findChild<QTableView *>();
    if (!txtVuosi || !nakyma) {
        Tulosta("   vuosiruutu tai kalenterin näkymä puuttuu\n");
        return 1;
    }
    txtVuosi->setFocus();
    txtVuosi->end(false);

    // Page Down and Page Up in turn, so every key turns the page.
    int kuuvaronAskel = 0;
    int kalenterinAskel = 0;
    const auto kuuvaronNappain = [&] { return VuodenNappain(txtVuosi, ikkuna, kuuvaronAskel); };
    const auto kalenterinNappain = [&] {
        const int kuukausi = kalenteri->monthShown();
        const bool alas = kalenterinAskel++ % 2 == 0;
        const qint64 alku = Nyt();
        QTest::keyClick(nakyma, alas ? Qt::Key_PageDown : Qt::Key_PageUp);
        kalenteriIkkuna.repaint();
        const double ms = double(Nyt() - alku) / 1e6;
        return kalenteri->monthShown() != kuukausi ? ms : -1.0;
    };

    // Paint requests and the like are handled between keys, as between the user's keystrokes,
    // and not counted. The first twenty of each are not counted either.
    std::vector<double> kuuvaro;
    std::vector<double> kalenteriAjat;
    for (int i = 0; i < pMaara + 20; ++i) {
        double ajat[2];
        for (int j = 0; j < 2; ++j) {
            // Who goes first alternates, so neither always follows the other's cache misses.
            if ((i + j) % 2 == 0)
                ajat[0] = kuuvaronNappain();
            else
                ajat[1] = kalenterinNappain();
            QCoreApplication::processEvents();
        }
        if (ajat[0] < 0 || ajat[1] < 0) {
            Tulosta("   näppäin ei vaihtanut %s\n", ajat[0] < 0 ? "vuotta" : "sivua");
            return 1;
        }
        if (i >= 20) {
            kuuvaro.push_back(ajat[0]);
            kalenteriAjat.push_back(ajat[1]);
        }
    }

    Tulosta("   %s %9s %9s\n", Sarake(QString(), 44).constData(), "mediaani", "p90");
    Tulosta("   %s %6.3f ms %6.3f ms\n",
        Sarake(QStringLiteral("kuuvaro: vuosiruutuun Backspace tai numero"), 44).constData(),
        Prosenttipiste(kuuvaro, 0.5), Prosenttipiste(kuuvaro, 0.9));
    Tulosta("   %s %6.3f ms %6.3f ms\n",
        Sarake(QStringLiteral("QCalendarWidget: Page Down tai Page Up"), 44).constData(),
        Prosenttipiste(kalenteriAjat, 0.5), Prosenttipiste(kalenteriAjat, 0.9));
    Tulosta("tulos %.6f %.6f\n", Prosenttipiste(kuuvaro, 0.5), Prosenttipiste(kalenteriAjat, 0.5));
    return 0;
}

// The zoom in a real window, in a process of its own on xcb like NappainVaihdot: Ctrl++ four
// times from 100 % to 200 % and Ctrl+- four times back, each timed from the key to the end of the
// window's repaint() at its new size; then the year change typed as in NappainVaihdot, in blocks
// at 100 % and 200 % in turn, so that a slow spell of the machine falls on both.
int ZoomausVaihdot(int pMaara)
{
    frmKalenteri ikkuna(Tanaan);
    ikkuna.move(0, 0);
    ikkuna.show();
    // The zoom keys are the window's shortcuts, which only its active window takes; with no
    // window manager the window is made active here.
    ikkuna.activateWindow();
    if (!QTest::qWaitForWindowExposed(&ikkuna) || !QTest::qWaitForWindowActive(&ikkuna)) {
        Tulosta("   ikkuna ei tullut näkyviin\n");
        return 1;
    }
    auto *txtVuosi = ikkuna.findChild<QLineEdit *>(QStringLiteral("txtVuosi"));
    if (!txtVuosi) {
        Tulosta("   vuosiruutu puuttuu\n");
        return 1;
    }
    if (ikkuna.SuurinZoomaus() < 200) {
        Tulosta("   näyttö ei riitä 200 %%:n ikkunalle\n");
        return 1;
    }
    txtVuosi->setFocus();
    txtVuosi->end(false);

    const auto zoomausNappain = [&](bool pSuurenna) {
        const int ennen = ikkuna.Zoomaus();
        const QSize koko = ikkuna.size();
        const qint64 alku = Nyt();
        QTest::keyClick(txtVuosi, pSuurenna ? Qt::Key_Plus : Qt::Key_Minus, Qt::ControlModifier);
        ikkuna.repaint();
        const double ms = double(Nyt() - alku) / 1e6;
        const bool vaihtui =
            ikkuna.Zoomaus() == ennen + (pSuurenna ? 25 : -25) && ikkuna.size() != koko;
        return vaihtui ? ms : -1.0;
    };
    // Each round goes up to 200 % and back: every step both ways is measured alike. The first
    // round is not counted.
    std::vector<double> suurennus;
    std::vector<double> pienennys;
    const int kierroksia = std::max(3, pMaara / 8);
    for (int kierros = 0; kierros <= kierroksia; ++kierros) {
        for (int suunta = 0; suunta < 2; ++suunta) {
            for (int askel = 0; askel < 4; ++askel) {
                const double ms = zoomausNappain(suunta == 0);
                if (ms < 0) {
                    Tulosta("   Ctrl+%c ei vaihtanut zoomausta (%d %%)\n", suunta == 0 ? '+' : '-',
                        ikkuna.Zoomaus());
                    return 1;
                }
                QCoreApplication::processEvents();
                if (kierros > 0)
                    (suunta == 0 ? suurennus : pienennys).push_back(ms);
            }
        }
    }

    int askel = 0;
    const auto vuosiNappain = [&] { return VuodenNappain(txtVuosi, ikkuna, askel); };
    std::vector<double> vuosi[2]; // 100 %, 200 %
    const int lohkoja = 8;
    const int lohkossa = std::max(10, pMaara / lohkoja);
    for (int lohko = 0; lohko < 2 * lohkoja; ++lohko) {
        const int zoomaus = lohko % 2 == 0 ? 100 : 200;
        ikkuna.Zoomaa(zoomaus);
        txtVuosi->setFocus();
        // A few keys at the new size first: its fonts and layouts are made on the first paints.
        for (int i = 0; i < lohkossa + 5; ++i) {
            const double ms = vuosiNappain();
            QCoreApplication::processEvents();
            if (ms < 0 || ikkuna.Zoomaus() != zoomaus) {
                Tulosta("   näppäin ei vaihtanut vuotta\n");
                return 1;
            }
            if (i >= 5)
                vuosi[zoomaus == 200].push_back(ms);
        }
    }

    Tulosta("   %s %9s %9s\n", Sarake(QString(), 44).constData(), "mediaani", "p90");
    std::vector<double> kaikki = suurennus;
    kaikki.insert(kaikki.end(), pienennys.begin(), pienennys.end());
    const std::pair<const char *, const std::vector<double> *> rivit[] = {
        { "Ctrl++ (100 → 125 → … → 200 %)", &suurennus },
        { "Ctrl+- (200 → 175 → … → 100 %)", &pienennys },
        { "zoomauksen askel, kaikki", &kaikki },
        { "vuoden vaihto näppäimin, 100 %", &vuosi[0] },
        { "vuoden vaihto näppäimin, 200 %", &vuosi[1] },
    };
    for (const auto &[nimi, ajat] : rivit)
        Tulosta("   %s %6.3f ms %6.3f ms\n", Sarake(QString::fromUtf8(nimi), 44).constData(),
            Prosenttipiste(*ajat, 0.5), Prosenttipiste(*ajat, 0.9));
    Tulosta("tulos %.6f %.6f %.6f\n", Prosenttipiste(kaikki, 0.5), Prosenttipiste(vuosi[0], 0.5),
        Prosenttipiste(vuosi[1], 0.5));
    return 0;
}

// Runs this program again with pValitsin and pMaara on the X server, prints what it prints, and
// hands over the figures of its "tulos" line. Nothing when the run failed.
std::optional<QList<QByteArray>> XcbAjo(const CKoti &pKoti, const char *pValitsin, int pMaara)
{
    QProcess prosessi;
    prosessi.setProcessEnvironment(pKoti.Ymparisto);
    prosessi.setWorkingDirectory(pKoti.Kansio.path());
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prosessi.start(QCoreApplication::applicationFilePath(),
        { QLatin1String(pValitsin), QString::number(pMaara) });
    if (!prosessi.waitForFinished(600000)) {
        prosessi.kill();
        prosessi.waitForFinished();
    }
    QList<QByteArray> luvut;
    for (const QByteArray &rivi : prosessi.readAllStandardOutput().split('\n')) {
        if (rivi.startsWith("tulos "))
            luvut = rivi.split(' ').mid(1);
        else if (!rivi.isEmpty())
            Tulosta("%s\n", rivi.constData());
    }
    if (prosessi.exitStatus() != QProcess::NormalExit || prosessi.exitCode() != 0)
        return std::nullopt;
    return luvut;
}

// Runs NappainVaihdot in a process of its own on the X server and passes its figures on.
bool VuodenVaihtoNappaimin(const CKoti &pKoti, int pMaara, CTulokset &pTulokset)
{
    Tulosta("\n6. Vuoden vaihto näppäimestä uudelleenmaalauksen loppuun (xcb), %d kumpaakin "
            "vuorotellen:\n",
        pMaara);
    const auto luvut = XcbAjo(pKoti, "--xcb-vaihdot", pMaara);
    if (!luvut)
        return false;
    pTulokset.VaihtoKuuvaro = luvut->value(0).toDouble();
    pTulokset.VaihtoKalenteri = luvut->value(1).toDouble();
    return true;
}

// Runs ZoomausVaihdot in a process of its own on the X server and passes its figures on.
bool ZoomausNappaimin(const CKoti &pKoti, int pMaara, CTulokset &pTulokset)
{
    Tulosta("\n6. (jatkuu) Zoomaus näppäimin ja vuoden vaihto 100 % ja 200 % "
            "näppäimestä uudelleenmaalauksen loppuun (xcb):\n");
    const auto luvut = XcbAjo(pKoti, "--xcb-zoomaus", pMaara);
    if (!luvut)
        return false;
    pTulokset.ZoomausAskel = luvut->value(0).toDouble();
    pTulokset.Vuosi100 = luvut->value(1).toDouble();
    pTulokset.Vuosi200 = luvut->value(2).toDouble();
    return true;
}

// Peak memory at start-up with a name-day file of the shipped 366 lines followed by 400 MB of
// other text, against the shipped file, three starts of each in turn.
bool SuuriTiedosto(const CKoti &pKoti)
{
    QTemporaryDir kansio;
    {
        QFile lahde(QStringLiteral(KUUVARO_NIMET_DAT));
        QFile suuri(kansio.filePath(QStringLiteral("Nimet.Dat")));
        if (!lahde.open(QIODevice::ReadOnly) || !suuri.open(QIODevice::WriteOnly)) {
            Tulosta("\n7. suurta nimipäivätiedostoa ei voi kirjoittaa\n");
            return false;
        }
        suuri.write(lahde.readAll());
        const QByteArray rivi = "Tämä rivi ei kuulu nimipäiviin, se vain kasvattaa tiedostoa.\n";
        QByteArray megatavu;
        while (megatavu.size() + rivi.size() <= (1 << 20))
            megatavu += rivi;
        megatavu += QByteArray((1 << 20) - megatavu.size(), '.');
        for (int i = 0; i < 400; ++i) {
            if (suuri.write(megatavu) != megatavu.size()) {
                Tulosta("\n7. suurta nimipäivätiedostoa ei voi kirjoittaa\n");
                return false;
            }
        }
    }
    std::vector<double> muisti[2];
    std::vector<double> ajat[2];
    const QString kansiot[2] = { pKoti.Kansio.path(), kansio.path() };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            const auto tulos =
                Kaynnista(QStringLiteral(KUUVARO_OHJELMA), {}, kansiot[j], pKoti.Ymparisto);
            if (!tulos) {
                Tulosta("\n7. kuuvaro ei raportoinut maalausta\n");
                return false;
            }
            muisti[j].push_back(double(tulos->Kt) / 1024.0);
            ajat[j].push_back(tulos->Ms);
        }
    }
    Tulosta("\n7. Huippumuisti käynnistyksessä suurella nimipäivätiedostolla (xcb), 3 kertaa:\n");
    Tulosta("   %s %14s %14s\n", Sarake(QString(), 44).constData(), "huippumuisti", "käynnistys");
    const char *nimet[2] = { "toimitettu Nimet.Dat (366 riviä)",
        "366 riviä + 400 MB muuta tekstiä" };
    for (int j = 0; j < 2; ++j)
        Tulosta("   %s %11.1f MB %11.0f ms\n", Sarake(QString::fromUtf8(nimet[j]), 44).constData(),
            Mediaani(muisti[j]), Mediaani(ajat[j]));
    return true;
}

// The goals are printed, never asserted: the figures vary with the machine.
void Tavoite(
    const QString &pKuvaus, const char *pRaja, double pArvo, const char *pMuoto, bool pTayttyy)
{
    if (pArvo < 0) {
        Tulosta("   %s %s  (ei mitattu tässä ajossa)\n", Sarake(pKuvaus, 54).constData(), pRaja);
        return;
    }
    char arvo[32];
    std::snprintf(arvo, sizeof arvo, pMuoto, pArvo);
    Tulosta("   %s %s %9s  %s\n", Sarake(pKuvaus, 54).constData(),
        Sarake(QString::fromUtf8(pRaja), 9).constData(), arvo, pTayttyy ? "täyttyy" : "ei täyty");
}

// The peak memory in MB of one run of pOhjelma in the working folder, its standard output thrown
// away; nothing if it did not end well. GNU time starts the program and reports it: the kernel
// keeps, as a process's peak, the memory it had before its exec, and a child spawned straight from
// here has this program's memory until then, so its own figure would be this program's size.
std::optional<double> Huippumuisti(const QString &pOhjelma, const QStringList &pArgumentit)
{
    QTemporaryDir kansio;
    const QString tulos = kansio.filePath(QStringLiteral("huippu"));
    QProcess prosessi;
    prosessi.setStandardOutputFile(QProcess::nullDevice());
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prosessi.start(QStringLiteral("/usr/bin/time"),
        QStringList {
            QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), tulos, pOhjelma }
            + pArgumentit);
    if (!prosessi.waitForFinished(600000) || prosessi.exitStatus() != QProcess::NormalExit
        || prosessi.exitCode() != 0)
        return std::nullopt;
    QFile tiedosto(tulos);
    bool luku = false;
    const double kt = tiedosto.open(QIODevice::ReadOnly)
        ? tiedosto.readAll().trimmed().split('\n').last().toDouble(&luku)
        : 0;
    return luku ? std::optional<double>(kt / 1024.0) : std::nullopt;
}

// Instructions of one run of pOhjelma under callgrind; -1 if it could not be counted.
double Kaskyja(const QString &pValgrind, const QString &pOhjelma, const QStringList &pArgumentit)
{
    QTemporaryDir kansio;
    const QString profiili = kansio.filePath(QStringLiteral("callgrind.out"));
    QProcess prosessi;
    prosessi.setStandardOutputFile(QProcess::nullDevice());
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    prosessi.start(pValgrind,
        QStringList { QStringLiteral("--tool=callgrind"), QStringLiteral("-q"),
            QStringLiteral("--callgrind-out-file=") + profiili, pOhjelma }
            + pArgumentit);
    if (!prosessi.waitForFinished(600000) || prosessi.exitCode() != 0) {
        prosessi.kill();
        prosessi.waitForFinished();
        return -1;
    }
    return Kaskyja(profiili);
}

// The iCalendar export of one year and of a hundred: peak memory (median of three runs, into a
// file and to standard output), and the instructions a year adds, from callgrind's count of one
// year and of ten. The export writes event by event, so a century should take hardly more memory
// than a year.
bool Vienti(const QString &pVertailu)
{
    QTemporaryDir kansio;
    const QString tiedosto = kansio.filePath(QStringLiteral("vienti.ics"));
    const QString vuosi = QStringLiteral("2027");
    const QString vuosisata = QStringLiteral("2027-2126");
    const QStringList ajot[3] = { { QStringLiteral("--ical"), vuosi, QStringLiteral("-o"),
                                      tiedosto },
        { QStringLiteral("--ical"), vuosisata, QStringLiteral("-o"), tiedosto },
        { QStringLiteral("--ical"), vuosisata } };
    std::vector<std::pair<QString, QString>> ohjelmat = { { QStringLiteral("kuuvaro"),
        QStringLiteral(KUUVARO_OHJELMA) } };
    if (!pVertailu.isEmpty())
        ohjelmat.push_back({ QStringLiteral("vertailtava kuuvaro"), pVertailu });
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));

    Tulosta("\n9. iCalendar-vienti: huippumuisti (mediaani 3 ajosta) ja käskyt vuotta kohden:\n");
    Tulosta("   %s %11s %11s %18s %10s %15s\n", Sarake(QString(), 20).constData(), "1 vuosi",
        "100 vuotta", "100 v tulosteeseen", "ero", "M käskyä/v");
    double ero = -1;
    double vuodessa = -1;
    for (const auto &[nimi, polku] : ohjelmat) {
        double muisti[3];
        for (int i = 0; i < 3; ++i) {
            std::vector<double> naytteet;
            for (int kerta = 0; kerta < 3; ++kerta) {
                const std::optional<double> huippu = Huippumuisti(polku, ajot[i]);
                if (!huippu) {
                    Tulosta(
                        "   %s ei vienyt vuosia %s\n", qPrintable(nimi), qPrintable(ajot[i][1]));
                    return false;
                }
                naytteet.push_back(*huippu);
            }
            muisti[i] = Mediaani(naytteet);
        }
        // Ten years against one: what a year adds, without the start-up that both share.
        double kaskyt = -1;
        if (!valgrind.isEmpty()) {
            const double yksi = Kaskyja(valgrind, polku, ajot[0]);
            const double kymmenen = Kaskyja(valgrind, polku,
                { QStringLiteral("--ical"), QStringLiteral("2027-2036"), QStringLiteral("-o"),
                    tiedosto });
            if (yksi > 0 && kymmenen > 0)
                kaskyt = (kymmenen - yksi) / 9 / 1e6;
        }
        char kaskyja[16] = "-";
        if (kaskyt >= 0)
            std::snprintf(kaskyja, sizeof kaskyja, "%.1f", kaskyt);
        Tulosta("   %s %8.1f MB %8.1f MB %15.1f MB %+7.1f MB %13s\n", Sarake(nimi, 20).constData(),
            muisti[0], muisti[1], muisti[2], muisti[1] - muisti[0], kaskyja);
        if (ero < 0) {
            ero = std::max(0.0, muisti[1] - muisti[0]);
            vuodessa = kaskyt;
        }
    }
    if (valgrind.isEmpty())
        Tulosta("   (valgrind puuttuu: make bench asentaa sen)\n");
    Tulosta("   (MB = 2^20 tavua; käskyt: callgrind, vuodet 2027–2036 miinus vuosi 2027, ÷ 9)\n");
    Tavoite(QStringLiteral("vienti: 100 vuoden huippumuisti − 1 vuoden"), "≤ +10 MB", ero,
        "%+.1f MB", ero <= 10);
    Tavoite(QStringLiteral("vienti: käskyjä vuotta kohden"), "≤ 20 M", vuodessa, "%.1f M",
        vuodessa <= 20);
    return true;
}

void Tavoitteet(const std::vector<COhjelma> &pOhjelmat, const CTulokset &pTulokset)
{
    const COhjelma &kuuvaro = pOhjelmat[Kuuvaro];
    const COhjelma &kalenteri = pOhjelmat[Kalenteri];
    const double kaskyt = kuuvaro.Kaskyt;
    const double sanaan = kaskyt < 0 ? -1 : kaskyt / pOhjelmat[Sana].Kaskyt;
    const double kalenteriin = kaskyt < 0 ? -1 : kaskyt / kalenteri.Kaskyt;
    const double aika = Mediaani(kuuvaro.Ajat);
    const double aikaKalenteriin = aika < 0 ? -1 : aika / Mediaani(kalenteri.Ajat);
    const double muisti =
        kuuvaro.Muisti.empty() ? -1 : Mediaani(kuuvaro.Muisti) - Mediaani(pOhjelmat[Tyhja].Muisti);
    const double vaihto =
        pTulokset.VaihtoKuuvaro < 0 ? -1 : pTulokset.VaihtoKuuvaro / pTulokset.VaihtoKalenteri;

    Tulosta("\nTavoitteet (kuuvaro):\n");
    Tavoite(QStringLiteral("käskyt ensimmäiseen maalaukseen ÷ yhden sanan ikkuna"), "≤ 1,25",
        sanaan, "%.3f×", sanaan <= 1.25);
    Tavoite(QStringLiteral("käskyt ensimmäiseen maalaukseen ÷ QCalendarWidget"), "< 1", kalenteriin,
        "%.3f×", kalenteriin < 1);
    Tavoite(QStringLiteral("käynnistysajan mediaani ÷ QCalendarWidget"), "< 1", aikaKalenteriin,
        "%.2f×", aikaKalenteriin < 1);
    if (aika >= 0) {
        // The goal is stated in medians; the same ratio taken round by round is steadier on a
        // busy machine, and tells whether the verdict above is noise.
        std::vector<double> suhteet;
        for (std::size_t i = 0; i < std::min(kuuvaro.Ajat.size(), kalenteri.Ajat.size()); ++i)
            suhteet.push_back(kuuvaro.Ajat[i] / kalenteri.Ajat[i]);
        Tulosta("     (kierroksittain %.2f×, kvartiilit %.2f..%.2f)\n",
            Prosenttipiste(suhteet, 0.5), Prosenttipiste(suhteet, 0.25),
            Prosenttipiste(suhteet, 0.75));
    }
    Tavoite(
        QStringLiteral("huippumuisti − tyhjä ikkuna"), "≤ 6 MB", muisti, "%+.1f MB", muisti <= 6);
    Tavoite(QStringLiteral("vuoden vaihto ÷ QCalendarWidgetin sivunvaihto"), "< 1", vaihto, "%.2f×",
        vaihto < 1);
    Tavoite(QStringLiteral("zoomauksen askel näppäimestä maalaukseen, mediaani"), "≤ 50 ms",
        pTulokset.ZoomausAskel, "%.1f ms", pTulokset.ZoomausAskel <= 50);
    const double vuosi200 = pTulokset.Vuosi200 < 0 ? -1 : pTulokset.Vuosi200 / pTulokset.Vuosi100;
    Tavoite(QStringLiteral("vuoden vaihto 200 %:ssa ÷ 100 %:ssa"), "≤ 1,5", vuosi200, "%.2f×",
        vuosi200 <= 1.5);
    // Only with another build to compare with, usually the one before a change.
    if (pOhjelmat.size() > Vertailtava) {
        const double vertailtavaan = kaskyt < 0 ? -1 : kaskyt / pOhjelmat[Vertailtava].Kaskyt;
        Tavoite(QStringLiteral("käskyt ensimmäiseen maalaukseen ÷ vertailtava kuuvaro"), "≤ 1,02",
            vertailtavaan, "%.4f×", vertailtavaan <= 1.02);
    }
}

// The resident memory of this process now, in kB.
long Muisti()
{
    QFile tila(QStringLiteral("/proc/self/status"));
    if (!tila.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &rivi : tila.readAll().split('\n')) {
        if (rivi.startsWith("VmRSS:"))
            return rivi.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A flood on the one-window socket while the window runs here: 100 000 clients from a thread of
// their own that connect and hang up, one in fifty of them staying connected and silent (two
// hundred at a time), and halfway a second start asking for the window. Measured: the longest
// the event loop went without running a 5 ms timer (what a key typed then would wait), the
// growth of the resident memory, and how long the second start waited for its answer.
void Tulva()
{
    QTemporaryDir kansio;
    const QString polku = kansio.filePath(QStringLiteral("kuuvaro.socket"));
    frmKalenteri ikkuna(Tanaan);
    ikkuna.show();
    CAinoaKuuvaro ainoa;
    if (ainoa.Aloita(polku) != CAinoaKuuvaro::Tila::Ensimmainen) {
        Tulosta("8. tulva: pistoketta ei voi kuunnella\n");
        return;
    }
    QObject::connect(&ainoa, &CAinoaKuuvaro::NaytaPyydetty, &ikkuna,
        [&ikkuna](const QByteArray &pTunniste) { NostaEsiin(ikkuna, pTunniste); });
    QCoreApplication::processEvents();
    const long muistiAlussa = Muisti();

    constexpr int Asiakkaita = 100000;
    QEventLoop silmukka;
    std::atomic<qint64> pyynto = -1;
    std::atomic<bool> naytti = false;
    std::thread tulva([&] {
        sockaddr_un osoite {};
        osoite.sun_family = AF_UNIX;
        const QByteArray nimi = QFile::encodeName(polku);
        std::memcpy(osoite.sun_path, nimi.constData(), size_t(nimi.size()) + 1);
        std::deque<int> jaavat;
        for (int i = 0; i < Asiakkaita; ++i) {
            const int kahva = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (kahva < 0)
                break;
            if (::connect(kahva, reinterpret_cast<sockaddr *>(&osoite), sizeof osoite) != 0
                || i % 50 != 0) {
                ::close(kahva);
            } else {
                jaavat.push_back(kahva);
                if (jaavat.size() > 200) {
                    ::close(jaavat.front());
                    jaavat.pop_front();
                }
            }
            if (i == Asiakkaita / 2) {
                CAinoaKuuvaro toinen;
                const qint64 alku = Nyt();
                naytti = toinen.Aloita(polku) == CAinoaKuuvaro::Tila::Toinen;
                pyynto = Nyt() - alku;
            }
        }
        for (const int kahva : jaavat)
            ::close(kahva);
        QMetaObject::invokeMethod(&silmukka, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QTimer tikki;
    tikki.setInterval(5);
    tikki.setTimerType(Qt::PreciseTimer);
    qint64 edellinen = Nyt();
    qint64 pisin = 0;
    QObject::connect(&tikki, &QTimer::timeout, [&edellinen, &pisin] {
        const qint64 nyt = Nyt();
        pisin = std::max(pisin, nyt - edellinen);
        edellinen = nyt;
    });
    const qint64 alku = Nyt();
    tikki.start();
    silmukka.exec();
    const qint64 kesto = Nyt() - alku;
    tulva.join();
    tikki.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const double kasvu = double(Muisti() - muistiAlussa) / 1024;
    Tulosta("8. tulva pistokkeeseen: %d asiakasta %.2f s:ssa (offscreen)\n", Asiakkaita,
        double(kesto) / 1e9);
    Tulosta("   tapahtumasilmukan pisin tauko %.1f ms, muistin kasvu %+.1f MB, "
            "toisen käynnistyksen pyyntö %s %.0f ms:ssa\n",
        double(pisin) / 1e6, kasvu, naytti ? "vastattiin" : "EI vastattu",
        double(pyynto.load()) / 1e6);
    Tavoite(QStringLiteral("tulvan aikana pisin tauko"), "≤ 200 ms", double(pisin) / 1e6, "%.1f ms",
        pisin <= 200000000);
    Tavoite(QStringLiteral("tulvan aikana muistin kasvu"), "≤ 10 MB", std::max(0.0, kasvu),
        "%+.1f MB", kasvu <= 10);
}

// The offscreen platform warns about size hints whenever a dialog opens (the search opens two
// hundred of each) and about raising a window (the flood's second start raises it).
void Suodata(QtMsgType pTyyppi, const QMessageLogContext &pKonteksti, const QString &pViesti)
{
    if (pViesti != QLatin1String("This plugin does not support propagateSizeHints()")
        && pViesti != QLatin1String("This plugin does not support raise()"))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(pTyyppi, pKonteksti, pViesti)));
}

} // namespace

int main(int argc, char *argv[])
{
    // The key-driven year change runs in a child of this program on the X server that the parent
    // has started; everything else that runs in this process runs offscreen.
    bool xcbLapsi = false;
    for (int i = 1; i < argc; ++i)
        xcbLapsi = xcbLapsi || qstrcmp(argv[i], "--xcb-vaihdot") == 0
            || qstrcmp(argv[i], "--xcb-zoomaus") == 0;
    if (!xcbLapsi)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Suodata);
    QApplication sovellus(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kuuvaro_bench"));

    QCommandLineParser jasennin;
    jasennin.setApplicationDescription(QStringLiteral(
        "Kuuvaron nopeusluvut. Osat: 1 vuoden vaihto vuosiruudussa vuosina 1..9999 (offscreen), "
        "2 säännöt, 3 haku, 4 käynnistysaika ja muisti vertailuikkunoihin (xcb), 5 käskyt "
        "ensimmäiseen maalaukseen (callgrind, xcb), 6 vuoden vaihto näppäimin "
        "QCalendarWidgetin sivunvaihtoon verrattuna sekä zoomaus näppäimin (xcb), 7 muisti "
        "400 MB:n nimipäivätiedostolla (xcb), 8 tulva yhden ikkunan pistokkeeseen (offscreen), 9 "
        "iCalendar-viennin muisti ja käskyt vuotta kohden."));
    jasennin.addHelpOption();
    const QCommandLineOption osat(QStringLiteral("osat"),
        QStringLiteral("Ajettavat osat numeroina, esimerkiksi 45 (oletus 123456789)."),
        QStringLiteral("numerot"), QStringLiteral("123456789"));
    jasennin.addOption(osat);
    const QCommandLineOption kierrokset(
        { QStringLiteral("kierroksia"), QStringLiteral("kaynnistyksia") },
        QStringLiteral("Käynnistyskierroksia, vähintään 11 (oletus 13)."), QStringLiteral("n"),
        QStringLiteral("13"));
    jasennin.addOption(kierrokset);
    const QCommandLineOption vaihdot(QStringLiteral("vaihtoja"),
        QStringLiteral("Osan 6 mitattuja näppäimiä kummallekin ikkunalle (oletus 400)."),
        QStringLiteral("n"), QStringLiteral("400"));
    jasennin.addOption(vaihdot);
    const QCommandLineOption vertailu(QStringLiteral("vertailu"),
        QStringLiteral("Toinen kuuvaro-ohjelma, joka mitataan osissa 4, 5 ja 9 samoin kuin tämä."),
        QStringLiteral("polku"));
    jasennin.addOption(vertailu);
    const QCommandLineOption profiili(QStringLiteral("profiili"),
        QStringLiteral("Kansio, johon osan 5 callgrind.out-tiedostot jätetään "
                       "callgrind_annotatea varten."),
        QStringLiteral("kansio"));
    jasennin.addOption(profiili);
    QCommandLineOption xcbVaihdot(QStringLiteral("xcb-vaihdot"),
        QStringLiteral("Osan 6 mittaus tässä prosessissa (osa 6 käynnistää sen itse)."),
        QStringLiteral("n"));
    xcbVaihdot.setFlags(QCommandLineOption::HiddenFromHelp);
    jasennin.addOption(xcbVaihdot);
    QCommandLineOption xcbZoomaus(QStringLiteral("xcb-zoomaus"),
        QStringLiteral("Osan 6 zoomausmittaus tässä prosessissa (osa 6 käynnistää sen itse)."),
        QStringLiteral("n"));
    xcbZoomaus.setFlags(QCommandLineOption::HiddenFromHelp);
    jasennin.addOption(xcbZoomaus);
    jasennin.process(sovellus);

    // The window finds the name-day file in the working folder and keeps its settings in a
    // folder of its own, as in the tests.
    QTemporaryDir kansio;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kansio.path());
    QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), kansio.filePath(QStringLiteral("Nimet.Dat")));
    QDir::setCurrent(kansio.path());

    if (jasennin.isSet(xcbVaihdot))
        return NappainVaihdot(std::max(1, jasennin.value(xcbVaihdot).toInt()));
    if (jasennin.isSet(xcbZoomaus))
        return ZoomausVaihdot(std::max(1, jasennin.value(xcbZoomaus).toInt()));

    const int kierroksia = jasennin.value(kierrokset).toInt();
    if (kierroksia < 11) {
        Tulosta("--kierroksia: vähintään 11, jotta kvartiileilla on merkitys\n");
        return 2;
    }
    const QString vertailtava = jasennin.value(vertailu);
    if (!vertailtava.isEmpty() && !QFileInfo(vertailtava).isExecutable()) {
        Tulosta("--vertailu: %s ei ole ohjelma\n", qPrintable(vertailtava));
        return 2;
    }

    PaivaTekstit tiedosto;
    {
        QFile nimet(QStringLiteral(KUUVARO_NIMET_DAT));
        PaivaTekstit kopio;
        if (!nimet.open(QIODevice::ReadOnly)
            || !LueNimipaivat(nimet.readAll(), tiedosto, kopio).Kokonainen()) {
            Tulosta("Nimet.Dat puuttuu: %s\n", KUUVARO_NIMET_DAT);
            return 1;
        }
    }

    Tulosta("Kuuvaron nopeusluvut (Qt %s; osat 1–3 ja 8 offscreen, 4–7 xcb omassa Xvfb:ssä, 9 "
            "ilman näyttöä)\n",
        qVersion());
    const QString ajettavat = jasennin.value(osat);
    if (ajettavat.contains(u'1'))
        VuodenVaihto();
    if (ajettavat.contains(u'2'))
        Saannot(tiedosto);
    if (ajettavat.contains(u'3'))
        Haku(tiedosto);
    if (ajettavat.contains(u'8'))
        Tulva();
    bool vientiOk = true;
    if (ajettavat.contains(u'9'))
        vientiOk = Vienti(vertailtava);
    if (!ajettavat.contains(QRegularExpression(QStringLiteral("[4-7]"))))
        return vientiOk ? 0 : 1;

    CXvfb xvfb;
    if (!xvfb.Kaynnista())
        return 1;
    const CKoti koti(xvfb.Naytto);
    std::vector<COhjelma> ohjelmat = Ohjelmat(vertailtava);
    CTulokset tulokset;
    bool ok = vientiOk;
    if (ajettavat.contains(u'4'))
        ok = Kaynnistykset(ohjelmat, koti, kierroksia) && ok;
    if (ajettavat.contains(u'5'))
        ok = Kaskyt(ohjelmat, koti, jasennin.value(profiili)) && ok;
    if (ajettavat.contains(u'6')) {
        ok = VuodenVaihtoNappaimin(koti, std::max(1, jasennin.value(vaihdot).toInt()), tulokset)
            && ok;
        ok = ZoomausNappaimin(koti, std::max(1, jasennin.value(vaihdot).toInt()), tulokset) && ok;
    }
    if (ajettavat.contains(u'7'))
        ok = SuuriTiedosto(koti) && ok;
    if (ajettavat.contains(QRegularExpression(QStringLiteral("[456]"))))
        Tavoitteet(ohjelmat, tulokset);
    return ok ? 0 : 1;
}
