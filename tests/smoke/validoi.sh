#!/bin/sh
# Runs a validator on installed files: validoi.sh [--salli TAG]... <tool> <arguments...>
# Fails on every issue the tool reports, down to appstreamcli's pedantic notes and
# desktop-file-validate's hints, except the tags named with --salli; exits 77 (skipped) when the
# tool is not installed.
sallitut=""
while [ "${1:-}" = "--salli" ]; do
    sallitut="$sallitut $2"
    shift 2
done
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

# appstreamcli writes "E: ", "W: ", "I: " or "P: " before an issue, desktop-file-validate
# "file: error: ", "file: warning: " or "file: hint: ". Both exit 0 on anything but errors.
huomiot=$(echo "$tuloste" | grep -E '^[[:space:]]*[EWIP]: |: (error|warning|hint): ')
for tunnus in $sallitut; do
    huomiot=$(echo "$huomiot" | grep -v -F " $tunnus ")
done
if [ -n "$huomiot" ]; then
    echo "Korjattavaa:"
    echo "$huomiot"
    exit 1
fi
exit 0
