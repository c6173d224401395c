#include "Tallennus.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "Tulos.h"

namespace {

// As many links in a row as the kernel itself follows before it gives up with ELOOP.
constexpr int EnintaanLinkkeja = 40;

// The standard streams that were closed at start, and their placeholders' identities.
struct CPaikanpitaja
{
    bool Suljettu = false;
    dev_t Laite = 0;
    ino_t Solmu = 0;
};
CPaikanpitaja Paikanpitajat[3];

// The stream a file stands for, when it is the placeholder of a closed one; -1 otherwise.
int SuljettuVirta(const struct stat &pTila)
{
    for (int fd = 0; fd < 3; ++fd) {
        const CPaikanpitaja &p = Paikanpitajat[fd];
        if (p.Suljettu && p.Laite == pTila.st_dev && p.Solmu == pTila.st_ino)
            return fd;
    }
    return -1;
}

// A file descriptor that closes itself.
class CKuvaaja
{
public:
    explicit CKuvaaja(int pFd = -1)
        : Fd(pFd)
    {
    }
    CKuvaaja(CKuvaaja &&pToinen) noexcept
        : Fd(std::exchange(pToinen.Fd, -1))
    {
    }
    CKuvaaja &operator=(CKuvaaja &&pToinen) noexcept
    {
        if (this != &pToinen) {
            Sulje();
            Fd = std::exchange(pToinen.Fd, -1);
        }
        return *this;
    }
    CKuvaaja(const CKuvaaja &) = delete;
    CKuvaaja &operator=(const CKuvaaja &) = delete;
    ~CKuvaaja() { Sulje(); }

    // close() of a file written to can report the write's failure: keep its errno.
    int Sulje()
    {
        const int tulos = Fd >= 0 ? ::close(std::exchange(Fd, -1)) : 0;
        return tulos;
    }

    int Fd;
};

// Why the writing stopped: the errno and where it happened, which decide the words.
struct CVirhe
{
    enum class Vaihe {
        Kansio, // on the way to the file: Paikka is the folder that could not be entered
        Luonti, // making the temporary file in the folder Paikka
        Kirjoitus, // opening or writing the file itself
        Linkki, // a symbolic link Paikka that belongs to someone else
        Laji, // the name is something that is not written into; Errno tells what (EISDIR, ...)
        Tekija, // the text could not be made: Teksti says why, in the maker's own words
        Suljettu, // the name leads to a standard stream that was closed: Errno is its number
    };
    Vaihe Kohta = Vaihe::Kirjoitus;
    int Errno = 0;
    QByteArray Paikka;
    QString Teksti;
};

// A folder for the messages; "." is where the user stands, which a message names in full.
QString Nayta(const QByteArray &pPolku)
{
    return pPolku == "." ? QDir::currentPath() : QFile::decodeName(pPolku);
}

// The reason in Finnish: the user can act on "no permission" or "disk full", not on a number.
QString Syy(const CVirhe &pVirhe)
{
    const QString paikka = Nayta(pVirhe.Paikka);
    switch (pVirhe.Kohta) {
    case CVirhe::Vaihe::Linkki:
        return QStringLiteral("symbolinen linkki %1 kuuluu toiselle käyttäjälle eikä linkin "
                              "kansion omistajalle, joten sitä ei seurata")
            .arg(paikka);
    case CVirhe::Vaihe::Laji:
        switch (pVirhe.Errno) {
        case EISDIR:
            return QStringLiteral("se on kansio");
        case ENOTSOCK:
            return QStringLiteral("se on pistoke (socket) eikä tavallinen tiedosto");
        default:
            return QStringLiteral("se on lohkolaite eikä tavallinen tiedosto");
        }
    case CVirhe::Vaihe::Suljettu:
        return pVirhe.Errno == 0 ? QStringLiteral("vakiosyöte on suljettu")
            : pVirhe.Errno == 1  ? QStringLiteral("vakiotuloste on suljettu")
                                 : QStringLiteral("vakiovirhe on suljettu");
    case CVirhe::Vaihe::Kansio:
        switch (pVirhe.Errno) {
        case ENOENT:
            return QStringLiteral("kansiota %1 ei ole").arg(paikka);
        case ENOTDIR:
            return QStringLiteral("%1 ei ole kansio").arg(paikka);
        case EACCES:
        case EPERM:
            // A name in a folder is looked up with the folder's search (x) permission.
            return QStringLiteral("kansioon %1 ei ole pääsyoikeutta (x-oikeus puuttuu)")
                .arg(paikka);
        default:
            break;
        }
        break;
    case CVirhe::Vaihe::Luonti:
        switch (pVirhe.Errno) {
        case EACCES:
        case EPERM:
            return QStringLiteral("kansioon %1 ei ole kirjoitusoikeutta").arg(paikka);
        case ENOENT:
            return QStringLiteral("kansioon %1 ei voi tehdä tiedostoja").arg(paikka);
        default:
            break;
        }
        break;
    case CVirhe::Vaihe::Kirjoitus:
        if (pVirhe.Errno == EACCES || pVirhe.Errno == EPERM)
            return QStringLiteral("tiedostoon ei ole kirjoitusoikeutta");
        break;
    case CVirhe::Vaihe::Tekija:
        return pVirhe.Teksti;
    }
    // A file that changed under the writer is this writer's own finding, no system's.
    if (pVirhe.Errno == EAGAIN)
        return QStringLiteral("tiedosto vaihtui kesken kirjoittamisen");
    return KirjoituksenSyy(pVirhe.Errno);
}

CVirhe Virhe(CVirhe::Vaihe pKohta, int pErrno, const QByteArray &pPaikka = {})
{
    return { pKohta, pErrno, pPaikka, {} };
}

// pNimi joined to the folder path pKansio, for the messages.
QByteArray Liita(const QByteArray &pKansio, const QByteArray &pNimi)
{
    if (pKansio.isEmpty())
        return pNimi;
    return pKansio.endsWith('/') ? pKansio + pNimi : pKansio + '/' + pNimi;
}

// Where a name leads, found one component at a time on descriptors: what was checked is what is
// used, however the names change meanwhile.
struct CKohde
{
    CKuvaaja Kansio; // the folder that holds Nimi; -1 when reached through a descriptor link
    QByteArray KansionPolku; // for the messages
    QByteArray Nimi;
    CKuvaaja Olio; // O_PATH to what is at the name; -1 when the name is free
    struct stat Tila
    {
    };
};

bool ProcTiedostoissa(int pKansio)
{
    struct statfs tiedot
    {
    };
    return ::fstatfs(pKansio, &tiedot) == 0 && tiedot.f_type == PROC_SUPER_MAGIC;
}

QByteArray LueLinkki(int pLinkki)
{
    QByteArray kohde(4096, Qt::Uninitialized);
    const ssize_t pituus = ::readlinkat(pLinkki, "", kohde.data(), size_t(kohde.size()));
    if (pituus < 0 || pituus >= kohde.size())
        return {};
    kohde.truncate(pituus);
    return kohde;
}

std::variant<CKohde, CVirhe> Etsi(const QByteArray &pPolku)
{
    using Vaihe = CVirhe::Vaihe;
    const bool juuresta = pPolku.startsWith('/');
    CKohde kohde;
    kohde.Kansio = CKuvaaja(::open(juuresta ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    kohde.KansionPolku = juuresta ? QByteArray("/") : QByteArray(".");
    if (kohde.Kansio.Fd < 0)
        return Virhe(Vaihe::Kansio, errno, kohde.KansionPolku);
    QByteArray kuljettu = juuresta ? QByteArray("/") : QByteArray();

    const QList<QByteArray> osat = pPolku.split('/');
    std::deque<QByteArray> jono(osat.cbegin(), osat.cend());
    int linkit = 0;
    while (!jono.empty()) {
        const QByteArray nimi = jono.front();
        jono.pop_front();
        const bool viimeinen = jono.empty();
        if (nimi.isEmpty() || nimi == ".") {
            if (viimeinen) // "kansio/" or "kansio/.": the folder itself
                return Virhe(Vaihe::Laji, EISDIR);
            continue;
        }

        CKuvaaja olio(::openat(kohde.Kansio.Fd, nimi.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (olio.Fd < 0) {
            const int syy = errno;
            if (viimeinen && syy == ENOENT) {
                kohde.Nimi = nimi;
                return kohde;
            }
            // O_PATH asks nothing of the name itself: a refusal is the folder's, which may not
            // be searched.
            if (syy == EACCES)
                return Virhe(Vaihe::Kansio, syy, kohde.KansionPolku);
            return Virhe(viimeinen ? Vaihe::Kirjoitus : Vaihe::Kansio, syy, Liita(kuljettu, nimi));
        }
        struct stat tila
        {
        };
        if (::fstat(olio.Fd, &tila) != 0)
            return Virhe(Vaihe::Kansio, errno, Liita(kuljettu, nimi));

        if (S_ISLNK(tila.st_mode)) {
            if (++linkit > EnintaanLinkkeja)
                return Virhe(Vaihe::Kirjoitus, ELOOP);
            struct stat kansionTila
            {
            };
            if (::fstat(kohde.Kansio.Fd, &kansionTila) != 0)
                return Virhe(Vaihe::Kansio, errno, kohde.KansionPolku);
            if (tila.st_uid != ::geteuid() && tila.st_uid != kansionTila.st_uid)
                return Virhe(Vaihe::Linkki, EPERM, Liita(kuljettu, nimi));
            // /proc's links (/dev/stdout, /proc/self/fd/N) lead to open files, not to names:
            // only the kernel can follow them, and they lead nowhere else.
            if (ProcTiedostoissa(kohde.Kansio.Fd)) {
                CKuvaaja loppu(::openat(kohde.Kansio.Fd, nimi.constData(),
                    O_PATH | O_CLOEXEC | (viimeinen ? 0 : O_DIRECTORY)));
                if (loppu.Fd < 0)
                    return Virhe(
                        viimeinen ? Vaihe::Kirjoitus : Vaihe::Kansio, errno, Liita(kuljettu, nimi));
                kuljettu = Liita(kuljettu, nimi);
                if (viimeinen) {
                    kohde.Kansio = CKuvaaja();
                    kohde.Nimi = nimi;
                    kohde.Olio = std::move(loppu);
                    if (::fstat(kohde.Olio.Fd, &kohde.Tila) != 0)
                        return Virhe(Vaihe::Kirjoitus, errno);
                    return kohde;
                }
                kohde.Kansio = std::move(loppu);
                kohde.KansionPolku = kuljettu;
                continue;
            }
            const QByteArray linkki = LueLinkki(olio.Fd);
            if (linkki.isEmpty())
                return Virhe(Vaihe::Kansio, ENOENT, Liita(kuljettu, nimi));
            if (linkki.startsWith('/')) {
                kohde.Kansio = CKuvaaja(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (kohde.Kansio.Fd < 0)
                    return Virhe(Vaihe::Kansio, errno, "/");
                kohde.KansionPolku = kuljettu = "/";
            }
            const QList<QByteArray> linkinOsat = linkki.split('/');
            jono.insert(jono.begin(), linkinOsat.cbegin(), linkinOsat.cend());
            continue;
        }

        if (viimeinen) {
            kohde.Nimi = nimi;
            kohde.Olio = std::move(olio);
            kohde.Tila = tila;
            return kohde;
        }
        if (!S_ISDIR(tila.st_mode))
            return Virhe(Vaihe::Kansio, ENOTDIR, Liita(kuljettu, nimi));
        // ".." goes up from where the walk is: after a link, from the link's target.
        kohde.Kansio = std::move(olio);
        kuljettu = Liita(kuljettu, nimi);
        kohde.KansionPolku = kuljettu;
    }
    return Virhe(Vaihe::Laji, EISDIR); // "", "/": a folder
}

// write() until everything is written; the errno of the first failure otherwise.
int KirjoitaKaikki(int pFd, QByteArrayView pSisalto)
{
    qsizetype kirjoitettu = 0;
    while (kirjoitettu < pSisalto.size()) {
        const ssize_t osa =
            ::write(pFd, pSisalto.constData() + kirjoitettu, size_t(pSisalto.size() - kirjoitettu));
        if (osa < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        kirjoitettu += osa;
    }
    return 0;
}

// The maker's pieces gathered into writes of a useful size: an event is a few hundred bytes, and a
// system call for each would cost more than making it. The buffer is all that is held at once.
class CPuskuri
{
public:
    explicit CPuskuri(int pFd)
        : Fd(pFd)
    {
        Tavut.reserve(Koko);
    }

    bool Lisaa(QByteArrayView pPala)
    {
        if (qsizetype(Tavut.size()) + pPala.size() > Koko && !Tyhjenna())
            return false;
        if (pPala.size() >= Koko) { // a whole text given at once goes out without a copy
            Errno = KirjoitaKaikki(Fd, pPala);
            return Errno == 0;
        }
        if (Errno != 0)
            return false;
        Tavut.insert(Tavut.end(), pPala.begin(), pPala.end());
        return true;
    }

    bool Tyhjenna()
    {
        if (Errno == 0 && !Tavut.empty())
            Errno = KirjoitaKaikki(Fd, QByteArrayView(Tavut.data(), qsizetype(Tavut.size())));
        Tavut.clear(); // keeps its capacity
        return Errno == 0;
    }

    int Errno = 0; // of the first failed write

private:
    static constexpr qsizetype Koko = 64 * 1024;
    int Fd;
    std::vector<char> Tavut;
};

// pTekija's text into pFd: the first failed write, or the maker's own failure, after which what it
// made last is not written either.
std::optional<CVirhe> Tee(int pFd, const Tekija &pTekija)
{
    CPuskuri puskuri(pFd);
    Tulos tehty = pTekija([&puskuri](QByteArrayView pPala) { return puskuri.Lisaa(pPala); });
    if (puskuri.Errno != 0)
        return Virhe(CVirhe::Vaihe::Kirjoitus, puskuri.Errno);
    if (!tehty.Ok)
        return CVirhe { CVirhe::Vaihe::Tekija, 0, {}, std::move(tehty.Syy) };
    if (!puskuri.Tyhjenna())
        return Virhe(CVirhe::Vaihe::Kirjoitus, puskuri.Errno);
    return std::nullopt;
}

// SIGPIPE and SIGXFSZ held back in this thread while it writes: a reader that goes away is an
// EPIPE to report and a file past the size limit an EFBIG, not a signal that would end the
// whole program, the window with it. Those that came meanwhile are taken away again, unless the
// thread held them back already before.
class CSignaalitPidossa
{
public:
    CSignaalitPidossa()
    {
        sigemptyset(&Pidetyt);
        sigaddset(&Pidetyt, SIGPIPE);
        sigaddset(&Pidetyt, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &Pidetyt, &Entinen);
    }
    CSignaalitPidossa(const CSignaalitPidossa &) = delete;
    CSignaalitPidossa &operator=(const CSignaalitPidossa &) = delete;
    ~CSignaalitPidossa()
    {
        sigset_t tulleet;
        sigemptyset(&tulleet);
        sigpending(&tulleet);
        for (const int signaali : { SIGPIPE, SIGXFSZ }) {
            if (sigismember(&Entinen, signaali) || !sigismember(&tulleet, signaali))
                continue;
            sigset_t yksi;
            sigemptyset(&yksi);
            sigaddset(&yksi, signaali);
            const timespec heti {};
            sigtimedwait(&yksi, nullptr, &heti);
        }
        pthread_sigmask(SIG_SETMASK, &Entinen, nullptr);
    }

private:
    sigset_t Pidetyt;
    sigset_t Entinen;
};

std::optional<CVirhe> Suoraan(CKohde &pKohde, const Tekija &pTekija)
{
    using Vaihe = CVirhe::Vaihe;
    // The one that was looked at is the one opened: through its own descriptor, or by its name
    // without following a link and then compared.
    CKuvaaja kirjoitus;
    const bool tavallinen = S_ISREG(pKohde.Tila.st_mode);
    if (pKohde.Kansio.Fd >= 0) {
        kirjoitus = CKuvaaja(::openat(pKohde.Kansio.Fd, pKohde.Nimi.constData(),
            O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    } else {
        const QByteArray oma = "/proc/self/fd/" + QByteArray::number(pKohde.Olio.Fd);
        kirjoitus = CKuvaaja(::open(oma.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    if (kirjoitus.Fd < 0)
        return Virhe(Vaihe::Kirjoitus, errno);
    struct stat tila
    {
    };
    if (::fstat(kirjoitus.Fd, &tila) != 0)
        return Virhe(Vaihe::Kirjoitus, errno);
    if (tila.st_dev != pKohde.Tila.st_dev || tila.st_ino != pKohde.Tila.st_ino)
        return Virhe(Vaihe::Kirjoitus, EAGAIN);
    // A regular file that only a descriptor leads to (-o /dev/stdout > x.ics) has no name to
    // replace: it is written from its start, as the shell's > left it.
    if (tavallinen && ::ftruncate(kirjoitus.Fd, 0) != 0)
        return Virhe(Vaihe::Kirjoitus, errno);
    if (std::optional<CVirhe> virhe = Tee(kirjoitus.Fd, pTekija))
        return virhe;
    if (kirjoitus.Sulje() != 0)
        return Virhe(Vaihe::Kirjoitus, errno);
    return std::nullopt;
}

// The temporaries' names: ".kuuvaro-", a random number in base 36, ".tmp". Short: the file's
// own name may already be as long as a name can be.
QByteArray ValiaikainenNimi()
{
    return ".kuuvaro-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
}

bool OnValiaikainenNimi(QByteArrayView pNimi)
{
    constexpr QByteArrayView alku = ".kuuvaro-";
    constexpr QByteArrayView loppu = ".tmp";
    if (!pNimi.startsWith(alku) || !pNimi.endsWith(loppu)
        || pNimi.size() <= alku.size() + loppu.size()
        || pNimi.size() > alku.size() + 13 + loppu.size())
        return false;
    const QByteArrayView numero =
        pNimi.sliced(alku.size(), pNimi.size() - alku.size() - loppu.size());
    return std::all_of(numero.begin(), numero.end(),
        [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Whether pNimi in the folder pKansio still is the file open as pFd.
bool OnYhaSama(int pKansio, const QByteArray &pNimi, int pFd)
{
    struct stat nimella
    {
    };
    struct stat auki
    {
    };
    return ::fstatat(pKansio, pNimi.constData(), &nimella, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(pFd, &auki) == 0 && nimella.st_dev == auki.st_dev
        && nimella.st_ino == auki.st_ino;
}

// Removes from the folder pKansio the temporaries that killed exports left: a regular file of
// this program's name and of the user's, with no other link, that no export holds locked. A
// running export holds its own temporary locked from before it has a name until it is renamed,
// so nothing still being written is taken.
void SiivoaJaamat(int pKansio)
{
    std::vector<QByteArray> ehdokkaat;
    const int luku = ::openat(pKansio, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (luku < 0)
        return;
    DIR *kansio = ::fdopendir(luku);
    if (!kansio) {
        ::close(luku);
        return;
    }
    while (const dirent *merkinta = ::readdir(kansio)) {
        if (OnValiaikainenNimi(merkinta->d_name))
            ehdokkaat.emplace_back(merkinta->d_name);
    }
    ::closedir(kansio);

    for (const QByteArray &nimi : ehdokkaat) {
        const CKuvaaja tiedosto(::openat(
            pKansio, nimi.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat tila
        {
        };
        if (tiedosto.Fd < 0 || ::fstat(tiedosto.Fd, &tila) != 0 || !S_ISREG(tila.st_mode)
            || tila.st_uid != ::geteuid() || tila.st_nlink != 1)
            continue;
        if (::flock(tiedosto.Fd, LOCK_EX | LOCK_NB) != 0)
            continue; // an export that runs
        if (OnYhaSama(pKansio, nimi, tiedosto.Fd))
            ::unlinkat(pKansio, nimi.constData(), 0);
    }
}

// Whether an unnamed file can be given a name: through its /proc/self/fd link, which needs no
// privilege (AT_EMPTY_PATH would).
bool VoiNimetaMyohemmin()
{
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    return proc;
}

// The temporary: unnamed when the file system makes one, else under a fresh name; locked
// before anyone could take it for a stale one. pNimi is left empty for an unnamed one.
std::variant<CKuvaaja, CVirhe> LuoValiaikainen(
    const CKohde &pKohde, mode_t pTila, QByteArray &pNimi)
{
    pNimi.clear();
    if (VoiNimetaMyohemmin()) {
        CKuvaaja nimeton(::openat(pKohde.Kansio.Fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, pTila));
        // Anything that fails here is tried again with a name, which says why if it fails too:
        // a file system without O_TMPFILE answers EOPNOTSUPP, an old kernel EISDIR.
        if (nimeton.Fd >= 0 && ::flock(nimeton.Fd, LOCK_EX) == 0)
            return nimeton;
    }
    for (int yritys = 0; yritys < 100; ++yritys) {
        const QByteArray nimi = ValiaikainenNimi();
        CKuvaaja tiedosto(::openat(pKohde.Kansio.Fd, nimi.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, pTila));
        if (tiedosto.Fd < 0) {
            if (errno != EEXIST)
                return Virhe(CVirhe::Vaihe::Luonti, errno, pKohde.KansionPolku);
            continue;
        }
        // Another export's clean-up may have taken it between its making and the lock.
        if (::flock(tiedosto.Fd, LOCK_EX) == 0 && OnYhaSama(pKohde.Kansio.Fd, nimi, tiedosto.Fd)) {
            pNimi = nimi;
            return tiedosto;
        }
        if (OnYhaSama(pKohde.Kansio.Fd, nimi, tiedosto.Fd))
            ::unlinkat(pKohde.Kansio.Fd, nimi.constData(), 0);
    }
    return Virhe(CVirhe::Vaihe::Luonti, EEXIST, pKohde.KansionPolku);
}

// A temporary file beside the name, which replaces it once all is on disk.
std::optional<CVirhe> Korvaa(CKohde &pKohde, const Tekija &pTekija)
{
    using Vaihe = CVirhe::Vaihe;
    const bool vanha = pKohde.Olio.Fd >= 0;
    if (vanha && ::faccessat(pKohde.Kansio.Fd, pKohde.Nimi.constData(), W_OK, AT_EACCESS) != 0)
        return Virhe(Vaihe::Kirjoitus, errno);

    SiivoaJaamat(pKohde.Kansio.Fd);
    QByteArray valiaikainen;
    std::variant<CKuvaaja, CVirhe> luotu =
        LuoValiaikainen(pKohde, vanha ? 0600 : 0666, valiaikainen);
    if (CVirhe *virhe = std::get_if<CVirhe>(&luotu))
        return *virhe;
    CKuvaaja tiedosto = std::move(std::get<CKuvaaja>(luotu));

    const auto poista = [&pKohde, &valiaikainen] {
        if (!valiaikainen.isEmpty())
            ::unlinkat(pKohde.Kansio.Fd, valiaikainen.constData(), 0);
    };
    if (vanha) {
        // The owner only root may give; the group the owner may, when a member of it.
        // Neither failing is a reason to leave the export unwritten.
        if (::fchown(tiedosto.Fd, pKohde.Tila.st_uid, pKohde.Tila.st_gid) != 0
            && ::fchown(tiedosto.Fd, uid_t(-1), pKohde.Tila.st_gid) != 0) { }
        if (::fchmod(tiedosto.Fd, pKohde.Tila.st_mode & 07777) != 0) { }
    }
    if (std::optional<CVirhe> tehty = Tee(tiedosto.Fd, pTekija)) {
        poista();
        return tehty;
    }
    if (::fsync(tiedosto.Fd) != 0 && errno != EINVAL) {
        const int virhe = errno;
        poista();
        return Virhe(Vaihe::Kirjoitus, virhe);
    }

    // An unnamed file is linked in: straight to a free name, which fails if anything appeared
    // there meanwhile; to a fresh name of its own beside a file to replace, as a link cannot
    // replace anything.
    const QByteArray oma = "/proc/self/fd/" + QByteArray::number(tiedosto.Fd);
    const auto linkita = [&](const QByteArray &pNimi) {
        return ::linkat(
            AT_FDCWD, oma.constData(), pKohde.Kansio.Fd, pNimi.constData(), AT_SYMLINK_FOLLOW);
    };
    if (valiaikainen.isEmpty()) {
        if (!vanha) {
            if (linkita(pKohde.Nimi) == 0)
                return std::nullopt;
            return Virhe(Vaihe::Kirjoitus, errno == EEXIST ? EAGAIN : errno);
        }
        for (int yritys = 0; yritys < 100 && valiaikainen.isEmpty(); ++yritys) {
            const QByteArray nimi = ValiaikainenNimi();
            if (linkita(nimi) == 0)
                valiaikainen = nimi;
            else if (errno != EEXIST)
                return Virhe(Vaihe::Kirjoitus, errno);
        }
        if (valiaikainen.isEmpty())
            return Virhe(Vaihe::Luonti, EEXIST, pKohde.KansionPolku);
    }

    // A name that was free must still be free: whatever appeared there meanwhile is not ours to
    // replace.
    int tulos = vanha ? ::renameat(pKohde.Kansio.Fd, valiaikainen.constData(), pKohde.Kansio.Fd,
                    pKohde.Nimi.constData())
                      : ::renameat2(pKohde.Kansio.Fd, valiaikainen.constData(), pKohde.Kansio.Fd,
                          pKohde.Nimi.constData(), RENAME_NOREPLACE);
    bool linkitetty = false;
    if (tulos != 0 && !vanha && errno == EINVAL) { // a file system without RENAME_NOREPLACE
        tulos = ::linkat(pKohde.Kansio.Fd, valiaikainen.constData(), pKohde.Kansio.Fd,
            pKohde.Nimi.constData(), 0);
        linkitetty = tulos == 0;
    }
    if (tulos != 0) {
        const int virhe = errno;
        poista();
        return Virhe(Vaihe::Kirjoitus, virhe == EEXIST ? EAGAIN : virhe);
    }
    if (linkitetty)
        poista();
    return std::nullopt;
}

} // namespace

Kirjoitustulos KirjoitaTiedostoon(
    const QByteArray &pPolku, const QByteArray &pSisalto, const QString &pNayttonimi)
{
    return KirjoitaTiedostoon(
        pPolku,
        [&pSisalto](const Kirjoitin &pKirjoita) {
            pKirjoita(pSisalto);
            return Tulos::Onnistui();
        },
        pNayttonimi);
}

Kirjoitustulos KirjoitaTiedostoon(
    const QByteArray &pPolku, const Tekija &pTekija, const QString &pNayttonimi)
{
    const CSignaalitPidossa pidossa;
    std::variant<CKohde, CVirhe> etsitty = Etsi(pPolku);
    std::optional<CVirhe> virhe;
    if (CVirhe *eiLoytynyt = std::get_if<CVirhe>(&etsitty)) {
        virhe = *eiLoytynyt;
    } else {
        CKohde &kohde = std::get<CKohde>(etsitty);
        const mode_t laji = kohde.Tila.st_mode & S_IFMT;
        if (const int virta = kohde.Olio.Fd >= 0 ? SuljettuVirta(kohde.Tila) : -1; virta >= 0)
            virhe = Virhe(CVirhe::Vaihe::Suljettu, virta);
        else if (kohde.Olio.Fd < 0 || (laji == S_IFREG && kohde.Kansio.Fd >= 0))
            virhe = Korvaa(kohde, pTekija);
        else if (laji == S_IFREG || laji == S_IFIFO || laji == S_IFCHR)
            virhe = Suoraan(kohde, pTekija);
        else
            virhe = Virhe(CVirhe::Vaihe::Laji,
                laji == S_IFDIR ? EISDIR : (laji == S_IFSOCK ? ENOTSOCK : ENOTBLK));
    }
    Kirjoitustulos tulos;
    if (!virhe)
        return tulos;
    tulos.Ok = false;
    if (virhe->Kohta == CVirhe::Vaihe::Tekija) {
        tulos.Syy = virhe->Teksti;
        return tulos;
    }
    if (virhe->Kohta != CVirhe::Vaihe::Suljettu)
        tulos.Errno = virhe->Errno;
    tulos.Syy =
        QStringLiteral("Tiedostoon %1 ei voitu kirjoittaa: %2.").arg(pNayttonimi, Syy(*virhe));
    return tulos;
}

void VaraaSuljetutVakiovirrat()
{
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // fd is the lowest free number, so the read end takes it; the write end is closed at
        // once, which leaves its number to the next stream.
        int putki[2];
        if (::pipe2(putki, O_CLOEXEC) != 0)
            return;
        if (putki[0] != fd) {
            ::dup3(putki[0], fd, O_CLOEXEC);
            ::close(putki[0]);
        }
        ::close(putki[1]);
        struct stat tila
        {
        };
        if (::fstat(fd, &tila) == 0)
            Paikanpitajat[fd] = { true, tila.st_dev, tila.st_ino };
    }
}

bool VakiovirtaSuljettu(int pFd)
{
    return pFd >= 0 && pFd < 3 && Paikanpitajat[pFd].Suljettu;
}

QString KirjoituksenSyy(int pErrno)
{
    switch (pErrno) {
    case EFBIG:
        return QStringLiteral("tiedosto on liian suuri");
    case EBADF:
        return QStringLiteral("sitä ei ole avattu kirjoitettavaksi");
    default:
        return JarjestelmanSyy(pErrno);
    }
}
