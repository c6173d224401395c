// Kuuvaro's speed figures, printed for people, not checked. Offscreen, in this process: a year
// change through the year box, the date rules alone, a name search that finds nothing and a
// flood of clients on the one-window socket. On a
// real X server (an Xvfb of its own) against three Qt windows of the same size, an empty one,
// one with a single word and one with QCalendarWidget: start-up time, instructions and memory to
// the first paint, a year change typed into the year box against a page change of
// QCalendarWidget, a zoom step by its keys and the year change at 200 % against 100 %, and
// memory with a huge name-day file. Without a display: the iCalendar
// export's peak memory for one year and for a hundred, and its instructions per year, and the
// command line's instructions, time and memory beside cal and date.
// `make bench` builds and starts it. Each part lives in a file of its own (Mittaukset.h); this file
// reads the options and runs the parts asked for.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <bitset>
#include <cstdio>

#include "Mittaukset.h"
#include "Nimipaivat.h"
#include "Xpalvelin.h"
#include "Yhteiset.h"

using namespace Penkki;

namespace {

constexpr int Osia = 11;

// What the command line asked for. Osat[n] tells whether part n runs (index 0 unused).
struct CValinnat
{
    std::bitset<Osia + 1> Osat;
    int Kierroksia = 13;
    int Vaihtoja = 400;
    QString Vertailtava;
    QString Profiilit;
    int XcbVaihdot = 0; // > 0: this process is part 6's child measuring the year change
    int XcbZoomaus = 0; // > 0: this process is part 6's child measuring the zoom
    int XcbPortaat = 0; // > 0: part 6's child counting a year change's instructions at each step
    int XcbIstunto = 0; // > 0: part 6's child of a session through every step...
    bool IstuntoKaikki = false; // ... or at 100 % only
    int XcbEsikatselu = 0; // > 0: this process is part 6's child measuring the print preview
};

// The parts as written after --osat: digits, each its own part, except that 1 followed by 0 or 1
// is part 10 or 11 (there is no part 0, and part 1 twice is part 1); commas and spaces may
// separate them. Nothing for a text that
// names no part or holds anything else.
std::optional<std::bitset<Osia + 1>> LueOsat(const QString &pTeksti)
{
    std::bitset<Osia + 1> osat;
    for (qsizetype i = 0; i < pTeksti.size(); ++i) {
        const QChar merkki = pTeksti[i];
        if (merkki == u',' || merkki == u' ')
            continue;
        if (merkki < u'1' || merkki > u'9')
            return std::nullopt;
        if (merkki == u'1' && i + 1 < pTeksti.size()
            && (pTeksti[i + 1] == u'0' || pTeksti[i + 1] == u'1')) {
            osat.set(10 + pTeksti[i + 1].digitValue());
            ++i;
        } else {
            osat.set(merkki.digitValue());
        }
    }
    if (osat.none())
        return std::nullopt;
    return osat;
}

// Reads the options; nothing, with the reason printed, when one of them cannot be used.
std::optional<CValinnat> JasennaValinnat(const QApplication &pSovellus)
{
    QCommandLineParser jasennin;
    jasennin.setApplicationDescription(QStringLiteral(
        "Kuuvaron nopeusluvut. Osat: 1 vuoden vaihto vuosiruudussa vuosina 1..9999 (offscreen), "
        "2 säännöt, 3 haku, 4 käynnistysaika ja muisti vertailuikkunoihin (xcb), 5 käskyt "
        "ensimmäiseen maalaukseen (callgrind, xcb), 6 vuoden vaihto näppäimin "
        "QCalendarWidgetin sivunvaihtoon verrattuna, zoomaus näppäimin sekä käskyt ja muisti "
        "jokaisella zoomausportaalla (xcb), 7 muisti 400 MB:n nimipäivätiedostolla (xcb) ja "
        "kuukauden vaihto 900 kt:n päivällä, 8 tulva yhden ikkunan pistokkeeseen (offscreen), 9 "
        "iCalendar-viennin muisti ja käskyt vuotta kohden, 10 komentorivin käskyt, aika ja "
        "muisti cal- ja date-ohjelmien rinnalla, 11 PDF-tulosteiden aika, koko ja käskyt "
        "pcal- ja ps2pdf-ohjelmien rinnalla."));
    jasennin.addHelpOption();
    const QCommandLineOption osat(QStringLiteral("osat"),
        QStringLiteral("Ajettavat osat numeroina, esimerkiksi 45 tai 4,10; 10 ja 11 ovat osat "
                       "10 ja 11 (oletus 1234567891011)."),
        QStringLiteral("numerot"), QStringLiteral("1234567891011"));
    jasennin.addOption(osat);
    const QCommandLineOption kierrokset(
        { QStringLiteral("kierroksia"), QStringLiteral("kaynnistyksia") },
        QStringLiteral("Käynnistyskierroksia osassa 4 ja komentorivin kierroksia osassa 10, "
                       "vähintään 11 (oletus 13)."),
        QStringLiteral("n"), QStringLiteral("13"));
    jasennin.addOption(kierrokset);
    const QCommandLineOption vaihdot(QStringLiteral("vaihtoja"),
        QStringLiteral("Osan 6 mitattuja näppäimiä kummallekin ikkunalle (oletus 400)."),
        QStringLiteral("n"), QStringLiteral("400"));
    jasennin.addOption(vaihdot);
    const QCommandLineOption vertailu(QStringLiteral("vertailu"),
        QStringLiteral(
            "Toinen kuuvaro-ohjelma, joka mitataan osissa 4, 5, 9 ja 10 samoin kuin tämä."),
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
    QCommandLineOption xcbPortaat(QStringLiteral("xcb-portaat"),
        QStringLiteral("Osan 6 käskymittaus portaittain (osa 6 käynnistää sen itse)."),
        QStringLiteral("n"));
    xcbPortaat.setFlags(QCommandLineOption::HiddenFromHelp);
    jasennin.addOption(xcbPortaat);
    QCommandLineOption xcbIstuntoKaikki(QStringLiteral("xcb-istunto-kaikki"),
        QStringLiteral("Osan 6 istunto kaikilla portailla (osa 6 käynnistää sen itse)."),
        QStringLiteral("n"));
    xcbIstuntoKaikki.setFlags(QCommandLineOption::HiddenFromHelp);
    jasennin.addOption(xcbIstuntoKaikki);
    QCommandLineOption xcbIstunto100(QStringLiteral("xcb-istunto-100"),
        QStringLiteral("Osan 6 istunto 100 %:ssa (osa 6 käynnistää sen itse)."),
        QStringLiteral("n"));
    xcbIstunto100.setFlags(QCommandLineOption::HiddenFromHelp);
    jasennin.addOption(xcbIstunto100);
    QCommandLineOption xcbEsikatselu(QStringLiteral("xcb-esikatselu"),
        QStringLiteral("Osan 6 esikatselumittaus tässä prosessissa (osa 6 käynnistää sen itse)."),
        QStringLiteral("n"));
    xcbEsikatselu.setFlags(QCommandLineOption::HiddenFromHelp);
    jasennin.addOption(xcbEsikatselu);
    jasennin.process(pSovellus);

    CValinnat valinnat;
    if (jasennin.isSet(xcbVaihdot))
        valinnat.XcbVaihdot = std::max(1, jasennin.value(xcbVaihdot).toInt());
    if (jasennin.isSet(xcbZoomaus))
        valinnat.XcbZoomaus = std::max(1, jasennin.value(xcbZoomaus).toInt());
    if (jasennin.isSet(xcbPortaat))
        valinnat.XcbPortaat = std::max(1, jasennin.value(xcbPortaat).toInt());
    valinnat.IstuntoKaikki = jasennin.isSet(xcbIstuntoKaikki);
    if (valinnat.IstuntoKaikki || jasennin.isSet(xcbIstunto100))
        valinnat.XcbIstunto = std::max(
            1, jasennin.value(valinnat.IstuntoKaikki ? xcbIstuntoKaikki : xcbIstunto100).toInt());
    if (jasennin.isSet(xcbEsikatselu))
        valinnat.XcbEsikatselu = std::max(1, jasennin.value(xcbEsikatselu).toInt());
    const auto luetut = LueOsat(jasennin.value(osat));
    if (!luetut) {
        Tulosta("--osat: osien numerot 1–11, esimerkiksi 45 tai 4,10\n");
        return std::nullopt;
    }
    valinnat.Osat = *luetut;
    valinnat.Kierroksia = jasennin.value(kierrokset).toInt();
    if (valinnat.Kierroksia < 11) {
        Tulosta("--kierroksia: vähintään 11, jotta kvartiileilla on merkitys\n");
        return std::nullopt;
    }
    valinnat.Vaihtoja = std::max(1, jasennin.value(vaihdot).toInt());
    valinnat.Vertailtava = jasennin.value(vertailu);
    if (!valinnat.Vertailtava.isEmpty() && !QFileInfo(valinnat.Vertailtava).isExecutable()) {
        Tulosta("--vertailu: %s ei ole ohjelma\n", qPrintable(valinnat.Vertailtava));
        return std::nullopt;
    }
    valinnat.Profiilit = jasennin.value(profiili);
    return valinnat;
}

// The parts that need no X server: 1-3 and 8 offscreen in this process, 9 and 10 as programs of
// their own. False when one of them failed.
bool AjaIlmanNayttoa(const CValinnat &pValinnat, const PaivaTekstit &pTiedosto)
{
    if (pValinnat.Osat[1])
        VuodenVaihto();
    if (pValinnat.Osat[2])
        Saannot(pTiedosto);
    if (pValinnat.Osat[3])
        Haku(pTiedosto);
    if (pValinnat.Osat[8])
        Tulva();
    bool ok = true;
    if (pValinnat.Osat[9])
        ok = Vienti(pValinnat.Vertailtava) && ok;
    if (pValinnat.Osat[10])
        ok = Komentorivi(pValinnat.Vertailtava, pValinnat.Kierroksia) && ok;
    if (pValinnat.Osat[11])
        ok = Tulostus() && ok;
    return ok;
}

// Parts 4-7 on an X server of the bench's own, then the goals they are measured against. False
// when the server did not start or a part failed.
bool AjaXpalvelimella(const CValinnat &pValinnat)
{
    CXvfb xvfb;
    if (!xvfb.Kaynnista())
        return false;
    const CKoti koti(xvfb.Naytto);
    std::vector<COhjelma> ohjelmat = Ohjelmat(pValinnat.Vertailtava);
    CTulokset tulokset;
    bool ok = true;
    if (pValinnat.Osat[4])
        ok = Kaynnistykset(ohjelmat, koti, pValinnat.Kierroksia) && ok;
    if (pValinnat.Osat[5])
        ok = Kaskyt(ohjelmat, koti, pValinnat.Profiilit) && ok;
    if (pValinnat.Osat[6]) {
        ok = VuodenVaihtoNappaimin(koti, pValinnat.Vaihtoja, tulokset) && ok;
        ok = ZoomausNappaimin(koti, pValinnat.Vaihtoja, tulokset) && ok;
        ok = ZoomausportaatNappaimin(pValinnat.Vaihtoja, tulokset) && ok;
        ok = EsikatseluNappaimin(koti, tulokset) && ok;
    }
    if (pValinnat.Osat[7]) {
        ok = SuuriTiedosto(koti) && ok;
        PitkaPaiva(tulokset);
    }
    if (pValinnat.Osat[4] || pValinnat.Osat[5] || pValinnat.Osat[6] || pValinnat.Osat[7])
        Tavoitteet(ohjelmat, tulokset);
    return ok;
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
            || qstrcmp(argv[i], "--xcb-zoomaus") == 0 || qstrcmp(argv[i], "--xcb-portaat") == 0
            || qstrcmp(argv[i], "--xcb-istunto-kaikki") == 0
            || qstrcmp(argv[i], "--xcb-istunto-100") == 0
            || qstrcmp(argv[i], "--xcb-esikatselu") == 0;
    if (!xcbLapsi)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(Suodata);
    QApplication sovellus(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kuuvaro"));
    QCoreApplication::setApplicationName(QStringLiteral("kuuvaro_bench"));
    const std::optional<CValinnat> valinnat = JasennaValinnat(sovellus);
    if (!valinnat)
        return 2;

    // The window finds the name-day file in the working folder and keeps its settings in a
    // folder of its own, as in the tests.
    QTemporaryDir kansio;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kansio.path());
    QFile::copy(QStringLiteral(KUUVARO_NIMET_DAT), kansio.filePath(QStringLiteral("Nimet.Dat")));
    QDir::setCurrent(kansio.path());

    if (valinnat->XcbVaihdot > 0)
        return NappainVaihdot(valinnat->XcbVaihdot);
    if (valinnat->XcbZoomaus > 0)
        return ZoomausVaihdot(valinnat->XcbZoomaus);
    if (valinnat->XcbPortaat > 0)
        return PortaidenKaskyt(valinnat->XcbPortaat);
    if (valinnat->XcbIstunto > 0)
        return Istunto(valinnat->XcbIstunto, valinnat->IstuntoKaikki);
    if (valinnat->XcbEsikatselu > 0)
        return EsikatseluAjat(valinnat->XcbEsikatselu);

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

    Tulosta("Kuuvaron nopeusluvut (Qt %s; osat 1–3 ja 8 offscreen, 4–7 xcb omassa Xvfb:ssä, 9, "
            "10 ja 11 ilman näyttöä)\n",
        qVersion());
    bool ok = AjaIlmanNayttoa(*valinnat, tiedosto);
    const auto &osat = valinnat->Osat;
    if (osat[4] || osat[5] || osat[6] || osat[7])
        ok = AjaXpalvelimella(*valinnat) && ok;
    return ok ? 0 : 1;
}
