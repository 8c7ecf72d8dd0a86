#!/usr/bin/env bash
# shellcheck disable=SC2015  # pass only prints: "CHECK && pass || fail" is an if-then-else here
# The program's two arguments: --help and --version answer on standard output
# and end with 0 before any window (no display is reachable here, so a window
# would fail); any other argument is ignored and the board window runs.
# Usage: commandline_test.sh PROGRAM VERSION
source "$(dirname "$0")/common.sh"
program=$1
expected_version=$2
[ -x "$program" ] || abort "the program is not built: $program"
need timeout

export XDG_CONFIG_HOME="$scratch/config"
settings="$XDG_CONFIG_HOME/mivaro/Noteria.conf"
mkdir -p "$scratch/folder"
cd "$scratch/folder"

# No display at all: a program that made its window here would abort.
no_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20 "$program" "$@"
}

version=$(no_display --version) && pass "--version exits 0" || fail "--version exit status $?"
expect_equal "--version" "ノテリア $expected_version" "$version"

help=$(no_display --help) && pass "--help exits 0" || fail "--help exit status $?"
for wanted in "使い方: noteria" "Usage: noteria" "board.txt" "mivaro/Noteria.conf" "--version"; do
    [[ "$help" == *"$wanted"* ]] && pass "--help mentions $wanted" || fail "--help lacks [$wanted]: $help"
done
expect_equal "--help among other arguments" "$help" "$(no_display -x --help --version)"
[ ! -e "$settings" ] && pass "no settings written without a window" || fail "settings written: $settings"

# Any other argument opens the board window as usual: with no note and a
# one-second countdown it closes by itself, and closing writes the settings.
mkdir -p "$(dirname "$settings")"
printf '[General]\nCloseShortTime=1\n' >"$settings"
if QT_QPA_PLATFORM=offscreen timeout 30 "$program" --unknown -h extra >"$scratch/run.log" 2>&1; then
    pass "other arguments: the window ran and closed by itself"
else
    fail "other arguments: exit status $?: $(cat "$scratch/run.log")"
fi
grep -q '^WindowWidth=' "$settings" && pass "other arguments: settings saved on close" \
    || fail "other arguments: the window did not run: $(cat "$settings")"

end_checks
