#!/usr/bin/env bash
# Tries the board window on a note in a FUSE folder (bindfs), where the kernel
# tells the program nothing of a change made beneath it: the note is changed
# in the folder bindfs mirrors, not through the mount, and the memo must show
# it within 2 s (the program looks at the path once a second there, and only
# there). The memo's text is read back through the clipboard (Ctrl+A, Ctrl+C
# in display mode). Needs root for the mount (/dev/fuse).
#
#   scripts/try/try-fuse-note.sh [path/to/noteria] [screenshot folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
noteria=$(realpath "${1:-$root/build/debug/app/noteria}")
shots=$(mkdir -p "${2:-fuse-note}" && cd "${2:-fuse-note}" && pwd)
"$root/scripts/deps.sh" xvfb openbox xdotool xclip imagemagick bindfs fuse3
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/check.sh"
mounted=""
app=""
finish() {
    # The program works in the mount: it ends before the mount, the mount
    # before its folder is removed.
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
    cd /
    if [ -n "$mounted" ]; then fusermount3 -u "$mounted" 2>/dev/null || umount "$mounted" 2>/dev/null || true; fi
    stop_started
}
trap finish EXIT

start_desktop 1024x768
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/real" "$work/mnt"
chmod 700 "$XDG_RUNTIME_DIR"

bindfs "$work/real" "$work/mnt"
mounted=$work/mnt
echo "file system of the folder: $(stat -f -c '%T (%t)' "$work/mnt")"

printf '最初のメモ\r\n' >"$work/real/board.txt"
cd "$work/mnt"
"$noteria" &
app=$!
pids+=("$app")
window=$(wait_window 'ノテリア')
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 2

# What the memo shows, through the clipboard.
shown() {
    printf '' | xclip -selection clipboard
    xdotool key --window "$window" ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}
# followed TEXT: the memo shows TEXT within 2 s.
followed() {
    local start=$SECONDS
    for _ in $(seq 8); do
        sleep 0.25
        [ "$(shown)" = "$1" ] && { echo "shown after $((SECONDS - start)) s or less"; return 0; }
    done
    echo "shown instead: $(shown)" >&2
    return 1
}

check "the first note is shown" test "$(shown)" = "最初のメモ"
printf '二つ目のメモ：下のフォルダーで書き換え\r\n' >"$work/real/board.txt"
check "a change beneath the mount is shown within 2 s" followed "二つ目のメモ：下のフォルダーで書き換え"
import -window root "$shots/fuse-followed.png"
echo "screenshot: $shots/fuse-followed.png"
printf '三つ目のメモ：名前を付け替えて保存\r\n' >"$work/real/board.txt.new"
mv "$work/real/board.txt.new" "$work/real/board.txt"
check "a rename beneath the mount is shown within 2 s" followed "三つ目のメモ：名前を付け替えて保存"
# Same size, written at once after the last change.
printf '四つ目のメモ：名前を付け替えて保存\r\n' >"$work/real/board.txt"
check "a same-size change is shown within 2 s" followed "四つ目のメモ：名前を付け替えて保存"
end_checks
