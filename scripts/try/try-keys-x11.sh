#!/usr/bin/env bash
# Tries the board window's keys, countdown and close from the system for real:
# a built noteria on Xvfb with the openbox window manager, driven by xdotool
# as a user would, with screenshots to look at.
#
#   scripts/try/try-keys-x11.sh [path/to/noteria] [screenshot folder]
#
# Checks, each in a fresh run with its own note and settings:
#  1. a 5-second countdown closes the window on time (printed: seconds from
#     the window's appearance to the program's end);
#  2. edit mode after the countdown has shown: Alt+T inserts the time; then a
#     menu opened with Alt+B and closed with Esc, 破棄して終了 clicked, and in
#     display mode Enter opens edit mode and Esc (after saving) closes;
#  3. SIGTERM in edit mode ends the program normally with the settings saved
#     and the note untouched.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
noteria=$(realpath "${1:-$root/build/test/app/noteria}")
shots=${2:-${TMPDIR:-/tmp}/noteria-x11-try}
"$root/scripts/deps.sh" xvfb openbox xdotool x11-apps imagemagick fonts-ipafont-gothic
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
mkdir -p "$shots"

source "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT

source "$root/scripts/lib/check.sh"

start_desktop 1024x768

shot() {
    xwd -root -silent | convert xwd:- "$shots/$1.png"
    echo "screenshot: $shots/$1.png"
}

# Starts noteria in a fresh folder with SETTINGS and NOTE; sets $run, $app, $window.
start() {
    local name=$1 settings=$2 note=$3
    run=$work/$name
    mkdir -p "$run/config/mivaro"
    printf '%s' "$settings" >"$run/config/mivaro/Noteria.conf"
    printf '%s' "$note" >"$run/board.txt"
    launched=$(date +%s.%N)
    (cd "$run" && XDG_CONFIG_HOME=$run/config LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 exec "$noteria") &
    app=$!
    pids+=("$app")
    window=$(xdotool search --sync --onlyvisible --pid "$app" --name 'ノテリア' | head -n1)
    window_seen=$(date +%s.%N)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.3
}

# Waits up to SECONDS for the program to end; its exit status in $status.
ends_within() {
    local seconds=$1 waited=0
    while kill -0 "$app" 2>/dev/null; do
        [ "$waited" -ge $((seconds * 10)) ] && return 1
        sleep 0.1; waited=$((waited + 1))
    done
    wait "$app" && status=0 || status=$?
    return 0
}

# Clicks at X,Y of the board window's client area.
click_at() {
    xdotool mousemove --window "$window" --sync "$1" "$2" click 1
}

echo "== 1. countdown of 5 seconds"
start countdown $'[General]\nSystemSet=T\nCloseLongTimeM=0\nCloseLongTimeS=5\n' 'note'
shown=$window_seen
sleep 1.5
shot countdown-shown
check "closes within 7 s" ends_within 7
ended=$(date +%s.%N)
awk -v a="$launched" -v s="$shown" -v b="$ended" 'BEGIN {
    printf "countdown of 5 s: program start to end %.2f s, window shown to end %.2f s\n", b - a, b - s }'

echo "== 2. keys"
start keys $'[General]\nSystemSet=T\nCloseLongTimeM=5\nCloseLongTimeS=0\nTimeStyle=2\n' 'note'
sleep 1.5
shot keys-1-countdown
xdotool key alt+e
sleep 0.5
xdotool key ctrl+Home alt+t
sleep 0.5
shot keys-2-edit-alt-t
xdotool key alt+b
sleep 0.5
shot keys-3-menu-open
xdotool key Escape
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
click_at 175 $((HEIGHT - 17))   # 破棄して終了
sleep 0.5
shot keys-4-back-in-display-mode
xdotool key Return
sleep 0.5
xdotool key ctrl+Home
xdotool type --delay 50 'abc'
sleep 0.3
shot keys-5-enter-opened-edit-mode
xdotool key alt+s
sleep 0.5
check "Enter opened edit mode after the menu was closed with Esc" grep -q '^abcnote' "$run/board.txt"
xdotool key Escape
check "Esc closes after a return to display mode" ends_within 5
check "program ended normally" test "${status:-1}" -eq 0

start alt-t $'[General]\nSystemSet=T\nCloseLongTimeM=5\nCloseLongTimeS=0\nTimeStyle=2\n' 'note'
sleep 1.5
xdotool key alt+e
sleep 0.3
xdotool key ctrl+Home alt+t
sleep 0.5
xdotool key alt+s
sleep 0.5
check "Alt+T inserts the time in edit mode once the countdown has shown" \
    grep -Eq '^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]note' "$run/board.txt"
xdotool key Escape
ends_within 5 || true

echo "== 3. SIGTERM in edit mode"
start sigterm $'[General]\nSystemSet=F\nFontSize=14\n' 'note'
xdotool key Return
xdotool type --delay 50 'draft'
sleep 0.3
shot sigterm-edit-mode
kill -TERM "$app"
check "SIGTERM ends the program" ends_within 5
check "it ends normally (status 0)" test "$status" -eq 0
check "the settings were saved" grep -q '^CloseShortTime=' "$run/config/mivaro/Noteria.conf"
check "the note is untouched" test "$(cat "$run/board.txt")" = note

end_checks
