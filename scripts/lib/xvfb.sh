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
}
