#!/usr/bin/env bash
# Installs what is missing, builds ノテリア and runs every test, in four passes:
#   1. the tests on this machine (offscreen, no display needed, and the desktop checks);
#   2. the same on the other supported release, Debian 13 from Debian 12 and
#      Debian 12 from Debian 13, in a system of its own kept under /var/tmp
#      (scripts/debian.sh);
#   3. the tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. each fuzz harness for a short while.
# Every pass runs whatever became of the ones before, and the last lines
# summarise each: ctest's closing lines, then one verdict a pass. The command
# fails when a pass failed. A pass that this machine cannot run (the other
# release's system cannot be made or entered: no namespaces in a container,
# / not a mount point in a plain chroot) is said to be not run; it fails the
# command only under CI=true, on a machine that must run it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
jobs=$(nproc)
logs="$root/build/logs"
mkdir -p "$logs"

# The installed one of Qt's core library under either release's name.
qt_version() {
    { dpkg-query -W -f='${db:Status-Abbrev} ${Version}\n' libqt6core6t64 libqt6core6 2>/dev/null || true; } \
        | awk '$1 == "ii" { sub(/\+.*/, "", $2); print $2; exit }'
}
here="Debian $(cat /etc/debian_version) (Qt $(qt_version))"
# The other supported release: 13 on 12, 12 on 13 (and on anything later).
other=12
[ "$(cut -d. -f1 /etc/debian_version)" = 12 ] && other=13

"$root/scripts/deps.sh" --tests --sanitizers \
    || { echo "FAILED: scripts/deps.sh could not install what the tests need" >&2; exit 1; }

# Each pass, its commands chained with && so that the first failure ends it.
pass_here() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null \
        && cmake --build "$build" -j "$jobs" \
        && (cd "$build" && ctest --output-on-failure -j "$jobs")
}
pass_other() {
    "$root/scripts/debian.sh" "$other"
}
pass_sanitizers() {
    # The desktop checks (package, lintian, compositor) ran in the first
    # pass; they add no sanitizer coverage and the package would be compiled
    # a second time.
    cd "$root" && cmake --preset asan >/dev/null \
        && cmake --build --preset asan -j "$jobs" \
        && ctest --preset asan -j "$jobs" -LE desktop
}
pass_fuzzing() {
    "$root/scripts/fuzz.sh" 30
}

names=()
logfiles=()
verdicts=()
# run_pass NAME LOG FUNCTION: runs the pass, its output also in build/logs/LOG.log.
run_pass() {
    local name=$1 log="$logs/$2.log" status=0 start=$SECONDS verdict
    echo "== $name"
    "$3" 2>&1 | tee "$log" || status=$?
    case $status in
        0) verdict=passed ;;
        77) verdict="not run" ;; # scripts/debian.sh: the system cannot be made or entered
        *) verdict=failed ;;
    esac
    names+=("$name")
    logfiles+=("$log")
    verdicts+=("$verdict ($(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s)")
}

run_pass "$here" tests pass_here
system="${NOTERIA_SYSTEMS:-/var/tmp}/noteria-debian$other"
run_pass "Debian $other, in $system" "debian$other" pass_other
# Named by what was built in there, once it was.
built=$(sed -n 's/^== \(Debian .*\): building in .*/\1/p' "$logs/debian$other.log" | head -1)
[ -z "$built" ] || names[1]="$built, in $system"
run_pass "Sanitizers, $here" asan pass_sanitizers
run_pass "Fuzzing, 30 s a harness" fuzz pass_fuzzing

# The closing lines of a pass's log: ctest's count, its time by label and
# what failed; the fuzz harnesses' lines; else the first errors (a build that
# failed), else the last line (why a pass was not run).
closing_lines() {
    if grep -q 'tests passed, ' "$1"; then
        sed -n '/tests passed, /,$p' "$1" | grep -v '^$'
    elif grep -qE '^fuzz(_[a-z]+)?: ' "$1"; then
        sed -n '/^fuzz_[a-z]*: /,$p' "$1"
    elif grep -qE '^FAILED: |: error: |^CMake Error|^E: ' "$1"; then
        grep -m 6 -E '^FAILED: |: error: |^CMake Error|^E: ' "$1"
    else
        tail -n 1 "$1"
    fi
}

echo "== Summary (each pass's log in build/logs/)"
for i in "${!names[@]}"; do
    echo "-- ${names[i]}"
    closing_lines "${logfiles[i]}"
done
failed=()
not_run=()
for i in "${!names[@]}"; do
    echo "${names[i]}: ${verdicts[i]}"
    case ${verdicts[i]} in
        failed*) failed+=("${names[i]}") ;;
        "not run"*) not_run+=("${names[i]}") ;;
    esac
done
# The passes, one after the other: "A; B".
listed() {
    local IFS=';' joined
    joined="$*"
    echo "${joined//;/; }"
}
if [ ${#not_run[@]} -gt 0 ]; then
    if [ "${CI:-}" = true ]; then
        failed+=("${not_run[@]/%/ (not run)}")
    else
        echo "NOT RUN (this machine cannot): $(listed "${not_run[@]}")"
    fi
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: $(listed "${failed[@]}")" >&2
    exit 1
fi
