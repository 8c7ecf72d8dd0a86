#!/usr/bin/env bash
# Tries the board window's place and its menu bar on a real X desktop: a built
# noteria on Xvfb with the openbox window manager and two monitors side by
# side, LEFT at the top-left corner and RIGHT the primary one, driven by
# xdotool as a user would, with screenshots to look at.
#
#   scripts/try/try-window-x11.sh [path/to/noteria] [screenshot folder]
#
# Checks:
#  1. a stored width equal to the monitor's: the window, frame included,
#     lies wholly on the primary monitor;
#  2. the default size: centred on the primary monitor's free area; the
#     settings dialog opens on the window's monitor, on LEFT too once the
#     window has been moved there, and so does the about box;
#  3. a lone Alt, then Enter opens edit mode, Enter adds a line break there,
#     and after a lone Alt Esc closes from display mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
noteria=$(realpath "${1:-$root/build/debug/app/noteria}")
shots=${2:-${TMPDIR:-/tmp}/noteria-window-try}
"$root/scripts/deps.sh" xvfb openbox xdotool x11-apps x11-xserver-utils imagemagick
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
mkdir -p "$shots"
source "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT

source "$root/scripts/lib/check.sh"

start_desktop 2048x768
# Two monitors on the one screen; RIGHT is the primary one and takes the
# screen's one output, so no monitor spans both.
# Set once the window manager runs, and again until both are there.
sleep 1
for _ in 1 2 3 4 5; do
    xrandr --setmonitor '*RIGHT' 1024/270x768/203+1024+0 screen >/dev/null
    xrandr --setmonitor LEFT 1024/270x768/203+0+0 none >/dev/null
    sleep 0.5
    monitors=$(xrandr --listmonitors)
    grep -q '\*RIGHT' <<<"$monitors" && grep -q ' LEFT ' <<<"$monitors" && break
done
echo "$monitors"

shot() {
    xwd -root -silent | convert xwd:- "$shots/$1.png"
    echo "screenshot: $shots/$1.png"
}

# The frame of WINDOW as "left top right bottom" (right and bottom exclusive).
frame_of() {
    local id=$1 x y w h l r t b
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# inside "L T R B" LEFT TOP RIGHT BOTTOM: the frame lies within the area.
inside() {
    local l t r b
    read -r l t r b <<<"$1"
    [ "$l" -ge "$2" ] && [ "$t" -ge "$3" ] && [ "$r" -le "$4" ] && [ "$b" -le "$5" ]
}

# centred "L T R B" AREA_LEFT AREA_WIDTH: centred across, give or take a pixel.
centred() {
    local l t r b
    read -r l t r b <<<"$1"
    local gap_left=$((l - $2)) gap_right=$(($2 + $3 - r))
    [ $((gap_left - gap_right)) -ge -1 ] && [ $((gap_left - gap_right)) -le 1 ]
}

# Starts noteria in a fresh folder with SETTINGS; sets $run, $app, $window.
start() {
    local name=$1 settings=$2
    run=$work/$name
    mkdir -p "$run/config/mivaro"
    printf '%s' "$settings" >"$run/config/mivaro/Noteria.conf"
    printf 'note\r\n' >"$run/board.txt"
    (cd "$run" && XDG_CONFIG_HOME=$run/config LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 exec "$noteria") &
    app=$!
    pids+=("$app")
    window=$(xdotool search --sync --onlyvisible --pid "$app" --name 'ノテリア   Ver' | head -n1)
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.8
}

ends_within() {
    local waited=0
    while kill -0 "$app" 2>/dev/null; do
        [ "$waited" -ge $(($1 * 10)) ] && return 1
        sleep 0.1; waited=$((waited + 1))
    done
    return 0
}

# Opens a dialog with KEY, prints its frame, closes it with CLOSE.
dialog_frame() {
    local key=$1 title=$2 close=$3 shotname=$4 dialog
    xdotool key "$key"
    dialog=$(xdotool search --sync --onlyvisible --name "$title" | head -n1)
    sleep 0.8
    shot "$shotname" >&2
    frame_of "$dialog"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key "$close"
    sleep 0.5
}

echo "== 1. stored width equal to the monitor's"
start wide $'[General]\nWindowWidth=1024\nWindowHeight=300\n'
frame=$(frame_of "$window")
echo "board window frame: $frame"
shot 1-wide
check "the wide window lies wholly on RIGHT" inside "$frame" 1024 0 2048 768
xdotool key Escape
ends_within 5 || true

echo "== 2. placement on the primary monitor, dialogs on the window's monitor"
start placed $'[General]\n'
frame=$(frame_of "$window")
echo "board window frame: $frame"
shot 2-placed
check "the window is on RIGHT" inside "$frame" 1024 0 2048 768
check "the window is centred on RIGHT" centred "$frame" 1024 1024
settings=$(dialog_frame alt+s '設定 - ノテリア' Escape 2-settings-right)
echo "settings dialog frame: $settings"
check "the settings dialog opens on RIGHT" inside "$settings" 1024 0 2048 768
check "the settings dialog is centred on RIGHT" centred "$settings" 1024 1024
xdotool windowmove --sync "$window" 100 100
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || true
settings=$(dialog_frame alt+s '設定 - ノテリア' Escape 2-settings-left)
echo "settings dialog frame after the move: $settings"
check "the settings dialog follows the window to LEFT" inside "$settings" 0 0 1024 768
check "the settings dialog is centred on LEFT" centred "$settings" 0 1024
about=$(dialog_frame alt+h 'バージョン情報 - ノテリア' Return 2-about-left)
echo "about box frame: $about"
check "the about box opens on LEFT" inside "$about" 0 0 1024 768
xdotool key Escape
check "Esc closes the window" ends_within 5

echo "== 3. a lone Alt, then Enter and Esc"
start alt $'[General]\nSystemSet=F\n'
shot 3-display-no-countdown
xdotool key alt
sleep 0.3
xdotool key Return
sleep 0.5
shot 3-edit-after-alt-enter
xdotool key ctrl+End alt
sleep 0.3
xdotool key Return
xdotool type --delay 50 'abc'
xdotool key alt+s
sleep 0.5
check "Alt then Enter opened edit mode, and there added a line break" \
    cmp -s "$run/board.txt" <(printf 'note\r\n\r\nabc')
shot 3-display-after-save
xdotool key alt
sleep 0.3
xdotool key Escape
check "Alt then Esc closes from display mode" ends_within 5

end_checks
