#!/usr/bin/env bash
# Installs what is missing, builds ノテリア and runs every test (offscreen, no
# display needed); then builds the same tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them again; then runs each fuzz harness
# for a short while. Ends with the summary of the fuzz runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
jobs=$(nproc)

# fonts-urw-base35: symbol fonts, which the font dialog must not offer.
"$root/scripts/deps.sh" clang libclang-rt-14-dev fonts-urw-base35
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs")

echo "== The tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The desktop checks (package, lintian, compositor) ran above; they add no
# sanitizer coverage and the package would be compiled a second time.
ctest --preset asan -j "$jobs" -LE desktop

echo "== Fuzzing, 30 s a harness (longer runs: scripts/fuzz.sh SECONDS)"
"$root/scripts/fuzz.sh" 30
