#!/usr/bin/env bash
# Tries what the settings file holds after a real run: a built noteria on Xvfb
# with openbox, in a fresh home each time, closed with Esc from display mode
# as a user would. Each run's file is compared byte for byte with the one
# expected, and kept in the output folder for comparing two builds:
#
#   scripts/try/try-settings-file-x11.sh [path/to/noteria] [output folder]
#
# Runs:
#  1. first run, no settings file: the seventeen defaults are written;
#  2. a complete file with a value for every setting: left as it was;
#  3. a damaged file (bad numbers, a colour that names none, a long
#     SystemSet, values missing): the bad and missing values are mended.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/check.sh"
noteria=$(realpath "${1:-$root/build/debug/app/noteria}")
out=${2:-${TMPDIR:-/tmp}/noteria-settings-file-try}
"$root/scripts/deps.sh" xvfb openbox xdotool
[ -x "$noteria" ] || { echo "no program at $noteria: build it first" >&2; exit 1; }
mkdir -p "$out"
source "$root/scripts/lib/xvfb.sh"
trap stop_started EXIT
start_desktop 1280x800

defaults='[General]
BackColor=clBtnFace
CloseLongTimeM=0
CloseLongTimeS=30
CloseShortTime=10
DateStyle=0
FontColor=clWindowText
FontName=ＭＳ Ｐゴシック
FontSize=12
SystemSet=F
TimeStyle=0
WindowHeight=220
WindowWidth=515
dl1=0
dl2=0
dl3=0
tl1=0
tl2=0'
# "$00123456" is a colour text, not a variable.
# shellcheck disable=SC2016
known='[General]
BackColor=clInfoBk
CloseLongTimeM=2
CloseLongTimeS=45
CloseShortTime=15
DateStyle=3
FontColor=$00123456
FontName=ＭＳ 明朝
FontSize=20
SystemSet=T
TimeStyle=1
WindowHeight=768
WindowWidth=1024
dl1=-4
dl2=5
dl3=6
tl1=7
tl2=8'
damaged='[General]
FontSize=big
DateStyle=two
CloseLongTimeM=61
SystemSet=TRUE
FontColor=clRainbow
dl2=3'
mended='[General]
BackColor=clBtnFace
CloseLongTimeM=1
CloseLongTimeS=30
CloseShortTime=10
DateStyle=0
FontColor=clWindowText
FontName=ＭＳ Ｐゴシック
FontSize=12
SystemSet=TRU
TimeStyle=0
WindowHeight=220
WindowWidth=515
dl1=0
dl2=3
dl3=0
tl1=0
tl2=0'

# run NAME SEED EXPECTED: one run in a fresh home whose settings file holds
# SEED (none when empty); the file afterwards must be EXPECTED.
run() {
    local name=$1 seed=$2 expected=$3
    local home="$work/$name"
    local file="$home/.config/mivaro/Noteria.conf"
    mkdir -p "$home/.config/mivaro"
    [ -z "$seed" ] || printf '%s\n' "$seed" >"$file"
    (cd "$home" && XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
        exec "$noteria") >"$out/$name.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    local window
    window=$(wait_window ノテリア)
    xdotool windowactivate --sync "$window" key Escape
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: the window did not close on Esc"
        return
    fi
    cp "$file" "$out/$name.conf"
    if cmp -s "$file" <(printf '%s\n' "$expected"); then
        pass "$name: $(wc -c <"$file") bytes as expected"
    else
        fail "$name: the settings file differs"
        diff <(printf '%s\n' "$expected") "$file" >&2 || true
    fi
}

run first-run "" "$defaults"
run complete "$known" "$known"
run damaged "$damaged" "$mended"
echo "settings files kept in $out"
end_checks
