#!/usr/bin/env bash
# Where the windows open, on a real X server: tst_placement on the xcb
# platform, under Xvfb with two RandR monitors laid out as its offscreen run
# lays them out (LEFT at the top-left corner, RIGHT the primary one). Qt 6.8's
# offscreen platform does not keep a window placed on a second screen, so
# there this run is the one that checks the placement.
#
# No window manager: a frame is known only once a window manager has framed
# the window, after it is shown, so the frames would differ from what the
# windows were centred by; the offscreen run (Qt 6.4) and
# scripts/try/try-window-x11.sh (openbox) check the frames.
#
#   placement_x11_test.sh TST_PLACEMENT
source "$(dirname "$0")/common.sh"
need Xvfb xrandr
test_program=$1

# -noreset: with no client left between two xrandr calls, the server would
# start afresh and forget the monitors.
start_xvfb "$scratch" 2048x768 -noreset
xrandr --setmonitor '*A-RIGHT' 1024/271x768/203+1024+0 none >/dev/null
xrandr --setmonitor B-LEFT 1024/271x768/203+0+0 screen >/dev/null
expect_equal "two monitors" 2 "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')"

if QT_QPA_PLATFORM=xcb "$test_program" >"$scratch/placement.log" 2>&1; then
    # Known faults stay in sight.
    grep -A1 '^XFAIL' "$scratch/placement.log" || true
    pass "tst_placement on xcb: $(grep -E '^Totals:' "$scratch/placement.log")"
else
    cat "$scratch/placement.log" >&2
    fail "tst_placement on xcb"
fi
# A run that skipped everything would check nothing.
if grep -q '^SKIP' "$scratch/placement.log"; then
    grep '^SKIP' -A2 "$scratch/placement.log" >&2
    fail "tst_placement skipped on xcb"
fi
end_checks
