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
#include "Luottamus.h"
#include "Paivataulu.h"
#include "Tavut.h"
#include "Tulos.h"

namespace {

// Bytes 0x80..0x9F as Windows-1252 reads them; 0 for the five it leaves undefined.
constexpr char16_t Cp1252Ylaosa[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

bool Cp1252Maarittelematon(uchar pTavu)
{
    return pTavu >= 0x80 && pTavu < 0xA0 && Cp1252Ylaosa[pTavu - 0x80] == 0;
}

// The length of the UTF-8 character at pKohta of pTavut, or 0 when the byte there starts none
// (a stray byte of another encoding, an overlong form, a surrogate). Qt's validator decides.
qsizetype Utf8Pituus(QByteArrayView pTavut, qsizetype pKohta)
{
    const auto tavu = uchar(pTavut[pKohta]);
    if (tavu < 0x80)
        return 1;
    const qsizetype pituus = tavu >= 0xC2 && tavu < 0xE0 ? 2
        : tavu >= 0xE0 && tavu < 0xF0                    ? 3
        : tavu >= 0xF0 && tavu < 0xF5                    ? 4
                                                         : 0;
    if (pituus == 0 || pKohta + pituus > pTavut.size()
        || !pTavut.sliced(pKohta, pituus).isValidUtf8())
        return 0;
    return pituus;
}

// Half a UTF-16 surrogate pair written as if it were a character (0xED 0xA0..0xBF and one
// continuation byte): no UTF-8, but what a program that writes UTF-16 units one by one leaves.
bool Utf8Korvike(QByteArrayView pTavut, qsizetype pKohta)
{
    return pKohta + 3 <= pTavut.size() && uchar(pTavut[pKohta]) == 0xED
        && uchar(pTavut[pKohta + 1]) >= 0xA0 && uchar(pTavut[pKohta + 1]) <= 0xBF
        && (uchar(pTavut[pKohta + 2]) & 0xC0) == 0x80;
}

QString KorvikeVaroitus(const QString &pRiveilla)
{
    return QStringLiteral("Nimipäivätiedostossa on %1 pariton UTF-16-korvikemerkki, joka ei ole "
                          "merkki; se korvattiin merkillä \uFFFD.")
        .arg(pRiveilla);
}

// The lines (from 1) of the places pKohdat, in order, of pTeksti: a line ends at LF, at CRLF and
// at a CR alone, as the fields do.
template <typename Teksti, typename Kohdat>
QList<qsizetype> Rivit(const Teksti &pTeksti, const Kohdat &pKohdat)
{
    QList<qsizetype> rivit;
    qsizetype rivi = 1;
    qsizetype i = 0;
    for (const qsizetype kohta : pKohdat) {
        for (; i < kohta; ++i) {
            if (pTeksti[i] == '\n'
                || (pTeksti[i] == '\r' && (i + 1 >= pTeksti.size() || pTeksti[i + 1] != '\n')))
                ++rivi;
        }
        if (rivit.isEmpty() || rivit.back() != rivi)
            rivit << rivi;
    }
    return rivit;
}

// "rivillä 12" or "riveillä 3, 5 ja 9"; a long list is cut after ten lines.
QString Riveilla(const QList<qsizetype> &pRivit)
{
    constexpr qsizetype enintaan = 10;
    QStringList luvut;
    for (qsizetype i = 0; i < std::min(enintaan, pRivit.size()); ++i)
        luvut << QString::number(pRivit[i]);
    if (luvut.size() == 1)
        return QStringLiteral("rivillä ") + luvut.front();
    if (pRivit.size() > enintaan)
        return QStringLiteral("riveillä %1 ja %2 muulla rivillä")
            .arg(luvut.join(QStringLiteral(", ")))
            .arg(pRivit.size() - enintaan);
    const QString viimeinen = luvut.takeLast();
    return QStringLiteral("riveillä %1 ja %2").arg(luvut.join(QStringLiteral(", ")), viimeinen);
}

// How the bytes of a name-day file are made text: UTF-8 when they are, UTF-8 with its stray
// bytes read as Windows-1252 when the text is UTF-8 apart from a few bytes, otherwise
// Windows-1252 (what Windows saves as ANSI). Whatever is not read as it stands is told in one
// warning that names its lines.
class Purkaja
{
public:
    explicit Purkaja(QByteArrayView pTavut)
    {
        if (pTavut.isValidUtf8()) {
            Laji = Koodaus::Utf8;
            return;
        }
        // A UTF-8 character of more than one byte is practically never what ANSI text with
        // Finnish letters holds: where they outnumber the bytes that are not UTF-8, the file is
        // UTF-8 that an editor of another encoding touched.
        qsizetype monitavuisia = 0;
        QList<qsizetype> vierasta;
        QList<qsizetype> korvikkeet;
        for (qsizetype i = 0; i < pTavut.size();) {
            if (Utf8Korvike(pTavut, i)) {
                korvikkeet << i;
                i += 3;
                continue;
            }
            const qsizetype pituus = Utf8Pituus(pTavut, i);
            if (pituus == 0) {
                vierasta << i;
                ++i;
                continue;
            }
            monitavuisia += pituus > 1;
            i += pituus;
        }
        QList<qsizetype> maarittelemattomat;
        // Halves of surrogate pairs among UTF-8 and nothing else foreign are UTF-8 too.
        if ((monitavuisia > 0 && monitavuisia >= vierasta.size() + korvikkeet.size())
            || (vierasta.isEmpty() && !korvikkeet.isEmpty())) {
            Laji = Koodaus::Seka;
            for (const qsizetype kohta : vierasta) {
                if (Cp1252Maarittelematon(uchar(pTavut[kohta])))
                    maarittelemattomat << kohta;
            }
            QStringList lauseet;
            if (!vierasta.isEmpty())
                lauseet << QStringLiteral("Nimipäivätiedosto on UTF-8-tekstiä, mutta %1 on "
                                          "tavuja, jotka eivät ole UTF-8:aa; ne luettiin "
                                          "Windows-1252-merkkeinä.")
                               .arg(Riveilla(Rivit(pTavut, vierasta)));
            if (!korvikkeet.isEmpty())
                lauseet << KorvikeVaroitus(Riveilla(Rivit(pTavut, korvikkeet)));
            VaroitusTeksti = lauseet.join(u' ');
        } else {
            Laji = Koodaus::Ansi;
            for (qsizetype i = 0; i < pTavut.size(); ++i) {
                if (Cp1252Maarittelematon(uchar(pTavut[i])))
                    maarittelemattomat << i;
            }
        }
        if (!maarittelemattomat.isEmpty()) {
            if (!VaroitusTeksti.isEmpty())
                VaroitusTeksti += u' ';
            VaroitusTeksti +=
                QStringLiteral("Nimipäivätiedostossa on %1 tavuja, joita Windows-1252 ei "
                               "määrittele (0x81, 0x8D, 0x8F, 0x90 tai 0x9D); ne korvattiin "
                               "merkillä \uFFFD.")
                    .arg(Riveilla(Rivit(pTavut, maarittelemattomat)));
        }
        // Windows-1252 is Latin-1 but for 0x80..0x9F: a text without those bytes reads the same
        // with Qt's own Latin-1 decoder, which spares the start ICU's converter, a megabyte of
        // its code and data.
        Ylaosaa = std::any_of(pTavut.begin(), pTavut.end(),
            [](char pTavu) { return uchar(pTavu) >= 0x80 && uchar(pTavu) < 0xA0; });
        if (Laji == Koodaus::Ansi && Ylaosaa)
            Ansi = QStringDecoder("windows-1252");
    }

    QString Varoitus() const { return VaroitusTeksti; }

    QString operator()(QByteArrayView pPala) const
    {
        switch (Laji) {
        case Koodaus::Utf8:
            return QString::fromUtf8(pPala);
        case Koodaus::Ansi:
            if (!Ylaosaa)
                return QString::fromLatin1(pPala);
            if (Ansi.isValid() && !Maarittelemattomia(pPala))
                return Ansi.decode(pPala);
            return YksiKerrallaan(pPala, false); // a Qt without ICU, or undefined bytes
        case Koodaus::Seka:
            return YksiKerrallaan(pPala, true);
        }
        return {};
    }

private:
    enum class Koodaus { Utf8, Seka, Ansi };

    static bool Maarittelemattomia(QByteArrayView pPala)
    {
        return std::any_of(pPala.begin(), pPala.end(),
            [](char pTavu) { return Cp1252Maarittelematon(uchar(pTavu)); });
    }

    // UTF-8 where pUtf8 and the bytes make it, each other byte as Windows-1252 (U+FFFD for the
    // five it leaves undefined).
    static QString YksiKerrallaan(QByteArrayView pPala, bool pUtf8)
    {
        QString tulos;
        tulos.reserve(pPala.size());
        for (qsizetype i = 0; i < pPala.size();) {
            if (pUtf8 && Utf8Korvike(pPala, i)) {
                tulos += QChar(QChar::ReplacementCharacter);
                i += 3;
                continue;
            }
            const qsizetype pituus = pUtf8 ? Utf8Pituus(pPala, i) : 0;
            if (pituus > 0) {
                tulos += QString::fromUtf8(pPala.sliced(i, pituus));
                i += pituus;
                continue;
            }
            const auto tavu = uchar(pPala[i++]);
            if (tavu < 0x80 || tavu >= 0xA0)
                tulos += QChar(tavu);
            else if (const char16_t merkki = Cp1252Ylaosa[tavu - 0x80])
                tulos += QChar(merkki);
            else
                tulos += QChar(QChar::ReplacementCharacter);
        }
        return tulos;
    }

    Koodaus Laji = Koodaus::Utf8;
    bool Ylaosaa = false; // bytes 0x80..0x9F, where Windows-1252 is not Latin-1
    // mutable: decoding is stateful in Qt's API, though each field is decoded whole.
    mutable QStringDecoder Ansi;
    QString VaroitusTeksti;
};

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
    // come out as names with NULs between the letters, shifted at every line end. Nor is text
    // made mostly of control characters. What the fields were read from counts; a file that gave
    // no field at all (a megabyte of NULs is one unfinished field) is judged by what was read of
    // it, so that it is called what it is and not a file of no days.
    Lataustulos tulos;
    const QByteArrayView katsottava =
        luettu > 0 ? pTavut.Vali(alku, pKohta) : pTavut.Vali(alku, pTavut.Koko());
    if (katsottava.contains('\0')) {
        tulos.Ok = false;
        tulos.Syy = QStringLiteral("se ei ole tekstiä (siinä on NUL-tavuja; tallenna se "
                                   "UTF-8- tai Windows-1252-tekstinä)");
        return tulos;
    }
    const qsizetype ohjausmerkkeja =
        std::count_if(katsottava.begin(), katsottava.end(), [](char pTavu) {
            const auto tavu = uchar(pTavu);
            return (tavu < 0x20 && tavu != '\t' && tavu != '\n' && tavu != '\r' && tavu != '\f')
                || tavu == 0x7F;
        });
    if (ohjausmerkkeja * 10 > katsottava.size()) {
        tulos.Ok = false;
        tulos.Syy = QStringLiteral("se ei ole tekstiä (siinä on enimmäkseen ohjausmerkkejä)");
        return tulos;
    }

    const QByteArrayView luettava = pTavut.Vali(alku, pKohta);
    const Purkaja pura(luettava);
    tulos.Varoitus = pura.Varoitus();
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
    QString teksti = utf16(pTavut.Vali(2, koko));
    // Half of a surrogate pair is no character: it would turn into something else in UTF-8
    // without a word. It is replaced, and the warning says where.
    QList<qsizetype> parittomat;
    for (qsizetype i = 0; i < teksti.size(); ++i) {
        if (teksti[i].isHighSurrogate() && i + 1 < teksti.size() && teksti[i + 1].isLowSurrogate())
            ++i;
        else if (teksti[i].isSurrogate())
            parittomat << i;
    }
    for (const qsizetype kohta : parittomat)
        teksti[kohta] = QChar::ReplacementCharacter;
    QBuffer puskuri;
    puskuri.setData(teksti.toUtf8());
    puskuri.open(QIODevice::ReadOnly);
    CTavut utf8(puskuri);
    if (pTavut.RajaVastassa())
        utf8.MerkitseKatkaistuksi();
    Lataustulos tulos = LueKentat(utf8, 0, pNimet, pAlkuperaiset);
    if (!parittomat.isEmpty() && tulos.Ok)
        tulos.Varoitus = KorvikeVaroitus(Riveilla(Rivit(QStringView(teksti), parittomat)));
    return tulos;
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
    // The file opened is the one judged: one swapped in after the search is not read either.
    if (const QString syy = EpaluotettavanSyy(tila); !syy.isEmpty()) {
        virhe.Ok = false;
        virhe.Syy = QStringLiteral("sitä ei lueta, koska ") + syy;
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
