// Draws the program's pictures from their SVG sources at build time, so the program needs no SVG
// renderer and spends no start-up on drawing: the icon at the usual sizes of title bars, task bars
// and launchers, and the flag of flag days at the pixel ratios of common screens.
//
//     kuuvaro_piirra_kuvat kuvake.svg lippu.svg kohdekansio
//
// writes kuvake-<koko>.png and lippu-<prosentti>.png, as the resources in src/CMakeLists.txt
// name them.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstdio>

#include "Kuvake.h"
#include "KuvatSvgsta.h"

namespace {

bool Tallenna(const QPixmap &pKuva, const QString &pPolku)
{
    if (pKuva.save(pPolku, "PNG"))
        return true;
    std::fprintf(stderr, "kuuvaro_piirra_kuvat: %s: ei voi kirjoittaa\n", qPrintable(pPolku));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pixmaps need a platform; the build machine need not have a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication sovellus(argc, argv);
    const QStringList argumentit = QCoreApplication::arguments();
    if (argumentit.size() != 4) {
        std::fprintf(stderr, "käyttö: kuuvaro_piirra_kuvat kuvake.svg lippu.svg kohdekansio\n");
        return 2;
    }
    QSvgRenderer kuvake(argumentit[1]);
    QSvgRenderer lippu(argumentit[2]);
    for (const QSvgRenderer *piirtaja : { &kuvake, &lippu }) {
        if (!piirtaja->isValid()) {
            std::fprintf(stderr, "kuuvaro_piirra_kuvat: virheellinen SVG\n");
            return 1;
        }
    }
    const QDir kohde(argumentit[3]);
    if (!QDir().mkpath(kohde.path()))
        return 1;

    for (const int koko : KuvakkeenKoot) {
        if (!Tallenna(PiirraKuvake(kuvake, koko), kohde.filePath(KuvakkeenTiedosto(koko))))
            return 1;
    }
    for (const qreal suhde : LipunPikselisuhteet) {
        if (!Tallenna(PiirraLippu(lippu, suhde), kohde.filePath(LipunTiedosto(suhde))))
            return 1;
    }
    return 0;
}
