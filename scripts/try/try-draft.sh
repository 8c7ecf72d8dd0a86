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
# 4. A restored draft over a note another program wrote meanwhile: the save
#    asks 上書き確認, and いいえ keeps that program's note and the draft.
# 5. Esc and the close box on 下書きの復元 keep the draft for the next start.
# 6. Text typed and erased again, or saved and edit mode entered again: no
#    draft at SIGTERM.
# 7. A draft written at a session checkpoint (xfce4-session) goes with the save.
# 8. SIGTERM while 下書きの復元 is open ends the program, the draft kept.
# 9. The note's folder removed while editing, then made again at the same
#    path: the draft is offered there.
# 10. A full disk under the drafts (as root, a small tmpfs): no draft, and
#    the next start says so once.
#
# Drives the program with xdotool and leaves screenshots to look at.
#
#   [NOTERIA_PROGRAM=path] scripts/try/try-draft.sh [screenshot folder, default ./draft-shots]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/program.sh"
mounts=()
end_all() {
    local mount
    for mount in "${mounts[@]}"; do umount "$mount" 2>/dev/null || true; done
    stop_started
}
trap end_all EXIT
shots=$(mkdir -p "${1:-draft-shots}" && cd "${1:-draft-shots}" && pwd)

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick xfce4-session dbus
program=$(tried_program "$root")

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
ls "$drafts"/*.draft >/dev/null 2>&1 || fail "the draft went before its text was saved"
unchanged || fail "board.txt changed before the save"
xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+s
sleep 0.5
shot 4-saved
grep -q 'Buy milk before 9.' board.txt || fail "the save did not write the restored text"
ls "$drafts"/*.draft >/dev/null 2>&1 && fail "the draft stayed after the save"
echo "board.txt after the save: $(cat board.txt)"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_gone "$pid" || fail "Esc did not close"

# Starts the program in the current folder: $pid, and $window once the board window shows.
start_program() {
    "$program" &
    pid=$!
    pids+=("$pid")
}
start_window() {
    start_program
    window=$(wait_window 'ノテリア   Ver') || exit 1
    sleep 1
    xdotool windowactivate --sync "$window"
}
edit_and_type() {   # edit_and_type TEXT: edit mode, TEXT typed at the end
    xdotool key --window "$window" Return
    sleep 0.3
    xdotool key --window "$window" ctrl+End
    xdotool type --window "$window" -- "$1"
    sleep 0.5
}
terminate() {
    kill -TERM "$pid"
    wait_gone "$pid" || fail "SIGTERM did not end the program"
}
close_window() {   # Esc in display mode
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key Escape
    wait_gone "$pid" || fail "Esc did not close"
}
draft_count() { find "$drafts" -name '*.draft' 2>/dev/null | wc -l; }
answer_restore() {   # answer_restore KEYS: the keys pressed on 下書きの復元
    question=$(wait_window '下書きの復元') || exit 1
    sleep 0.5
    xdotool windowactivate --sync "$question"
    xdotool key "$@"
}

echo "== 4. A restored draft over a note another program wrote meanwhile"
cp "$work/board.orig" board.txt
start_window
edit_and_type 'Draft over a newer note.'
terminate
[ "$(draft_count)" -eq 1 ] || fail "no draft after SIGTERM"
printf 'Written by another program\r\n' >board.txt
cp board.txt "$work/board.other"
start_program
answer_restore Return   # はい
window=$(wait_window 'ノテリア   Ver') || exit 1
sleep 1
xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+s
question=$(wait_window '上書き確認') || { shot 4-no-question; fail "the save did not ask"; }
sleep 0.5
shot 4-overwrite-question
xdotool windowactivate --sync "$question"
xdotool key n   # いいえ
sleep 0.5
cmp -s board.txt "$work/board.other" || fail "the other program's note was overwritten"
[ "$(draft_count)" -eq 1 ] || fail "the draft went before its text was saved"
terminate
[ "$(draft_count)" -eq 1 ] || fail "no draft after the second SIGTERM"

echo "== 5. Esc and the close box on 下書きの復元 keep the draft"
start_program
answer_restore Escape
window=$(wait_window 'ノテリア   Ver') || exit 1
sleep 1
shot 5-after-esc
[ "$(draft_count)" -eq 1 ] || fail "Esc deleted the draft"
close_window
start_program
question=$(wait_window '下書きの復元') || fail "the draft was not offered again"
xdotool windowactivate --sync "$question"
xdotool key alt+F4   # the close box, through the window manager
window=$(wait_window 'ノテリア   Ver') || exit 1
sleep 1
[ "$(draft_count)" -eq 1 ] || fail "the close box deleted the draft"
close_window
start_program
answer_restore n   # いいえ: now it goes
window=$(wait_window 'ノテリア   Ver') || exit 1
[ "$(draft_count)" -eq 0 ] || fail "いいえ kept the draft"
close_window

echo "== 6. Nothing lost, nothing offered"
cp "$work/board.orig" board.txt
start_window
edit_and_type 'x'
shot 6-typed
xdotool key --window "$window" BackSpace
sleep 0.3
terminate
[ "$(draft_count)" -eq 0 ] || fail "a draft of text typed and erased"
start_window
edit_and_type 'saved here.'
xdotool key --window "$window" ctrl+s
sleep 0.5
shot 6-saved
xdotool key --window "$window" Return   # edit mode again, nothing typed
sleep 0.3
terminate
[ "$(draft_count)" -eq 0 ] || fail "a draft of the text just saved"
grep -q 'saved here.' board.txt || fail "the save did not write"

echo "== 9. The note's folder removed while editing"
mkdir -p "$work/gone-note"
cd "$work/gone-note"
cp "$work/board.orig" board.txt
start_window
edit_and_type 'Typed before the folder went.'
cd "$work"
rm -r "$work/gone-note"
terminate
[ "$(draft_count)" -eq 1 ] || fail "no draft when the folder had gone"
mkdir -p "$work/gone-note"
cd "$work/gone-note"
start_program
answer_restore Return
window=$(wait_window 'ノテリア   Ver') || exit 1
sleep 1
shot 9-restored-in-the-folder-made-again
xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+s
# The note the draft was made from went with the folder: the save asks.
question=$(wait_window '上書き確認') || fail "the save over a removed note did not ask"
shot 9-note-removed-question
xdotool windowactivate --sync "$question"
xdotool key y
sleep 0.5
grep -q 'Typed before the folder went.' board.txt || fail "the restored text was not saved"
[ "$(draft_count)" -eq 0 ] || fail "the draft stayed after the save"
close_window

echo "== 8. SIGTERM while 下書きの復元 is open"
cd "$work/note"
cp "$work/board.orig" board.txt
start_window
edit_and_type 'Kept through the question.'
terminate
cp "$drafts"/*.draft "$work/draft.before"
start_program
wait_window '下書きの復元' >/dev/null || exit 1
sleep 0.5
shot 8-question-open
terminate
cmp -s "$drafts"/*.draft "$work/draft.before" || fail "the draft changed or went"
rm -f "$drafts"/*.draft

echo "== 10. A full disk under the drafts (as root: a small tmpfs)"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$drafts"
    mount -t tmpfs -o size=16k,mode=700 noteria-full "$drafts"
    mounts+=("$drafts")
    head -c 16384 /dev/zero >"$drafts/filler" 2>/dev/null || true
    cp "$work/board.orig" board.txt
    start_window
    edit_and_type 'Typed on a full disk.'
    terminate
    [ "$(draft_count)" -eq 0 ] || fail "a draft on a full disk"
    ls "$drafts"/*.unwritten >/dev/null 2>&1 || fail "no word of the unwritten draft"
    start_program
    question=$(wait_window '下書きの保存エラー') || fail "the next start did not say it"
    sleep 0.5
    shot 10-unwritten-said
    xdotool windowactivate --sync "$question"
    xdotool key Return
    window=$(wait_window 'ノテリア   Ver') || exit 1
    close_window
    ls "$drafts"/*.unwritten >/dev/null 2>&1 && fail "said again at the next start"
    umount "$drafts"
    unset 'mounts[-1]'
else
    echo "(left out: needs root for the mount)"
fi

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

echo "== 7. A checkpoint of the session in edit mode, then the save"
dbus-send --session --print-reply --dest=org.xfce.SessionManager /org/xfce/SessionManager \
    org.xfce.Session.Manager.Checkpoint string:'' >/dev/null || fail "the checkpoint was refused"
for _ in $(seq 50); do [ "$(draft_count)" -eq 1 ] && break; sleep 0.1; done
shot 7-after-checkpoint
[ "$(draft_count)" -eq 1 ] || fail "no draft at the checkpoint"
xdotool windowactivate --sync "$window"
xdotool key --window "$window" ctrl+s
sleep 0.5
[ "$(draft_count)" -eq 0 ] || fail "the checkpoint's draft outlived the save"
grep -q 'Typed before the log-out.' board.txt || fail "the save did not write"
cp board.txt "$work/board.orig"
xdotool key --window "$window" Return
sleep 0.3
xdotool type --window "$window" -- 'Typed after the save. '
sleep 0.3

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
