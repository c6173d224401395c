#include "Mittaukset.h"

#include <QFile>
#include <QTemporaryDir>

#include "Xpalvelin.h"
#include "Yhteiset.h"

namespace Penkki {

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

} // namespace Penkki
