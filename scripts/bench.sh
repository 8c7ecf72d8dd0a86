#!/usr/bin/env bash
# Start-up benchmark: builds ノテリア and a bare Qt window (Release) and times
# both from process start to their first window mapped by the X server, and
# their resident memory one second later, interleaved, with notes of 1 KB, 1 MB
# and 10 MB. Then times entering edit mode on the 10 MB note. Runs under its own
# Xvfb when there is no display.
#
#   scripts/bench.sh [runs per program and note, default 15] [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
build=${2:-$root/build/bench}

"$root/scripts/deps.sh" xvfb libxcb1-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOTERIA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target noteria bare_window map_stopwatch bench_editmode -j "$(nproc)" >/dev/null

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# One display for the whole run: both programs meet the same server.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
if [ -z "${DISPLAY:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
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
make_note "$work/10MB" 10000000

stopwatch="$build/bench/map_stopwatch"
program="$build/app/noteria"
bare="$build/bench/bare_window"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() { # label binary results-file
    local out
    out=$("$stopwatch" "$2" 2>/dev/null) || { echo "$1 failed to show a window" >&2; exit 1; }
    echo "$out" | sed -E 's/map_ms=([0-9.]+) rss_kb=([0-9]+)/\1 \2/' >>"$3"
}

printf '%-6s %12s %12s %7s %12s %12s %7s\n' note "program ms" "bare ms" ratio "program MB" "bare MB" ratio
for note in 1KB 1MB 10MB; do
    cd "$work/$note"
    : >"$work/program"; : >"$work/bare"
    # One unmeasured start each, so that both find the file cache warm.
    "$stopwatch" --settle-ms 0 "$program" >/dev/null 2>&1
    "$stopwatch" --settle-ms 0 "$bare" >/dev/null 2>&1
    for i in $(seq "$runs"); do
        # Alternating which goes first cancels any drift between the two.
        if [ $((i % 2)) -eq 1 ]; then
            measure program "$program" "$work/program"; measure bare "$bare" "$work/bare"
        else
            measure bare "$bare" "$work/bare"; measure program "$program" "$work/program"
        fi
    done
    pt=$(cut -d' ' -f1 "$work/program" | median); bt=$(cut -d' ' -f1 "$work/bare" | median)
    pm=$(cut -d' ' -f2 "$work/program" | median); bm=$(cut -d' ' -f2 "$work/bare" | median)
    awk -v n="$note" -v pt="$pt" -v bt="$bt" -v pm="$pm" -v bm="$bm" 'BEGIN {
        printf "%-6s %12.1f %12.1f %7.3f %12.1f %12.1f %7.3f\n", n, pt, bt, pt / bt, pm / 1024, bm / 1024, pm / bm
    }'
done
echo "medians of $runs runs each, interleaved; time from process start to the first window mapped, memory VmRSS 1 s later"
echo "targets: start-up <= 1.10 x and memory <= 1.15 x the bare window with 1 KB; <= 1.1 x with 1 MB and 10 MB"

cd "$work"
"$build/bench/bench_editmode" 2>&1 | grep -E 'QINFO|FAIL' | sed 's/^QINFO *: [^ ]* //'
