#!/usr/bin/env bash
# Screenshots of the board window at the scales laptops use, on a real X
# display: Xvfb at 1366 x 768 with openbox, the scale given as desktops give it
# (Xft.dpi 120 = 125 %, 144 = 150 %, 168 = 175 %, through xrdb), display mode
# with the countdown and edit mode, each cut from the screen and enlarged four
# times without smoothing so that the device pixels of the lines under the
# menu bar and above the button bars can be looked at.
#
#   scripts/try/try-scales-x11.sh [path/to/noteria] [screenshot folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
noteria=$(realpath "${1:-$root/build/debug/app/noteria}")
shots=$(mkdir -p "${2:-scales}" && cd "${2:-scales}" && pwd)
"$root/scripts/deps.sh" xvfb openbox xdotool x11-apps x11-xserver-utils x11-utils imagemagick
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
source "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT

start_desktop 1366x768
export XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# The window's client area, cut from the screen and enlarged: NAME.
shot() {
    local id=$1 name=$2 x y w h
    x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
    y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
    w=$(xwininfo -id "$id" | awk '/Width:/ {print $2}')
    h=$(xwininfo -id "$id" | awk '/Height:/ {print $2}')
    xwd -root -silent | convert xwd:- -crop "${w}x${h}+${x}+${y}" +repage "$shots/$name.png"
    convert "$shots/$name.png" -filter point -resize 400% "$shots/$name-x4.png"
    echo "screenshot: $shots/$name.png (${w} x ${h} device pixels) and $name-x4.png"
}

for dpi in 120 144 168; do
    percent=$((dpi * 100 / 96))
    echo "Xft.dpi: $dpi" | xrdb -merge
    run=$work/$dpi
    mkdir -p "$run/config/mivaro"
    printf '[General]\nSystemSet=T\nCloseLongTimeM=30\n' >"$run/config/mivaro/Noteria.conf"
    printf '朝のメモ：今日は燃えるゴミの日です。\r\n八時までに出してください。\r\n' >"$run/board.txt"
    # A close in edit mode keeps a draft: in the run's own folder.
    (cd "$run" && XDG_CONFIG_HOME="$run/config" XDG_STATE_HOME="$run/state" exec "$noteria") &
    app=$!
    pids+=("$app")
    window=$(wait_window 'ノテリア')
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 2
    shot "$window" "display-$percent"
    xdotool key --window "$window" Return
    sleep 1
    shot "$window" "edit-$percent"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
done
