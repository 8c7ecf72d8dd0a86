#!/usr/bin/env bash
# Shows the settings dialog of a built noteria on Xvfb with openbox under
# each platform theme and style a desktop may give it (none, qt6ct, gtk3,
# Fusion, Windows) at 1x and 2x, and keeps a picture of each dialog's tab row
# to look at: every tab caption must be whole.
#
#   scripts/try/try-settings-tabs-x11.sh [path/to/noteria] [screenshot folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
noteria=$(realpath "${1:-$root/build/debug/app/noteria}")
shots=${2:-${TMPDIR:-/tmp}/noteria-tabs-try}
"$root/scripts/deps.sh" xvfb openbox xdotool x11-apps imagemagick qt6ct qt6-gtk-platformtheme
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
mkdir -p "$shots"
source "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
start_desktop 1600x1000
sleep 1

# try NAME SCALE ENVIRONMENT...: opens the settings dialog and keeps its picture.
try() {
    local name=$1 scale=$2; shift 2
    local run=$work/$name-$scale app dialog
    mkdir -p "$run/config/mivaro"
    printf 'note\r\n' >"$run/board.txt"
    (cd "$run" && env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE XDG_CONFIG_HOME="$run/config" \
        LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 QT_SCALE_FACTOR="$scale" "$@" "$noteria") &
    app=$!
    pids+=("$app")
    local window
    window=$(xdotool search --sync --onlyvisible --pid "$app" --name 'ノテリア   Ver' | head -n1)
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 0.5
    xdotool key alt+s
    dialog=$(xdotool search --sync --onlyvisible --name '設定 - ノテリア' | head -n1)
    sleep 0.8
    xwd -id "$dialog" -silent | convert xwd:- "$shots/$name-$scale.png"
    echo "screenshot: $shots/$name-$scale.png"
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    wait "$app" 2>/dev/null || true
}

for scale in 1 2; do
    try default "$scale"
    try qt6ct "$scale" QT_QPA_PLATFORMTHEME=qt6ct
    try gtk3 "$scale" QT_QPA_PLATFORMTHEME=gtk3
    try fusion "$scale" QT_STYLE_OVERRIDE=Fusion
    try windows "$scale" QT_STYLE_OVERRIDE=Windows
    try qt6ct-windows "$scale" QT_QPA_PLATFORMTHEME=qt6ct QT_STYLE_OVERRIDE=Windows
done
