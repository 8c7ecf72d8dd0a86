#!/usr/bin/env bash
# shellcheck disable=SC2015  # pass only prints: "CHECK && pass || fail" is an if-then-else here
# The countdown as a screen reader hears it: the program runs on an X server
# (Xvfb) with Qt's AT-SPI bridge on, in a D-Bus session of its own with the
# accessibility bus; a listener registered on that bus, as Orca is, must
# receive the countdown item's name changes from the application ノテリア.
# Usage: atspi_test.sh PROGRAM
source "$(dirname "$0")/common.sh"
program=$1
[ -x "$program" ] || abort "the program is not built: $program"
need dbus-run-session Xvfb /usr/bin/python3 timeout
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$scratch/folder" "$scratch/config/mivaro" "$scratch/runtime"
chmod 700 "$scratch/runtime"
# No note: the short countdown runs, shown, and closes the window after 4 s.
printf '[General]\nSystemSet=T\nCloseShortTime=4\n' >"$scratch/config/mivaro/Noteria.conf"

start_xvfb "$scratch" 1280x1024 || abort "no X display"

session() {
    set -euo pipefail
    /usr/bin/python3 "$here/atspi_listener.py" 20 >"$scratch/events.txt" 2>"$scratch/listener.log" &
    local listener=$!
    for _ in $(seq 100); do grep -q listening "$scratch/events.txt" 2>/dev/null && break; sleep 0.1; done

    (cd "$scratch/folder" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" \
        timeout 30 "$program" >"$scratch/program.log" 2>&1) || echo "program exit status $?" >>"$scratch/program.log"
    sleep 0.5
    kill "$listener" 2>/dev/null || true
    wait "$listener" 2>/dev/null || true
}
export -f session
export scratch program here
dbus-run-session -- bash -c session 2>"$scratch/session.log" \
    || fail "the session failed: $(cat "$scratch/session.log" "$scratch/listener.log")"

grep -q listening "$scratch/events.txt" && pass "listener registered on the accessibility bus" \
    || abort "the listener did not start: $(cat "$scratch/listener.log")"
countdown=$(grep -F $'\t自動終了まであと ' "$scratch/events.txt" || true)
echo "$countdown"
count=$(printf '%s' "$countdown" | grep -c . || true)
[ "$count" -ge 2 ] && pass "$count name changes of the countdown item heard" \
    || fail "countdown name changes heard: $count; all events: $(cat "$scratch/events.txt"); program: $(cat "$scratch/program.log")"
if [ -n "$countdown" ]; then
    applications=$(printf '%s\n' "$countdown" | cut -f1 | sort -u)
    expect_equal "sent by the application" "ノテリア" "$applications"
    printf '%s\n' "$countdown" | cut -f2 | sort -u | grep -qx 'menu item' && pass "from a menu item" \
        || fail "roles: $(printf '%s\n' "$countdown" | cut -f2 | sort -u)"
    printf '%s\n' "$countdown" | cut -f3 | grep -Eq '^自動終了まであと 0?0:00:0[0-3] 秒。\[停止するならここをクリック\]\(T\)$' \
        && pass "the names count down" || fail "names: $(printf '%s\n' "$countdown" | cut -f3)"
fi

end_checks
