# Sourced by the scripts that show the program on an X display of their own.
#
# start_xvfb WORK_FOLDER WIDTHxHEIGHT: starts Xvfb on a display number it picks
# itself (never one already in use), waits until it is ready and exports
# DISPLAY; XVFB_PID holds its process for the caller's clean-up.
start_xvfb() {
    local work=$1 size=$2
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$work/display")"
}

# start_desktop WIDTHxHEIGHT: a temporary folder in `work` and an X display
# with the openbox window manager on it; both go at exit, with every process
# whose PID the caller adds to `pids`.
start_desktop() {
    work=$(mktemp -d)
    pids=()
    trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
    start_xvfb "$work" "$1"
    pids+=("$XVFB_PID")
    openbox >/dev/null 2>&1 &
    pids+=($!)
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
