#!/bin/sh
# The Debian package as a user gets it: paketti_apt.sh <folder of the package> <kuuvaro_savutesti>
# Installs the package with apt, starts the program from its installed desktop entry in the smoke
# test's own X server and looks at its window, then removes the package with apt and checks that
# the program went with it.
#
# This changes the system's packages, so it runs only when asked with KUUVARO_JARJESTELMATESTIT=1
# (CI asks; a plain `make test` does not), only as root, never over a kuuvaro that was installed
# some other way, and removes the package on every way out it can catch. Exits 77 (skipped) when
# it is not asked for or cannot run here, and says why.
set -u
kansio=$1
savutesti=$2
tyopoytatiedosto=/usr/share/applications/fi.kuuvaro.kuuvaro.desktop

if [ "${KUUVARO_JARJESTELMATESTIT:-}" != 1 ]; then
    echo "paketin asennus aptilla muuttaa koneen paketteja, joten se ohitetaan;" \
        "aja se asetuksella KUUVARO_JARJESTELMATESTIT=1"
    exit 77
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "ei root-oikeuksia: paketin asennus aptilla ohitetaan"
    exit 77
fi
if ! command -v apt-get >/dev/null 2>&1; then
    echo "apt-get puuttuu: paketin asennus aptilla ohitetaan"
    exit 77
fi
set -- "$kansio"/kuuvaro_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "kansiossa $kansio pitäisi olla yksi kuuvaro_*.deb" >&2
    exit 1
fi
paketti=$1

# Two builds on one machine would otherwise install and remove the package under each other.
exec 9>/var/lock/kuuvaro-paketti-apt.lock
if ! flock -w 300 9; then
    echo "toinen paketin asennustesti ei päättynyt viidessä minuutissa" >&2
    exit 1
fi

if dpkg-query -W -f='${Status}' kuuvaro 2>/dev/null | grep -q "ok installed"; then
    echo "kuuvaro on jo asennettu tähän koneeseen; testi ei poista sitä, joten se ohitetaan"
    exit 77
fi

export DEBIAN_FRONTEND=noninteractive
apt() {
    apt-get -y -q -o DPkg::Lock::Timeout=120 "$@"
}

asennettu=""
poista() {
    if [ -n "$asennettu" ]; then
        echo "poistetaan paketti kuuvaro"
        apt purge kuuvaro >/dev/null || echo "paketin kuuvaro poisto epäonnistui" >&2
        asennettu=""
    fi
}
trap poista EXIT
trap 'exit 1' INT TERM HUP

# Marked before apt starts, so that a half-done install is removed as well.
asennettu=1
if ! (cd "$(dirname "$paketti")" && apt install "./$(basename "$paketti")"); then
    echo "paketin $paketti asennus aptilla epäonnistui" >&2
    exit 1
fi
for tiedosto in /usr/bin/kuuvaro "$tyopoytatiedosto"; do
    if [ ! -e "$tiedosto" ]; then
        echo "paketti ei asentanut tiedostoa $tiedosto" >&2
        exit 1
    fi
done

echo "asennettu; käynnistetään $tyopoytatiedosto: $(grep -m1 '^Exec=' "$tyopoytatiedosto")"
"$savutesti" --tyopoytatiedosto "$tyopoytatiedosto"
tila=$?
if [ $tila -ne 0 ]; then
    echo "asennettu paketti ei läpäissyt savutestiä (tila $tila)" >&2
    exit $tila
fi

echo "ikkuna näkyi ja sulkeutui; poistetaan paketti"
if ! apt purge kuuvaro; then
    echo "paketin poisto aptilla epäonnistui" >&2
    exit 1
fi
asennettu=""
virheita=0
for tiedosto in /usr/bin/kuuvaro "$tyopoytatiedosto" /usr/share/kuuvaro; do
    if [ -e "$tiedosto" ]; then
        echo "$tiedosto jäi paketin poiston jälkeen" >&2
        virheita=1
    fi
done
[ $virheita -eq 0 ] && echo "paketti poistui tiedostoineen"
exit $virheita
