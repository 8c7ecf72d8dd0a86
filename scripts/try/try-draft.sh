#!/usr/bin/env bash
# Tries on real X displays what becomes of edited text when the session ends:
#
# 1. SIGTERM in edit mode (what a log-out or shutdown sends), then a restart in
#    the same folder: the draft is offered before the window shows, restored
#    into edit mode, and board.txt changes only with the save.
# 2. A log-out from a real XSMP session manager (xfce4-session) in edit mode:
#    the close question comes; No cancels the log-out, Yes ends the session
#    without a second question and without a draft.
# 3. The X server goes away under the program in edit mode (as a display or
#    a compositor ends with the session): the draft is kept.
#
# Drives the program with xdotool and leaves screenshots to look at.
#
#   [NOTERIA_PROGRAM=path] scripts/try/try-draft.sh [screenshot folder, default ./draft-shots]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
shots=$(mkdir -p "${1:-draft-shots}" && cd "${1:-draft-shots}" && pwd)

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick xfce4-session dbus
program=${NOTERIA_PROGRAM:-}
if [ -z "$program" ]; then
    build="$root/build/release"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target noteria -j "$(nproc)" >/dev/null
    program="$build/app/noteria"
fi
program=$(realpath "$program")

start_desktop 1024x768
# A home of its own: the session manager's ICE authority, the settings and the drafts.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.local/state"
export XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/note"
chmod 700 "$XDG_RUNTIME_DIR"
drafts="$XDG_STATE_HOME/mivaro/Noteria/drafts"
note=$'朝のメモ：燃えるゴミの日\r\n'

fail() { echo "FAILED: $*" >&2; exit 1; }
shot() { import -window root "$shots/$1.png"; echo "screenshot: $shots/$1.png"; }
gone() { ! kill -0 "$1" 2>/dev/null; }
wait_gone() { for _ in $(seq 150); do gone "$1" && return 0; sleep 0.1; done; return 1; }

cd "$work/note"
printf '%s' "$note" >"$work/board.orig"
cp "$work/board.orig" board.txt
unchanged() { cmp -s board.txt "$work/board.orig"; }

echo "== 1. SIGTERM in edit mode, then a restart in the same folder"
"$program" &
pid=$!
pids+=("$pid")
window=$(wait_window 'ノテリア') || exit 1
sleep 1
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 0.3
xdotool key --window "$window" ctrl+End
xdotool type --window "$window" -- 'Buy milk before 9.'
sleep 0.5
shot 1-edit-mode-typed
kill -TERM "$pid"
wait_gone "$pid" || fail "SIGTERM did not end the program"
ls "$drafts"/*.draft >/dev/null 2>&1 || fail "no draft in $drafts"
echo "draft: $(ls "$drafts")"
grep -q 'Buy milk before 9.' "$drafts"/*.draft || fail "the draft lacks the typed text"
unchanged || fail "board.txt changed"

"$program" &
pid=$!
pids+=("$pid")
question=$(wait_window '下書きの復元') || exit 1
sleep 0.5
# Nothing of the board window is on screen yet.
xdotool search --onlyvisible --name 'ノテリア   Ver' >/dev/null 2>&1 && fail "the window showed before the question"
shot 2-restore-question
xdotool windowactivate --sync "$question"
xdotool key Return   # はい, the default
window=$(wait_window 'ノテリア   Ver') || exit 1
sleep 1
shot 3-restored-in-edit-mode
ls "$drafts"/*.draft >/dev/null 2>&1 && fail "the draft stayed after the answer"
unchanged || fail "board.txt changed before the save"
xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+s
sleep 0.5
shot 4-saved
grep -q 'Buy milk before 9.' board.txt || fail "the save did not write the restored text"
echo "board.txt after the save: $(cat board.txt)"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_gone "$pid" || fail "Esc did not close"

echo "== 2. Log-out from xfce4-session (XSMP) in edit mode"
cp "$work/board.orig" board.txt
rm -f "$XDG_CONFIG_HOME/mivaro/Noteria.conf"
# A second display, with the session manager as its only desktop.
mkdir -p "$work/xsmp"
start_xvfb "$work/xsmp" 1024x768
start_openbox
"$root/scripts/autostart.sh" enable "$work/note" --program "$program" >/dev/null
# xfce4-session 4.18 starts log-on entries in its own folder, not in their
# Path=: it runs from the note's folder here.
dbus-run-session -- xfce4-session >"$work/session.log" 2>&1 &
session=$!
pids+=("$session")
window=$(wait_window 'ノテリア   Ver') || exit 1
pid=$(xdotool getwindowpid "$window")
pids+=("$pid")
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^SESSION_MANAGER=' || fail "not started by the session manager"
export "$(tr '\0' '\n' <"/proc/$pid/environ" | grep '^DBUS_SESSION_BUS_ADDRESS=')"
sleep 1
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 0.3
xdotool type --window "$window" -- 'Typed before the log-out. '
sleep 0.5

logout() { (timeout 60 xfce4-session-logout --logout >/dev/null 2>&1 &); }
logout
question=$(wait_window '終了確認') || exit 1
sleep 0.5
shot 5-logout-asks
xdotool windowactivate --sync "$question"
xdotool key n   # いいえ: the log-out is cancelled
sleep 3
shot 6-logout-cancelled
gone "$pid" && fail "No did not keep the program"
gone "$session" && fail "No did not cancel the log-out"

logout
question=$(wait_window '終了確認') || exit 1
xdotool windowactivate --sync "$question"
xdotool key y   # はい: the session ends, asked once
wait_gone "$pid" || { shot 7-still-running; fail "Yes did not end the program (a second question?)"; }
wait_gone "$session" || fail "the session did not end"
ls "$drafts"/*.draft >/dev/null 2>&1 && fail "a draft after Yes"
unchanged || fail "board.txt changed"
grep -q '^SystemSet=' "$XDG_CONFIG_HOME/mivaro/Noteria.conf" || fail "the settings were not saved"

echo "== 3. The X server ends under the program in edit mode"
mkdir -p "$work/gone"
start_xvfb "$work/gone" 1024x768
server=$XVFB_PID
"$program" &
pid=$!
pids+=("$pid")
window=$(wait_window 'ノテリア   Ver') || exit 1
sleep 1
xdotool key --window "$window" Return
sleep 0.3
xdotool type --window "$window" -- 'Typed before the display went. ' 2>/dev/null
sleep 0.5
kill "$server"
wait_gone "$pid" || fail "the program outlived its display"
grep -q 'Typed before the display went.' "$drafts"/*.draft || fail "no draft after the display went"
echo "draft: $(ls "$drafts")"
unchanged || fail "board.txt changed"
echo "all as expected"
