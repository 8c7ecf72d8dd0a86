#!/usr/bin/env bash
# shellcheck disable=SC2015  # pass only prints: "CHECK && pass || fail" is an if-then-else here
# Installs the build into a scratch prefix and checks what a desktop finds
# there: the program, its menu entry, its icons and its AppStream metadata.
# Usage: install_test.sh BUILD_DIR PROGRAM VERSION
source "$(dirname "$0")/common.sh"
build=$1
program=$2
version=$3
need cmake desktop-file-validate appstreamcli od
[ -x "$program" ] || abort "the program is not built: $program"

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 \
    || { cat "$scratch/install.log" >&2; abort "cmake --install failed"; }

[ -x "$prefix/bin/noteria" ] && pass "program installed" || fail "no $prefix/bin/noteria"
[ -x "$prefix/bin/noteria-autostart" ] && pass "log-on script installed" \
    || fail "no $prefix/bin/noteria-autostart"

desktop="$prefix/share/applications/noteria.desktop"
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" && pass "desktop-file-validate" || fail "desktop-file-validate $desktop"
    expect_equal "Name" "ノテリア" "$(entry_value "$desktop" 'Name')"
    expect_equal "Name[en]" "Noteria" "$(entry_value "$desktop" 'Name\[en\]')"
    expect_equal "Exec" "noteria" "$(entry_value "$desktop" Exec)"
    expect_equal "Icon" "noteria" "$(entry_value "$desktop" Icon)"
    expect_equal "Terminal" "false" "$(entry_value "$desktop" Terminal)"
    expect_equal "Categories" "Utility;" "$(entry_value "$desktop" Categories)"
    [ -n "$(entry_value "$desktop" Comment)" ] && pass "Comment" || fail "no Comment"
    [ -n "$(entry_value "$desktop" 'Comment\[en\]')" ] && pass "Comment[en]" || fail "no Comment[en]"
else
    fail "no desktop entry at $desktop"
fi

# The icon the entry names, in the hicolor theme: scalable and 48 x 48.
svg="$prefix/share/icons/hicolor/scalable/apps/noteria.svg"
png="$prefix/share/icons/hicolor/48x48/apps/noteria.png"
grep -q '<svg' "$svg" 2>/dev/null && pass "scalable icon" || fail "no SVG icon at $svg"
if [ -f "$png" ]; then
    expect_equal "48x48 icon size" "48x48" "$(png_size "$png")"
else
    fail "no PNG icon at $png"
fi

metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
if [ -f "${metainfo[0]}" ]; then
    expect_equal "one metainfo file" 1 "${#metainfo[@]}"
    appstreamcli validate --no-net "${metainfo[@]}" && pass "appstreamcli validate" \
        || fail "appstreamcli validate --no-net ${metainfo[*]}"
    # The tree check also finds the desktop entry the metainfo launches.
    appstreamcli validate-tree --no-net "$prefix" && pass "appstreamcli validate-tree" \
        || fail "appstreamcli validate-tree --no-net $prefix"
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
    expect_equal "metainfo file named after its id" "$id.metainfo.xml" "$(basename "${metainfo[0]}")"
    grep -q '<launchable type="desktop-id">noteria.desktop</launchable>' "${metainfo[0]}" \
        && pass "launchable" || fail "the metainfo does not launch noteria.desktop"
    grep -qF "<release version=\"$version\"" "${metainfo[0]}" && pass "release $version" || fail "no release $version"
else
    fail "no metainfo in $prefix/share/metainfo"
fi

end_checks
