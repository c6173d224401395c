// Kuuvaro's speed figures, printed for people, not checked: a year change through the year box,
// the date rules alone, a name search that finds nothing, and start-up time and memory against
// an empty Qt window. Runs offscreen; `make bench` builds and starts it.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "funktiot/CKalenteriFunktiot.h"
#include "kalenteri/frmKalenteri.h"
#include "nimet/Nimipaivat.h"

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

void Tulosta(const char *pMuoto, auto... pArvot)
{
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
    CKalenteriFunktiot funktiot;
    qint64 summa = 0; // read at the end, so the compiler cannot drop the work
    double parasSaannot = 1e300;
    double parasTekstit = 1e300;
    for (int kierros = 0; kierros < 5; ++kierros) {
        QElapsedTimer kello;
        kello.start();
        for (int v = 1; v <= 9999; ++v) {
            summa += funktiot.LaskePaasiainen(v).toJulianDay();
            const QDate paivat[] = { funktiot.LaskeLaskiaisSunnuntai(),
                funktiot.LaskeLaskiaisTiistai(), funktiot.LaskeMarianPaiva(v),
                funktiot.LaskePalmuSunnuntai(), funktiot.LaskePitkaPerjantai(),
                funktiot.LaskeToinenPaasiaisPaiva(), funktiot.LaskeRukousSunnuntai(),
                funktiot.LaskeAitienpaiva(v), funktiot.LaskeKaatuneidenMuistoPaiva(v),
                funktiot.LaskeHelaTorstai(), funktiot.LaskeHelluntai(), funktiot.LaskeJuhannus(v),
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

struct Kaynnistys
{
    double Ms = 0; // process start to first paint
    double SovellusMs = 0; // process start to the application object
    long Kt = 0;
};

// Starts pOhjelma with the paint meter preloaded and waits for its report: the time from the
// start of the process to its first painted window, and its peak memory by then.
Kaynnistys Kaynnista(const QString &pOhjelma, const QStringList &pArgumentit,
    const QString &pMittari, const QString &pKansio, const QProcessEnvironment &pYmparisto)
{
    QProcess prosessi;
    QProcessEnvironment ymparisto = pYmparisto;
    ymparisto.insert(QStringLiteral("LD_PRELOAD"), pMittari);
    prosessi.setProcessEnvironment(ymparisto);
    prosessi.setWorkingDirectory(pKansio);
    prosessi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 alku = Nyt();
    prosessi.start(pOhjelma, pArgumentit);
    if (!prosessi.waitForFinished(60000)) {
        prosessi.kill();
        prosessi.waitForFinished();
        return {};
    }
    const QList<QByteArray> osat = prosessi.readAllStandardOutput().trimmed().split(' ');
    if (osat.size() != 4 || osat[0] != "maalattu")
        return {};
    return { double(osat[2].toLongLong() - alku) / 1e6, double(osat[1].toLongLong() - alku) / 1e6,
        osat[3].toLong() };
}

void Kaynnistykset(int pKerrat, const QString &pVertailu)
{
    const QString kuuvaro = QStringLiteral(KUUVARO_OHJELMA);
    const QString paljas = QStringLiteral(KUUVARO_PALJAS);
    const QString mittari = QStringLiteral(KUUVARO_MITTARI);

    // Both programs get an empty home of their own: no settings of the user's are read or
    // written, and the name-day file is found in the working folder, as a user starting the
    // program from its folder has it.
    QTemporaryDir koti;
    QProcessEnvironment ymparisto = QProcessEnvironment::systemEnvironment();
    ymparisto.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *muuttuja : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        ymparisto.insert(QLatin1String(muuttuja), koti.path());
    QDir(koti.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(koti.filePath(QStringLiteral("run")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ymparisto.insert(QStringLiteral("XDG_RUNTIME_DIR"), koti.filePath(QStringLiteral("run")));
    QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), koti.filePath(QStringLiteral("Nimet.Dat")));

    struct Ohjelma
    {
        const char *Nimi;
        QString Polku;
        QStringList Argumentit;
        std::vector<double> Ajat;
        std::vector<double> Muisti;
        std::vector<double> Sovellus;
    };
    std::vector<Ohjelma> ohjelmat = {
        { "kuuvaro", kuuvaro, {}, {}, {}, {} },
        { "paljas Qt-ikkuna", paljas, {}, {}, {}, {} },
        { "paljas ikkuna + yksi teksti", paljas, { QStringLiteral("--teksti") }, {}, {}, {} },
    };
    // Another build of the program, to see what a change did, in the same rounds.
    if (!pVertailu.isEmpty())
        ohjelmat.push_back({ "vertailtava kuuvaro", pVertailu, {}, {}, {}, {} });
    const int n = int(ohjelmat.size());

    // One unmeasured start of each fills the caches of the disk and of fontconfig, as any start
    // after the first finds them. Then the programs take turns, each round in another order.
    for (Ohjelma &ohjelma : ohjelmat)
        Kaynnista(ohjelma.Polku, ohjelma.Argumentit, mittari, koti.path(), ymparisto);
    for (int i = 0; i < pKerrat; ++i) {
        for (int j = 0; j < n; ++j) {
            Ohjelma &ohjelma = ohjelmat[(i + j) % n];
            const Kaynnistys tulos =
                Kaynnista(ohjelma.Polku, ohjelma.Argumentit, mittari, koti.path(), ymparisto);
            if (tulos.Ms <= 0) {
                Tulosta("   %s ei raportoinut maalausta\n", ohjelma.Nimi);
                return;
            }
            ohjelma.Ajat.push_back(tulos.Ms);
            ohjelma.Muisti.push_back(double(tulos.Kt) / 1024.0);
            ohjelma.Sovellus.push_back(tulos.SovellusMs);
        }
    }

    Tulosta("\n4. Käynnistys prosessin alusta ensimmäiseen maalattuun ikkunaan, %d kertaa "
            "vuorotellen:\n",
        pKerrat);
    Tulosta("   %-30s %9s %9s %9s %18s %16s\n", "", "mediaani", "pienin", "suurin",
        "huippumuisti (MB)", "josta Qt:n alku");
    for (const Ohjelma &ohjelma : ohjelmat)
        Tulosta("   %-30s %6.1f ms %6.1f ms %6.1f ms %18.1f %13.1f ms\n", ohjelma.Nimi,
            Prosenttipiste(ohjelma.Ajat, 0.5),
            *std::min_element(ohjelma.Ajat.begin(), ohjelma.Ajat.end()),
            *std::max_element(ohjelma.Ajat.begin(), ohjelma.Ajat.end()),
            Prosenttipiste(ohjelma.Muisti, 0.5), Prosenttipiste(ohjelma.Sovellus, 0.5));
    Tulosta(
        "   (Qt:n alku: prosessin alusta QApplication-olion syntyyn, kirjastojen lataus mukana)\n");
    // The machine's speed drifts over a run, so each round's programs are compared with each
    // other, and the median of those ratios is the figure.
    const double mk = Prosenttipiste(ohjelmat[0].Muisti, 0.5);
    for (int j = 1; j < n; ++j) {
        std::vector<double> suhteet;
        for (std::size_t i = 0; i < ohjelmat[0].Ajat.size(); ++i)
            suhteet.push_back(ohjelmat[0].Ajat[i] / ohjelmat[j].Ajat[i]);
        Tulosta(
            "   kuuvaro / %-27s %6.2f× (kierroksittain, kvartiilit %.2f..%.2f)  muistia %+.1f MB\n",
            ohjelmat[j].Nimi, Prosenttipiste(suhteet, 0.5), Prosenttipiste(suhteet, 0.25),
            Prosenttipiste(suhteet, 0.75), mk - Prosenttipiste(ohjelmat[j].Muisti, 0.5));
    }
    Tulosta("   tavoite: aika enintään 1,3× ja muisti enintään 10 MB paljaan ikkunan yli\n");
}

// The offscreen platform warns about size hints whenever a dialog opens; the search opens two
// hundred of each.
void Suodata(QtMsgType pTyyppi, const QMessageLogContext &pKonteksti, const QString &pViesti)
{
    if (pViesti != QLatin1String("This plugin does not support propagateSizeHints()"))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(pTyyppi, pKonteksti, pViesti)));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Suodata);
    QApplication sovellus(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kuuvaro_bench"));

    QCommandLineParser jasennin;
    jasennin.setApplicationDescription(QStringLiteral("Kuuvaron nopeusluvut"));
    jasennin.addHelpOption();
    const QCommandLineOption kerrat(QStringLiteral("kaynnistyksia"),
        QStringLiteral("Kunkin ohjelman käynnistyksiä (oletus 30)."), QStringLiteral("n"),
        QStringLiteral("30"));
    jasennin.addOption(kerrat);
    const QCommandLineOption osat(QStringLiteral("osat"),
        QStringLiteral("Ajettavat osat numeroina, esimerkiksi 14 (oletus 1234)."),
        QStringLiteral("numerot"), QStringLiteral("1234"));
    jasennin.addOption(osat);
    const QCommandLineOption vertailu(QStringLiteral("vertailu"),
        QStringLiteral("Toinen kuuvaro-ohjelma, jonka käynnistys mitataan samoilla kierroksilla."),
        QStringLiteral("polku"));
    jasennin.addOption(vertailu);
    jasennin.process(sovellus);

    // The window finds the name-day file in the working folder and keeps its settings in a
    // folder of its own, as in the tests.
    QTemporaryDir kansio;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kansio.path());
    QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), kansio.filePath(QStringLiteral("Nimet.Dat")));
    QDir::setCurrent(kansio.path());

    PaivaTekstit tiedosto;
    {
        QFile nimet(QStringLiteral(KUUVARO_NIMET_DAT));
        PaivaTekstit kopio;
        if (!nimet.open(QIODevice::ReadOnly)
            || !LueNimipaivat(nimet.readAll(), tiedosto, kopio).Ok) {
            Tulosta("Nimet.Dat puuttuu: %s\n", KUUVARO_NIMET_DAT);
            return 1;
        }
    }

    Tulosta("Kuuvaron nopeusluvut (offscreen, %s)\n", qVersion());
    const QString ajettavat = jasennin.value(osat);
    if (ajettavat.contains(u'1'))
        VuodenVaihto();
    if (ajettavat.contains(u'2'))
        Saannot(tiedosto);
    if (ajettavat.contains(u'3'))
        Haku(tiedosto);
    if (ajettavat.contains(u'4'))
        Kaynnistykset(jasennin.value(kerrat).toInt(), jasennin.value(vertailu));
    return 0;
}
