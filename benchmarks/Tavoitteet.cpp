/*
 * Turns the measurements into printed goals for the program. Instruction counts and start-up time
 * are compared with a one-word window and with QCalendarWidget, and peak memory with an empty
 * window. The other goals come from the CTulokset the other parts filled in. When a numerator is
 * negative, meaning not measured, its ratio is set to -1 instead of being divided.
 */
#include "Mittaukset.h"

#include <algorithm>

#include "Yhteiset.h"

namespace Penkki {

void Tavoitteet(const std::vector<COhjelma> &pOhjelmat, const CTulokset &pTulokset)
{
    const COhjelma &kuuvaro = pOhjelmat[Kuuvaro];
    const COhjelma &kalenteri = pOhjelmat[Kalenteri];
    const double kaskyt = kuuvaro.Kaskyt;
    const double sanaan = kaskyt < 0 ? -1 : kaskyt / pOhjelmat[Sana].Kaskyt;
    const double kalenteriin = kaskyt < 0 ? -1 : kaskyt / kalenteri.Kaskyt;
    const double aika = Mediaani(kuuvaro.Ajat);
    const double aikaKalenteriin = aika < 0 ? -1 : aika / Mediaani(kalenteri.Ajat);
    // Median peak memory of kuuvaro minus the median peak of the empty window. It is -1 only when
    // kuuvaro has no samples.
    const double muisti =
        kuuvaro.Muisti.empty() ? -1 : Mediaani(kuuvaro.Muisti) - Mediaani(pOhjelmat[Tyhja].Muisti);
    const double vaihto =
        pTulokset.VaihtoKuuvaro < 0 ? -1 : pTulokset.VaihtoKuuvaro / pTulokset.VaihtoKalenteri;

    Tulosta("\nTavoitteet (kuuvaro):\n");
    Tavoite(QStringLiteral("käskyt ensimmäiseen maalaukseen ÷ yhden sanan ikkuna"), "≤ 1,25",
        sanaan, "%.3f×", sanaan <= 1.25);
    Tavoite(QStringLiteral("käskyt ensimmäiseen maalaukseen ÷ QCalendarWidget"), "< 1", kalenteriin,
        "%.3f×", kalenteriin < 1);
    Tavoite(QStringLiteral("käynnistysajan mediaani ÷ QCalendarWidget"), "< 1", aikaKalenteriin,
        "%.2f×", aikaKalenteriin < 1);
    if (aika >= 0) {
        // The goal is stated in medians; the same ratio taken round by round is steadier on a
        // busy machine, and tells whether the verdict above is noise.
        std::vector<double> suhteet;
        // Rounds are paired by index up to the shorter list. For example, five and four rounds
        // give four ratios, and the extra round is ignored.
        for (std::size_t i = 0; i < std::min(kuuvaro.Ajat.size(), kalenteri.Ajat.size()); ++i)
            suhteet.push_back(kuuvaro.Ajat[i] / kalenteri.Ajat[i]);
        Tulosta("     (kierroksittain %.2f×, kvartiilit %.2f..%.2f)\n",
            Prosenttipiste(suhteet, 0.5), Prosenttipiste(suhteet, 0.25),
            Prosenttipiste(suhteet, 0.75));
    }
    Tavoite(
        QStringLiteral("huippumuisti − tyhjä ikkuna"), "≤ 6 MB", muisti, "%+.1f MB", muisti <= 6);
    Tavoite(QStringLiteral("vuoden vaihto ÷ QCalendarWidgetin sivunvaihto"), "< 1", vaihto, "%.2f×",
        vaihto < 1);
    Tavoite(QStringLiteral("zoomauksen askel näppäimestä maalaukseen, mediaani"), "≤ 50 ms",
        pTulokset.ZoomausAskel, "%.1f ms", pTulokset.ZoomausAskel <= 50);
    Tavoite(QStringLiteral("tulostuksen esikatselu Ctrl+P:stä näkyviin, ensimmäinen"), "≤ 300 ms",
        pTulokset.Esikatselu, "%.1f ms", pTulokset.Esikatselu >= 0 && pTulokset.Esikatselu <= 300);
    // The year change at 200 % divided by the one at 100 %. For example, 3 ms against 2 ms gives
    // 1.5, just inside the goal.
    const double vuosi200 = pTulokset.Vuosi200 < 0 ? -1 : pTulokset.Vuosi200 / pTulokset.Vuosi100;
    Tavoite(QStringLiteral("vuoden vaihto 200 %:ssa ÷ 100 %:ssa"), "≤ 1,5", vuosi200, "%.2f×",
        vuosi200 <= 1.5);
    Tavoite(QStringLiteral("vuoden vaihto, kallein porras ÷ QCalendarWidget (käskyt)"), "≤ 1",
        pTulokset.PortaatKallein, "%.2f×", pTulokset.PortaatKallein <= 1);
    Tavoite(QStringLiteral("vuoden vaihto, porras ÷ edellinen porras, suurin"), "≤ 2",
        pTulokset.PortaatJyrkin, "%.2f×", pTulokset.PortaatJyrkin <= 2);
    // Less than the session at 100 % counts as none more; the part's own lines give both.
    const double lisa = pTulokset.IstuntoLisa < -1e8 ? -1 : std::max(0.0, pTulokset.IstuntoLisa);
    // lisa is -1 only for a very large negative IstuntoLisa; any other shortfall below the 100 %
    // session is clamped to zero.
    Tavoite(QStringLiteral("muisti kaikkien portaiden istunnon jälkeen − 100 %:n"), "≤ 10 MB", lisa,
        "%+.1f MB", lisa <= 10);
    Tavoite(QStringLiteral("kuukauden vaihto 900 kt:n päivällä, hitain"), "< 50 ms",
        pTulokset.PitkaPaiva, "%.1f ms", pTulokset.PitkaPaiva < 50);
    // Only with another build to compare with, usually the one before a change.
    if (pOhjelmat.size() > Vertailtava) {
        // Vertailtava indexes a program only when the list is longer than that index. This goal
        // allows the current build 2 % more instructions than the compared one.
        const double vertailtavaan = kaskyt < 0 ? -1 : kaskyt / pOhjelmat[Vertailtava].Kaskyt;
        Tavoite(QStringLiteral("käskyt ensimmäiseen maalaukseen ÷ vertailtava kuuvaro"), "≤ 1,02",
            vertailtavaan, "%.4f×", vertailtavaan <= 1.02);
    }
}

} // namespace Penkki
