#!/usr/bin/python3
"""Holds the options of `kuuvaro --help` against the .TP entries of the manual page's VALITSIMET
section, both ways: every option the program lists has its entry, written the same
("-o, --tiedosto TIEDOSTO"), and every entry is an option the program lists.

Usage: tarkista_valitsimet.py <kuuvaro> <kuuvaro.1>
"""

import os
import re
import subprocess
import sys


def ohjeen_valitsimet(kuuvaro):
    ymparisto = {k: v for k, v in os.environ.items()
                 if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    ohje = subprocess.run([kuuvaro, "--help"], env=ymparisto, capture_output=True, text=True,
                          check=True).stdout
    valitsimet = set()
    osassa = False
    for rivi in ohje.splitlines():
        if rivi == "Valitsimet:":
            osassa = True
        elif osassa and not rivi.strip():
            break
        elif osassa and rivi.lstrip().startswith("-"):
            # The option and its value end where two spaces begin the description.
            valitsimet.add(re.split(r"\s{2,}", rivi.strip())[0])
    return valitsimet


def groff_tekstiksi(rivi):
    """The words of a .B/.BR/.BI line joined as they are printed, without the font changes."""
    rivi = re.sub(r"^\.\w+\s*", "", rivi)
    osat = re.findall(r'"[^"]*"|\S+', rivi)
    teksti = "".join(osa.strip('"') for osa in osat)
    teksti = re.sub(r"\\f[BIRP]", "", teksti)
    return teksti.replace("\\-", "-").strip()


def sivun_valitsimet(sivu):
    valitsimet = set()
    osassa = seuraava = False
    with open(sivu, encoding="utf-8") as tiedosto:
        for rivi in tiedosto:
            rivi = rivi.rstrip("\n")
            if rivi.startswith(".SH"):
                osassa = rivi.split(None, 1)[1].strip('"') == "VALITSIMET"
            elif osassa and rivi.startswith(".TP"):
                seuraava = True
            elif seuraava:
                valitsimet.add(groff_tekstiksi(rivi))
                seuraava = False
    return valitsimet


def main():
    ohje = ohjeen_valitsimet(sys.argv[1])
    sivu = sivun_valitsimet(sys.argv[2])
    if not ohje or not sivu:
        print(f"valitsimia ei löytynyt: ohjeesta {len(ohje)}, sivulta {len(sivu)}",
              file=sys.stderr)
        return 1
    virheita = 0
    for valitsin in sorted(ohje - sivu):
        print(f"--help kertoo valitsimen, jota käyttöohjesivulla ei ole: {valitsin}",
              file=sys.stderr)
        virheita += 1
    for valitsin in sorted(sivu - ohje):
        print(f"käyttöohjesivu kertoo valitsimen, jota --help ei kerro: {valitsin}",
              file=sys.stderr)
        virheita += 1
    print(f"{len(ohje)} valitsinta: " + "; ".join(sorted(ohje)))
    return 1 if virheita else 0


if __name__ == "__main__":
    sys.exit(main())
