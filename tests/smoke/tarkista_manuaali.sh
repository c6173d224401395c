#!/bin/sh
# Checks a manual page: tarkista_manuaali.sh <page, plain or gzipped>
# It must format without a single groff warning (all of them on, as man shows the page in an
# 80-column terminal, and as lintian runs it), and its NIMI section must give the one-line
# description that whatis and apropos show. Exits 77 (skipped) when man is not installed.
set -u
sivu=$1
if ! command -v man >/dev/null 2>&1 || ! command -v lexgrog >/dev/null 2>&1; then
    echo "man tai lexgrog puuttuu, käyttöohjesivun tarkistus ohitetaan"
    exit 77
fi
virheita=0

varoitukset=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings=w -E UTF-8 -l -Tutf8 -Z "$sivu" 2>&1 >/dev/null)
if [ -n "$varoitukset" ]; then
    echo "$varoitukset"
    echo "groff varoittaa sivusta $sivu" >&2
    virheita=1
fi

kuvaus=$(lexgrog "$sivu" 2>&1)
echo "$kuvaus"
if ! echo "$kuvaus" | grep -q ': "kuuvaro - .'; then
    echo "sivun NIMI-kohdasta ei saatu kuvausta muotoa \"kuuvaro - ...\"" >&2
    virheita=1
fi
exit $virheita
