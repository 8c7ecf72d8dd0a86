#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a while, starting from its
# committed seed corpus (fuzz/corpus/<harness>). New inputs go to
# build/fuzz/corpus/<harness>, inputs that break something to build/fuzz/artifacts.
#
#   scripts/fuzz.sh [seconds per harness, default 30] [harness...]
#
# FUZZ_BUILD_DIR names another build folder than build/fuzz.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${1:-30}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    # Every harness: a file fuzz/fuzz_<name>.cpp, as fuzz/CMakeLists.txt finds them.
    for source in "$root"/fuzz/fuzz_*.cpp; do
        name=${source##*/fuzz_}
        harnesses+=("${name%.cpp}")
    done
fi

"$root/scripts/deps.sh" --sanitizers
cd "$root"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_harnesses -j "$(nproc)" >"$build/build.log" 2>&1 \
    || { grep -m 20 -E '^FAILED: |error' "$build/build.log" || tail -20 "$build/build.log"; exit 1; }

mkdir -p "$build/artifacts"
# The settings harness writes a settings file per input; memory is faster than disk.
[ -w /dev/shm ] && export TMPDIR=/dev/shm

passed=0
failed=0
count_files() { find "$1" -mindepth 1 -maxdepth 1 | wc -l; }

for harness in "${harnesses[@]}"; do
    corpus="$build/corpus/$harness"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$build/artifacts/$harness-")
    [ -f "$root/fuzz/dict/$harness.dict" ] && options+=(-dict="$root/fuzz/dict/$harness.dict")
    sanitizer=()
    if [ "$harness" = settings ]; then
        # QSettings keeps every file it has read: by design, not a leak worth a
        # leak check after each input. A damaged "@Variant(...)" value makes Qt
        # ask for gigabytes it never touches: the C library answers with a
        # null pointer, which Qt handles, where the sanitizer's allocator and
        # libFuzzer's allocation limit would stop the run.
        options+=(-detect_leaks=0 -malloc_limit_mb=65536)
        sanitizer=(ASAN_OPTIONS=allocator_may_return_null=1)
    fi
    log="$build/fuzz_$harness.log"
    if env "${sanitizer[@]}" "$build/fuzz/fuzz_$harness" "${options[@]}" "$corpus" "$root/fuzz/corpus/$harness" \
        >"$log" 2>&1; then
        passed=$((passed + 1))
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$harness: passed, ${runs:-?} inputs in ${seconds} s, corpus $(count_files "$corpus") new + $(count_files "$root/fuzz/corpus/$harness") seeds"
    else
        failed=$((failed + 1))
        echo "fuzz_$harness: FAILED"
        grep -E -A1 'invariant broken' "$log" | head -4 || true
        grep -E 'runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer: (timeout|out-of-memory))|Test unit written' \
            "$log" | head -4 || true
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
