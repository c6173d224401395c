#include "Osat.h"

#include <QByteArray>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// The folder of the running executable, from the kernel rather than argv[0] or the environment.
QByteArray OhjelmanKansio()
{
    char polku[PATH_MAX];
    const ssize_t pituus = readlink("/proc/self/exe", polku, sizeof polku - 1);
    if (pituus <= 0)
        return {};
    const QByteArray tiedosto(polku, pituus);
    return tiedosto.left(tiedosto.lastIndexOf('/'));
}

// How a private library is loaded. Its own dependencies are searched before the executable's:
// otherwise every symbol of Qt Widgets and Qt Gui would first be looked for, in vain, through
// QtCore and everything it needs, which makes the window's start some 2 % slower than with all
// of it linked into one program. The sanitizers' runtimes refuse such a library, and their builds
// are not measured for speed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int Lataustapa = RTLD_NOW | RTLD_LOCAL;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)                            \
    || __has_feature(memory_sanitizer)
constexpr int Lataustapa = RTLD_NOW | RTLD_LOCAL;
#else
constexpr int Lataustapa = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif
#else
constexpr int Lataustapa = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

} // namespace

void *OsanFunktio(const char *pTiedosto, const char *pNimi, QString *pVirhe)
{
    const QByteArray kansio = OhjelmanKansio();
    const QByteArray polku = kansio + '/' + KUUVARO_OSAKANSIO + '/' + pTiedosto;
    void *kirjasto = kansio.isEmpty() ? nullptr : dlopen(polku.constData(), Lataustapa);
    void *funktio = kirjasto ? dlsym(kirjasto, pNimi) : nullptr;
    if (!funktio && pVirhe) {
        const char *syy = dlerror();
        *pVirhe = QStringLiteral("Kuuvaron osaa %1 ei voitu ladata: %2")
                      .arg(QString::fromLocal8Bit(polku),
                          syy ? QString::fromLocal8Bit(syy)
                              : QStringLiteral("ohjelman kansio ei selvinnyt"));
    }
    return funktio;
}
