#include "Nimipaivat.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "Kentat.h"
#include "Paivataulu.h"
#include "Tavut.h"
#include "Tulos.h"

namespace {

// The fields of pTavut from pKohta on, decoded and stored: LueNimipaivat's work once the kind of
// text is known.
Lataustulos LueKentat(
    CTavut &pTavut, qsizetype pKohta, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset)
{
    const qsizetype alku = pKohta;
    std::array<Kentta, NimipaivaKenttia> kentat;
    int luettu = 0;
    while (luettu < NimipaivaKenttia && LueKentta(pTavut, pKohta, kentat[luettu]))
        ++luettu;

    // No text of the kinds read here has a NUL byte in it: a UTF-16 file without its mark would
    // come out as names with NULs between the letters, shifted at every line end.
    Lataustulos tulos;
    if (pTavut.Vali(alku, pKohta).contains('\0')) {
        tulos.Ok = false;
        tulos.Syy = QStringLiteral("se ei ole tekstiä (siinä on NUL-tavuja; tallenna se "
                                   "UTF-8- tai Windows-1252-tekstinä)");
        return tulos;
    }

    // Files made on Windows are 8-bit ANSI text; bytes that decode as UTF-8 without a single
    // error are taken as UTF-8, which ANSI text with Finnish letters in it practically never is.
    // Only what the fields were read from counts.
    const QByteArrayView luettava = pTavut.Vali(alku, pKohta);
    const bool onUtf8 = luettava.isValidUtf8();
    // Windows-1252 is Latin-1 but for 0x80..0x9F: a text without those bytes (the shipped file)
    // reads the same with Qt's own Latin-1 decoder, which spares the start ICU's converter, a
    // megabyte of its code and data. Any other ANSI text is read by ICU's converter.
    const bool latin1 = !onUtf8 && std::none_of(luettava.begin(), luettava.end(), [](char pTavu) {
        return static_cast<unsigned char>(pTavu) >= 0x80
            && static_cast<unsigned char>(pTavu) < 0xA0;
    });
    QStringDecoder ansi = onUtf8 || latin1 ? QStringDecoder() : QStringDecoder("windows-1252");
    const auto pura = [&](QByteArrayView pPala) -> QString {
        if (onUtf8)
            return QString::fromUtf8(pPala);
        if (latin1 || !ansi.isValid()) // !isValid: a Qt built without ICU
            return QString::fromLatin1(pPala);
        return ansi(pPala);
    };

    int k = 0;
    for (int m = 1; m <= 12 && k < luettu; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m) && k < luettu; ++d, ++k) {
            pAlkuperaiset.Paiva(m, d) =
                LueKentanPaiva(pura(pTavut.Vali(kentat[k].Alku, kentat[k].Loppu)));
            pNimet.Paiva(m, d) = pAlkuperaiset.Paiva(m, d);
        }
    }
    tulos.Luettu = luettu;
    return tulos;
}

// A UTF-16 file (its mark in the first two bytes) is read up to the bound and turned into UTF-8,
// whose separators are the same ASCII bytes as in every other file.
Lataustulos LueUtf16(
    CTavut &pTavut, bool pPieniEnsin, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset)
{
    const qsizetype koko = pTavut.LueLoppuun();
    QStringDecoder utf16(pPieniEnsin ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    QBuffer puskuri;
    puskuri.setData(QString(utf16(pTavut.Vali(2, koko))).toUtf8());
    puskuri.open(QIODevice::ReadOnly);
    CTavut utf8(puskuri);
    if (pTavut.RajaVastassa())
        utf8.MerkitseKatkaistuksi();
    return LueKentat(utf8, 0, pNimet, pAlkuperaiset);
}

// Why a file could not be opened, in Finnish, from the errno of the attempt: a read refused is
// a missing read permission, whatever else the system's words would say.
QString AvausVirhe(int pVirhe)
{
    if (pVirhe == EACCES || pVirhe == EPERM)
        return QStringLiteral("lukuoikeus puuttuu");
    return JarjestelmanSyy(pVirhe);
}

} // namespace

Lataustulos LueNimipaivat(QIODevice &pLahde, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset)
{
    CTavut tavut(pLahde);
    if (tavut.On(1)) {
        if (const QByteArrayView merkki = tavut.Vali(0, 2);
            merkki == QByteArrayView("\xFF\xFE") || merkki == QByteArrayView("\xFE\xFF"))
            return LueUtf16(tavut, merkki[0] == '\xFF', pNimet, pAlkuperaiset);
    }
    qsizetype kohta = 0;
    if (tavut.On(2) && tavut.Vali(0, 3) == QByteArrayView("\xEF\xBB\xBF"))
        kohta = 3;
    return LueKentat(tavut, kohta, pNimet, pAlkuperaiset);
}

Lataustulos LueNimipaivat(
    const QByteArray &pSisalto, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset)
{
    QBuffer puskuri;
    puskuri.setData(pSisalto);
    puskuri.open(QIODevice::ReadOnly);
    return LueNimipaivat(puskuri, pNimet, pAlkuperaiset);
}

Lataustulos LueNimipaivatiedosto(
    const QString &pPolku, PaivaTekstit &pNimet, PaivaTekstit &pAlkuperaiset)
{
    QFile tiedosto;
#ifdef Q_OS_UNIX
    // Opened without waiting, and read only when it is a regular file: a FIFO put in the file's
    // place would hold the start-up until somebody wrote into it, and a device may never end.
    Lataustulos virhe;
    const int kahva =
        ::open(QFile::encodeName(pPolku).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (kahva < 0) {
        virhe.Ok = false;
        virhe.Syy = AvausVirhe(errno);
        return virhe;
    }
    struct stat tila = {};
    if (::fstat(kahva, &tila) != 0 || !S_ISREG(tila.st_mode)) {
        virhe.Ok = false;
        virhe.Syy = S_ISDIR(tila.st_mode) ? QStringLiteral("se on kansio")
                                          : QStringLiteral("se ei ole tavallinen tiedosto");
        ::close(kahva);
        return virhe;
    }
    if (!tiedosto.open(
            kahva, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        virhe.Ok = false;
        virhe.Syy = tiedosto.errorString();
        ::close(kahva);
        return virhe;
    }
#else
    tiedosto.setFileName(pPolku);
    if (!QFileInfo(pPolku).isFile()
        || !tiedosto.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        Lataustulos virhe;
        virhe.Ok = false;
        virhe.Syy = QFileInfo(pPolku).isFile() ? tiedosto.errorString()
                                               : QStringLiteral("se ei ole tavallinen tiedosto");
        return virhe;
    }
#endif
    return LueNimipaivat(tiedosto, pNimet, pAlkuperaiset);
}

QString LatausVirhe(const QString &pPolku, const Lataustulos &pTulos)
{
    if (pPolku.isEmpty())
        return QStringLiteral("Nimipäivätiedostoa %1 ei löytynyt.")
            .arg(QLatin1String(NimipaivaTiedostonNimi));
    if (!pTulos.Ok)
        return QStringLiteral("Nimipäivätiedostoa %1 ei voitu lukea: %2.").arg(pPolku, pTulos.Syy);
    if (pTulos.Luettu == 0)
        return QStringLiteral("Nimipäivätiedostosta %1 ei saatu luettua yhtään päivää.")
            .arg(pPolku);
    // "366:sta": the number is read "kolmesataakuusikymmentäkuusi".
    if (pTulos.Vajaa())
        return QStringLiteral("Nimipäivätiedosto on vajaa: vain %1 päivää %2:sta luettiin. Muiden "
                              "päivien nimet ja juhlat puuttuvat.")
            .arg(pTulos.Luettu)
            .arg(NimipaivaKenttia);
    return {};
}
