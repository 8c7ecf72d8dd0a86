#!/usr/bin/env bash
# Measures, on the real program, how long another program's change to
# board.txt can go unnoticed by a save: from the save's last look at the file
# (the stat() of board.txt) to the end of the rename that puts the new note in
# its place. Notes of 1 KB, 1 MB and 8 MB in UTF-8, UTF-16LE, Shift_JIS and
# EUC-JP; each is written, left 2.5 s (so that its times are settled, as for
# any note the user has read and edited), shown, edited by one key and saved
# with Ctrl+S under strace -tt -T. Prints a Markdown table.
#
#   [NOTERIA_BUILD=build folder] scripts/try/measure-last-look.sh [runs per note, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
runs=${1:-5}
build=$(realpath -m "${NOTERIA_BUILD:-$root/build/release}")

"$root/scripts/deps.sh" xvfb openbox xdotool strace
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target noteria -j "$(nproc)" >/dev/null

start_desktop 1024x768
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LANG=ja_JP.UTF-8
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The notes, all written first, then left to settle together.
python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
line = "今日の予定：十時から会議、資料は共有フォルダーにあります。昼は社食、午後は来客対応。\r\n"
codecs = {"UTF-8": ("utf-8", b""), "UTF-16LE": ("utf-16-le", b"\xff\xfe"),
          "Shift_JIS": ("cp932", b""), "EUC-JP": ("euc-jp", b"")}
sizes = {"1 KB": 1024, "1 MB": 1024 * 1024, "8 MB": 8 * 1024 * 1024 - 65536}
for size_name, size in sizes.items():
    for name, (codec, mark) in codecs.items():
        one = line.encode(codec)
        folder = os.path.join(work, "notes", size_name.replace(" ", ""), name)
        os.makedirs(folder)
        with open(os.path.join(folder, "board.txt"), "wb") as f:
            f.write(mark + one * max(1, (size - len(mark)) // len(one)))
PY

measure() {   # folder → one line, in microseconds: from the stat's start to the rename's start, the rename, both
    local folder=$1
    cd "$folder"
    strace -f -tt -T -e trace=newfstatat,statx,stat,rename,renameat,renameat2 -o "$folder/trace" \
        "$build/app/noteria" &
    local tracer=$!
    local window
    window=$(wait_window 'ノテリア' 200) || exit 1
    sleep 1
    xdotool windowactivate --sync "$window"
    xdotool key --window "$window" Return
    sleep 0.3
    xdotool type --window "$window" -- 'x'
    xdotool key --window "$window" ctrl+s
    for _ in $(seq 100); do grep -q 'rename(".*board.txt\.' "$folder/trace" 2>/dev/null && break; sleep 0.1; done
    sleep 0.5
    local program
    program=$(pgrep -P "$tracer" | head -1 || true)
    [ -z "$program" ] || kill -9 "$program" 2>/dev/null || true
    wait "$tracer" 2>/dev/null || true
    python3 - "$folder/trace" <<'PY'
import re, sys
def seconds(stamp):
    h, m, s = stamp.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)
last_look = None
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    m = re.match(r"\d+\s+(\S+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+).*<([\d.]+)>", line)
    if not m:
        continue
    stamp, call, args, result, took = m.groups()
    if call in ("newfstatat", "statx", "stat") and '"board.txt"' in args:
        last_look = (seconds(stamp), float(took))
    elif call.startswith("rename") and re.search(r'"board\.txt\.\w+", .*"board\.txt"', args):
        start = seconds(stamp)
        print("%.0f %.0f %.0f" % ((start - last_look[0]) * 1e6, float(took) * 1e6,
                                  (start + float(took) - last_look[0]) * 1e6))
        break
PY
    cd "$work"
}

echo "| note | encoding | last look → rename begins | the rename itself | last look → rename done | runs |"
echo "|---|---|---:|---:|---:|---:|"
for size in 1KB 1MB 8MB; do
    for name in UTF-8 UTF-16LE Shift_JIS EUC-JP; do
        folder="$work/notes/$size/$name"
        cp "$folder/board.txt" "$work/original"
        results=()
        for _ in $(seq "$runs"); do
            cp "$work/original" "$folder/board.txt"
            sleep 2.5
            results+=("$(measure "$folder")")
        done
        python3 - "$size" "$name" "${results[@]}" <<'PY'
import statistics, sys
size, name, *rows = sys.argv[1:]
cols = [[float(r.split()[i]) for r in rows if r] for i in range(3)]
print("| %s | %s | %s | %d |" % (size.replace("KB", " KB").replace("MB", " MB"), name,
      " | ".join("%.0f µs" % statistics.median(c) for c in cols), len(cols[0])))
PY
    done
done
