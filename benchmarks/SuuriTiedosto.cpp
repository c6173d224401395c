/*
 * Measures how the program copes with oversized name-day files. The first function writes the
 * shipped file plus 400 chunks of filler into a temporary folder. It then starts the program three
 * times in each of the two folders, alternating between them, and prints the median peak memory
 * and start-up time. The second function builds a file whose 15 May is a 900 kB field and times 40
 * Page Down or Page Up keys in a window created in this process. The slowest key of both files is
 * stored in CTulokset.
 */
#include "Mittaukset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "CKuukausiRuudukko.h"
#include "frmKalenteri.h"

#include "Xpalvelin.h"
#include "Yhteiset.h"

namespace Penkki {

// Peak memory at start-up with a name-day file of the shipped 366 lines followed by 400 MB of
// other text, against the shipped file, three starts of each in turn.
bool SuuriTiedosto(const CKoti &pKoti)
{
    QTemporaryDir kansio;
    {
        // The inner scope closes both files, which flushes the large one, before any program is
        // started on the folder.
        QFile lahde(QStringLiteral(KUUVARO_NIMET_DAT));
        QFile suuri(kansio.filePath(QStringLiteral("Nimet.Dat")));
        if (!lahde.open(QIODevice::ReadOnly) || !suuri.open(QIODevice::WriteOnly)) {
            Tulosta("\n7. suurta nimipäivätiedostoa ei voi kirjoittaa\n");
            return false;
        }
        suuri.write(lahde.readAll());
        const QByteArray rivi = "Tämä rivi ei kuulu nimipäiviin, se vain kasvattaa tiedostoa.\n";
        QByteArray megatavu;
        // Whole copies of the line fill up to 1 MiB. Dots then pad the remainder, so each chunk is
        // exactly 1 << 20 bytes and the 400 writes add 400 MiB.
        while (megatavu.size() + rivi.size() <= (1 << 20))
            megatavu += rivi;
        megatavu += QByteArray((1 << 20) - megatavu.size(), '.');
        for (int i = 0; i < 400; ++i) {
            // A short write, such as on a full disk, ends the part with false rather than
            // measuring a smaller file.
            if (suuri.write(megatavu) != megatavu.size()) {
                Tulosta("\n7. suurta nimipäivätiedostoa ei voi kirjoittaa\n");
                return false;
            }
        }
    }
    std::vector<double> muisti[2];
    std::vector<double> ajat[2];
    // Index 0 is the home folder with the shipped file and index 1 the folder with the large one.
    // Alternating them within each round gives both the same load conditions.
    const QString kansiot[2] = { pKoti.Kansio.path(), kansio.path() };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) {
            const auto tulos =
                Kaynnista(QStringLiteral(KUUVARO_OHJELMA), {}, kansiot[j], pKoti.Ymparisto);
            if (!tulos) {
                Tulosta("\n7. kuuvaro ei raportoinut maalausta\n");
                return false;
            }
            // Kt divided by 1024 gives MB; the median of the three starts is printed.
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

namespace Penkki {

// Month changes by Page Down and Page Up in the window, offscreen in this process, with a
// name-day file whose 15 May holds 900 kB: once a list of names, once a single word. Each key is
// timed to the end of the repaint; the window goes back and forth between April and May, and the
// first key, which lays the long day out, counts too.
void PitkaPaiva(CTulokset &pTulokset)
{
    Tulosta("\n7. (jatkuu) Kuukauden vaihto, kun nimipäivätiedoston 15.5. on 900 kt "
            "(offscreen), 40 kertaa:\n");
    Tulosta("   %s %9s %9s\n", Sarake(QString(), 44).constData(), "mediaani", "hitain");
    const QString alku = QDir::currentPath();
    double hitain = -1;
    const std::pair<const char *, bool> tiedostot[] = { { "15.5.: 900 kt nimiä", false },
        { "15.5.: yksi 900 kt:n sana", true } };
    for (const auto &[nimi, sana] : tiedostot) {
        QTemporaryDir kansio;
        {
            QFile lahde(QStringLiteral(KUUVARO_NIMET_DAT));
            QFile pitka(kansio.filePath(QStringLiteral("Nimet.Dat")));
            if (!lahde.open(QIODevice::ReadOnly) || !pitka.open(QIODevice::WriteOnly)) {
                Tulosta("   nimipäivätiedostoa ei voi kirjoittaa\n");
                return;
            }
            QList<QByteArray> rivit = lahde.readAll().split('\n');
            QByteArray paiva = "\"";
            // Starts a quoted field and repeats the name, with or without ", ", until the field
            // reaches at least 900 * 1024 bytes. The closing quote is added when the field
            // replaces the line.
            while (paiva.size() < 900 * 1024)
                paiva += sana ? QByteArray("Maximiliana") : QByteArray("Maximiliana, ");
            rivit[QDate(2024, 5, 15).dayOfYear() - 1] = paiva + '"';
            pitka.write(rivit.join('\n'));
        }
        // The current directory is the folder holding the altered file while the window exists. It
        // is restored on every exit path, including each failure.
        QDir::setCurrent(kansio.path());
        std::vector<double> ajat;
        {
            // The window starts on 10 April 2024, so the first Page Down brings May with the long
            // day. The alternating keys then move between April and May.
            frmKalenteri ikkuna(QDate(2024, 4, 10));
            ikkuna.show();
            if (!QTest::qWaitForWindowExposed(&ikkuna)) {
                Tulosta("   ikkuna ei tullut näkyviin\n");
                QDir::setCurrent(alku);
                return;
            }
            auto *ruudukko = ikkuna.findChild<CKuukausiRuudukko *>();
            ruudukko->setFocus();
            for (int i = 0; i < 40; ++i) {
                const int kuukausi = ikkuna.NaytettyKuukausi();
                const qint64 alkuhetki = Nyt();
                QTest::keyClick(ruudukko, i % 2 == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
                ikkuna.repaint();
                // The clock stops after the forced repaint and before processEvents, so work
                // queued after the paint is not counted.
                const double ms = double(Nyt() - alkuhetki) / 1e6;
                QCoreApplication::processEvents();
                if (ikkuna.NaytettyKuukausi() == kuukausi) {
                    Tulosta("   näppäin ei vaihtanut kuukautta\n");
                    QDir::setCurrent(alku);
                    return;
                }
                ajat.push_back(ms);
            }
        }
        QDir::setCurrent(alku);
        const double enintaan = *std::max_element(ajat.begin(), ajat.end());
        Tulosta("   %s %6.2f ms %6.2f ms\n", Sarake(QString::fromUtf8(nimi), 44).constData(),
            Mediaani(ajat), enintaan);
        hitain = std::max(hitain, enintaan);
    }
    // The slowest key of the two files is the value the goals check.
    pTulokset.PitkaPaiva = hitain;
}

} // namespace Penkki
