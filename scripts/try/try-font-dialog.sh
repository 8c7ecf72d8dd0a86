#!/usr/bin/env bash
# Opens the settings dialog's font picker of the real program on a real X
# server (Xvfb, with openbox as window manager) under a Japanese locale, and
# saves screenshots of it to look at: the family the picker starts on, its
# サンプル box, and the about box's Latin labels.
#
#   scripts/try/try-font-dialog.sh [output folder, default ./font-dialog-shots] [program]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
out=$(realpath -m "${1:-font-dialog-shots}")
program=${2:-$root/build/test/app/noteria}
"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick x11-apps
[ -x "$program" ] || { echo "build the program first: $program" >&2; exit 1; }
mkdir -p "$out"

start_desktop 1024x768

# A note of its own and the long countdown off, so the window stays.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/note"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'フォントの確認 Font check\n' >"$work/note/board.txt"
(cd "$work/note" && exec "$program") &
pids+=($!)

wait_for() {   # a window whose name matches $1
    for _ in $(seq 300); do
        # Activated, and given a moment, before keys are sent to it.
        if xdotool search --name "$1" >/dev/null 2>&1; then
            sleep 1
            xdotool windowactivate --sync "$(xdotool search --name "$1" | tail -1)" 2>/dev/null || true
            sleep 0.5
            return 0
        fi
        sleep 0.1
    done
    echo "no window named $1" >&2
    return 1
}
shot() { sleep 0.5; import -window root "$out/$1.png"; echo "$out/$1.png"; }

wait_for 'ノテリア   Ver '   # the board window (three blanks; the message boxes have one)
shot board
xdotool key alt+s                   # 設定(&S)
wait_for '設定 - ノテリア'
# The second tab, 掲示板表示色／ウインドウサイズ, clicked (Ctrl+Tab needs the
# focus inside the tabs; the dialog opens with it on OK).
xdotool search --name '設定 - ノテリア' | head -1 | xargs -I{} xdotool mousemove --window {} 170 14 click 1
sleep 0.5
xdotool key alt+f                   # フォント変更(&F)
sleep 2
shot font-dialog
xdotool key Return                  # the font picker's OK, unchanged
sleep 0.5
shot after-font-dialog
xdotool key Escape                  # the settings dialog's Cancel
sleep 0.5
xdotool key alt+h                   # ヘルプ(&H)
wait_for 'バージョン情報'
shot about
xdotool key Return                  # 閉じる
sleep 0.5
xdotool key Escape                  # closes the board window
sleep 1
