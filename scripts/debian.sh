#!/usr/bin/env bash
# Builds ノテリア and runs every test of ctest (offscreen and desktop) on
# another Debian release from any Debian machine: Debian 12 "bookworm" (Qt 6.4,
# GCC 12, ICU 72) or Debian 13 "trixie" (Qt 6.8, GCC 14, ICU 76), in a system
# made once with debootstrap and kept outside the source tree (a second run
# does not download it again; deps.sh inside installs what the source asks for
# since, and a weekly upgrade keeps it current). The source is mounted
# read-only at /src inside it and built in /build inside it.
#
# What a chroot lacks (/proc, /dev, /sys, /run, /tmp, the name server) is
# mounted in a mount and process namespace of this script's own: when it
# ends, however it ends, the mounts vanish with the namespace and every
# process started inside is ended; nothing is unmounted on the machine.
#
#   scripts/debian.sh 12|13                   deps, build, ctest (a pass of scripts/test.sh)
#   scripts/debian.sh 12|13 COMMAND [ARG...]  runs COMMAND inside, as root, in /src
#
# Exit status 77, after one line saying why, when the system cannot be made
# or entered here: no root, no namespaces (a container), / not a mount point
# (a plain chroot), no mirror.
# NOTERIA_SYSTEMS: the folder the systems are kept in, as noteria-debian12 and
# noteria-debian13 (default /var/tmp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
release=${1:-}
case $release in
    12) suite=bookworm ;;
    13) suite=trixie ;;
    *) echo "usage: $0 12|13 [COMMAND [ARG...]]" >&2; exit 2 ;;
esac
shift
systems=${NOTERIA_SYSTEMS:-/var/tmp}
mirror=${NOTERIA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cannot() {
    echo "Debian $release system: $*" >&2
    exit 77
}

if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || cannot "not run: root is needed (chroot, mounts) and sudo is missing"
    exec sudo env NOTERIA_SYSTEMS="$systems" NOTERIA_DEBIAN_MIRROR="$mirror" CI="${CI:-}" "$0" "$release" "$@"
fi
system=${systems%/}/noteria-debian$release
case $system in
    /*/*) ;;
    *) echo "NOTERIA_SYSTEMS must be an absolute path: $systems" >&2; exit 2 ;;
esac

# The namespaces below need a machine that lets root make them, with / a
# mount point of its own: tried before anything is downloaded.
if ! probe=$(unshare --mount --pid --fork --propagation private -- true 2>&1); then
    cannot "cannot be entered here: ${probe##*$'\n'}"
fi

# The mount points at or under DIR, deepest first.
mounts_under() {
    findmnt -rn -o TARGET | awk -v dir="$1" '$0 == dir || index($0, dir "/") == 1' | sort -r
}

# A creation that was cut short is made again from the start: debootstrap
# works in DIR.partial, which becomes DIR only once complete.
if [ ! -d "$system" ]; then
    command -v debootstrap >/dev/null || "$root/scripts/deps.sh" --debootstrap \
        || cannot "cannot be made: debootstrap is missing and could not be installed"
    partial="$system.partial"
    if [ -e "$partial" ]; then
        # debootstrap mounts /proc and /sys inside while it works; a killed one may leave them.
        for mount in $(mounts_under "$partial"); do umount -l "$mount"; done
        [ -z "$(mounts_under "$partial")" ] || { echo "still mounted under $partial" >&2; exit 1; }
        rm -rf --one-file-system -- "$partial"
    fi
    echo "== Making a Debian $release system in $system (debootstrap, once)"
    mkdir -p "$(dirname "$system")"
    if ! debootstrap --variant=minbase "$suite" "$partial" "$mirror" >"$system.log" 2>&1; then
        tail -20 "$system.log" >&2
        cannot "cannot be made: debootstrap failed, see $system.log"
    fi
    mv -T -- "$partial" "$system"
fi

# No init runs in there: packages must not try to start their services.
printf '#!/bin/sh\nexit 101\n' >"$system/usr/sbin/policy-rc.d"
chmod 755 "$system/usr/sbin/policy-rc.d"
cp -L /etc/resolv.conf "$system/etc/resolv.conf"
mkdir -p "$system/src" "$system/build"
# The build tree serves one source tree: ninja judges by time stamps, and the
# files of another tree at /src may be older than what was built from the last.
if [ "$(cat "$system/build/.source" 2>/dev/null)" != "$root" ]; then
    find "$system/build" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system -- {} +
    printf '%s\n' "$root" >"$system/build/.source"
fi

jobs=$(nproc)
if [ $# -eq 0 ]; then
    # shellcheck disable=SC2016  # expanded by the shell inside the system
    set -- bash -c '
        set -euo pipefail
        # Kept up to date with the release: its point releases and security
        # fixes, once a week at most.
        if [ -z "$(find /var/lib/apt/lists -maxdepth 0 -mtime -7)" ]; then
            echo "== Updating the Debian $(cat /etc/debian_version) system"
            apt-get -o DPkg::Lock::Timeout=600 update -qq
            DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 upgrade -y -qq >/dev/null
        fi
        scripts/deps.sh --tests
        qt=$(dpkg-query -W -f="\${Version}" libqt6core6t64 libqt6core6 2>/dev/null | cut -d+ -f1) || true
        echo "== Debian $(cat /etc/debian_version) (Qt $qt): building in /build"
        cmake -S /src -B /build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
        cmake --build /build -j '"$jobs"'
        cd /build
        ctest --output-on-failure -j '"$jobs"''
fi

# Inside the namespaces: mount, change root, run. Process 1 of the new
# process namespace is the command itself.
export system root
# shellcheck disable=SC2016  # expanded inside the new namespaces, from the exported variables
unshare --mount --pid --fork --propagation private -- bash -c '
    set -euo pipefail
    mount -t proc proc "$system/proc"
    mount --rbind /dev "$system/dev"     # /dev/pts and /dev/shm with it
    mount --rbind /sys "$system/sys"
    mount -t tmpfs -o mode=755 tmpfs "$system/run"
    mount -t tmpfs -o mode=1777 tmpfs "$system/tmp"
    mount --bind "$root" "$system/src"
    mount -o remount,bind,ro "$system/src"
    install -d -m 700 "$system/run/user/0"
    exec chroot "$system" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin XDG_RUNTIME_DIR=/run/user/0 \
        bash -c "cd /src && exec \"\$@\"" bash "$@"
' bash "$@"
