#!/usr/bin/env bash
# Tries on a real X display how a note is read as it was written: a two-byte
# note that is 済 in EUC-JP and ｺﾑ in Shift_JIS asks which it is (Esc keeps
# 済 and asks again at the next start; No shows ｺﾑ and is kept, so the next
# start asks nothing); a UTF-16LE note without a mark cut down to 漬物 and
# saved (the bytes are the ASCII ",oir") shows as 漬物 at the next start, and
# with the record damaged still starts, as ",oir" with the doubt told. Runs
# the program under its own Xvfb with openbox and leaves screenshots.
#
#   [NOTERIA_PROGRAM=path] scripts/try/try-close-call.sh [screenshot folder, default ./close-call]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/program.sh"
. "$root/scripts/lib/check.sh"
trap stop_started EXIT
shots=$(mkdir -p "${1:-close-call}" && cd "${1:-close-call}" && pwd)

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick
program=$(tried_program "$root")

start_desktop 1024x768
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
record="$XDG_STATE_HOME/mivaro/Noteria/encodings"
shot() { import -window root "$shots/$1.png"; echo "screenshot: $shots/$1.png"; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }

# Starts the program in folder $1; waits for the question box or the window.
start_in() {
    cd "$1"
    "$program" >"$work/program.log" 2>&1 &
    app=$!
    pids+=("$app")
    for _ in $(seq 150); do
        [ -n "$(visible '文字コード確認')" ] || [ -n "$(visible '掲示板表示注意')" ] || [ -n "$(visible 'ノテリア')" ] && break
        sleep 0.2
    done
    sleep 1
}
stop_app() {
    kill "$app" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
}

# 1. The close call: Esc, then No.
mkdir -p "$work/word" && printf '\xba\xd1' >"$work/word/board.txt"
start_in "$work/word"
shot 1-asked
check "the close call is asked" test -n "$(visible '文字コード確認')"
xdotool key Escape
sleep 1.5
shot 2-after-esc
check "Esc records nothing" test ! -e "$record"
check "Esc leaves board.txt" test "$(od -An -tx1 board.txt | tr -d ' \n')" = bad1
stop_app
start_in "$work/word"
check "asked again after Esc" test -n "$(visible '文字コード確認')"
xdotool key alt+n
sleep 1.5
shot 3-after-no
check "No is recorded" grep -q ' shift_jis$' "$record"
stop_app
start_in "$work/word"
shot 4-next-start
check "not asked again after No" test -z "$(visible '文字コード確認')"
stop_app

# 2. A save read as written at the next start.
mkdir -p "$work/utf16" && printf '\x2c\x6f\x69\x72\x0d\x00\x0a\x00\x5b\x72\x73\x4e' >"$work/utf16/board.txt"
start_in "$work/utf16"
window=$(visible 'ノテリア')
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 0.5
# 漬物, the line after it taken away: 牛, 乳 and the line break.
xdotool key --window "$window" ctrl+End BackSpace BackSpace BackSpace
sleep 0.5
xdotool key --window "$window" ctrl+s
sleep 1.5
shot 5-saved
check "saved as UTF-16LE without a mark" test "$(od -An -tx1 board.txt | tr -d ' \n')" = 2c6f6972
stop_app
start_in "$work/utf16"
shot 6-next-start-recorded
check "no box at the next start" test -z "$(visible '掲示板表示注意')"
stop_app
printf 'Noteria encodings 1\n4 zz utf-16le-bare\n\377' >"$record"
start_in "$work/utf16"
shot 7-record-damaged
check "record damaged: the doubt of ,oir told" test -n "$(visible '掲示板表示注意')"
xdotool key Return
sleep 1.5
shot 8-record-damaged-shown
check "record damaged: the window starts" test -n "$(visible 'ノテリア')"
stop_app

end_checks
