#!/usr/bin/env bash
# Tries, as an ordinary user on a real X display, what a save does to a note
# whose permissions are not the plain ones: a read-only note and another
# user's note the user may not write are refused with a message (edit mode and
# the text stay); another user's note the user may write, a note of a group the
# user is not in, a note with an ACL entry or an extended attribute, a note
# with a second hard link and a note in a folder the user cannot write are
# saved in place, and keep their owner, group, mode, ACL, attributes and link.
# Makes two users of its own (noteria-try, noteria-other) and a group; runs the
# program as noteria-try under Xvfb with openbox, keys from xdotool, and
# leaves a screenshot of each case. Needs root.
#
#   [NOTERIA_BUILD=build folder] scripts/try/try-note-permissions.sh [screenshot folder, default ./note-permissions]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/check.sh"
trap stop_started EXIT
shots=$(mkdir -p "${1:-note-permissions}" && cd "${1:-note-permissions}" && pwd)
build=$(realpath -m "${NOTERIA_BUILD:-$root/build/release}")   # a Release build folder
[ "$(id -u)" -eq 0 ] || { echo "run as root: it makes users of its own" >&2; exit 1; }

"$root/scripts/deps.sh" xvfb openbox xdotool imagemagick acl attr x11-xserver-utils
if [ ! -x "$build/app/noteria" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target noteria -j "$(nproc)" >/dev/null
fi
getent group noteria-shared >/dev/null || groupadd noteria-shared
getent group noteria-apart >/dev/null || groupadd noteria-apart
id noteria-try >/dev/null 2>&1 || useradd --create-home --groups noteria-shared noteria-try
id noteria-other >/dev/null 2>&1 || useradd --no-create-home noteria-other
user=noteria-try

start_desktop 1024x768
chmod 755 "$work"
xhost "+SI:localuser:$user" >/dev/null
program=$work/noteria
cp "$build/app/noteria" "$program"
chmod 755 "$program"

shot() { import -window root "$shots/$1.png"; echo "screenshot: $shots/$1.png"; }
windows() { xdotool search --onlyvisible --name 'ノテリア' 2>/dev/null | wc -l; }
state=""

# run_case NAME: starts the program as the user in $work/NAME, opens edit
# mode, types at the start and saves with Ctrl+S; leaves it running.
run_case() {
    local name=$1
    state=$work/$name-state
    mkdir -p "$state"
    chown "$user:" "$state"
    # The home and the state folder are the user's own; the note's folder is the case's.
    cd "$work/$name"
    runuser -u "$user" -- env DISPLAY="$DISPLAY" LANG=ja_JP.UTF-8 \
        HOME="/home/$user" XDG_STATE_HOME="$state" XDG_CONFIG_HOME="$state/config" "$program" &
    pids+=($!)
    cd "$work"
    local window
    window=$(wait_window 'ノテリア') || return 1
    # A debug build on a busy machine takes a while before it takes keys.
    sleep 2
    xdotool windowactivate --sync "$window"
    xdotool key Return
    sleep 0.5
    xdotool key ctrl+Home
    xdotool type -- 'ADDED '
    xdotool key ctrl+s
    sleep 1.5
    shot "$name"
}

# end_case: ends the program (runuser passes the signal on); edited text goes to a draft.
end_case() {
    local pid=${pids[${#pids[@]} - 1]}
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    unset 'pids[${#pids[@]}-1]'
}

# new_case NAME MODE OWNER: the folder $work/NAME (owned by OWNER) with board.txt in it.
new_case() {
    mkdir -p "$work/$1"
    printf '元のメモ\r\n' >"$work/$1/board.txt"
    chmod "$2" "$work/$1/board.txt"
    chown "$3" "$work/$1" "$work/$1/board.txt"
}
saved() { grep -q 'ADDED 元のメモ' "$work/$1/board.txt"; }
unchanged() { [ "$(cat "$work/$1/board.txt")" = $'元のメモ\r' ]; }
owner_of() { stat -c '%U:%G %a %i' "$work/$1/board.txt"; }
no_copy_left() { [ -z "$(ls -A "$state/mivaro/Noteria/before-save" 2>/dev/null)" ]; }
box_open() { [ "$(windows)" -ge 2 ]; }

# 1. The user's own note, read-only: refused, said in a box, nothing written.
new_case read-only 444 "$user:$user"
run_case read-only
check "read-only note: a box says so" box_open
check "read-only note: unchanged" unchanged read-only
xdotool key Return
sleep 0.5
shot read-only-after-ok
end_case

# 2. Another user's note the user may not write: refused.
new_case others-note 644 noteria-other:noteria-other
chown "$user" "$work/others-note"
run_case others-note
check "another user's note, not writable: a box says so" box_open
check "another user's note, not writable: unchanged" unchanged others-note
end_case

# 3. Another user's note the user may write through a shared group: in place.
new_case shared-note 664 noteria-other:noteria-shared
chown "$user" "$work/shared-note"
before=$(owner_of shared-note)
run_case shared-note
check "shared note: saved" saved shared-note
check "shared note: owner, group, mode and inode kept ($before)" test "$(owner_of shared-note)" = "$before"
check "shared note: no copy left" no_copy_left
end_case

# 4. The user's note in a group the user is not in: in place, group kept.
new_case apart-group 666 "$user:noteria-apart"
before=$(owner_of apart-group)
run_case apart-group
check "group the user is not in: saved" saved apart-group
check "group the user is not in: kept ($before)" test "$(owner_of apart-group)" = "$before"
end_case

# 5. An ACL entry giving another user access: kept.
new_case acl-note 644 "$user:$user"
setfacl -m u:noteria-other:rw "$work/acl-note/board.txt"
acl_before=$(getfacl -c "$work/acl-note/board.txt")
run_case acl-note
check "ACL note: saved" saved acl-note
check "ACL note: ACL kept" test "$(getfacl -c "$work/acl-note/board.txt")" = "$acl_before"
end_case

# 6. An extended attribute: kept.
new_case xattr-note 644 "$user:$user"
setfattr -n user.origin -v 'kept' "$work/xattr-note/board.txt"
run_case xattr-note
check "attribute note: saved" saved xattr-note
check "attribute note: attribute kept" test "$(getfattr --only-values -n user.origin "$work/xattr-note/board.txt")" = kept
end_case

# 7. A second hard link: both names hold the new note.
new_case linked-note 644 "$user:$user"
ln "$work/linked-note/board.txt" "$work/linked-note/other-name.txt"
run_case linked-note
check "linked note: saved" saved linked-note
check "linked note: the other name holds it too" cmp -s "$work/linked-note/board.txt" "$work/linked-note/other-name.txt"
end_case

# 8. A folder the user cannot write, the user's own note in it: in place.
new_case closed-folder 644 "$user:$user"
chown root:root "$work/closed-folder"
chmod 755 "$work/closed-folder"
run_case closed-folder
check "folder the user cannot write: saved" saved closed-folder
check "folder the user cannot write: nothing else in it" test "$(ls -A "$work/closed-folder")" = board.txt
end_case

end_checks
