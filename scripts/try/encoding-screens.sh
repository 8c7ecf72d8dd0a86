#!/usr/bin/env bash
# Shows each kind of note file in the real window, under its own Xvfb, and
# takes a screenshot of each: the text must read the same whatever the
# encoding of board.txt.
#
#   scripts/try/encoding-screens.sh [program, default build/test/app/noteria] [output folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
program=${1:-$root/build/test/app/noteria}
out=${2:-$root/build/encoding-screens}
fixtures="$root/tests/fixtures/boardcodec"

"$root/scripts/deps.sh" xvfb imagemagick
mkdir -p "$out"
work=$(mktemp -d)
temp_dirs+=("$work")
trap stop_started EXIT

start_xvfb "$work" 800x600

for fixture in utf8.txt utf16le-bom.txt shiftjis-20.txt eucjp-20.txt eucjp-halfwidth.txt utf8-broken-tail.txt \
        iso2022jp-20.txt utf16le-bare.txt utf16be-bare.txt shiftjis-eof.txt; do
    folder="$work/${fixture%.*}"
    mkdir -p "$folder/config" "$folder/runtime"
    chmod 700 "$folder/runtime"
    cp "$fixtures/$fixture" "$folder/board.txt"
    (cd "$folder" && XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$folder/runtime" "$program" &
     echo $! >"$folder/pid")
    sleep 3
    import -window root "$out/${fixture%.*}.png"
    pid=$(cat "$folder/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    echo "$out/${fixture%.*}.png"
done
