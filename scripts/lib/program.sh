# shellcheck shell=bash
# The program a try-it script runs: $NOTERIA_PROGRAM when set, else a
# Release build of the source tree at ROOT (made or brought up to date).
#
#   program=$(tried_program "$root")
tried_program() {
    if [ -n "${NOTERIA_PROGRAM:-}" ]; then
        realpath "$NOTERIA_PROGRAM"
        return
    fi
    local build="$1/build/release"
    cmake -S "$1" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$build" --target noteria -j "$(nproc)" >/dev/null
    echo "$build/app/noteria"
}
