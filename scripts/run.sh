#!/usr/bin/env bash
# Installs what building and running need, builds ノテリア and starts it in
# the current directory, so that it shows the board.txt found there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo "
    cat >&2 <<EOF
ノテリアはウインドウを表示するプログラムです。ディスプレイが見つかりません (DISPLAY も WAYLAND_DISPLAY も設定されていません)。
No display found: start it from a terminal of your desktop session (or over ssh -X).
Without a desktop, on a virtual X display (the window is not seen; with no board.txt it closes after 10 s):
    ${sudo}apt-get install xvfb xauth && xvfb-run -a $0
EOF
    exit 1
fi

"$root/scripts/deps.sh"
echo "== Building the program in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target noteria -j "$(nproc)"
exec "$build/app/noteria"
