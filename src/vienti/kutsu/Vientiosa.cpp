/*
 * Each export call looks up the iCalendar export's function table in its separately loaded library
 * and forwards its arguments to that table. When the lookup fails, nothing is exported and the
 * failed Tulos carries the loader's reason. TarkistaVientivuodet runs without that library.
 */
#include "Vientiosa.h"

#include <QFile>

#include "Osat.h"

namespace {

// The export library's functions, or nullptr and pVirhe says why.
const IcalOsanFunktiot *Osa(QString &pVirhe)
{
    // The library symbol is cast to a function with no arguments that returns the table, and is
    // called only when it is found.
    const auto osa =
        reinterpret_cast<IcalOsa>(OsanFunktio(IcalOsanTiedosto, IcalOsanNimi, &pVirhe));
    return osa ? osa() : nullptr;
}

} // namespace

// The years are checked here, without libical, so that the command line can refuse a range
// before it loads anything.
Tulos TarkistaVientivuodet(int pAlku, int pLoppu)
{
    for (const int vuosi : { pAlku, pLoppu }) {
        if (vuosi < 1 || vuosi > 9999)
            return Tulos::Epaonnistui(
                QStringLiteral("Vuosi %1 ei kelpaa: vuoden pitää olla välillä 1–9999.").arg(vuosi));
    }
    if (pLoppu < pAlku)
        return Tulos::Epaonnistui(
            QStringLiteral("Vuosiväli %1–%2 on väärin päin: ensin pienempi vuosi.")
                .arg(pAlku)
                .arg(pLoppu));
    // The range is inclusive, so 2001–2010 counts as 10 years and 2005–2005 as one.
    if (pLoppu - pAlku + 1 > IcalEnintaanVuosia)
        return Tulos::Epaonnistui(
            QStringLiteral("Vuosiväli %1–%2 on %3 vuotta: kerralla voi viedä enintään %4 vuotta.")
                .arg(pAlku)
                .arg(pLoppu)
                .arg(pLoppu - pAlku + 1)
                .arg(IcalEnintaanVuosia));
    return Tulos::Onnistui();
}

Tulos KirjoitaIcalOsasta(const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu,
    const QDateTime &pLeima, const Kirjoitin &pKirjoita)
{
    QString virhe;
    const IcalOsanFunktiot *osa = Osa(virhe);
    return osa ? osa->Kirjoita(pAlkuperaiset, pAlku, pLoppu, pLeima, pKirjoita)
               : Tulos::Epaonnistui(virhe);
}

Tulos VieIcalOsasta(
    const QByteArray &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu)
{
    QString virhe;
    const IcalOsanFunktiot *osa = Osa(virhe);
    return osa ? osa->Vie(pPolku, pAlkuperaiset, pAlku, pLoppu) : Tulos::Epaonnistui(virhe);
}

Tulos VieIcalOsasta(const QString &pPolku, const PaivaTekstit &pAlkuperaiset, int pAlku, int pLoppu)
{
    // The path is turned into the local file-name encoding, so both overloads reach the library
    // the same way.
    return VieIcalOsasta(QFile::encodeName(pPolku), pAlkuperaiset, pAlku, pLoppu);
}
