#include "Varit.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {

const QString Osio = QStringLiteral("Asetukset");

bool OnNumero(QChar pMerkki)
{
    return pMerkki >= u'0' && pMerkki <= u'9';
}

// Index of the first digit other than 0 in pNumerot, or -1.
qsizetype Merkitseva(const QByteArray &pNumerot)
{
    for (qsizetype i = 0; i < pNumerot.size(); ++i)
        if (pNumerot[i] != '0')
            return i;
    return -1;
}

// The numeric value of the longest leading part of pTeksti that reads as a number, the way the
// classic BASIC Val reads it: leading blanks, an optional sign, digits with at most one decimal
// point, and an exponent (E or D) only when digits follow it. Anything else ends the number. A
// text with no digits at its start, which Val reads as 0, is no number here. Too large a number
// is infinite, too small a one 0.
std::optional<double> LuvunArvo(const QString &pTeksti)
{
    qsizetype i = 0;
    const qsizetype n = pTeksti.size();
    const auto otaNumerot = [&](QByteArray &pKohde) {
        while (i < n && OnNumero(pTeksti[i]))
            pKohde += char(pTeksti[i++].unicode());
    };
    const auto otaEtumerkki = [&] {
        const bool miinus = i < n && pTeksti[i] == u'-';
        if (i < n && (pTeksti[i] == u'+' || pTeksti[i] == u'-'))
            ++i;
        return miinus;
    };

    while (i < n && (pTeksti[i] == u' ' || pTeksti[i] == u'\t'))
        ++i;
    const bool negatiivinen = otaEtumerkki();
    QByteArray kokonaiset;
    QByteArray desimaalit;
    otaNumerot(kokonaiset);
    if (i < n && pTeksti[i] == u'.') {
        ++i;
        otaNumerot(desimaalit);
    }
    if (kokonaiset.isEmpty() && desimaalit.isEmpty())
        return std::nullopt;

    bool negatiivinenEksponentti = false;
    QByteArray eksponentti;
    if (i < n && QStringLiteral("EeDd").contains(pTeksti[i])) {
        ++i;
        negatiivinenEksponentti = otaEtumerkki();
        otaNumerot(eksponentti);
    }

    QByteArray luku = (negatiivinen ? "-" : "") + kokonaiset + '.' + desimaalit;
    if (!eksponentti.isEmpty())
        luku += (negatiivinenEksponentti ? "e-" : "e") + eksponentti;
    bool ok = false;
    const double arvo = luku.toDouble(&ok);
    if (ok)
        return arvo;

    // The number is well formed, so it failed by lying beyond the range of a double, one way
    // or the other; the power of ten of its first significant digit tells which.
    qint64 suuruus = 0;
    if (const qsizetype k = Merkitseva(kokonaiset); k >= 0)
        suuruus = kokonaiset.size() - k - 1;
    else if (const qsizetype d = Merkitseva(desimaalit); d >= 0)
        suuruus = -(d + 1);
    qint64 potenssi = 0;
    for (const char numero : eksponentti)
        potenssi = std::min<qint64>(potenssi * 10 + (numero - '0'), 1'000'000'000);
    suuruus += negatiivinenEksponentti ? -potenssi : potenssi;
    if (suuruus <= 0)
        return 0.0;
    return negatiivinen ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
}

// Nearest integer, a half going to the even neighbour.
double PyoristaParilliseen(double pArvo)
{
    const double alas = std::floor(pArvo);
    const double ero = pArvo - alas; // [0, 1)
    if (ero > 0.5)
        return alas + 1.0;
    if (ero < 0.5)
        return alas;
    return std::fmod(alas, 2.0) == 0.0 ? alas : alas + 1.0;
}

} // namespace

QString AsetusSovellus()
{
    return QStringLiteral("Kuuvaro");
}

QString VariAvain(int pIndeksi)
{
    return QStringLiteral("Väri%1").arg(pIndeksi);
}

QString LueAsetus(QSettings &pAsetukset, const QString &pAvain, const QString &pOletus)
{
    pAsetukset.beginGroup(Osio);
    const QVariant arvo = pAsetukset.value(pAvain);
    pAsetukset.endGroup();
    if (!arvo.isValid())
        return pOletus;
    // An INI value with an unquoted comma comes back as a list; the text is what was stored.
    if (arvo.metaType().id() == QMetaType::QStringList)
        return arvo.toStringList().join(u',');
    return arvo.toString();
}

void TallennaAsetus(QSettings &pAsetukset, const QString &pAvain, const QString &pArvo)
{
    // QSettings writes to disk later and only reports a failure through status(), which we
    // leave unread: the colours are a convenience, and the program goes on without them.
    pAsetukset.beginGroup(Osio);
    pAsetukset.setValue(pAvain, pArvo);
    pAsetukset.endGroup();
}

void PoistaVarit(QSettings &pAsetukset)
{
    pAsetukset.beginGroup(Osio);
    for (int i = 0; i <= 5; ++i)
        pAsetukset.remove(VariAvain(i));
    pAsetukset.endGroup();
}

std::optional<qint32> LueTallennettuVari(QSettings &pAsetukset, int pIndeksi)
{
    const QString teksti = LueAsetus(pAsetukset, VariAvain(pIndeksi), QStringLiteral("-1"));
    const std::optional<double> luku = LuvunArvo(teksti);
    if (!luku)
        return std::nullopt;
    const double arvo = PyoristaParilliseen(*luku);
    if (!(arvo >= 0.0 && arvo <= double(SuurinVari)))
        return std::nullopt;
    return qint32(arvo);
}

bool OnVaurioitunutVari(QSettings &pAsetukset, int pIndeksi)
{
    pAsetukset.beginGroup(Osio);
    const bool tallennettu = pAsetukset.contains(VariAvain(pIndeksi));
    pAsetukset.endGroup();
    return tallennettu && !LueTallennettuVari(pAsetukset, pIndeksi);
}

// QSettings reads its file as it is made, so the file's name is asked of one made for a file
// beside it that is not there: the organisation's folder is the same.
QString AsetusTiedosto()
{
    const QSettings luotain(QSettings::NativeFormat, QSettings::UserScope, AsetusSovellus(),
        QStringLiteral("kuuvaro-ei-tiedostoa"));
    return QFileInfo(luotain.fileName()).dir().filePath(AsetusSovellus() + QStringLiteral(".conf"));
}
