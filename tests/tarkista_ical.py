#!/usr/bin/python3
"""Reads Kuuvaro's iCalendar export back with python3-icalendar, a parser that shares nothing with
libical, and holds it against an oracle made here from the data tables (data/nimipaivat.tsv,
data/juhlasaannot.tsv) and dateutil's Easter, not from Kuuvaro's own code.

Usage: tarkista_ical.py <kuuvaro> <data folder>
"""

import csv
import datetime
import os
import subprocess
import sys
import tempfile
import time

import icalendar
from dateutil.easter import easter

PAIVA = datetime.timedelta(days=1)
virheet = []


def virhe(teksti):
    virheet.append(teksti)
    print("VIRHE: " + teksti, file=sys.stderr)


def karkausvuosi(vuosi):
    return vuosi % 4 == 0 and (vuosi % 100 != 0 or vuosi % 400 == 0)


def lue_taulu(polku):
    with open(polku, encoding="utf-8", newline="") as tiedosto:
        return list(csv.DictReader(tiedosto, delimiter="\t"))


def nimet_vuodelle(taulu, vuosi):
    """date -> names. The table's 28 February holds the names of the month's last day. Until 1996
    the leap day was 24 February and in leap years the names of 24 to 28 February moved one day
    later; from 2000 on 29 February is nobody's day."""
    nimet = {}
    for rivi in taulu:
        kuukausi, paiva = int(rivi["kuukausi"]), int(rivi["paiva"])
        if not rivi["nimet"] or (kuukausi, paiva) == (2, 29):
            continue
        if kuukausi == 2 and 24 <= paiva <= 28 and karkausvuosi(vuosi) and vuosi < 2000:
            paiva += 1
        nimet[datetime.date(vuosi, kuukausi, paiva)] = rivi["nimet"].split(", ")
    return nimet


def sunnuntai(alku, monesko=1):
    return alku + datetime.timedelta(days=(6 - alku.weekday()) % 7 + 7 * (monesko - 1))


def lauantai(alku):
    return alku + datetime.timedelta(days=(5 - alku.weekday()) % 7)


VIIKONPAIVAT = ["ma", "ti", "ke", "to", "pe", "la", "su"]


def saannon_paiva(saanto, vuosi):
    """The day of a rule of data/juhlasaannot.tsv in vuosi, or None when the year has none."""
    e = easter(vuosi)
    d = datetime.timedelta
    osat = saanto.split()
    if saanto == "marianpäivä":
        marian = sunnuntai(datetime.date(vuosi, 3, 22))
        return e - d(14) if marian in (e, e - d(7)) else marian
    if saanto.startswith("pääsiäinen"):
        return e + d(int(saanto[len("pääsiäinen"):]))
    if osat[0] == "viimeinen":
        kuukausi = int(osat[2])
        viimeinen = datetime.date(vuosi + kuukausi // 12, kuukausi % 12 + 1, 1) - d(1)
        return viimeinen - d((viimeinen.weekday() - VIIKONPAIVAT.index(osat[1])) % 7)
    if len(osat) == 4 and osat[3] == "alkaen":
        paiva, kuukausi = (int(x) for x in osat[2].split(".")[:2])
        return sunnuntai(datetime.date(vuosi, kuukausi, paiva), int(osat[0].rstrip(".")))
    if len(osat) == 2:
        paiva, kuukausi = (int(x) for x in osat[1].split("–")[0].split(".")[:2])
        alku = datetime.date(vuosi, kuukausi, paiva)
        return alku + d((VIIKONPAIVAT.index(osat[0]) - alku.weekday()) % 7)
    paiva, kuukausi = (int(x) for x in saanto.split(".")[:2])
    try:
        return datetime.date(vuosi, kuukausi, paiva)
    except ValueError:
        return None


def juhlat_vuodelle(saannot, vuosi):
    """date -> (set of categories, list of full names) for every day with a feast in vuosi."""
    juhlat = {}
    for r in saannot:
        if r["tunnus"] == "karkauspaiva":
            continue
        if not int(r["alkaen"] or 1) <= vuosi <= int(r["asti"] or 9999):
            continue
        paiva = saannon_paiva(r["saanto"], vuosi)
        if paiva is None:
            continue
        luokat, tekstit = juhlat.setdefault(paiva, (set(), []))
        if r["pyha"] == "1":
            luokat.add("Pyhäpäivä")
        if r["liputus"] == "1":
            luokat.add("Liputuspäivä")
        tekstit.append(r["nimi"])
    for luokat, _ in juhlat.values():
        if not luokat:
            luokat.add("Juhlapäivä")
    return juhlat


def vie(kuuvaro, vuodet, kansio, nimi):
    polku = os.path.join(kansio, nimi)
    ymparisto = {k: v for k, v in os.environ.items()
                 if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    tulos = subprocess.run([kuuvaro, "--ical", vuodet, "-o", polku], env=ymparisto,
                           capture_output=True, text=True, check=False)
    if tulos.returncode != 0 or tulos.stderr or tulos.stdout:
        virhe(f"--ical {vuodet}: tila {tulos.returncode}, {tulos.stdout!r} {tulos.stderr!r}")
    with open(polku, "rb") as tiedosto:
        return icalendar.Calendar.from_ical(tiedosto.read())


def luokat(tapahtuma):
    arvo = tapahtuma.get("categories")
    arvot = arvo if isinstance(arvo, list) else [arvo] if arvo is not None else []
    return {str(c) for a in arvot for c in a.cats}


def tarkista(kalenteri, vuodet, nimitaulu, juhlataulu):
    for avain in ("X-WR-CALNAME", "NAME"):
        if not str(kalenteri.get(avain, "")).startswith("Kuuvaro"):
            virhe(f"kalenterin nimi {avain} puuttuu")
    tapahtumat = list(kalenteri.walk("VEVENT"))
    uidit = [str(t["UID"]) for t in tapahtumat]
    if len(set(uidit)) != len(uidit):
        virhe("sama UID on kahdella tapahtumalla")

    saadut_nimet, saadut_juhlat = {}, {}
    for t in tapahtumat:
        alku = t["DTSTART"].dt
        if not isinstance(alku, datetime.date) or isinstance(alku, datetime.datetime):
            virhe(f"{t['UID']}: DTSTART ei ole päivämäärä")
            continue
        if "DTEND" in t:
            kesto = t["DTEND"].dt - alku
        else:
            kesto = t["DURATION"].dt
        if kesto != PAIVA:
            virhe(f"{t['UID']}: kesto {kesto}, odotettiin yksi päivä")
        if str(t.get("TRANSP")) != "TRANSPARENT":
            virhe(f"{t['UID']}: ei TRANSP:TRANSPARENT")
        laji = "nimipaivat" if "Nimipäivä" in luokat(t) else "juhlat"
        if str(t["UID"]) != f"{alku.year:04d}{alku.month:02d}{alku.day:02d}-{laji}@kuuvaro":
            virhe(f"UID {t['UID']} ei vastaa päivää {alku} ja lajia {laji}")
        otsikko = str(t["SUMMARY"])
        if laji == "nimipaivat":
            saadut_nimet[alku] = otsikko.split(": ", 1)[1].split(", ")
        else:
            saadut_juhlat[alku] = (luokat(t), otsikko)

    odotetut_nimet, odotetut_juhlat = {}, {}
    for vuosi in vuodet:
        odotetut_nimet.update(nimet_vuodelle(nimitaulu, vuosi))
        odotetut_juhlat.update(juhlat_vuodelle(juhlataulu, vuosi))
    if saadut_nimet != odotetut_nimet:
        erot = sorted(p for p in set(saadut_nimet) | set(odotetut_nimet)
                      if saadut_nimet.get(p) != odotetut_nimet.get(p))[:6]
        virhe(f"nimipäivät eroavat taulukosta {vuodet[0]}–{vuodet[-1]}: esim. " + ", ".join(
            f"{p}: {saadut_nimet.get(p)} / {odotetut_nimet.get(p)}" for p in erot))
    if set(saadut_juhlat) != set(odotetut_juhlat):
        virhe(f"juhlapäivät {vuodet[0]}–{vuodet[-1]}: ylimääräiset "
              f"{sorted(set(saadut_juhlat) - set(odotetut_juhlat))[:5]}, puuttuvat "
              f"{sorted(set(odotetut_juhlat) - set(saadut_juhlat))[:5]}")
    for paiva, (odotetut, tekstit) in odotetut_juhlat.items():
        if paiva not in saadut_juhlat:
            continue
        saadut, otsikko = saadut_juhlat[paiva]
        if saadut != odotetut:
            virhe(f"{paiva}: luokat {sorted(saadut)}, odotettiin {sorted(odotetut)}")
        # Every feast by its full name, never a cell label written out word by word.
        if sorted(otsikko.split(", ")) != sorted(tekstit):
            virhe(f"{paiva}: otsikko {otsikko!r}, odotettiin juhlat {tekstit}")
    print(f"{vuodet[0]}–{vuodet[-1]}: {len(tapahtumat)} tapahtumaa, "
          f"{len(saadut_nimet)} nimipäivää, {len(saadut_juhlat)} juhlapäivää")
    return tapahtumat


def main():
    kuuvaro, data = sys.argv[1], sys.argv[2]
    nimitaulu = lue_taulu(os.path.join(data, "nimipaivat.tsv"))
    juhlataulu = [r for r in lue_taulu(os.path.join(data, "juhlasaannot.tsv"))
                  if not r["tunnus"].startswith("#")]
    with tempfile.TemporaryDirectory() as kansio:
        # A common year, a leap year of each leap-day rule, a common century year, the years at
        # both ends of the calendar and a range.
        for vuodet in ("2026", "2023", "2024", "1996", "1900", "1", "9999", "2027-2030"):
            ala, _, yla = vuodet.partition("-")
            kalenteri = vie(kuuvaro, vuodet, kansio, "vienti.ics")
            tarkista(kalenteri, list(range(int(ala), int(yla or ala) + 1)), nimitaulu, juhlataulu)

        kalenteri = vie(kuuvaro, "2026", kansio, "a.ics")
        tapahtumat = {str(t["UID"]): t for t in kalenteri.walk("VEVENT")}
        if len(tapahtumat) != 399:
            # 362 days with names (365 days less 1.1., 6.11. and 25.12.) and 37 with feasts
            # (22 fixed; 16 moveable, of which Rogation Sunday falls on Mother's Day 10.5.).
            virhe(f"vuodessa 2026 {len(tapahtumat)} tapahtumaa, odotettiin 399")
        paasiainen = tapahtumat.get("20260405-juhlat@kuuvaro")
        if paasiainen is None or str(paasiainen["SUMMARY"]) != "Pääsiäispäivä":
            virhe("pääsiäispäivä 5.4.2026 puuttuu")
        juhannus = tapahtumat.get("20260620-juhlat@kuuvaro")
        if juhannus is None or luokat(juhannus) != {"Pyhäpäivä", "Liputuspäivä"}:
            virhe("juhannuspäivä 20.6.2026 ei ole pyhä- ja liputuspäivä")
        time.sleep(1.1)
        toinen = vie(kuuvaro, "2026", kansio, "b.ics")
        if sorted(tapahtumat) != sorted(str(t["UID"]) for t in toinen.walk("VEVENT")):
            virhe("kaksi vientiä antoi eri UID:t")
    if virheet:
        print(f"{len(virheet)} virhettä", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
