#include "Tallennus.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "Tulos.h"

namespace {

// As many links in a row as the kernel itself follows before it gives up with ELOOP.
constexpr int EnintaanLinkkeja = 40;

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
    case CVirhe::Vaihe::Kansio:
        switch (pVirhe.Errno) {
        case ENOENT:
            return QStringLiteral("kansiota %1 ei ole").arg(paikka);
        case ENOTDIR:
            return QStringLiteral("%1 ei ole kansio").arg(paikka);
        case EACCES:
        case EPERM:
            return QStringLiteral("kansioon %1 ei ole pääsyoikeutta").arg(paikka);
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
    return JarjestelmanSyy(pVirhe.Errno);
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

// Into a pipe or a device: a reader that goes away is an EPIPE to report, not a SIGPIPE that
// would end the whole window.
std::optional<CVirhe> KirjoitaSuoraan(int pFd, const Tekija &pTekija)
{
    sigset_t putki;
    sigset_t entinen;
    sigemptyset(&putki);
    sigaddset(&putki, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &putki, &entinen);
    std::optional<CVirhe> virhe = Tee(pFd, pTekija);
    if (virhe && virhe->Errno == EPIPE && !sigismember(&entinen, SIGPIPE)) {
        const timespec heti {};
        sigtimedwait(&putki, nullptr, &heti);
    }
    pthread_sigmask(SIG_SETMASK, &entinen, nullptr);
    return virhe;
}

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
    if (std::optional<CVirhe> virhe = KirjoitaSuoraan(kirjoitus.Fd, pTekija))
        return virhe;
    if (kirjoitus.Sulje() != 0)
        return Virhe(Vaihe::Kirjoitus, errno);
    return std::nullopt;
}

// A temporary file beside the name, renamed over it once all is on disk.
std::optional<CVirhe> Korvaa(CKohde &pKohde, const Tekija &pTekija)
{
    using Vaihe = CVirhe::Vaihe;
    const bool vanha = pKohde.Olio.Fd >= 0;
    if (vanha && ::faccessat(pKohde.Kansio.Fd, pKohde.Nimi.constData(), W_OK, AT_EACCESS) != 0)
        return Virhe(Vaihe::Kirjoitus, errno);

    // A short name of its own: the file's name may already be as long as a name can be.
    QByteArray valiaikainen;
    CKuvaaja tiedosto;
    for (int yritys = 0; yritys < 100 && tiedosto.Fd < 0; ++yritys) {
        valiaikainen =
            ".kuuvaro-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        tiedosto = CKuvaaja(::openat(pKohde.Kansio.Fd, valiaikainen.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, vanha ? 0600 : 0666));
        if (tiedosto.Fd < 0 && errno != EEXIST)
            return Virhe(Vaihe::Luonti, errno, pKohde.KansionPolku);
    }
    if (tiedosto.Fd < 0)
        return Virhe(Vaihe::Luonti, EEXIST, pKohde.KansionPolku);

    const auto poista = [&pKohde, &valiaikainen] {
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
    int virhe = 0;
    if (::fsync(tiedosto.Fd) != 0 && errno != EINVAL)
        virhe = errno;
    if (tiedosto.Sulje() != 0 && virhe == 0)
        virhe = errno;
    if (virhe != 0) {
        poista();
        return Virhe(Vaihe::Kirjoitus, virhe);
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
        virhe = errno;
        poista();
        return Virhe(Vaihe::Kirjoitus, virhe == EEXIST ? EAGAIN : virhe);
    }
    if (linkitetty)
        poista();
    return std::nullopt;
}

} // namespace

Tulos KirjoitaTiedostoon(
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

Tulos KirjoitaTiedostoon(
    const QByteArray &pPolku, const Tekija &pTekija, const QString &pNayttonimi)
{
    std::variant<CKohde, CVirhe> etsitty = Etsi(pPolku);
    std::optional<CVirhe> virhe;
    if (CVirhe *eiLoytynyt = std::get_if<CVirhe>(&etsitty)) {
        virhe = *eiLoytynyt;
    } else {
        CKohde &kohde = std::get<CKohde>(etsitty);
        const mode_t laji = kohde.Tila.st_mode & S_IFMT;
        if (kohde.Olio.Fd < 0 || (laji == S_IFREG && kohde.Kansio.Fd >= 0))
            virhe = Korvaa(kohde, pTekija);
        else if (laji == S_IFREG || laji == S_IFIFO || laji == S_IFCHR)
            virhe = Suoraan(kohde, pTekija);
        else
            virhe = Virhe(CVirhe::Vaihe::Laji,
                laji == S_IFDIR ? EISDIR : (laji == S_IFSOCK ? ENOTSOCK : ENOTBLK));
    }
    if (!virhe)
        return Tulos::Onnistui();
    if (virhe->Kohta == CVirhe::Vaihe::Tekija)
        return Tulos::Epaonnistui(virhe->Teksti);
    return Tulos::Epaonnistui(
        QStringLiteral("Tiedostoon %1 ei voitu kirjoittaa: %2.").arg(pNayttonimi, Syy(*virhe)));
}
