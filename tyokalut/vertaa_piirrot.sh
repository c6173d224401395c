#!/bin/sh
# Renders the main window with two builds at a handful of dates, at scale 1 and 2, and compares
# the pictures: the same everywhere but in the day texts, whose fitting may change.
#   tyokalut/vertaa_piirrot.sh VANHA_KUVAKAAPPAUS UUSI_KUVAKAAPPAUS VERTAA [KANSIO]
# VANHA_ and UUSI_KUVAKAAPPAUS are the kuuvaro_kuvakaappaus programs of the two builds (an older
# one from a worktree of an earlier commit, say), VERTAA is kuuvaro_vertaa. The pictures and the
# difference images go to KANSIO (a new temporary folder by default). Exits 1 when any picture
# differs outside the day texts.
set -eu
[ $# -ge 3 ] || { echo "käyttö: $0 VANHA_KUVAKAAPPAUS UUSI_KUVAKAAPPAUS VERTAA [KANSIO]" >&2; exit 2; }
vanha=$1
uusi=$2
vertaa=$3
kansio=${4:-$(mktemp -d)}
mkdir -p "$kansio/koti"

# Both builds draw with the default colours of an empty home, on the offscreen platform.
export QT_QPA_PLATFORM=offscreen HOME="$kansio/koti" XDG_CONFIG_HOME="$kansio/koti/config"
export XDG_DATA_HOME="$kansio/koti/data" XDG_RUNTIME_DIR="$kansio/koti"
chmod 700 "$kansio/koti"

# Flags and weekday holidays with today framed; 31 days from a Sunday (six rows); February from a
# Monday; Independence Day on a Sunday; a first row of week 53; the two ends of the calendar.
paivat="2024-05-15 1998-03-01 1999-02-01 2026-12-06 2010-01-04 0001-01-01 9999-12-31"
tila=0
for skaala in 1 2; do
    for paiva in $paivat; do
        nimi="$paiva-x$skaala"
        QT_SCALE_FACTOR=$skaala "$vanha" "$kansio/$nimi-vanha.png" "$paiva" 2>/dev/null
        QT_SCALE_FACTOR=$skaala "$uusi" "$kansio/$nimi-uusi.png" "$paiva" 2>/dev/null
        printf '%s: ' "$nimi"
        "$vertaa" "$kansio/$nimi-vanha.png" "$kansio/$nimi-uusi.png" "$kansio/$nimi-ero.png" \
            2>/dev/null || tila=1
    done
done
echo "kuvat: $kansio"
exit $tila
