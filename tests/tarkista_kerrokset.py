#!/usr/bin/env python3
"""Holds the source tree's includes to its layers: a folder under src/ may include the headers of
its own folder and of the folders that src/CMakeLists.txt adds before it, never of one added
after it. A quoted include that names no header of the tree is an error too, so that a moved
header cannot slip past.

    tarkista_kerrokset.py LAHDEKANSIO
"""

import pathlib
import re
import sys

OTSAKE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
KANSIO = re.compile(r"^\s*add_subdirectory\(\s*([A-Za-z0-9_-]+)\s*\)", re.M)


def main():
    juuri = pathlib.Path(sys.argv[1]) / "src"
    jarjestys = KANSIO.findall((juuri / "CMakeLists.txt").read_text(encoding="utf-8"))
    kerros = {kansio: i for i, kansio in enumerate(jarjestys)}

    # Every header by its file name: the include path has each folder's own files only.
    otsakkeet = {}
    for kansio in jarjestys:
        for polku in (juuri / kansio).rglob("*"):
            if polku.suffix in (".h", ".in"):
                nimi = polku.name.removesuffix(".in")
                if nimi in otsakkeet and otsakkeet[nimi] != kansio:
                    print(f"{nimi} on sekä kansiossa {otsakkeet[nimi]} että {kansio}")
                    return 1
                otsakkeet[nimi] = kansio

    virheita = 0
    for kansio in jarjestys:
        for polku in sorted((juuri / kansio).rglob("*")):
            if polku.suffix not in (".h", ".cpp"):
                continue
            for otsake in OTSAKE.findall(polku.read_text(encoding="utf-8")):
                kohde = otsakkeet.get(pathlib.PurePath(otsake).name)
                suhteellinen = polku.relative_to(juuri.parent)
                if kohde is None:
                    print(f"{suhteellinen}: {otsake} ei ole minkään kansion otsake")
                    virheita += 1
                elif kerros[kohde] > kerros[kansio]:
                    print(f"{suhteellinen}: {otsake} on myöhemmän kerroksen {kohde}/ otsake")
                    virheita += 1
    print(f"{len(jarjestys)} kansiota, {virheita} väärää suuntaa")
    return 1 if virheita else 0


if __name__ == "__main__":
    sys.exit(main())
