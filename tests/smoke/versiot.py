#!/usr/bin/python3
"""Checks that the places that name Kuuvaro's releases agree with each other.

Usage: versiot.py <project version> <changelog> <metainfo> <manual page>

The project version (CMake, and so the package) must be the newest entry of the Debian
changelog and the newest release of the metainfo; every release must be in both with the same
date; the manual page's header names the version and its release date, and the metainfo's
screenshot is the one published for that version. Prints what disagrees and exits 1.
"""

import email.utils
import re
import sys
import xml.etree.ElementTree as ET


def MuutoslokinVersiot(pPolku):
    """(version, date) of every changelog entry, newest first."""
    versiot = []
    versio = None
    with open(pPolku, encoding="utf-8") as tiedosto:
        for rivi in tiedosto:
            if otsikko := re.match(r"^kuuvaro \(([^)]+)\) ", rivi):
                versio = otsikko.group(1)
            elif (allekirjoitus := re.match(r"^ -- .+ <[^>]+>  (.+)$", rivi)) and versio:
                hetki = email.utils.parsedate_to_datetime(allekirjoitus.group(1))
                versiot.append((versio, hetki.date().isoformat()))
                versio = None
    return versiot


def KuvauksenVersiot(pPolku):
    """(version, date) of every metainfo release in file order, and the screenshot URLs."""
    juuri = ET.parse(pPolku).getroot()
    julkaisut = [(r.get("version"), r.get("date")) for r in juuri.iter("release")]
    kuvat = [kuva.text.strip() for kuva in juuri.iter("image")]
    return julkaisut, kuvat


def SivunOtsake(pPolku):
    """The date and source fields of the manual page's .TH line."""
    with open(pPolku, encoding="utf-8") as tiedosto:
        for rivi in tiedosto:
            if rivi.startswith(".TH "):
                kentat = re.findall(r'"[^"]*"|\S+', rivi)[1:]
                return [k.strip('"') for k in kentat][2:4]
    return [None, None]


def main():
    if len(sys.argv) != 5:
        print(__doc__.splitlines()[2], file=sys.stderr)
        return 2
    versio, muutosloki, kuvaus, sivu = sys.argv[1:]
    virheet = []

    loki = MuutoslokinVersiot(muutosloki)
    julkaisut, kuvat = KuvauksenVersiot(kuvaus)
    if not loki or not julkaisut:
        print("muutoslokista tai AppStream-kuvauksesta ei löytynyt versioita", file=sys.stderr)
        return 1

    if loki[0][0] != versio:
        virheet.append(f"muutoslokin uusin versio on {loki[0][0]}, projektin {versio}")
    if julkaisut[0][0] != versio:
        virheet.append(f"AppStream-kuvauksen uusin julkaisu on {julkaisut[0][0]}, projektin {versio}")
    if loki != julkaisut:
        virheet.append(f"muutoslokin julkaisut {loki} eivät ole AppStream-kuvauksen {julkaisut}")

    paivays, lahde = SivunOtsake(sivu)
    if lahde != f"Kuuvaro {versio}":
        virheet.append(f"käyttöohjesivun otsake nimeää \"{lahde}\", odotettiin \"Kuuvaro {versio}\"")
    if paivays != julkaisut[0][1]:
        virheet.append(f"käyttöohjesivun päiväys on {paivays}, julkaisun {julkaisut[0][1]}")

    for kuva in kuvat:
        if f"/{versio}/" not in kuva:
            virheet.append(f"kuvakaappaus {kuva} ei ole version {versio} kansiossa")

    for virhe in virheet:
        print(virhe, file=sys.stderr)
    return 1 if virheet else 0


if __name__ == "__main__":
    sys.exit(main())
