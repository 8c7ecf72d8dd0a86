#!/usr/bin/env bash
# Builds the Debian package of ノテリア as Debian builds its own: the program
# compiled and linked with the flags of dpkg-buildflags (every hardening
# feature on: fortify, stack protector, relro, bind now, PIE), stripped, then
# packed by CPack. Installs the Debian packages it misses first. Prints the
# path of the .deb, named by its version (<version>~deb13u1 on Debian 13).
#
#   scripts/package.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
#
# Defaults: build/package and the build folder itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/package}
output=${2:-$build}
"$root/scripts/deps.sh" --package

# From the source root, so that the flags map its path to "." in the binary.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

mkdir -p "$build"
# Build type None: the flags above are the only ones, as in a Debian build.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >"$build.configure.log" 2>&1 \
    || { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build" --target noteria -j "$(nproc)" >"$build.build.log" 2>&1 \
    || { tail -40 "$build.build.log" >&2; exit 1; }
mkdir -p "$output"
cpack -G DEB -B "$output" --config "$build/CPackConfig.cmake" >"$build.cpack.log" 2>&1 \
    || { cat "$build.cpack.log" >&2; exit 1; }
rm -rf "$output/_CPack_Packages"
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$build.cpack.log"
