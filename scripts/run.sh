#!/usr/bin/env bash
# Installs what is missing, builds ノテリア and starts it in the current
# directory, so that it shows the board.txt found there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "ノテリアはウインドウを表示するプログラムです。ディスプレイが見つかりません (DISPLAY も WAYLAND_DISPLAY も設定されていません)。" >&2
    echo "No display found: start it from a desktop session, or under Xvfb (xvfb-run $0)." >&2
    exit 1
fi

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target noteria -j "$(nproc)"
exec "$build/app/noteria"
