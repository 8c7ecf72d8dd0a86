#!/usr/bin/env bash
# Start-up and close benchmark: builds ノテリア and a bare Qt window (Release)
# and times both, interleaved, as the user sees them: from process start to
# their first window mapped by the X server, to the end of the first burst of
# drawing into it, their resident memory one second after the map, and the
# close from an Esc key press to the process's exit. Notes of 1 KB, 1 MB and
# 8 MB (about the largest the window accepts), and three notes past its limits
# (map and memory only: the window then maps its memo-size report). With
# --cold, the 1 KB note again with the page cache dropped before every start
# (root only). Then times entering edit mode on the 8 MB note, and counts the
# wake-ups of each program left idle in display mode (the program with its
# countdown off and on). Runs under its own Xvfb when there is no display.
# With --idle, only the idle rows.
#
#   scripts/bench.sh [--cold | --idle] [runs per program and note, default 21] [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/lib/xvfb.sh"
cold=0
idle_only=0
if [ "${1:-}" = --cold ]; then
    cold=1
    shift
elif [ "${1:-}" = --idle ]; then
    idle_only=1
    shift
fi
runs=${1:-21}
build=$(realpath -m "${2:-$root/build/bench}")
large_runs=5

"$root/scripts/deps.sh" xvfb libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOTERIA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target noteria bare_window map_stopwatch bench_editmode -j "$(nproc)" >/dev/null

work=$(mktemp -d)
temp_dirs+=("$work")
trap stop_started EXIT

# One display for the whole run: both programs meet the same server.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb "$work" 1280x1024
fi
# A settings store of its own (the defaults), so the user's does not count.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Whole lines of Japanese text, CR LF, up to the size asked for.
make_note() { # folder bytes
    mkdir -p "$1"
    LC_ALL=C awk -v limit="$2" 'BEGIN {
        line = "今日は燃えるゴミの日です。八時までに出してください。会議は十時から。\r"
        size = length(line) + 1   # bytes, in the C locale
        for (n = 0; n + size <= limit; n += size) print line
    }' </dev/null >"$1/board.txt"
}
make_note "$work/1KB" 1000
make_note "$work/1MB" 1000000
make_note "$work/8MB" 8000000
# Large notes: a million empty lines, 200 000 short lines, one 15 MB line.
mkdir -p "$work/1M-empty" "$work/200k-short" "$work/15MB-line"
LC_ALL=C awk 'BEGIN { for (n = 0; n < 1000000; n++) printf "\r\n" }' >"$work/1M-empty/board.txt"
LC_ALL=C awk 'BEGIN { for (n = 0; n < 200000; n++) printf "買い物 %d\r\n", n }' >"$work/200k-short/board.txt"
LC_ALL=C awk 'BEGIN { s = "あいうえおかきくけこ"; while (length(s) < 15000000) s = s s; printf "%s", substr(s, 1, 15000000) }' \
    >"$work/15MB-line/board.txt"

stopwatch="$build/bench/map_stopwatch"
program="$build/app/noteria"
bare="$build/bench/bare_window"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

drop_page_cache() { sync; echo 3 >/proc/sys/vm/drop_caches; }

measure() { # label binary results-file drop-cache stopwatch-options...
    local label=$1 binary=$2 results=$3 drop=$4 out
    shift 4
    [ "$drop" = 1 ] && drop_page_cache
    out=$("$stopwatch" "$@" "$binary" 2>"$work/stopwatch.err") || {
        echo "$label: $(cat "$work/stopwatch.err")" >&2
        return 0
    }
    echo "$out" | sed -E 's/map_ms=([-0-9.]+) painted_ms=([-0-9.]+) rss_kb=([-0-9]+) close_ms=([-0-9.]+)/\1 \2 \3 \4/' >>"$results"
}

# One line per measure: medians, ratio program / bare, and the target if any.
report() { # note column name scale target
    local pv bv
    pv=$(cut -d' ' -f"$2" "$work/program" | median)
    bv=$(cut -d' ' -f"$2" "$work/bare" | median)
    awk -v note="$1" -v name="$3" -v p="$pv" -v b="$bv" -v scale="$4" -v target="$5" 'BEGIN {
        ratio = b > 0 ? p / b : 0
        verdict = target == "" ? "" : sprintf("<= %.2f %s", target, ratio <= target ? "met" : "MISSED")
        printf "%-11s %-11s %11.1f %11.1f %7.3f  %s\n", note, name, p / scale, b / scale, ratio, verdict
    }'
}

run_note() { # note label runs drop-cache with-close painted-target map-target memory-target close-target
    local note=$1 label=$2 count=$3 drop=$4 closing=$5
    local options=()
    [ "$closing" = 1 ] || options=(--no-close)
    cd "$work/$note"
    : >"$work/program"; : >"$work/bare"
    # One unmeasured start each: the file cache warm, the settings file written.
    "$stopwatch" --settle-ms 0 "$program" >/dev/null 2>&1 || true
    "$stopwatch" --settle-ms 0 "$bare" >/dev/null 2>&1 || true
    for i in $(seq "$count"); do
        # Alternating which goes first cancels any drift between the two.
        if [ $((i % 2)) -eq 1 ]; then
            measure program "$program" "$work/program" "$drop" "${options[@]}"
            measure bare "$bare" "$work/bare" "$drop" "${options[@]}"
        else
            measure bare "$bare" "$work/bare" "$drop" "${options[@]}"
            measure program "$program" "$work/program" "$drop" "${options[@]}"
        fi
    done
    if [ ! -s "$work/program" ] || [ ! -s "$work/bare" ]; then
        echo "$label: no complete run"
        return
    fi
    report "$label" 1 "map ms" 1 "$7"
    report "$label" 2 "painted ms" 1 "$6"
    [ "$drop" = 1 ] && return
    report "$label" 3 "memory MB" 1024 "$8"
    [ "$closing" = 1 ] && report "$label" 4 "close ms" 1 "$9"
    return 0
}

# Idle: how often each program is woken while it waits in display mode,
# counted as its threads' voluntary context switches (each one a sleep the
# thread was later woken from: a timer, a notice, an X event) over 30 s, from
# /proc/PID/task/*/status. The count needs no tracer, which would itself
# change the timing, and takes in every thread (Qt's X event reader as well
# as the event loop). Each thread is counted by its own difference, so that
# one ending in between takes nothing away; the 35 s before the count let
# the start-up's pooled threads expire (Qt keeps them 30 s).
idle_settle_s=35
idle_window_s=30
idle_runs=3
switches() { # pid: "thread count" lines
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null)"
    done
}
idle_once() { # binary settings → wake-ups per second
    local binary=$1 pid
    mkdir -p "$XDG_CONFIG_HOME/mivaro"
    printf '[General]\n%s\n' "$2" >"$XDG_CONFIG_HOME/mivaro/Noteria.conf"
    "$binary" >/dev/null 2>&1 &
    pid=$!
    sleep "$idle_settle_s"
    switches "$pid" >"$work/switches-before"
    sleep "$idle_window_s"
    switches "$pid" >"$work/switches-after"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v s="$idle_window_s" 'NR == FNR { before[$1] = $2; next }
        $2 != "" { n += $2 - before[$1] } END { printf "%.3f\n", n / s }' \
        "$work/switches-before" "$work/switches-after"
}
idle_rows() {
    local i off on still
    cd "$work/1KB"
    : >"$work/idle-off"; : >"$work/idle-on"; : >"$work/idle-bare"
    for i in $(seq "$idle_runs"); do
        # The countdown off is the default with a note; on, it runs 30 minutes.
        idle_once "$program" "SystemSet=F" >>"$work/idle-off"
        idle_once "$program" $'SystemSet=T\nCloseLongTimeM=30' >>"$work/idle-on"
        idle_once "$bare" "" >>"$work/idle-bare"
    done
    off=$(median <"$work/idle-off")
    on=$(median <"$work/idle-on")
    still=$(median <"$work/idle-bare")
    printf '%-11s %-11s %11s %11s %7s  %s\n' note measure program bare "" target
    awk -v p="$off" -v b="$still" 'BEGIN { printf "%-11s %-11s %11.2f %11.2f %7s  <= 0.10 %s\n", "idle", "wakeups/s", p, b, "", p <= 0.10 ? "met" : "MISSED" }'
    awk -v p="$on" -v b="$still" 'BEGIN { printf "%-11s %-11s %11.2f %11.2f %7s  <= 1.10 %s\n", "idle count", "wakeups/s", p, b, "", p <= 1.10 ? "met" : "MISSED" }'
    echo "idle: medians of $idle_runs runs of ${idle_window_s} s each in display mode, ${idle_settle_s} s after the start;"
    echo "the threads' voluntary context switches a second; 'idle count': the program with its countdown on"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
if [ "$idle_only" = 1 ]; then
    idle_rows
    echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
    exit 0
fi
printf '%-11s %-11s %11s %11s %7s  %s\n' note measure program bare ratio target
#        note        label        runs           drop close painted map  memory close
run_note 1KB         "1 KB"       "$runs"        0    1     1.05    1.10 1.05   1.10
run_note 1MB         "1 MB"       "$runs"        0    1     ""      1.10 1.10   ""
run_note 8MB         "8 MB"       "$runs"        0    1     ""      1.10 1.10   ""
run_note 1M-empty    "1M empty"   "$large_runs"  0    0     ""      ""   ""     ""
run_note 200k-short  "200k short" "$large_runs"  0    0     ""      ""   ""     ""
run_note 15MB-line   "15MB line"  "$large_runs"  0    0     ""      ""   ""     ""
if [ "$cold" = 1 ]; then
    if [ "$(id -u)" -eq 0 ] && (echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
        run_note 1KB "1 KB cold" "$runs" 1 0 1.05 1.05 "" ""
    else
        echo "1 KB cold: skipped: cannot drop the page cache (needs root: sync; echo 3 > /proc/sys/vm/drop_caches)"
    fi
fi
idle_rows
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "medians of $runs runs each ($large_runs for the large notes), interleaved; map and painted: from process start"
echo "to the first window mapped and to the end of the first burst of drawing into it (150 ms quiet);"
echo "memory: VmRSS 1 s after the map; close: from Esc to the process's exit, settings written"

cd "$work"
"$build/bench/bench_editmode" 2>&1 | grep -E 'QINFO|FAIL' | sed 's/^QINFO *: [^ ]* //'
