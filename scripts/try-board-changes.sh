#!/usr/bin/env bash
# Tries on a real X display what the window does when another program changes
# board.txt: the memo follows in display mode, and a save over a note changed
# during editing asks first (Enter answers the default, No; then Yes is
# chosen). Builds the program (Release), runs it under its own Xvfb with
# openbox, drives it with xdotool and leaves screenshots to look at.
#
#   [NOTERIA_BUILD=build folder] scripts/try-board-changes.sh [screenshot folder, default ./board-changes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/xvfb.sh"
shots=$(mkdir -p "${1:-board-changes}" && cd "${1:-board-changes}" && pwd)
build=$(realpath -m "${NOTERIA_BUILD:-$root/build/release}")   # a Release build folder

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target noteria -j "$(nproc)" >/dev/null

start_desktop 1024x768
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$work/note"
chmod 700 "$XDG_RUNTIME_DIR"

cd "$work/note"
printf '朝のメモ：今日は燃えるゴミの日\r\n' >board.txt
"$build/app/noteria" &
pids+=($!)
window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'ノテリア' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not show" >&2; exit 1; }
sleep 1
shot() { import -window root "$shots/$1.png"; echo "screenshot: $shots/$1.png"; }
shot 1-display-before

# Another program rewrites the note, as an editor saves: new file, renamed over.
printf '昼のメモ：ほかのプログラムが書き換えました\r\n二行目\r\n' >board.txt.new
mv board.txt.new board.txt
sleep 1
shot 2-display-after-rewrite

# Edit mode, type, then another program rewrites the note again.
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 0.5
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" -- ' edited'
printf '夕方のメモ：編集中に書き換えられました\r\n' >board.txt
sleep 0.5
xdotool key --window "$window" ctrl+s
sleep 1
shot 3-save-asks
# Enter takes the default answer: No.
xdotool key Return
sleep 0.5
shot 4-after-no
echo "board.txt after No: $(cat board.txt)"
grep -q '夕方のメモ' board.txt || { echo "FAILED: No did not keep the other program's note" >&2; exit 1; }

# Asked again, Yes this time, by its access key.
xdotool key --window "$window" ctrl+s
sleep 1
xdotool key alt+y
sleep 1
shot 5-after-yes
echo "board.txt after Yes: $(cat board.txt)"
grep -q 'edited' board.txt || { echo "FAILED: Yes did not save" >&2; exit 1; }
echo "OK"
