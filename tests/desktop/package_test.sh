#!/usr/bin/env bash
# shellcheck disable=SC2015  # pass only prints: "CHECK && pass || fail" is an if-then-else here
# Builds the Debian package as scripts/package.sh does (Debian's build flags,
# in a build folder of its own beside the tests' build) into a scratch folder,
# checks its contents and its dependencies, shows its manual pages with man,
# and runs lintian on it: no error and no warning.
# Usage: package_test.sh BUILD_DIR PROGRAM PACKAGE_VERSION (<version>~deb12u1 on Debian 12)
source "$(dirname "$0")/common.sh"
build=$1
program=$2
version=$3
need cpack dpkg-deb dpkg-shlibdeps dpkg-buildflags dpkg-architecture dpkg-checkbuilddeps file objdump lintian man
[ -x "$program" ] || abort "the program is not built: $program"
root_dir=$(cd "$(dirname "$0")/../.." && pwd)

"$root_dir/scripts/package.sh" "$build/package" "$scratch" >"$scratch/package.log" 2>&1 \
    || { cat "$scratch/package.log" >&2; abort "scripts/package.sh failed"; }
packages=("$scratch"/*.deb)
[ -f "${packages[0]}" ] || abort "cpack made no .deb: $(ls "$scratch")"
deb=${packages[0]}
expect_equal "package file name" "noteria_${version}_$(dpkg --print-architecture).deb" "$(basename "$deb")"

dpkg-deb -c "$deb" | tee "$scratch/contents.txt"
for path in ./usr/bin/noteria ./usr/bin/noteria-autostart \
            ./usr/share/applications/noteria.desktop \
            ./usr/share/icons/hicolor/scalable/apps/noteria.svg \
            ./usr/share/icons/hicolor/48x48/apps/noteria.png \
            ./usr/share/metainfo/example.mivaro.Noteria.metainfo.xml \
            ./usr/share/doc/noteria/copyright ./usr/share/doc/noteria/changelog.gz \
            ./usr/share/man/man1/noteria.1.gz ./usr/share/man/man1/noteria-autostart.1.gz \
            ./usr/share/man/ja/man1/noteria.1.gz ./usr/share/man/ja/man1/noteria-autostart.1.gz; do
    grep -q " $path\$" "$scratch/contents.txt" && pass "holds $path" || fail "missing $path"
done
if grep -v ' \./usr/' "$scratch/contents.txt" | grep -q .; then
    fail "files outside /usr"
fi
if grep -q '^-rwx.* root/root .* \./usr/bin/noteria$' "$scratch/contents.txt"; then
    pass "program executable and owned by root"
else
    fail "program not installed as an executable owned by root"
fi

dpkg-deb -f "$deb" Package Version Section Maintainer Depends | tee "$scratch/fields.txt"
expect_equal "Package" "noteria" "$(dpkg-deb -f "$deb" Package)"
expect_equal "Version" "$version" "$(dpkg-deb -f "$deb" Version)"
expect_equal "Section" "utils" "$(dpkg-deb -f "$deb" Section)"
expect_equal "Maintainer" "mivaro <noteria@mivaro.example>" "$(dpkg-deb -f "$deb" Maintainer)"
# The package names of Depends, without versions, one a line.
dpkg-deb -f "$deb" Depends | tr ',|' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' >"$scratch/depends.txt"
depends_on() {
    grep -Fxq "$1" "$scratch/depends.txt" && pass "depends on $1" \
        || fail "Depends lacks $1: $(dpkg-deb -f "$deb" Depends)"
}
# Named by hand: the fonts and the SVG plugins, whatever the release calls them.
depends_on fonts-ipafont-gothic
# Found by shlibdeps: the package of each library the program links, as this
# release names it (libqt6core6 or libqt6core6t64, libicu72 or libicu76 ...).
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
    owner=$(dpkg-query -S "*/$multiarch/$library" 2>/dev/null | head -1 | cut -d: -f1) || owner=""
    [ -n "$owner" ] && echo "$owner" || fail "no package holds $library"
done | sort -u >"$scratch/owners.txt"
while read -r owner; do depends_on "$owner"; done <"$scratch/owners.txt"
# Every clause holds on this system, where the program was built and runs:
# the SVG plugins and the fonts under this release's names.
dependencies=$(dpkg-deb -f "$deb" Depends)
if unmet=$(dpkg-checkbuilddeps -d "$dependencies" /dev/null 2>&1); then
    pass "every dependency is installed here"
else
    fail "dependencies not installed here: $unmet"
fi
for plugin in imageformats/libqsvg.so iconengines/libqsvgicon.so; do
    owner=$(dpkg-query -S "*/qt6/plugins/$plugin" 2>/dev/null | head -1 | cut -d: -f1) || owner=""
    [ -n "$owner" ] && depends_on "$owner" || fail "no package holds the plugin $plugin"
done

# The packaged program is the built one, stripped: the same dynamic libraries.
mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
file "$scratch/root/usr/bin/noteria" | grep -q 'ELF.*stripped' && ! file "$scratch/root/usr/bin/noteria" | grep -q 'not stripped' \
    && pass "program stripped" || fail "program not stripped: $(file "$scratch/root/usr/bin/noteria")"
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }' | sort; }
expect_equal "same libraries as the build" "$(needed "$program")" "$(needed "$scratch/root/usr/bin/noteria")"
if objdump -p "$scratch/root/usr/bin/noteria" | grep -Eq 'RPATH|RUNPATH'; then
    fail "the packaged program keeps a library search path"
else
    pass "no library search path"
fi

# The manual pages as man shows them, in English and in Japanese (man looks
# for the language folders on MANPATH, not on -M).
manpath="$scratch/root/usr/share/man"
for page in noteria noteria-autostart; do
    english=$(MANPATH="$manpath" MANWIDTH=80 man -L C.UTF-8 "$page" 2>&1) || true
    [[ "$english" == *NAME*"$page"* && "$english" == *SEE\ ALSO* ]] && pass "man $page" \
        || fail "man $page: $english"
    japanese=$(MANPATH="$manpath" MANWIDTH=80 man -L ja "$page" 2>&1) || true
    [[ "$japanese" == *名前*"$page"* && "$japanese" == *関連項目* ]] && pass "man -L ja $page" \
        || fail "man -L ja $page: $japanese"
    # groff 1.23 (Debian 13) warns of a line it cannot adjust.
    for language in C.UTF-8 ja; do
        warnings=$(MANPATH="$manpath" MANWIDTH=80 man -L "$language" "$page" 2>&1 >/dev/null) || true
        expect_equal "man -L $language $page, warnings at 80 columns" "" "$warnings"
    done
done
english=$(MANPATH="$manpath" MANWIDTH=80 man -L C.UTF-8 noteria 2>&1) || true
for wanted in "--help" "--version" "board.txt" "Noteria.conf"; do
    [[ "$english" == *"$wanted"* ]] && pass "man noteria mentions $wanted" || fail "man noteria lacks $wanted"
done

# Debian's own check of the package: no error, no warning. The info tags
# are printed for the log.
status=0
lintian --info --display-info --pedantic --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -E '^[EWIPX]: ' "$scratch/lintian.log" || echo "lintian: no tags"
[ "$status" -eq 0 ] && pass "lintian: no error, no warning" || fail "lintian: $(grep -E '^[EW]: ' "$scratch/lintian.log")"

end_checks
