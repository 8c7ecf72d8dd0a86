#!/usr/bin/env bash
# Tries on a real X display that typing keeps the note's encoding: 〜 and −
# typed into an EUC-JP note with xdotool and saved with Ctrl+S stay EUC-JP;
# an emoji typed into a Shift_JIS note makes the save ask first (Enter takes
# the default, No; then Yes by its access key writes UTF-8); a Shift_JIS note
# ending in ^Z shows with no warning; a one-word note in doubt says so, and so
# does ASCII that is a word of UTF-16 without a mark (",oir", 漬物); ｺｰﾋｰ in
# Shift_JIS shows as such; "2020" shows with no box. Runs the program under its own Xvfb with
# openbox and leaves screenshots to look at.
#
#   [NOTERIA_PROGRAM=path] scripts/try/try-encoding-keys.sh [screenshot folder, default ./encoding-keys]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/program.sh"
trap stop_started EXIT
shots=$(mkdir -p "${1:-encoding-keys}" && cd "${1:-encoding-keys}" && pwd)
fixtures="$root/tests/fixtures/boardcodec"

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick
program=$(tried_program "$root")

start_desktop 1024x768
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
shot() { import -window root "$shots/$1.png"; echo "screenshot: $shots/$1.png"; }
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

# Starts the program on `board.txt` in folder $1 and sets `window` and `app`.
open_note() {
    cd "$1"
    "$program" &
    app=$!
    pids+=("$app")
    window=$(wait_window 'ノテリア') || exit 1
    sleep 1
    xdotool windowactivate --sync "$window"
}
close_note() {
    kill "$app" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
}

# 1. EUC-JP: the wave dash and the minus of Linux input methods.
mkdir -p "$work/euc" && cp "$fixtures/eucjp-20.txt" "$work/euc/board.txt"
open_note "$work/euc"
xdotool key --window "$window" Return
sleep 0.5
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" -- '〜−'
sleep 0.5
shot 1-eucjp-typed
xdotool key --window "$window" ctrl+s
sleep 1
shot 2-eucjp-saved
expected=$( (cat "$fixtures/eucjp-20.txt"; printf '\xa1\xc1\xa1\xdd') | od -An -tx1 | tr -d ' \n')
actual=$(od -An -tx1 board.txt | tr -d ' \n')
echo "EUC-JP note, last bytes: $(tail -c 4 board.txt | od -An -tx1)"
[ "$actual" = "$expected" ] || fail "the EUC-JP note did not stay EUC-JP"
close_note

# 2. Shift_JIS and an emoji: the save asks; Enter is No, then Yes.
mkdir -p "$work/sjis" && cp "$fixtures/shiftjis-20.txt" "$work/sjis/board.txt"
open_note "$work/sjis"
xdotool key --window "$window" Return
sleep 0.5
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" -- '😀'
sleep 0.5
xdotool key --window "$window" ctrl+s
sleep 1
shot 3-shiftjis-asks
xdotool key Return
sleep 0.5
shot 4-shiftjis-after-no
cmp -s board.txt "$fixtures/shiftjis-20.txt" || fail "No changed the Shift_JIS note"
xdotool key --window "$window" ctrl+s
sleep 1
xdotool key alt+y
sleep 1
shot 5-shiftjis-after-yes
echo "Shift_JIS note after Yes, last bytes: $(tail -c 4 board.txt | od -An -tx1)"
[ "$(tail -c 4 board.txt | od -An -tx1 | tr -d ' \n')" = "f09f9880" ] || fail "Yes did not write UTF-8"
close_note

# 3. A Shift_JIS note that ends in ^Z, and the other new kinds of note.
for fixture in shiftjis-eof.txt iso2022jp-20.txt utf16le-bare.txt; do
    mkdir -p "$work/${fixture%.*}" && cp "$fixtures/$fixture" "$work/${fixture%.*}/board.txt"
    open_note "$work/${fixture%.*}"
    shot "6-${fixture%.*}"
    close_note
done

# 4. A one-word EUC-JP note that reads nearly as well as Shift_JIS: a box
# asks which reading is the note before the window shows (Return: the likelier).
mkdir -p "$work/doubt" && printf '\xba\xd1' >"$work/doubt/board.txt"
cd "$work/doubt"
"$program" >"$work/doubt.log" 2>&1 &
app=$!
pids+=("$app")
sleep 8
shot 7-eucjp-word-doubt
xdotool key Return
sleep 2
shot 8-eucjp-word-shown
close_note

# 5. ASCII that is 漬物 in UTF-16LE: shown as ASCII, the doubt told; ｺｰﾋｰ in
# Shift_JIS (紺飽 in EUC-JP): a close call asked, shown as ｺｰﾋｰ.
mkdir -p "$work/ascii" "$work/coffee"
printf ',oir' >"$work/ascii/board.txt"
printf '\xba\xb0\xcb\xb0' >"$work/coffee/board.txt"
for name in ascii coffee; do
    cd "$work/$name"
    "$program" >"$work/$name.log" 2>&1 &
    app=$!
    pids+=("$app")
    sleep 8
    shot "9-$name-doubt"
    xdotool key Return
    sleep 2
    shot "10-$name-shown"
    close_note
done
# "2020" is a number, not UTF-16: shown at once, with no box.
mkdir -p "$work/number" && printf '2020' >"$work/number/board.txt"
open_note "$work/number"
shot 11-number
[ "$(xdotool search --onlyvisible --name 'ノテリア' | wc -l)" -eq 1 ] || fail "a box was shown over the number note"
close_note

[ "$failed" -eq 0 ] && echo "OK"
exit "$failed"
