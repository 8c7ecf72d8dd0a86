# shellcheck shell=bash
# Sourced by the scripts and tests that show the program on an X display of
# their own.
#
# Clean-up: every process whose PID is in `pids` is ended and every folder in
# `temp_dirs` removed by stop_started. The lib sets no trap of its own; the
# caller's EXIT trap calls it, alone or from the caller's own clean-up:
#
#     trap stop_started EXIT
#
# so that the display goes whether the script ends well, fails or is stopped.
pids=()
temp_dirs=()

stop_started() {
    local i pid
    # Last started first, so that the programs end before their display;
    # each is gone before its folder is removed, killed if it outlives TERM by 5 s.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    pids=()
    if [ ${#temp_dirs[@]} -gt 0 ]; then rm -rf -- "${temp_dirs[@]}"; fi
    temp_dirs=()
}

# start_xvfb WORK_FOLDER WIDTHxHEIGHT [XVFB_OPTION...]: starts Xvfb on a display
# number it picks itself (never one already in use), waits until it is ready
# and exports DISPLAY. Its PID goes into `pids` and into XVFB_PID, for a caller
# that ends the server itself.
start_xvfb() {
    local work=$1 size=$2
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "${@:3}" 3>"$work/display" 2>/dev/null &
    XVFB_PID=$!
    pids+=("$XVFB_PID")
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

# start_openbox: the openbox window manager on DISPLAY, waited for.
start_openbox() {
    openbox >/dev/null 2>&1 &
    pids+=("$!")
    # A window mapped while openbox is still taking the screen can stay
    # unmanaged and unseen: wait until openbox announces itself on the root.
    if command -v xprop >/dev/null; then
        for _ in $(seq 100); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            sleep 0.1
        done
        echo "openbox did not take the screen" >&2
        return 1
    fi
    sleep 2
}

# start_desktop WIDTHxHEIGHT: a temporary folder in `work` and an X display
# with the openbox window manager on it; stop_started ends and removes them.
start_desktop() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/noteria-desktop.XXXXXX")
    temp_dirs+=("$work")
    start_xvfb "$work" "$1"
    start_openbox
}

# wait_window NAME [TENTHS]: prints the first visible window whose title holds
# NAME, waiting up to TENTHS tenths of a second (default 300: a debug build on
# a busy machine starts slowly); fails when none shows.
wait_window() {
    local found=""
    for _ in $(seq "${2:-300}"); do
        found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window named $1 showed" >&2; return 1; }
    echo "$found"
}
