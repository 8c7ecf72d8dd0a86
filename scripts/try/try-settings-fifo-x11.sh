#!/usr/bin/env bash
# Tries a start with something that is not a file among the settings files:
# a built noteria on Xvfb with openbox, in a fresh home each time, a FIFO (or
# a link to /dev/zero) at one of the files the settings or the companion
# come from. The window must show, SIGTERM must end the program, and the
# FIFO must still be there afterwards. A screenshot of each run is kept:
#
#   scripts/try/try-settings-fifo-x11.sh [path/to/noteria] [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/check.sh"
noteria=$(realpath "${1:-$root/build/debug/app/noteria}")
out=${2:-${TMPDIR:-/tmp}/noteria-settings-fifo-try}
"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
mkdir -p "$out"
source "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
start_desktop 1280x800

# run NAME SLOT KIND: SLOT under the configuration folder is a FIFO (fifo)
# or a link to /dev/zero (device).
run() {
    local name=$1 slot=$2 kind=$3
    local home="$work/$name"
    mkdir -p "$home/.config/mivaro"
    printf '今日のメモ\r\n' >"$home/board.txt"
    case $kind in
    fifo) mkfifo "$home/.config/$slot" ;;
    device) ln -s /dev/zero "$home/.config/$slot" ;;
    esac
    local started=$EPOCHREALTIME
    (cd "$home" && XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
        exec "$noteria") >"$out/$name.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    if ! wait_window ノテリア 150 >/dev/null; then
        fail "$name: no window within 15 s"
        return
    fi
    local shown=$EPOCHREALTIME
    import -window root "$out/$name.png"
    kill -TERM "$pid"
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    # Where the settings cannot be written, the close says so and waits for
    # OK, as any failed save at a close does; a second signal ends it.
    local ended="SIGTERM"
    if kill -0 "$pid" 2>/dev/null; then
        import -window root "$out/$name-box.png"
        kill -TERM "$pid"
        ended="a second SIGTERM (box: $name-box.png)"
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: SIGTERM did not end the program"
        return
    fi
    local kept=no
    case $kind in
    fifo) [ -p "$home/.config/$slot" ] && kept=yes ;;
    device) [ -L "$home/.config/$slot" ] && kept=yes ;;
    esac
    [ "$kept" = yes ] || { fail "$name: $slot was replaced"; return; }
    pass "$(printf '%s: window after %.2f s, ended by %s, %s kept' "$name" \
        "$(awk "BEGIN { print $shown - $started }")" "$ended" "$slot")"
}

run organisation-fifo mivaro.conf fifo
run settings-fifo mivaro/Noteria.conf fifo
run settings-device mivaro/Noteria.conf device
run lock-fifo mivaro/Noteria.conf.lock fifo
run companion-fifo mivaro/Hibikore.conf fifo
echo "screenshots and logs in $out"
end_checks
