#include "Naytto.h"

#include <QByteArray>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A message Qt gave while the display was opened, kept with what its context points to.
struct Viesti
{
    QtMsgType Tyyppi;
    QByteArray Tiedosto, Funktio, Luokka;
    int Rivi;
    QString Teksti;
};

QList<Viesti> Pidetyt;
QtMessageHandler Edellinen = nullptr;
QByteArray Alusta; // the platform asked for with -platform or QT_QPA_PLATFORM
QByteArray AlustanLahde; // which of the two

void Sano(const QByteArray &pRivi)
{
    std::fputs(pRivi.constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool OnWaylandLiitannainen()
{
    const QString kansio =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
    return QFileInfo::exists(kansio + QStringLiteral("libqwayland-generic.so"))
        || QFileInfo::exists(kansio + QStringLiteral("libqwayland-egl.so"));
}

// Which display was asked for, as the user set it.
QByteArray NaytonKuvaus()
{
    QByteArrayList osat;
    if (!Alusta.isEmpty())
        osat += AlustanLahde + Alusta;
    for (const char *muuttuja : { "WAYLAND_DISPLAY", "DISPLAY" }) {
        if (const QByteArray arvo = qgetenv(muuttuja); !arvo.isEmpty())
            osat += muuttuja + ('=' + arvo);
    }
    return osat.join(", ");
}

void Kasittele(QtMsgType pTyyppi, const QMessageLogContext &pYhteys, const QString &pTeksti)
{
    if (pTyyppi == QtFatalMsg) {
        // Qt gives up on the display with a fatal message and would abort; nothing has been
        // opened that needs closing.
        QByteArray rivi = "kuuvaro: Kuuvaro ei voinut avata näyttöä (" + NaytonKuvaus() + ")";
        if (Alusta.contains("wayland") && !OnWaylandLiitannainen())
            rivi += ": Qt:n Wayland-tuki puuttuu, asenna paketti qt6-wayland";
        Sano(rivi + '.');
        std::_Exit(1);
    }
    Pidetyt.append(
        { pTyyppi, pYhteys.file, pYhteys.function, pYhteys.category, pYhteys.line, pTeksti });
}

} // namespace

std::unique_ptr<QApplication> AvaaNaytto(int &pArgc, char **pArgv)
{
    Alusta = qgetenv("QT_QPA_PLATFORM");
    AlustanLahde = "QT_QPA_PLATFORM=";
    for (int i = 1; i + 1 < pArgc; ++i) {
        if (std::strcmp(pArgv[i], "-platform") == 0 || std::strcmp(pArgv[i], "--platform") == 0) {
            Alusta = pArgv[i + 1];
            AlustanLahde = "-platform ";
        }
    }
    if (Alusta.isEmpty() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        Sano("kuuvaro: Kuuvaro tarvitsee graafisen näytön: DISPLAY- tai WAYLAND_DISPLAY-muuttuja "
             "puuttuu.");
        std::exit(1);
    }

    Edellinen = qInstallMessageHandler(Kasittele);
    auto sovellus = std::make_unique<QApplication>(pArgc, pArgv);
    qInstallMessageHandler(Edellinen);
    for (const Viesti &viesti : std::as_const(Pidetyt)) {
        const QMessageLogContext yhteys(
            viesti.Tiedosto.isNull() ? nullptr : viesti.Tiedosto.constData(), viesti.Rivi,
            viesti.Funktio.isNull() ? nullptr : viesti.Funktio.constData(),
            viesti.Luokka.isNull() ? nullptr : viesti.Luokka.constData());
        Edellinen(viesti.Tyyppi, yhteys, viesti.Teksti);
    }
    Pidetyt.clear();
    return sovellus;
}
