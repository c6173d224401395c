#!/usr/bin/env python3
"""Builds the name-day file src/ydin/Nimet.Dat from the data tables in data/: the names from
data/nimipaivat.tsv, the fixed-date holidays and flag days from data/juhlasaannot.tsv, the table
the program reads its feasts from. A feast is the file's when its newest row (the one in force
to this day) is a fixed date; the file carries that row's label and kinds.

Run from anywhere, after changing data/nimipaivat.tsv or data/juhlasaannot.tsv, and commit the
result:

    python3 tyokalut/tee_nimet_dat.py [--kohde POLKU]

--kohde writes the file elsewhere (the tests compare what it writes with the shipped file).

The file holds 366 fields in calendar order (February with 29), one per line, each in double
quotes, Windows-1252, LF line ends. A day's text is its marker ("," holiday, "." flag day,
":" both), then the labels of its fixed-date holidays and flag days, each followed by one space,
then its names joined with ", ".

February: entry 28 holds only what belongs to the date 28 February (the Kalevala day), entry 29
the names of the month's last day, that is the list's 28 February names. The program shows
entry 29 on the 28th in years without a 29 February.
"""

import argparse
import csv
import re
import pathlib
import sys

JUURI = pathlib.Path(__file__).resolve().parent.parent
NIMET = JUURI / "data" / "nimipaivat.tsv"
JUHLAT = JUURI / "data" / "juhlasaannot.tsv"
KOHDE = JUURI / "src" / "ydin" / "Nimet.Dat"
KIINTEA = re.compile(r"^(\d{1,2})\.(\d{1,2})\.$")

# The day cell has room for two short lines at 6.75 pt, so the table's labels are abbreviated: a
# person's day by the surname alone, "päivä" as "p."; an initial goes before a surname that is
# also a common word ("Kiven p." would read as "the stone's day"). In the file a label's last word
# is joined to the one before it with a no-break space, so that "p." never stands alone on a line,
# and so is an initial to the name it belongs to.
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


def tiedoston_juhlat():
    """(month, day) -> [(label, holiday, flag day)] of the feasts whose newest row is a date."""
    uusimmat = {}
    for rivi in lue_tsv(JUHLAT):
        tunnus = rivi["tunnus"]
        if tunnus.startswith("#") or tunnus == "karkauspaiva":
            continue
        asti = int(rivi["asti"] or 9999)
        if tunnus not in uusimmat or asti > int(uusimmat[tunnus]["asti"] or 9999):
            uusimmat[tunnus] = rivi
    juhlat = {}
    for rivi in uusimmat.values():
        kiintea = KIINTEA.match(rivi["saanto"])
        if kiintea:
            paiva = (int(kiintea.group(2)), int(kiintea.group(1)))
            juhlat.setdefault(paiva, []).append(
                (rivi["lyhenne"], rivi["pyha"] == "1", rivi["liputus"] == "1"))
    return juhlat


def main():
    jasennin = argparse.ArgumentParser(description="Tekee Nimet.Dat-tiedoston data/-taulukoista.")
    jasennin.add_argument("--kohde", type=pathlib.Path, default=KOHDE)
    kohde = jasennin.parse_args().kohde

    nimet = {(int(r["kuukausi"]), int(r["paiva"])): r["nimet"] for r in lue_tsv(NIMET)}
    if len(nimet) != 366:
        virhe(f"{NIMET.name}: {len(nimet)} päivää, pitäisi olla 366")
    if nimet[(2, 29)]:
        virhe(f"{NIMET.name}: 29.2. pitäisi olla tyhjä (karkauspäivä ei ole nimipäivä)")
    # The month's last names belong in entry 29; entry 28 keeps only the date's own label.
    nimet[(2, 29)], nimet[(2, 28)] = nimet[(2, 28)], ""

    merkit = {}
    otsikot = {}
    for paiva, juhlat in tiedoston_juhlat().items():
        if paiva not in nimet:
            virhe(f"{JUHLAT.name}: tuntematon päivä {paiva}")
        for lyhenne, pyha, liputus in juhlat:
            vanha = merkit.get(paiva, (False, False))
            merkit[paiva] = (vanha[0] or pyha, vanha[1] or liputus)
            otsikot.setdefault(paiva, []).append(sido(lyhenne))

    kentat = []
    for paiva in sorted(nimet):
        teksti = merkki(*merkit.get(paiva, (False, False)))
        teksti += "".join(otsikko + " " for otsikko in otsikot.get(paiva, []))
        teksti += nimet[paiva]
        if '"' in teksti or "\n" in teksti or "\r" in teksti:
            virhe(f"päivän {paiva} teksti ei mahdu lainausmerkkeihin: {teksti!r}")
        kentat.append(f'"{teksti}"\n')

    kohde.write_bytes("".join(kentat).encode("windows-1252"))
    print(f"{kohde}: {len(kentat)} kenttää")


if __name__ == "__main__":
    main()
