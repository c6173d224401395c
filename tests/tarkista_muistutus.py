#!/usr/bin/python3
"""`kuuvaro --muistuta` against a real notification server: a private session bus (this script
runs under dbus-run-session), an Xvfb display for dunst, and what dunst received read back with
`dunstctl history`. Then the same command where nobody serves notifications on the bus, and where
there is no bus at all: the text on standard output, one line on standard error, status 0.

Usage: dbus-run-session -- tarkista_muistutus.py <kuuvaro> <Nimet.Dat> <kuvake.svg>
"""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PAIVAT = ["ma", "ti", "ke", "to", "pe", "la", "su"]


def lyhyt(paiva):
    return f"{PAIVAT[paiva.weekday()]} {paiva.day}.{paiva.month}."


def nimet(kuuvaro, ymparisto, paiva):
    rivi = subprocess.run([kuuvaro, "--paiva", f"{paiva.day}.{paiva.month}.{paiva.year}"],
                          env=ymparisto, capture_output=True, text=True, check=True).stdout
    osuma = re.search(r"Nimipäivät?: (.*)$", rivi.strip())
    return osuma.group(1).split(", ") if osuma else []


def odota_nimea(nimi, kertoja=100):
    for _ in range(kertoja):
        vastaus = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
             "org.freedesktop.DBus.NameHasOwner", f"string:{nimi}"],
            capture_output=True, text=True)
        if "boolean true" in vastaus.stdout:
            return True
        time.sleep(0.1)
    return False


def muistuta(kuuvaro, ymparisto):
    return subprocess.run([kuuvaro, "--muistuta"], env=ymparisto, capture_output=True, text=True,
                          timeout=60)


def main():
    kuuvaro, nimet_dat, kuvake = (os.path.abspath(a) for a in sys.argv[1:4])
    virheita = 0

    def tarkista(ehto, viesti):
        nonlocal virheita
        if not ehto:
            print("VIRHE:", viesti)
            virheita += 1

    koti = tempfile.mkdtemp(prefix="kuuvaro-muistutus-")
    shutil.copy(nimet_dat, os.path.join(koti, "Nimet.Dat"))
    ymparisto = {k: v for k, v in os.environ.items()
                 if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    ymparisto.update(HOME=koti, XDG_CONFIG_HOME=os.path.join(koti, "config"),
                     XDG_DATA_HOME=os.path.join(koti, "data"))
    os.makedirs(os.path.join(koti, "config", "Kuuvaro"))
    os.chdir(koti)

    # A remembered name on the first of the coming days that has names.
    tanaan = datetime.date.today()
    odotettu = None
    for ero in range(1, 4):
        paiva = tanaan + datetime.timedelta(days=ero)
        if (paivan_nimet := nimet(kuuvaro, ymparisto, paiva)):
            milloin = "Huomenna" if ero == 1 else lyhyt(paiva)
            odotettu = f"{milloin}: {paivan_nimet[0]} (testi & <koe>)"
            with open(os.path.join(koti, "config", "Kuuvaro", "muistettavat.txt"), "w",
                      encoding="utf-8") as tiedosto:
                tiedosto.write(f"{paivan_nimet[0]} — testi & <koe>\n")
            break
    otsikko = f"Nimipäivät tänään {lyhyt(tanaan)}"

    # Nobody serves notifications yet: dunst, which the bus could start, has no display.
    ilman = muistuta(kuuvaro, ymparisto)
    tarkista(ilman.returncode == 0, f"ilman palvelua paluuarvo {ilman.returncode}")
    tarkista(ilman.stdout.startswith(otsikko + "\n"), f"ilman palvelua tuloste {ilman.stdout!r}")
    tarkista(odotettu is None or odotettu in ilman.stdout, f"{odotettu!r} puuttuu tulosteesta")
    tarkista(len(ilman.stderr.splitlines()) == 1 and "Ilmoitusta ei voitu näyttää" in ilman.stderr,
             f"ilman palvelua virheet {ilman.stderr!r}")

    # No session bus at all: the same.
    ilman_vaylaa = dict(ymparisto, XDG_RUNTIME_DIR=koti)
    ilman_vaylaa.pop("DBUS_SESSION_BUS_ADDRESS", None)
    ilman_v = muistuta(kuuvaro, ilman_vaylaa)
    tarkista(ilman_v.returncode == 0 and ilman_v.stdout == ilman.stdout
             and "istuntoväylää ei ole" in ilman_v.stderr,
             f"ilman väylää: {ilman_v.returncode} {ilman_v.stdout!r} {ilman_v.stderr!r}")

    # A real server.
    kuvakkeet = os.path.join(koti, "kuvakkeet")
    os.makedirs(kuvakkeet)
    shutil.copy(kuvake, os.path.join(kuvakkeet, "fi.kuuvaro.kuuvaro.svg"))
    asetukset = os.path.join(koti, "dunstrc")
    with open(asetukset, "w", encoding="utf-8") as tiedosto:
        tiedosto.write(f"[global]\nicon_path = {kuvakkeet}\n")
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    naytto = ":" + xvfb.stdout.readline().strip()
    dunst = subprocess.Popen(["dunst", "-config", asetukset], env=dict(ymparisto, DISPLAY=naytto),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        tarkista(odota_nimea("org.freedesktop.Notifications"), "dunst ei käynnistynyt")
        alku = time.monotonic()
        ajo = muistuta(kuuvaro, ymparisto)
        tarkista(time.monotonic() - alku < 10, "--muistuta ei päättynyt heti")
        tarkista(ajo.returncode == 0 and ajo.stdout == "",
                 f"palvelun kanssa: {ajo.returncode} {ajo.stdout!r}")
        tarkista("Ilmoitusta" not in ajo.stderr, f"palvelun kanssa virheet {ajo.stderr!r}")
        # What is shown is not yet history: closing moves it there.
        time.sleep(0.3)
        subprocess.run(["dunstctl", "close-all"], check=True)
        time.sleep(0.3)
        historia = json.loads(subprocess.run(["dunstctl", "history"], capture_output=True,
                                             text=True, check=True).stdout)
        ilmoitukset = [i for ryhma in historia["data"] for i in ryhma]
        tarkista(len(ilmoitukset) == 1, f"{len(ilmoitukset)} ilmoitusta, ei yksi")
        if ilmoitukset:
            saatu = {k: v["data"] for k, v in ilmoitukset[0].items()}
            tarkista(saatu["summary"] == otsikko, f"otsikko {saatu['summary']!r}")
            tarkista(saatu["appname"] == "Kuuvaro", f"sovellus {saatu['appname']!r}")
            # dunst reads no markup in a body (it does not offer "body-markup"), so the note's
            # "&" and "<" arrive as they stand.
            tarkista(saatu["body"] == ilman.stdout[len(otsikko) + 1:].rstrip("\n"),
                     f"runko {saatu['body']!r}")
            tarkista(saatu["default_action_name"] == "default",
                     f"oletustoiminto {saatu['default_action_name']!r}")
            tarkista(saatu["icon_path"].endswith("/fi.kuuvaro.kuuvaro.svg"),
                     f"kuvake {saatu['icon_path']!r}")
    finally:
        dunst.terminate()
        xvfb.terminate()
        dunst.wait()
        xvfb.wait()
        shutil.rmtree(koti)
    print(f"{virheita} virhettä")
    return 1 if virheita else 0


if __name__ == "__main__":
    # The expected texts are made for today: a run that midnight cut through is made again.
    for _ in range(2):
        alkupaiva = datetime.date.today()
        tila = main()
        if datetime.date.today() == alkupaiva:
            break
    sys.exit(tila)
