#!/usr/bin/env bash
# Compares the character-set detectors uchardet and ICU's ucsdet on short
# Japanese notes in Shift_JIS and EUC-JP, next to the note decoder itself, and
# prints the table (Markdown).
#
#   scripts/encoding-eval.sh [build folder, default build/bench]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}

"$root/scripts/deps.sh" libuchardet-dev libxcb1-dev
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOTERIA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target bench_encodings -j "$(nproc)" >/dev/null
"$build/bench/bench_encodings"
