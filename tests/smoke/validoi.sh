#!/bin/sh
# Runs a validator on installed files: validoi.sh <tool> <arguments...>
# Fails on errors and warnings alike; exits 77 (skipped) when the tool is not installed.
tyokalu=$1
shift
if ! command -v "$tyokalu" >/dev/null 2>&1; then
    echo "$tyokalu puuttuu, tarkistus ohitetaan"
    exit 77
fi
tuloste=$("$tyokalu" "$@" 2>&1)
tila=$?
[ -n "$tuloste" ] && echo "$tuloste"
[ $tila -ne 0 ] && exit $tila
# desktop-file-validate exits 0 on warnings; they count as failures here.
if echo "$tuloste" | grep -q -E ': (warning|error):'; then
    exit 1
fi
exit 0
