#!/usr/bin/python3
"""Makes the name-day file anew from the data tables with tyokalut/tee_nimet_dat.py, into a
folder of its own, and holds it byte for byte against the shipped src/ydin/Nimet.Dat: the file
is what the tables say, and the tool still makes it."""

import pathlib
import subprocess
import sys
import tempfile


def main():
    juuri = pathlib.Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as kansio:
        kohde = pathlib.Path(kansio) / "Nimet.Dat"
        subprocess.run([sys.executable, str(juuri / "tyokalut" / "tee_nimet_dat.py"),
                        "--kohde", str(kohde)], check=True)
        tehty = kohde.read_bytes()
    toimitettu = (juuri / "src" / "ydin" / "Nimet.Dat").read_bytes()
    if tehty != toimitettu:
        ero = next((i for i, (a, b) in enumerate(zip(tehty, toimitettu)) if a != b),
                   min(len(tehty), len(toimitettu)))
        print(f"Nimet.Dat eroaa taulukoista tehdystä tavusta {ero} alkaen "
              f"({len(tehty)} / {len(toimitettu)} tavua)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
