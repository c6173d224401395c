#include "Nimipaivat.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "Juhlasaannot.h"
#include "Kalenterisaannot.h"
#include "Tulos.h"

namespace {

// Days of month pKuukausi in a leap year: the tables always carry 29 February. A table, as a
// year's preparation walks every day and a date would take itself apart each time.
constexpr int PaiviaTaulussa(int pKuukausi)
{
    constexpr std::array<int, 13> paivia { 0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return paivia[pKuukausi];
}

// Bytes of a name-day file, read from the device only as far as the fields need and never past
// NimipaivaTiedostonRaja: a file of the right 366 lines followed by gigabytes of anything, or a
// device that never ends, costs no more than the bound.
class CTavut
{
public:
    explicit CTavut(QIODevice &pLahde)
        : Lahde(pLahde)
    {
    }

    // Whether byte pKohta is there, reading on when it is not yet; false at the end of the data
    // and at the bound.
    bool On(qsizetype pKohta)
    {
        while (pKohta >= Puskuri.size() && !Loppu && !Raja)
            LueLisaa();
        return pKohta < Puskuri.size();
    }

    char operator[](qsizetype pKohta) const { return Puskuri[pKohta]; }

    // True when reading stopped at the bound with more data behind it.
    bool RajaVastassa() const { return Raja || (Katkaistu && Loppu); }

    // Reads on to the end of the data or to the bound; returns the number of bytes there.
    qsizetype LueLoppuun()
    {
        while (!Loppu && !Raja)
            LueLisaa();
        return Puskuri.size();
    }

    // Bytes made from a source that went on past the bound: their end counts as the bound.
    void MerkitseKatkaistuksi() { Katkaistu = true; }

    QByteArrayView Vali(qsizetype pAlku, qsizetype pLoppu) const
    {
        return QByteArrayView(Puskuri).sliced(pAlku, pLoppu - pAlku);
    }

private:
    void LueLisaa()
    {
        const qsizetype vanha = Puskuri.size();
        if (vanha >= NimipaivaTiedostonRaja) {
            // One byte more tells a file that ends right at the bound from one that goes on.
            char tavu = 0;
            (Lahde.read(&tavu, 1) == 1 ? Raja : Loppu) = true;
            return;
        }
        const qint64 pala = qMin<qint64>(16 * 1024, NimipaivaTiedostonRaja - vanha);
        Puskuri.resize(vanha + pala);
        const qint64 luettu = Lahde.read(Puskuri.data() + vanha, pala);
        Puskuri.resize(vanha + qMax<qint64>(luettu, 0));
        if (luettu <= 0)
            Loppu = true;
    }

    QIODevice &Lahde;
    QByteArray Puskuri;
    bool Loppu = false;
    bool Raja = false;
    bool Katkaistu = false;
};

bool OnErotin(char pTavu)
{
    return pTavu == ',' || pTavu == '\n' || pTavu == '\r';
}

// Where one field lies in the bytes: [Alku, Loppu).
struct Kentta
{
    qsizetype Alku = 0;
    qsizetype Loppu = 0;
};

// Reads one field at pKohta and moves pKohta past the comma or line end that ends it (CR LF
// counts as one line end). Returns false when no whole field is there: the data ends before a
// field starts, or the bound cuts a field short. The separators are ASCII, which no byte of a
// UTF-8 sequence is, so the fields can be found before the text is decoded.
//
// A quoted field runs to the next quote, commas and line ends included; what follows the closing
// quote on its line is dropped. A quote that is never closed takes the rest of the data: the
// field is kept, so a file cut inside its last field still gives all the days before it.
bool LueKentta(CTavut &pTavut, qsizetype &pKohta, Kentta &pKentta)
{
    while (pTavut.On(pKohta) && pTavut[pKohta] == ' ')
        ++pKohta;
    if (!pTavut.On(pKohta))
        return false;

    qsizetype k = pKohta;
    if (pTavut[k] == '"') {
        pKentta.Alku = ++k;
        while (pTavut.On(k) && pTavut[k] != '"')
            ++k;
        if (pTavut.RajaVastassa())
            return false;
        pKentta.Loppu = k;
        if (pTavut.On(k))
            ++k;
        while (pTavut.On(k) && !OnErotin(pTavut[k]))
            ++k;
    } else {
        pKentta.Alku = k;
        while (pTavut.On(k) && !OnErotin(pTavut[k]))
            ++k;
        if (pTavut.RajaVastassa())
            return false;
        pKentta.Loppu = k;
    }

    if (pTavut.On(k))
        k += pTavut[k] == '\r' && pTavut.On(k + 1) && pTavut[k + 1] == '\n' ? 2 : 1;
    pKohta = k;
    return true;
}

// The feasts and names of day pJatko follow those of pPaiva.
void Liita(Paivateksti &pPaiva, const Paivateksti &pJatko)
{
    pPaiva.Juhlat += pJatko.Juhlat;
    if (pPaiva.Nimilista.isEmpty())
        pPaiva.Nimilista = pJatko.Nimilista;
    else if (!pJatko.Nimilista.isEmpty())
        pPaiva.Nimilista += QStringLiteral(", ") + pJatko.Nimilista;
    pPaiva.Pyha = pPaiva.Pyha || pJatko.Pyha;
    pPaiva.Liputus = pPaiva.Liputus || pJatko.Liputus;
}

bool OnMerkki(QChar pMerkki)
{
    return pMerkki == u',' || pMerkki == u'.' || pMerkki == u':';
}

// Until 1996 the Finnish almanac's leap day was 24 February, and in leap years the names of 24 to
// 27 February moved one day later. Entry 28 holds what belongs to 28 February itself, entry 29
// the names of the month's last day.
void SiirraHelmikuunNimet(PaivaTekstit &pNimet)
{
    Liita(pNimet[28][2], pNimet[27][2]);
    pNimet[27][2] = Paivateksti();
    for (int b = 27; b >= 25; --b) {
        Liita(pNimet[b][2], pNimet[b - 1][2]);
        pNimet[b - 1][2] = Paivateksti();
    }
}

// A name of the list: one word, letters and hyphens, a capital first.
bool OnNimi(QStringView pSana)
{
    if (pSana.isEmpty() || !pSana.front().isUpper())
        return false;
    for (const QChar merkki : pSana) {
        if (!merkki.isLetter() && merkki != u'-')
            return false;
    }
    return true;
}

// Where a label of pPituus characters at pKohta of pTeksti ends, the space after it included.
qsizetype LyhenteenLoppu(const QString &pTeksti, qsizetype pKohta, qsizetype pPituus)
{
    return qMin(pKohta + pPituus + 1, pTeksti.size());
}

// Per feast of the table's Juhlahakemisto, for one year: whether the file carries its label, and
// whether the label stays where the file has it.
struct CVuodenJuhla
{
    bool Loytyi = false;
    bool Paikallaan = false;
};
using VuodenJuhlat = QVarLengthArray<CVuodenJuhla, 96>;

// The labels the file carries at the front of day pPaiva, as the year of pPaasiainen had them:
// a feast that the year keeps on this day keeps its label as the file writes it, with the year's
// name and kinds; one that had no rule that year, or a rule that puts it on another day, is taken
// off (the other day gets it with the feasts the file does not carry). pJuhlat says which feasts
// were there and which stay. A day without such labels is left as the file has it.
void SovitaTiedostonLyhenteet(Paivateksti &pTeksti, const Juhlahakemisto::Tiedostopaiva &pPaiva,
    QDate pPaasiainen, const Juhlasaannot &pSaannot, VuodenJuhlat &pJuhlat)
{
    const int vuosi = pPaasiainen.year();
    // The year's row of each label read, or nullptr for a label the year takes off.
    QVarLengthArray<const JuhlaSaanto *, 4> saannot;
    bool poistettu = false;
    bool muuttui = false;
    for (const Juhla &tiedoston : std::as_const(pTeksti.Juhlat)) {
        const Juhlahakemisto::Lyhenne *lyhenne = nullptr;
        for (const Juhlahakemisto::Lyhenne &ehdokas : pPaiva.Lyhenteet) {
            if (OnLyhenne(tiedoston.Lyhenne, ehdokas.Teksti)) {
                lyhenne = &ehdokas;
                break;
            }
        }
        if (!lyhenne)
            break;
        CVuodenJuhla &juhla = pJuhlat[lyhenne->Juhla];
        juhla.Loytyi = true;
        const JuhlaSaanto *saanto = pSaannot.VuodenRivi(lyhenne->Juhla, vuosi);
        if (saanto && !juhla.Paikallaan
            && SaannonPaiva(*saanto, pPaasiainen) == QDate(vuosi, pPaiva.Kuukausi, pPaiva.Paiva)) {
            juhla.Paikallaan = true;
            muuttui = muuttui || tiedoston.Pyha != saanto->Tiedot.Pyha
                || tiedoston.Liputus != saanto->Tiedot.Liputus
                || (OnLyhenne(tiedoston.Lyhenne, saanto->Tiedot.Lyhenne)
                    && tiedoston.Nimi != saanto->Tiedot.Nimi);
        } else {
            saanto = nullptr;
            poistettu = true;
        }
        saannot << saanto;
    }
    if (saannot.isEmpty())
        return;

    // The year's kinds stand for the file's marks: a label the year drops takes its kinds along.
    bool pyha = false;
    bool liputus = false;
    for (const JuhlaSaanto *saanto : std::as_const(saannot)) {
        pyha = pyha || (saanto && saanto->Tiedot.Pyha);
        liputus = liputus || (saanto && saanto->Tiedot.Liputus);
    }
    for (qsizetype i = saannot.size(); i < pTeksti.Juhlat.size(); ++i) {
        pyha = pyha || pTeksti.Juhlat[i].Pyha;
        liputus = liputus || pTeksti.Juhlat[i].Liputus;
    }
    pTeksti.Pyha = pyha;
    pTeksti.Liputus = liputus;
    // A day the year leaves as the file has it keeps sharing the file's list of feasts.
    if (!poistettu && !muuttui)
        return;

    QList<Juhla> pidetyt;
    for (qsizetype i = 0; i < saannot.size(); ++i) {
        if (const JuhlaSaanto *saanto = saannot[i]) {
            Juhla pidetty = pTeksti.Juhlat[i];
            if (OnLyhenne(pidetty.Lyhenne, saanto->Tiedot.Lyhenne))
                pidetty.Nimi = saanto->Tiedot.Nimi;
            pidetty.Pyha = saanto->Tiedot.Pyha;
            pidetty.Liputus = saanto->Tiedot.Liputus;
            pidetyt << pidetty;
        }
    }
    pidetyt += pTeksti.Juhlat.sliced(saannot.size());
    pTeksti.Juhlat = pidetyt;
}

// The labels the program knows on a day where no rule puts their feasts (a file of the user's
// own), with the year's names and kinds; a feast without a rule that year keeps the file's.
void SovitaMuutLyhenteet(Paivateksti &pPaiva, int pVuosi, const Juhlasaannot &pSaannot)
{
    for (qsizetype i = 0; i < pPaiva.Juhlat.size(); ++i) {
        const Juhla *vuoden = TunnettuJuhla(pSaannot, pPaiva.Juhlat[i].Lyhenne, pVuosi);
        if (!vuoden)
            continue;
        const Juhla &juhla = pPaiva.Juhlat[i];
        if (juhla.Nimi != vuoden->Nimi || juhla.Pyha != vuoden->Pyha
            || juhla.Liputus != vuoden->Liputus) {
            Juhla uusi = juhla;
            uusi.Nimi = vuoden->Nimi;
            uusi.Pyha = vuoden->Pyha;
            uusi.Liputus = vuoden->Liputus;
            pPaiva.Juhlat[i] = uusi;
        }
        pPaiva.Pyha = pPaiva.Pyha || vuoden->Pyha;
        pPaiva.Liputus = pPaiva.Liputus || vuoden->Liputus;
    }
}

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
            pAlkuperaiset[d][m] =
                LueKentanPaiva(pura(pTavut.Vali(kentat[k].Alku, kentat[k].Loppu)));
            pNimet[d][m] = pAlkuperaiset[d][m];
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

QString EtsiNimipaivatiedosto()
{
    const QString nimi = QLatin1String(NimipaivaTiedostonNimi);
    if (const QFileInfo tiedosto(nimi); tiedosto.isFile())
        return tiedosto.absoluteFilePath();

    // Qt names the application's data folder as the application is named ("Kuuvaro"), while the
    // package installs the file in share/kuuvaro; on case-sensitive systems both are looked at.
    const QString polut[] = {
        QStandardPaths::locate(QStandardPaths::AppDataLocation, nimi),
        QStandardPaths::locate(
            QStandardPaths::GenericDataLocation, QStringLiteral("kuuvaro/") + nimi),
    };
    for (const QString &polku : polut) {
        if (!polku.isEmpty())
            return polku;
    }

    // A program installed under a prefix that the data directories do not name (/opt, say)
    // finds its own share folder; the build puts the file beside the executable.
    const QDir ohjelma(QCoreApplication::applicationDirPath());
    for (const QString &polku : { QStringLiteral("../share/kuuvaro/") + nimi, nimi }) {
        if (const QFileInfo tiedosto(ohjelma, polku); tiedosto.isFile())
            return tiedosto.absoluteFilePath();
    }
    return {};
}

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
    if (!pTulos.Kokonainen())
        return QStringLiteral("Nimipäivätiedostosta %1 saatiin luettua vain %2 päivää %3:stä.")
            .arg(pPolku)
            .arg(pTulos.Luettu)
            .arg(NimipaivaKenttia);
    return {};
}

Paivateksti LueKentanPaiva(const QString &pKentta, const Juhlasaannot &pSaannot)
{
    Paivateksti paiva;
    const QChar merkki = pKentta.isEmpty() ? QChar() : pKentta.front();
    const bool merkitty = OnMerkki(merkki);
    paiva.Pyha = merkki == u',' || merkki == u':';
    paiva.Liputus = merkki == u'.' || merkki == u':';
    const QString teksti = merkitty ? pKentta.sliced(1) : pKentta;

    qsizetype kohta = 0;
    QVarLengthArray<int, 4> luetut;
    for (bool jatka = true; jatka;) {
        jatka = false;
        for (const Juhlahakemisto::TunnettuLyhenne &lyhenne :
            pSaannot.Hakemisto.TunnetutLyhenteet) {
            // Every start reads every field against every label: the first letter rules out
            // nearly all of them at once (no label starts with a space).
            const qsizetype pituus = lyhenne.Teksti.size();
            if (kohta + pituus > teksti.size() || teksti[kohta] != lyhenne.Teksti.front()
                || luetut.contains(lyhenne.Juhla)
                || !OnLyhenne(QStringView(teksti).sliced(kohta, pituus), lyhenne.Teksti)
                || (kohta + pituus < teksti.size() && !teksti[kohta + pituus].isSpace()))
                continue;
            Juhla juhla = lyhenne.Tiedot;
            juhla.Lyhenne = teksti.sliced(kohta, pituus);
            juhla.Pyha = paiva.Pyha;
            juhla.Liputus = paiva.Liputus;
            paiva.Juhlat << juhla;
            luetut.append(lyhenne.Juhla);
            kohta = LyhenteenLoppu(teksti, kohta, pituus);
            jatka = true;
            break;
        }
    }

    // A label's no-break space is white space here too, and the words are read one by one. The
    // parts are views into the field (into a tidied copy only where its white space needs it), and
    // only the names and a label become strings of their own: every start reads all 366 fields.
    const QStringView jaljella = QStringView(teksti).sliced(kohta);
    bool siisti = !jaljella.isEmpty() && !jaljella.front().isSpace() && !jaljella.back().isSpace();
    for (qsizetype i = 0; siisti && i < jaljella.size(); ++i)
        siisti = !jaljella[i].isSpace() || (jaljella[i] == u' ' && !jaljella[i + 1].isSpace());
    QString siistitty;
    if (!siisti)
        siistitty = jaljella.toString().simplified();
    const QStringView loput = siisti ? jaljella : QStringView(siistitty);
    if (loput.isEmpty())
        return paiva;
    // The names: after the last word that is not followed by a comma, every ", " part is a name.
    QVarLengthArray<QStringView, 16> osat;
    qsizetype osanAlku = 0;
    for (qsizetype i = 0; i + 1 < loput.size(); ++i) {
        if (loput[i] == u',' && loput[i + 1] == u' ') {
            osat.append(loput.sliced(osanAlku, i - osanAlku));
            osanAlku = ++i + 1;
        }
    }
    osat.append(loput.sliced(osanAlku));
    bool kelpaa = true;
    for (qsizetype i = 1; i < osat.size() && kelpaa; ++i)
        kelpaa = OnNimi(osat[i]);
    // The names are the end of loput, from where the first of them starts: the cell's text itself
    // when that is all of it.
    const auto nimetAlkaen = [&](QStringView pEnsimmainen) {
        const QStringView nimet = loput.sliced(pEnsimmainen.data() - loput.data());
        paiva.Nimilista = nimet.data() == teksti.constData() && nimet.size() == teksti.size()
            ? teksti
            : nimet.toString();
    };
    if (!kelpaa) {
        // Not a list of names: read as it stands.
        nimetAlkaen(loput);
        return paiva;
    }
    QVarLengthArray<QStringView, 8> alku;
    for (const QStringView sana : osat.front().tokenize(u' ', Qt::SkipEmptyParts))
        alku.append(sana);
    // The space that ends a marked field of one word ends a label with no names after it.
    const bool vainLyhenne = merkitty && paiva.Juhlat.isEmpty() && alku.size() == 1
        && osat.size() == 1 && teksti.back().isSpace();
    if (!vainLyhenne && !alku.isEmpty() && OnNimi(alku.last())) {
        nimetAlkaen(alku.back());
        alku.removeLast();
    }
    if (!alku.isEmpty()) {
        QStringList sanat;
        for (const QStringView sana : alku)
            sanat << sana.toString();
        paiva.Juhlat << Juhla { sanat.join(u' '), AvattuLyhenne(sanat), paiva.Pyha, paiva.Liputus };
    }
    return paiva;
}

void ValmisteleVuosi(const PaivaTekstit &pAlkuperaiset, int pVuosi, const Juhlasaannot &pSaannot,
    PaivaTekstit &pNimet)
{
    const Juhlahakemisto &hakemisto = pSaannot.Hakemisto;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            // Every year starts from the file's days; a copy shares their data.
            Paivateksti &paiva = pNimet[d][m];
            paiva = pAlkuperaiset[d][m];
            if (!paiva.Juhlat.isEmpty() && !hakemisto.Tiedostopaivalla[d][m])
                SovitaMuutLyhenteet(paiva, pVuosi, pSaannot);
        }
    }
    const QDate paasiainen = LaskePaasiainen(pVuosi);
    VuodenJuhlat juhlat(hakemisto.Juhlat.size());
    for (const Juhlahakemisto::Tiedostopaiva &paiva : hakemisto.Tiedostopaivat)
        SovitaTiedostonLyhenteet(
            pNimet[paiva.Paiva][paiva.Kuukausi], paiva, paasiainen, pSaannot, juhlat);
    SovitaKarkauspaiva(pNimet, pVuosi, pSaannot);
    for (const Juhlahakemisto::Rivi &rivi : hakemisto.Rivit) {
        const JuhlaSaanto &saanto = pSaannot.Rivit[rivi.Saanto];
        const CVuodenJuhla &juhla = juhlat[rivi.Juhla];
        if (!saanto.Voimassa(pVuosi) || juhla.Paikallaan
            || (hakemisto.Tiedoston[rivi.Juhla] && !juhla.Loytyi))
            continue;
        if (const QDate paiva = SaannonPaiva(saanto, paasiainen); paiva.isValid())
            LisaaJuhla(pNimet[paiva.day()][paiva.month()], saanto.Tiedot);
    }
}

// Two almanac rules, the table's leap-day eras: until the leap year 1996 the leap day was
// 24 February and the names after it moved; from 2000 on the leap day is 29 February, nobody's
// name day, and no name moves. In every year without 29 February the names of the month's last
// day (entry 29) are shown on the 28th; entry 29 itself stays, unshown but still searched.
void SovitaKarkauspaiva(PaivaTekstit &pNimet, int pVuosi, const Juhlasaannot &pSaannot)
{
    const bool karkausvuosi = OnKarkausvuosi(pVuosi);
    if (karkausvuosi && pSaannot.NimetSiirtyvat(pVuosi)) {
        SiirraHelmikuunNimet(pNimet);
        return;
    }
    Liita(pNimet[28][2], pNimet[29][2]);
    if (karkausvuosi)
        pNimet[29][2] = Paivateksti();
}

void LisaaJuhla(Paivateksti &pPaiva, const Juhla &pJuhla)
{
    pPaiva.Juhlat.prepend(pJuhla);
    pPaiva.Pyha = pPaiva.Pyha || pJuhla.Pyha;
    pPaiva.Liputus = pPaiva.Liputus || pJuhla.Liputus;
}

QString Paivateksti::Teksti() const
{
    if (Juhlat.isEmpty())
        return Nimilista;
    QString teksti;
    for (const Juhla &juhla : Juhlat) {
        if (!teksti.isEmpty())
            teksti += u' ';
        teksti += juhla.Lyhenne;
    }
    if (!Nimilista.isEmpty())
        teksti += u' ' + Nimilista;
    return teksti;
}

Nimipaiva EtsiNimi(const PaivaTekstit &pNimet, const QString &pHaettava)
{
    // Punctuation alone is part of no name: a comma would otherwise be found between any two.
    if (std::none_of(pHaettava.cbegin(), pHaettava.cend(),
            [](QChar pMerkki) { return pMerkki.isLetterOrNumber(); }))
        return {};
    // A label's words are joined with a no-break space; the user types an ordinary one.
    const auto tavallinen = [](QString pTeksti) { return pTeksti.replace(QChar(0xA0), u' '); };
    const QString haettava = tavallinen(pHaettava);
    const auto loytyy = [&haettava](QStringView pTeksti) {
        return pTeksti.contains(haettava, Qt::CaseInsensitive);
    };
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= PaiviaTaulussa(m); ++d) {
            const Paivateksti &paiva = pNimet[d][m];
            const bool juhla =
                std::any_of(paiva.Juhlat.cbegin(), paiva.Juhlat.cend(), [&](const Juhla &pJuhla) {
                    return loytyy(pJuhla.Nimi)
                        || (pJuhla.Lyhenne.contains(QChar(0xA0))
                                ? loytyy(tavallinen(pJuhla.Lyhenne))
                                : loytyy(pJuhla.Lyhenne));
                });
            if (juhla)
                return { d, m };
            for (const QStringView nimi : QStringView(paiva.Nimilista).tokenize(u", ")) {
                if (loytyy(nimi))
                    return { d, m };
            }
        }
    }
    return {};
}
