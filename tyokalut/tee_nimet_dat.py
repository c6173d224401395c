#!/usr/bin/env python3
"""Builds the name-day file src/ydin/Nimet.Dat from the data tables in data/. The full names and
the kinds of every feast in a given year are the program's own, in data/juhlasaannot.tsv.

Run from anywhere, after changing data/nimipaivat.tsv or data/liputus_ja_juhlat.tsv or the
labels below, and commit the result:

    python3 tyokalut/tee_nimet_dat.py

The file holds 366 fields in calendar order (February with 29), one per line, each in double
quotes, Windows-1252, LF line ends. A day's text is its marker ("," holiday, "." flag day,
":" both), then the labels of its fixed-date holidays and flag days, each followed by one space,
then its names joined with ", ".

February: entry 28 holds only what belongs to the date 28 February (the Kalevala day), entry 29
the names of the month's last day, that is the list's 28 February names. The program shows
entry 29 on the 28th in years without a 29 February.
"""

import csv
import pathlib
import sys

JUURI = pathlib.Path(__file__).resolve().parent.parent
NIMET = JUURI / "data" / "nimipaivat.tsv"
JUHLAT = JUURI / "data" / "liputus_ja_juhlat.tsv"
KOHDE = JUURI / "src" / "nimet" / "Nimet.Dat"

# Labels for the day cell, which has room for two short lines at 6.75 pt, so they are
# abbreviated as the moveable feasts' labels are: a person's day by the surname alone, "päivä" as
# "p."; an initial goes before a surname that is also a common word ("Kiven p." would read as "the
# stone's day"). A label's last word is joined to the one before it with a no-break space, so that
# "p." never stands alone on a line, and so is an initial to the name it belongs to.
# Keyed by (month, day).
LYHENTEET = {
    (1, 1): "Uudenvuodenp.",
    (1, 6): "Loppiainen",
    (2, 5): "Runebergin p.",
    (2, 28): "Kalevalan p.",
    (3, 19): "Canthin p.",
    (4, 9): "Agricolan p.",
    (4, 27): "Veteraanip.",
    (5, 1): "Vappu",
    (5, 9): "Eurooppa-p.",
    (5, 12): "Snellmanin p.",
    (6, 4): "Lippujuhlan p.",
    (7, 6): "Leinon p.",
    (10, 1): "Sillanpään p.",
    (10, 10): "A. Kiven p.",
    (10, 24): "YK:n p.",
    (11, 6): "Ruotsalaisuuden p.",
    (11, 20): "Lapsen oikeuksien p.",
    (12, 6): "Itsenäisyysp.",
    (12, 8): "Sibeliuksen p.",
    (12, 24): "Jouluaatto",
    (12, 25): "Joulup.",
    (12, 26): "Tapaninp.",
}

SITOVA_VALI = "\u00a0"


def sido(otsikko):
    """The label's last word kept on the line of the one before it, an initial on its name's."""
    sanat = otsikko.split(" ")
    tulos = sanat[0]
    for i, sana in enumerate(sanat[1:], start=1):
        edellinen = sanat[i - 1]
        alkukirjain = len(edellinen) == 2 and edellinen[0].isupper() and edellinen[1] == "."
        sidottu = i == len(sanat) - 1 or alkukirjain
        tulos += (SITOVA_VALI if sidottu else " ") + sana
    return tulos


def lue_tsv(polku):
    with open(polku, encoding="utf-8", newline="") as tiedosto:
        return list(csv.DictReader(tiedosto, delimiter="\t", quoting=csv.QUOTE_NONE))


def virhe(viesti):
    sys.exit(f"tee_nimet_dat: {viesti}")


def merkki(pyha, liputus):
    if pyha and liputus:
        return ":"
    if pyha:
        return ","
    if liputus:
        return "."
    return ""


def main():
    nimet = {(int(r["kuukausi"]), int(r["paiva"])): r["nimet"] for r in lue_tsv(NIMET)}
    if len(nimet) != 366:
        virhe(f"{NIMET.name}: {len(nimet)} päivää, pitäisi olla 366")
    if nimet[(2, 29)]:
        virhe(f"{NIMET.name}: 29.2. pitäisi olla tyhjä (karkauspäivä ei ole nimipäivä)")
    # The month's last names belong in entry 29; entry 28 keeps only the date's own label.
    nimet[(2, 29)], nimet[(2, 28)] = nimet[(2, 28)], ""

    merkit = {}
    otsikot = {}
    for rivi in lue_tsv(JUHLAT):
        paiva = (int(rivi["kuukausi"]), int(rivi["paiva"]))
        if paiva not in nimet:
            virhe(f"{JUHLAT.name}: tuntematon päivä {paiva}")
        if paiva not in LYHENTEET:
            virhe(f"{JUHLAT.name}: päivälle {paiva} ({rivi['teksti']}) ei ole lyhennettä")
        vanha = merkit.get(paiva, (False, False))
        merkit[paiva] = (vanha[0] or rivi["pyha"] == "1", vanha[1] or rivi["liputus"] == "1")
        otsikot.setdefault(paiva, []).append(sido(LYHENTEET[paiva]))

    kentat = []
    for paiva in sorted(nimet):
        teksti = merkki(*merkit.get(paiva, (False, False)))
        teksti += "".join(otsikko + " " for otsikko in otsikot.get(paiva, []))
        teksti += nimet[paiva]
        if '"' in teksti or "\n" in teksti or "\r" in teksti:
            virhe(f"päivän {paiva} teksti ei mahdu lainausmerkkeihin: {teksti!r}")
        kentat.append(f'"{teksti}"\n')

    KOHDE.write_bytes("".join(kentat).encode("windows-1252"))
    print(f"{KOHDE.relative_to(JUURI)}: {len(kentat)} kenttää")


if __name__ == "__main__":
    main()
