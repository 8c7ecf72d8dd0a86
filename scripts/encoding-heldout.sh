#!/usr/bin/env bash
# The note decoder on notes kept apart from those it was tuned on, written in
# every encoding a note may come in: prints the share read right by encoding
# and kind of note, and every miss (Markdown, as in docs/encodings.md), then
# each note edited and saved and read again at a fresh start, and, where nkf
# and uchardet are installed, their answers on the same files. The notes are
# bench/heldout3/notes.txt (the third held-out set), or the set given
# (bench/heldout2/notes.txt, bench/heldout/notes.txt and notes-final.txt: the
# earlier sets, all looked at while tuning).
#
#   scripts/encoding-heldout.sh [notes file] [build folder, default build/heldout]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
set_file=${1:-$root/bench/heldout3/notes.txt}
build=${2:-$root/build/heldout}

"$root/scripts/deps.sh" libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNOTERIA_BENCH=ON -DBUILD_TESTING=OFF \
    "${launcher[@]}" >/dev/null
cmake --build "$build" --target bench_heldout >/dev/null
notes=$(mktemp -d)
trap 'rm -rf "$notes"' EXIT
python3 "$root/bench/heldout/make-notes.py" "$notes" "$set_file"
"$build/bench/bench_heldout" "$notes" "$notes/results.tsv"
if command -v nkf >/dev/null && command -v uchardet >/dev/null; then
    echo
    python3 "$root/bench/heldout/reference-detectors.py" "$notes" "$notes/results.tsv"
fi
