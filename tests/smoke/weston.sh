#!/bin/sh
# Runs a test program as a Wayland client of a compositor of its own: Weston without a screen
# (headless, drawn in software), started here and stopped on every way out. Exit 77 skips the
# test, saying why, where Weston or Qt's Wayland platform is missing or Weston cannot start here.
set -u
ohjelma=$1
command -v weston >/dev/null 2>&1 || { echo "weston puuttuu, testi ohitetaan"; exit 77; }
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "Qt:n Wayland-liitännäinen (qt6-wayland) puuttuu, testi ohitetaan"
    exit 77
fi
ajo=$(mktemp -d) || exit 1
chmod 700 "$ajo"
pistoke=kuuvaro-$$
XDG_RUNTIME_DIR=$ajo weston --backend=headless-backend.so --use-pixman --socket="$pistoke" \
    --width=1600 --height=1200 >"$ajo/weston.log" 2>&1 &
weston=$!
trap 'kill "$weston" 2>/dev/null; wait "$weston" 2>/dev/null; rm -rf "$ajo"' EXIT INT TERM
i=0
while [ ! -S "$ajo/$pistoke" ] && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if [ ! -S "$ajo/$pistoke" ]; then
    cat "$ajo/weston.log"
    echo "weston ei käynnistynyt, testi ohitetaan"
    exit 77
fi
XDG_RUNTIME_DIR=$ajo WAYLAND_DISPLAY=$pistoke QT_QPA_PLATFORM=wayland "$ohjelma"
