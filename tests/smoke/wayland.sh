#!/bin/sh
# The installed program natively on Wayland: wayland.sh <installed kuuvaro> <python3>
# Starts a headless Weston of its own, opens the window there, asks for it again from a second
# start that carries an activation token (which says in one line when the window could not be
# raised), then kills the first with SIGKILL, as a crash would,
# and checks that the socket it left behind does not stop the next start. Exits 77 (skipped),
# saying why, when Weston, Qt's Wayland plugin or Python is missing or Weston cannot start here.
set -u
kuuvaro=$1
python=${2:-}

if [ -z "$python" ] || ! command -v "$python" >/dev/null 2>&1; then
    echo "python3 puuttuu: Wayland-testi ohitetaan"
    exit 77
fi

if ! command -v weston >/dev/null 2>&1; then
    echo "weston puuttuu: Wayland-testi ohitetaan"
    exit 77
fi
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
    echo "Qt:n Wayland-liitännäinen (qt6-wayland) puuttuu: Wayland-testi ohitetaan"
    exit 77
fi

kansio=$(mktemp -d)
chmod 700 "$kansio"
weston_pid=""
kuuvaro_pid=""
lopeta() {
    for pid in $kuuvaro_pid $weston_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$kansio"
}
trap lopeta EXIT
trap 'exit 1' INT TERM HUP

export XDG_RUNTIME_DIR="$kansio" HOME="$kansio" XDG_CONFIG_HOME="$kansio/config"
export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kuuvaro-wayland
unset DISPLAY DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN
pistoke="$kansio/fi.kuuvaro.kuuvaro.socket"

# Waits up to ten seconds for the path $1 to appear.
odota() {
    i=0
    while [ ! -e "$1" ] && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    [ -e "$1" ]
}

# Waits up to ten seconds for somebody to listen on the socket $1 (a socket a crash left is
# there, but refuses).
kuuntelee() {
    "$python" - "$1" <<'PY'
import socket, sys, time
for _ in range(100):
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(sys.argv[1])
        sys.exit(0)
    except OSError:
        time.sleep(0.1)
sys.exit(1)
PY
}

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    >"$kansio/weston.log" 2>&1 &
weston_pid=$!
if ! odota "$kansio/$WAYLAND_DISPLAY"; then
    cat "$kansio/weston.log"
    echo "weston ei käynnistynyt: Wayland-testi ohitetaan"
    exit 77
fi

# Starts the first Kuuvaro and waits until it listens.
ensimmainen() {
    "$kuuvaro" &
    kuuvaro_pid=$!
    if ! kuuntelee "$pistoke" || ! kill -0 "$kuuvaro_pid" 2>/dev/null; then
        echo "Kuuvaro ei avannut ikkunaa Waylandissa ($1)" >&2
        exit 1
    fi
}

# Weston 10 (Debian 12) has no activation protocol: a window cannot be raised there, and the
# second start must say so in one line rather than end with no word. A later Weston may grant it.
eiNostoa="kuuvaro: Kuuvaro on jo auki, mutta työpöytä ei antanut nostaa sen ikkunaa esiin: vaihda siihen itse."
case $(weston --version 2>&1) in
*" 10."*) ilmanAktivointia=1 ;;
*) ilmanAktivointia=0 ;;
esac

# A second start must end with status 0 at once, the first still running.
toinen() {
    if ! XDG_ACTIVATION_TOKEN=kuuvaro-testi-1 timeout 10 "$kuuvaro" 2>"$kansio/toinen.err"; then
        cat "$kansio/toinen.err" >&2
        echo "toinen käynnistys ei saanut ikkunaa esiin ($1)" >&2
        exit 1
    fi
    virheet=$(cat "$kansio/toinen.err")
    if [ "$ilmanAktivointia" = 1 ] && [ "$virheet" != "$eiNostoa" ]; then
        echo "toinen käynnistys ei kertonut, ettei ikkunaa voitu nostaa ($1): $virheet" >&2
        exit 1
    fi
    if [ -n "$virheet" ] && [ "$virheet" != "$eiNostoa" ]; then
        echo "toinen käynnistys sanoi muuta kuin odotettiin ($1): $virheet" >&2
        exit 1
    fi
    if ! kill -0 "$kuuvaro_pid" 2>/dev/null; then
        echo "ensimmäinen Kuuvaro päättyi toisen käynnistyksen jälkeen ($1)" >&2
        exit 1
    fi
}

ensimmainen "ensimmäinen käynnistys"
toinen "ensimmäinen käynnistys"

kill -KILL "$kuuvaro_pid"
wait "$kuuvaro_pid" 2>/dev/null
if [ ! -S "$pistoke" ]; then
    echo "kaatunut Kuuvaro ei jättänyt pistoketta, testi ei koettele mitään" >&2
    exit 1
fi
ensimmainen "kaatumisen jälkeen"
toinen "kaatumisen jälkeen"
echo "ikkuna avautui Waylandissa, toinen käynnistys sai sen esiin, ja kaatumisen jälkeen samoin"
