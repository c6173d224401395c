// Smoke test of the installed program in a real X server: starts its own Xvfb, runs the installed
// kuuvaro there as a user would (empty home, a working directory without a name-day file), looks
// at the window it opens, closes it through the window manager's close request and checks that
// the colours were stored. On the way it checks one window per user: the socket is the user's
// alone, a second start ends at once and raises the first window instead of opening another, and
// a socket left by a killed Kuuvaro does not stop the next one.
//
// Usage: kuuvaro_savutesti <installation prefix>
//        kuuvaro_savutesti --tyopoytatiedosto <installed desktop entry>
// The first runs <prefix>/bin/kuuvaro; the second runs the command of the entry's Exec= line, as
// a menu would, with the data folder the entry was installed in.
// Exit status 0 passes, 77 skips (no Xvfb), anything else fails.

#include <QCoreApplication>
#include <QSettings>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Kello = std::chrono::steady_clock;

namespace {

constexpr int Ohita = 77;

// Children to end on every way out, including a signal from CTest.
volatile sig_atomic_t XvfbPid = 0;
volatile sig_atomic_t KuuvaroPid = 0;
volatile sig_atomic_t ToinenPid = 0; // a second start, while the first runs
// Set by SIGTERM, SIGINT or SIGHUP: every wait stops and main returns through the clean-up.
volatile sig_atomic_t Keskeytetty = 0;

void Viesti(const std::string &pTeksti)
{
    std::fprintf(stderr, "savutesti: %s\n", pTeksti.c_str());
}

void Keskeyta(int)
{
    Keskeytetty = 1;
}

// Sleeps a moment unless interrupted; false once the test has been interrupted.
bool Odota(std::chrono::milliseconds pHetki)
{
    if (!Keskeytetty)
        std::this_thread::sleep_for(pHetki);
    return !Keskeytetty;
}

// Ends a child: SIGTERM, and SIGKILL if it has not gone within pOdotus.
void Lopeta(volatile sig_atomic_t &pPid, std::chrono::milliseconds pOdotus = 3s)
{
    const pid_t pid = pPid;
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const auto raja = Kello::now() + pOdotus;
    while (Kello::now() < raja) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pPid = 0;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pPid = 0;
}

// Whatever happens, the children and the temporary home go when main returns.
struct Siivous
{
    fs::path Kansio;
    Display *Naytto = nullptr;

    ~Siivous()
    {
        Lopeta(ToinenPid);
        Lopeta(KuuvaroPid);
        if (Naytto)
            XCloseDisplay(Naytto);
        Lopeta(XvfbPid);
        if (!Kansio.empty()) {
            std::error_code virhe;
            fs::remove_all(Kansio, virhe);
        }
    }
};

bool LoytyyPolusta(const std::string &pOhjelma)
{
    const char *polku = std::getenv("PATH");
    std::string kaikki = polku ? polku : "/usr/bin:/bin";
    size_t alku = 0;
    while (alku <= kaikki.size()) {
        const size_t loppu = std::min(kaikki.find(':', alku), kaikki.size());
        const fs::path ehdokas = fs::path(kaikki.substr(alku, loppu - alku)) / pOhjelma;
        if (access(ehdokas.c_str(), X_OK) == 0)
            return true;
        alku = loppu + 1;
    }
    return false;
}

// Starts Xvfb on a display number it chooses itself and returns that number.
std::optional<int> KaynnistaXvfb()
{
    int putki[2];
    if (pipe(putki) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(putki[0]);
        const int tyhja = open("/dev/null", O_RDWR);
        dup2(tyhja, STDIN_FILENO);
        dup2(tyhja, STDOUT_FILENO);
        dup2(tyhja, STDERR_FILENO);
        const std::string fd = std::to_string(putki[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
            "1280x1024x24", static_cast<char *>(nullptr));
        _exit(127);
    }
    XvfbPid = pid;
    close(putki[1]);

    // Xvfb writes the display number and a newline once it accepts connections.
    std::string luettu;
    const auto raja = Kello::now() + 15s;
    while (Kello::now() < raja && !Keskeytetty && luettu.find('\n') == std::string::npos) {
        pollfd odotus { putki[0], POLLIN, 0 };
        if (poll(&odotus, 1, 200) > 0) {
            char puskuri[32];
            const ssize_t n = read(putki[0], puskuri, sizeof puskuri);
            if (n <= 0)
                break;
            luettu.append(puskuri, static_cast<size_t>(n));
        }
    }
    close(putki[0]);
    if (luettu.find('\n') == std::string::npos)
        return std::nullopt;
    return std::stoi(luettu);
}

// The command of a desktop entry's Exec= key, split into arguments at spaces, with arguments in
// double quotes taken whole as the desktop entry format writes them. A menu that opens no files
// drops the file and URL field codes; the others do not occur in Kuuvaro's entry and are refused
// rather than guessed at.
std::optional<std::vector<std::string>> LueExec(const fs::path &pTiedosto, std::string &pVirhe)
{
    std::ifstream tiedosto(pTiedosto);
    if (!tiedosto) {
        pVirhe = "työpöytätiedostoa ei voi lukea: " + pTiedosto.string();
        return std::nullopt;
    }
    std::string rivi, arvo;
    bool ryhmassa = false, loytyi = false;
    while (std::getline(tiedosto, rivi)) {
        if (!rivi.empty() && rivi.front() == '[')
            ryhmassa = rivi == "[Desktop Entry]";
        else if (ryhmassa && rivi.rfind("Exec=", 0) == 0) {
            arvo = rivi.substr(5);
            loytyi = true;
            break;
        }
    }
    if (!loytyi) {
        pVirhe = "työpöytätiedostossa ei ole Exec-riviä: " + pTiedosto.string();
        return std::nullopt;
    }

    std::vector<std::string> sanat;
    std::string sana;
    bool sanassa = false, lainaus = false;
    for (size_t i = 0; i < arvo.size(); ++i) {
        const char merkki = arvo[i];
        if (lainaus) {
            if (merkki == '"')
                lainaus = false;
            else if (merkki == '\\' && i + 1 < arvo.size())
                sana += arvo[++i];
            else
                sana += merkki;
        } else if (merkki == '"') {
            lainaus = sanassa = true;
        } else if (merkki == ' ') {
            if (sanassa)
                sanat.push_back(sana);
            sana.clear();
            sanassa = false;
        } else {
            sana += merkki;
            sanassa = true;
        }
    }
    if (lainaus) {
        pVirhe = "Exec-rivin lainausmerkki jää auki: " + arvo;
        return std::nullopt;
    }
    if (sanassa)
        sanat.push_back(sana);

    std::vector<std::string> komento;
    for (const std::string &osa : sanat) {
        if (osa == "%f" || osa == "%F" || osa == "%u" || osa == "%U")
            continue;
        std::string tulos;
        for (size_t i = 0; i < osa.size(); ++i) {
            if (osa[i] != '%') {
                tulos += osa[i];
            } else if (i + 1 < osa.size() && osa[i + 1] == '%') {
                tulos += '%';
                ++i;
            } else {
                pVirhe = "Exec-rivin kenttäkoodia ei tueta: " + osa;
                return std::nullopt;
            }
        }
        komento.push_back(tulos);
    }
    if (komento.empty()) {
        pVirhe = "Exec-rivi on tyhjä: " + pTiedosto.string();
        return std::nullopt;
    }
    return komento;
}

// Starts the program as pKomento says; a bare program name is looked up in PATH, as a menu does.
pid_t KaynnistaKuuvaro(const std::vector<std::string> &pKomento, const fs::path &pKoti,
    const fs::path &pTyo, const fs::path &pJako, int pNaytto)
{
    std::vector<char *> argumentit;
    for (const std::string &sana : pKomento)
        argumentit.push_back(const_cast<char *>(sana.c_str()));
    argumentit.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(pTyo.c_str()) != 0)
        _exit(126);
    const std::string naytto = ":" + std::to_string(pNaytto);
    setenv("DISPLAY", naytto.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("HOME", pKoti.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (pKoti / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (pKoti / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (pKoti / "run").c_str(), 1);
    // The installed data directory, where an installed program finds its name-day file.
    setenv("XDG_DATA_DIRS", pJako.c_str(), 1);
    for (const char *muuttuja : { "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "SESSION_MANAGER" })
        unsetenv(muuttuja);
    execvp(argumentit[0], argumentit.data());
    _exit(127);
}

int OhitaXVirheet(Display *, XErrorEvent *)
{
    // Windows may vanish while the tree is walked; such errors are expected.
    return 0;
}

std::string Nimi(Display *pNaytto, Window pIkkuna)
{
    const Atom nimi = XInternAtom(pNaytto, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(pNaytto, "UTF8_STRING", False);
    Atom tyyppi = None;
    int muoto = 0;
    unsigned long maara = 0, jaljella = 0;
    unsigned char *data = nullptr;
    std::string tulos;
    if (XGetWindowProperty(
            pNaytto, pIkkuna, nimi, 0, 1024, False, utf8, &tyyppi, &muoto, &maara, &jaljella, &data)
            == Success
        && data) {
        tulos.assign(reinterpret_cast<char *>(data), maara);
    }
    if (data)
        XFree(data);
    return tulos;
}

void KeraaIkkunat(Display *pNaytto, Window pIkkuna, std::vector<Window> &pKaikki)
{
    Window juuri = 0, vanhempi = 0;
    Window *lapset = nullptr;
    unsigned int maara = 0;
    if (!XQueryTree(pNaytto, pIkkuna, &juuri, &vanhempi, &lapset, &maara))
        return;
    for (unsigned int i = 0; i < maara; ++i) {
        pKaikki.push_back(lapset[i]);
        KeraaIkkunat(pNaytto, lapset[i], pKaikki);
    }
    if (lapset)
        XFree(lapset);
}

bool Nakyvissa(Display *pNaytto, Window pIkkuna)
{
    XWindowAttributes ominaisuudet;
    return XGetWindowAttributes(pNaytto, pIkkuna, &ominaisuudet)
        && ominaisuudet.map_state == IsViewable;
}

// The window title the program gives itself on the given day.
std::string Otsikko(std::time_t pHetki)
{
    static const char *const kuukaudet[] = { "Tammikuu", "Helmikuu", "Maaliskuu", "Huhtikuu",
        "Toukokuu", "Kesäkuu", "Heinäkuu", "Elokuu", "Syyskuu", "Lokakuu", "Marraskuu",
        "Joulukuu" };
    std::tm paiva {};
    localtime_r(&pHetki, &paiva);
    return std::string("Kuuvaro – ") + kuukaudet[paiva.tm_mon] + " "
        + std::to_string(paiva.tm_year + 1900);
}

struct Rgb
{
    int R = 0, G = 0, B = 0;
    bool operator==(const Rgb &) const = default;
};

int Siirto(unsigned long pMaski)
{
    int siirto = 0;
    while (pMaski && !(pMaski & 1)) {
        pMaski >>= 1;
        ++siirto;
    }
    return siirto;
}

Rgb Pikseli(XImage *pKuva, int x, int y)
{
    const unsigned long p = XGetPixel(pKuva, x, y);
    return { int((p & pKuva->red_mask) >> Siirto(pKuva->red_mask)),
        int((p & pKuva->green_mask) >> Siirto(pKuva->green_mask)),
        int((p & pKuva->blue_mask) >> Siirto(pKuva->blue_mask)) };
}

// A rectangle outline of pure red, at least pVahintaan pixels each way, as the today marker
// draws it; returns whether one is found and where.
bool EtsiPunainenKehys(XImage *pKuva, int pVahintaan, int &pX, int &pY, int &pL, int &pK)
{
    const Rgb punainen { 255, 0, 0 };
    auto onPunainen = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < pKuva->width && y < pKuva->height
            && Pikseli(pKuva, x, y) == punainen;
    };
    for (int y = 0; y < pKuva->height; ++y) {
        for (int x = 0; x < pKuva->width; ++x) {
            if (!onPunainen(x, y) || onPunainen(x - 1, y) || onPunainen(x, y - 1))
                continue;
            int oikea = x;
            while (onPunainen(oikea + 1, y))
                ++oikea;
            int ala = y;
            while (onPunainen(x, ala + 1))
                ++ala;
            if (oikea - x + 1 < pVahintaan || ala - y + 1 < pVahintaan)
                continue;
            bool suljettu = true;
            for (int i = x; i <= oikea && suljettu; ++i)
                suljettu = onPunainen(i, ala);
            for (int j = y; j <= ala && suljettu; ++j)
                suljettu = onPunainen(oikea, j);
            if (suljettu) {
                pX = x;
                pY = y;
                pL = oikea - x + 1;
                pK = ala - y + 1;
                return true;
            }
        }
    }
    return false;
}

long Laske(XImage *pKuva, const Rgb &pVari)
{
    long maara = 0;
    for (int y = 0; y < pKuva->height; ++y)
        for (int x = 0; x < pKuva->width; ++x)
            maara += Pikseli(pKuva, x, y) == pVari;
    return maara;
}

// waitpid with a deadline: the exit status, or nothing if the child is still running.
std::optional<int> OdotaLoppua(std::chrono::milliseconds pOdotus)
{
    const auto raja = Kello::now() + pOdotus;
    do {
        int tila = 0;
        if (waitpid(KuuvaroPid, &tila, WNOHANG) == KuuvaroPid) {
            KuuvaroPid = 0;
            return tila;
        }
    } while (Kello::now() < raja && Odota(20ms));
    return std::nullopt;
}

std::string Tila(int pTila)
{
    if (WIFEXITED(pTila))
        return "päättyi tilaan " + std::to_string(WEXITSTATUS(pTila));
    if (WIFSIGNALED(pTila))
        return "kaatui signaaliin " + std::to_string(WTERMSIG(pTila));
    return "päättyi oudosti";
}

// The mapped windows titled pOtsikko.
std::vector<Window> NakyvatIkkunat(Display *pNaytto, const std::string &pOtsikko)
{
    std::vector<Window> kaikki, loydetyt;
    KeraaIkkunat(pNaytto, DefaultRootWindow(pNaytto), kaikki);
    for (Window w : kaikki) {
        if (Nakyvissa(pNaytto, w) && Nimi(pNaytto, w) == pOtsikko)
            loydetyt.push_back(w);
    }
    return loydetyt;
}

// Waits until exactly pMaara windows titled pOtsikko are mapped; the last state seen otherwise.
std::vector<Window> OdotaIkkunoita(
    Display *pNaytto, const std::string &pOtsikko, size_t pMaara, std::chrono::milliseconds pOdotus)
{
    const auto raja = Kello::now() + pOdotus;
    std::vector<Window> ikkunat = NakyvatIkkunat(pNaytto, pOtsikko);
    while (ikkunat.size() != pMaara && Kello::now() < raja && Odota(50ms))
        ikkunat = NakyvatIkkunat(pNaytto, pOtsikko);
    return ikkunat;
}

// Where pIkkuna stands among the root window's children, from the bottom; -1 if it is not one.
long Pinossa(Display *pNaytto, Window pIkkuna)
{
    Window juuri = 0, vanhempi = 0;
    Window *lapset = nullptr;
    unsigned int maara = 0;
    long paikka = -1;
    if (XQueryTree(pNaytto, DefaultRootWindow(pNaytto), &juuri, &vanhempi, &lapset, &maara)) {
        for (unsigned int i = 0; i < maara; ++i) {
            if (lapset[i] == pIkkuna)
                paikka = long(i);
        }
    }
    if (lapset)
        XFree(lapset);
    return paikka;
}

// waitpid with a deadline for any child: the exit status, or nothing if it still runs.
std::optional<int> OdotaLapsi(volatile sig_atomic_t &pPid, std::chrono::milliseconds pOdotus)
{
    const auto raja = Kello::now() + pOdotus;
    do {
        int tila = 0;
        if (waitpid(pPid, &tila, WNOHANG) == pPid) {
            pPid = 0;
            return tila;
        }
    } while (Kello::now() < raja && Odota(20ms));
    return std::nullopt;
}

// The socket of one Kuuvaro per user: a socket, the user's own, and no one else's to open.
bool TarkistaPistoke(const fs::path &pPistoke)
{
    struct stat tila = {};
    if (lstat(pPistoke.c_str(), &tila) != 0 || !S_ISSOCK(tila.st_mode)) {
        Viesti("pistoketta ei ole: " + pPistoke.string());
        return false;
    }
    if (tila.st_uid != getuid() || (tila.st_mode & 077) != 0) {
        char oikeudet[8];
        std::snprintf(oikeudet, sizeof oikeudet, "%04o", unsigned(tila.st_mode & 07777));
        Viesti("pistoke " + pPistoke.string() + " ei ole vain käyttäjän: oikeudet " + oikeudet);
        return false;
    }
    return true;
}

// A second start while pIkkuna's Kuuvaro runs: it must end at once with status 0, open no window
// of its own, and bring the first window up from under a window of ours that covers it.
bool ToinenKaynnistys(Display *pNaytto, Window pIkkuna, const std::string &pOtsikko,
    const std::vector<std::string> &pKomento, const fs::path &pKoti, const fs::path &pTyo,
    const fs::path &pJako, int pNumero)
{
    XWindowAttributes paikka;
    XGetWindowAttributes(pNaytto, pIkkuna, &paikka);
    Window juuri = DefaultRootWindow(pNaytto);
    int x = 0, y = 0;
    Window lapsi = 0;
    XTranslateCoordinates(pNaytto, pIkkuna, juuri, 0, 0, &x, &y, &lapsi);
    const Window peite = XCreateSimpleWindow(pNaytto, juuri, x, y, unsigned(paikka.width),
        unsigned(paikka.height), 0, 0, BlackPixel(pNaytto, DefaultScreen(pNaytto)));
    XMapRaised(pNaytto, peite);
    XSync(pNaytto, False);
    struct Poisto
    {
        Display *Naytto;
        Window Ikkuna;
        ~Poisto()
        {
            XDestroyWindow(Naytto, Ikkuna);
            XSync(Naytto, False);
        }
    } poisto { pNaytto, peite };
    if (Pinossa(pNaytto, pIkkuna) > Pinossa(pNaytto, peite)) {
        Viesti("peiteikkuna ei jäänyt Kuuvaron päälle");
        return false;
    }

    const auto alku = Kello::now();
    ToinenPid = KaynnistaKuuvaro(pKomento, pKoti, pTyo, pJako, pNumero);
    const std::optional<int> tila = OdotaLapsi(ToinenPid, 10s);
    if (!tila) {
        Viesti("toinen käynnistys ei päättynyt 10 sekunnissa");
        return false;
    }
    if (!WIFEXITED(*tila) || WEXITSTATUS(*tila) != 0) {
        Viesti("toinen käynnistys " + Tila(*tila) + ", odotettiin tilaa 0");
        return false;
    }
    const auto kesto =
        std::chrono::duration_cast<std::chrono::milliseconds>(Kello::now() - alku).count();

    bool ok = true;
    // The first window comes up over ours. Whether it also gets the keyboard is the window
    // manager's call, and Xvfb runs none: without one X ignores a focus request whose time stamp
    // is older than the last focus change, so the focus is not checked here.
    const auto raja = Kello::now() + 5s;
    while (Pinossa(pNaytto, pIkkuna) < Pinossa(pNaytto, peite) && Kello::now() < raja
        && Odota(50ms)) { }
    if (Pinossa(pNaytto, pIkkuna) < Pinossa(pNaytto, peite)) {
        Viesti("toinen käynnistys ei nostanut ensimmäisen ikkunaa esiin");
        ok = false;
    }
    // A window of its own would be mapped by now; give it a moment more to be sure.
    Odota(500ms);
    if (const size_t maara = NakyvatIkkunat(pNaytto, pOtsikko).size(); maara != 1) {
        Viesti("toisen käynnistyksen jälkeen ikkunoita \"" + pOtsikko + "\" on "
            + std::to_string(maara) + ", odotettiin yksi");
        ok = false;
    }
    if (ok)
        Viesti("toinen käynnistys päättyi " + std::to_string(kesto) + " ms:ssa ja nosti ikkunan");
    return ok;
}

// A Kuuvaro killed with SIGKILL leaves its socket behind; the next start must open its window
// all the same.
bool KuollutPistoke(Display *pNaytto, const std::vector<std::string> &pKomento,
    const fs::path &pKoti, const fs::path &pTyo, const fs::path &pJako, int pNumero,
    const fs::path &pPistoke)
{
    KuuvaroPid = KaynnistaKuuvaro(pKomento, pKoti, pTyo, pJako, pNumero);
    const std::string otsikko = Otsikko(std::time(nullptr));
    if (OdotaIkkunoita(pNaytto, otsikko, 1, 30s).size() != 1) {
        Viesti("ikkuna ei avautunut ennen tappamista");
        return false;
    }
    kill(KuuvaroPid, SIGKILL);
    OdotaLapsi(KuuvaroPid, 5s);
    if (!OdotaIkkunoita(pNaytto, otsikko, 0, 10s).empty()) {
        Viesti("tapetun ohjelman ikkuna jäi näkyviin");
        return false;
    }
    struct stat tila = {};
    if (lstat(pPistoke.c_str(), &tila) != 0 || !S_ISSOCK(tila.st_mode)) {
        Viesti("tapettu ohjelma ei jättänyt pistoketta, joten testi ei koettele mitään");
        return false;
    }

    KuuvaroPid = KaynnistaKuuvaro(pKomento, pKoti, pTyo, pJako, pNumero);
    const bool ok = OdotaIkkunoita(pNaytto, Otsikko(std::time(nullptr)), 1, 30s).size() == 1;
    if (!ok)
        Viesti("jäljelle jäänyt pistoke esti uuden ikkunan");
    Lopeta(KuuvaroPid);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    std::vector<std::string> komento;
    fs::path jako; // the installation's share folder, where the program finds its names
    if (argc == 2) {
        const fs::path asennus = fs::absolute(argv[1]);
        const fs::path ohjelma = asennus / "bin" / "kuuvaro";
        if (access(ohjelma.c_str(), X_OK) != 0) {
            Viesti("asennettua ohjelmaa ei ole: " + ohjelma.string());
            return 1;
        }
        komento = { ohjelma.string() };
        jako = asennus / "share";
    } else if (argc == 3 && std::string(argv[1]) == "--tyopoytatiedosto") {
        const fs::path tiedosto = fs::absolute(argv[2]);
        std::string virhe;
        const auto exec = LueExec(tiedosto, virhe);
        if (!exec) {
            Viesti(virhe);
            return 1;
        }
        komento = *exec;
        jako = tiedosto.parent_path().parent_path();
    } else {
        Viesti("käyttö: kuuvaro_savutesti <asennushakemisto>\n"
               "        kuuvaro_savutesti --tyopoytatiedosto <työpöytätiedosto>");
        return 2;
    }
    if (!LoytyyPolusta("Xvfb")) {
        Viesti("Xvfb puuttuu, testi ohitetaan");
        return Ohita;
    }

    std::signal(SIGTERM, Keskeyta);
    std::signal(SIGINT, Keskeyta);
    std::signal(SIGHUP, Keskeyta);

    Siivous siivous;
    std::string malli = (fs::temp_directory_path() / "kuuvaro-savu-XXXXXX").string();
    if (!mkdtemp(malli.data())) {
        Viesti("väliaikaiskansiota ei voitu luoda");
        return 1;
    }
    siivous.Kansio = malli;
    const fs::path koti = siivous.Kansio / "koti";
    const fs::path tyo = siivous.Kansio / "tyo";
    for (const fs::path &kansio : { koti / "config", koti / "data", koti / "run", tyo })
        fs::create_directories(kansio);
    fs::permissions(koti / "run", fs::perms::owner_all, fs::perm_options::replace);

    const std::optional<int> naytto = KaynnistaXvfb();
    if (!naytto) {
        Viesti("Xvfb ei käynnistynyt");
        return 1;
    }
    XSetErrorHandler(OhitaXVirheet);
    const std::string nayttoNimi = ":" + std::to_string(*naytto);
    siivous.Naytto = XOpenDisplay(nayttoNimi.c_str());
    if (!siivous.Naytto) {
        Viesti("näyttöön " + nayttoNimi + " ei saatu yhteyttä");
        return 1;
    }
    Display *dpy = siivous.Naytto;

    const std::string odotettu = Otsikko(std::time(nullptr));
    KuuvaroPid = KaynnistaKuuvaro(komento, koti, tyo, jako, *naytto);
    if (KuuvaroPid <= 0) {
        Viesti("ohjelmaa ei voitu käynnistää");
        return 1;
    }

    // The main window, mapped, with the title of today's month. Near midnight at the end of a
    // month the title may already name the next one.
    Window ikkuna = 0;
    std::vector<std::string> nahdyt;
    bool virheilmoitus = false;
    const auto raja = Kello::now() + 30s;
    while (!ikkuna && !virheilmoitus && Kello::now() < raja && !Keskeytetty) {
        if (const auto tila = OdotaLoppua(0ms)) {
            Viesti("ohjelma " + Tila(*tila) + " ennen kuin ikkuna näkyi");
            return 1;
        }
        const std::string nyt = Otsikko(std::time(nullptr));
        std::vector<Window> kaikki;
        KeraaIkkunat(dpy, DefaultRootWindow(dpy), kaikki);
        nahdyt.clear();
        for (Window w : kaikki) {
            const std::string nimi = Nimi(dpy, w);
            if (nimi.empty() || !Nakyvissa(dpy, w))
                continue;
            nahdyt.push_back(nimi);
            if (nimi == odotettu || nimi == nyt)
                ikkuna = w;
            // The main window is titled "Kuuvaro" only until start-up sets its month; a window
            // of that title on screen is the message that the name-day file was not found.
            if (nimi == "Kuuvaro")
                virheilmoitus = true;
        }
        if (!ikkuna && !virheilmoitus)
            Odota(50ms);
    }
    if (Keskeytetty) {
        Viesti("keskeytettiin");
        return 1;
    }
    if (virheilmoitus) {
        Viesti("ohjelma näytti virheilmoituksen \"Kuuvaro\": asennettua Nimet.Dat-tiedostoa ei "
               "löytynyt");
        return 1;
    }
    if (!ikkuna) {
        std::string luettelo;
        for (const std::string &nimi : nahdyt)
            luettelo += " \"" + nimi + "\"";
        Viesti("ikkunaa \"" + odotettu + "\" ei näkynyt; näkyvät ikkunat:"
            + (luettelo.empty() ? std::string(" ei yhtään") : luettelo));
        return 1;
    }

    // The first paint may lag the mapping: wait for the window's own background colour.
    const Rgb tausta { 0xF9, 0xF3, 0xDD };
    XWindowAttributes koko;
    XGetWindowAttributes(dpy, ikkuna, &koko);
    XImage *kuva = nullptr;
    const auto maalausRaja = Kello::now() + 15s;
    while (Kello::now() < maalausRaja) {
        if (kuva)
            XDestroyImage(kuva);
        kuva = XGetImage(
            dpy, ikkuna, 0, 0, unsigned(koko.width), unsigned(koko.height), AllPlanes, ZPixmap);
        int x = 0, y = 0, l = 0, k = 0;
        if (kuva && Pikseli(kuva, 3, 3) == tausta && EtsiPunainenKehys(kuva, 40, x, y, l, k))
            break;
        if (!Odota(100ms))
            break;
    }
    if (Keskeytetty || !kuva) {
        if (kuva)
            XDestroyImage(kuva);
        Viesti("ikkunasta ei saatu kuvaa");
        return 1;
    }
    const long taustaa = Laske(kuva, tausta);
    int kx = 0, ky = 0, kl = 0, kk = 0;
    const bool kehys = EtsiPunainenKehys(kuva, 40, kx, ky, kl, kk);
    const Rgb kulma = Pikseli(kuva, 3, 3);
    const long ala = long(kuva->width) * kuva->height;
    XDestroyImage(kuva);

    bool ok = true;
    if (kulma != tausta || taustaa * 20 < ala) {
        Viesti("ikkunan taustaväri #F9F3DD puuttuu: kulmassa (" + std::to_string(kulma.R) + ", "
            + std::to_string(kulma.G) + ", " + std::to_string(kulma.B) + "), taustaväriä "
            + std::to_string(taustaa) + " pikseliä " + std::to_string(ala) + ":stä");
        ok = false;
    }
    if (!kehys) {
        Viesti("punaista kehystä tämän päivän ympärillä ei löytynyt");
        ok = false;
    }

    const fs::path pistoke = koti / "run" / "fi.kuuvaro.kuuvaro.socket";
    ok = TarkistaPistoke(pistoke) && ok;
    ok = ToinenKaynnistys(dpy, ikkuna, Nimi(dpy, ikkuna), komento, koti, tyo, jako, *naytto) && ok;

    // Close as the window manager does when the user clicks the close box.
    const Atom protokollat = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom sulje = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XEvent viesti {};
    viesti.xclient.type = ClientMessage;
    viesti.xclient.window = ikkuna;
    viesti.xclient.message_type = protokollat;
    viesti.xclient.format = 32;
    viesti.xclient.data.l[0] = long(sulje);
    viesti.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, ikkuna, False, NoEventMask, &viesti);
    XFlush(dpy);

    const std::optional<int> tila = OdotaLoppua(15s);
    if (Keskeytetty) {
        Viesti("keskeytettiin");
        return 1;
    }
    if (!tila) {
        Viesti("ohjelma ei päättynyt sulkemispyyntöön 15 sekunnissa");
        return 1;
    }
    if (!WIFEXITED(*tila) || WEXITSTATUS(*tila) != 0) {
        Viesti("ohjelma " + Tila(*tila) + ", odotettiin tilaa 0");
        ok = false;
    }

    // A first run stores the six default colours when the window closes.
    const fs::path asetukset = koti / "config" / "Kuuvaro" / "Kuuvaro.conf";
    if (!fs::exists(asetukset)) {
        Viesti("asetustiedostoa ei kirjoitettu: " + asetukset.string());
        return 1;
    }
    QCoreApplication sovellus(argc, argv);
    QSettings luettu(QString::fromStdString(asetukset.string()), QSettings::IniFormat);
    luettu.beginGroup(QStringLiteral("Asetukset"));
    const char *const oletukset[] = { "14545913", "16777215", "0", "255", "0", "0" };
    for (int i = 0; i <= 5; ++i) {
        const QString avain = QStringLiteral("Väri%1").arg(i);
        const QString arvo = luettu.value(avain).toString();
        if (arvo != QLatin1String(oletukset[i])) {
            Viesti(avain.toStdString() + " = \"" + arvo.toStdString() + "\", odotettiin \""
                + oletukset[i] + "\"");
            ok = false;
        }
    }
    ok = KuollutPistoke(dpy, komento, koti, tyo, jako, *naytto, pistoke) && ok;
    return ok ? 0 : 1;
}
