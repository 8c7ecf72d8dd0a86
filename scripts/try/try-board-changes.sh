#!/usr/bin/env bash
# Tries on a real X display what the window does when another program changes
# board.txt: the memo follows in display mode, and a save over a note changed
# during editing asks first (Enter answers the default, No; then Yes is
# chosen). Then the edges: the watch after a rename while a second link keeps
# the old file; a note grown past the limit (said once, and again on entering
# edit mode); a rival renaming its note over board.txt during the save of an
# 8 MB Shift_JIS note; a delete after another program's change. Builds the
# program (Release), runs it under its own Xvfb with openbox, drives it with
# xdotool and leaves screenshots to look at.
#
#   [NOTERIA_BUILD=build folder] scripts/try/try-board-changes.sh [screenshot folder, default ./board-changes]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
shots=$(mkdir -p "${1:-board-changes}" && cd "${1:-board-changes}" && pwd)
build=$(realpath -m "${NOTERIA_BUILD:-$root/build/release}")   # a Release build folder

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick inotify-tools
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
window=$(wait_window 'ノテリア') || exit 1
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
xdotool key ctrl+s
sleep 1
shot 3-save-asks
# Enter takes the default answer: No.
xdotool key Return
sleep 0.5
shot 4-after-no
echo "board.txt after No: $(cat board.txt)"
grep -q '夕方のメモ' board.txt || { echo "FAILED: No did not keep the other program's note" >&2; exit 1; }

# Asked again, Yes this time, by its access key.
xdotool windowactivate --sync "$window"
xdotool key ctrl+s
sleep 1.5
shot 5-save-asks-again
xdotool key alt+y
sleep 1
shot 5-after-yes-saved
echo "board.txt after Yes: $(cat board.txt)"
grep -q 'edited' board.txt || { echo "FAILED: Yes did not save" >&2; exit 1; }

# Display mode again. A rename over board.txt while a second link keeps the
# old file, then writes in place: the window follows the new file.
ln board.txt kept-by-a-link.txt
printf '別名が残る置き換え\r\n' >board.txt.new
mv board.txt.new board.txt
sleep 1.5
printf 'その後の上書き（その場で）\r\n' >board.txt
sleep 1.5
shot 6-display-follows-after-link
printf 'さらに追記\r\n' >>board.txt
sleep 1.5
shot 7-display-follows-append

# The note grows past the limit: said once, the note shown stays.
truncate -s 9M big.new && mv big.new board.txt
sleep 2
shot 8-too-large-said
xdotool key Return
truncate -s 10M big.new && mv big.new board.txt
sleep 2.5
shot 9-too-large-not-said-again
# Entering edit mode says so again; then back to display mode (the reload reports too).
xdotool windowactivate --sync "$window"
xdotool key Return
sleep 1
shot 10-edit-mode-says-again
xdotool key Return
sleep 0.5
xdotool key --window "$window" alt+c
sleep 1
xdotool key Return
sleep 0.5

# An 8 MB Shift_JIS note; a rival renames its note over board.txt the moment
# the save has last read the file, while the new note is being encoded.
python3 - <<'PY'
line = "今日の予定：十時から会議、資料は共有フォルダーにあります。昼は社食、午後は来客対応。\r\n".encode("cp932")
open("big.new", "wb").write(line * ((8 * 1024 * 1024 - 65536) // len(line)))
PY
mv big.new board.txt
sleep 3
shot 11-8mb-shift-jis-shown
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 1
xdotool key --window "$window" ctrl+Home
xdotool type --window "$window" -- 'edited '
printf 'ライバルのメモ\r\n' >rival.txt
( inotifywait -qq -e close_nowrite board.txt && mv rival.txt board.txt ) &
pids+=($!)
sleep 0.5
xdotool key ctrl+s
sleep 4
shot 12-8mb-save-asks
xdotool key Return
sleep 1
echo "board.txt after No: $(head -c 200 board.txt)"
grep -q 'ライバルのメモ' board.txt || { echo "FAILED: the rival's note was overwritten" >&2; exit 1; }

# Still in edit mode: another program rewrites the note, then the delete asks first.
printf '削除の前に書き換えられたメモ\r\n' >board.txt
sleep 0.5
xdotool key alt+x
sleep 1
shot 13-delete-asks
xdotool key Return
sleep 0.5
shot 14-after-delete-no
grep -q '削除の前に' board.txt || { echo "FAILED: the delete removed a note never shown" >&2; exit 1; }
echo "OK"
