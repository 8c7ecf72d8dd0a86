#!/usr/bin/env bash
# Installs what is missing, builds ノテリア and runs every test (offscreen, no
# display needed, and the desktop checks); then the same on Debian 13 (Qt 6.8)
# in a Debian 13 system kept under /var/tmp (scripts/debian.sh 13); then builds
# the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them
# again; then runs each fuzz harness for a short while. Ends with the summary
# of every pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"
jobs=$(nproc)
logs="$root/build/logs"
mkdir -p "$logs"
# A pass that fails does not stop the next ones; the command fails at the end.
failed=()

# The font dialog's tests: symbol fonts (URW), which it must not offer, and
# DejaVu Sans, which it must (not installed by a minimal system).
"$root/scripts/deps.sh" --sanitizers fonts-urw-base35 fonts-dejavu-core debootstrap
echo "== Debian $(cat /etc/debian_version): the tests"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$logs/tests.log" || failed+=("Debian $(cat /etc/debian_version)")

echo "== The tests again on Debian 13 (Qt 6.8), in a Debian 13 system of their own"
"$root/scripts/debian.sh" 13 2>&1 | tee "$logs/debian13.log" || failed+=("Debian 13")

echo "== The tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The desktop checks (package, lintian, compositor) ran above; they add no
# sanitizer coverage and the package would be compiled a second time.
ctest --preset asan -j "$jobs" -LE desktop 2>&1 | tee "$logs/asan.log" || failed+=(sanitizers)

echo "== Fuzzing, 30 s a harness (longer runs: scripts/fuzz.sh SECONDS)"
"$root/scripts/fuzz.sh" 30 || failed+=(fuzzing)

# ctest's closing lines of each pass: the count, the time by label, what failed.
summary() { sed -n '/tests passed, /,$p' "$1" | grep -v '^$'; }
echo "== Summary"
echo "Debian $(cat /etc/debian_version) (Qt $(dpkg-query -W -f='${Version}' libqt6core6 libqt6core6t64 2>/dev/null | cut -d+ -f1)):"
summary "$logs/tests.log"
echo "Debian 13 (Qt 6.8), in ${NOTERIA_SYSTEMS:-/var/tmp}/noteria-debian13:"
summary "$logs/debian13.log"
echo "Sanitizers (Debian $(cat /etc/debian_version)):"
summary "$logs/asan.log"
if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
