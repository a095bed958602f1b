#!/usr/bin/env bash
# Installs the build into a scratch prefix, as `cmake --install` does for a user, and
# checks what a desktop finds there: the programs, the menu entry, the AppStream
# description and the icon at every size, each valid for the desktops' own validators.
# usage: install_tree.sh BUILD_DIR APP_ID [CMAKE]
set -uo pipefail

build=$1
id=$2
cmake=${3:-cmake}
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs desktop-file-utils and appstream)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr

step "cmake --install puts the programs and the desktop files under the prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install failed: $(cat "$work/install.log")"
expected=(
    bin/vov
    bin/vov-readings
    bin/vov-sample-log
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
)
for size in 16 32 48 64; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for program in vov vov-readings vov-sample-log; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
unexpected=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | grep -vxF -f <(printf '%s\n' "${expected[@]}"))
[ -z "$unexpected" ] || fail "installed beyond what was meant: $unexpected"

step "every icon is a PNG of the size its folder names"
for size in 16 32 48 64; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    # The PNG signature, then the IHDR chunk with width and height as 32-bit big-endian.
    header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
    [ "$((16#${header:32:8})) $((16#${header:40:8}))" = "$size $size" ] || fail "$icon is not ${size}x${size}"
done

step "the desktop entry passes desktop-file-validate and names the icon and the program"
entry=$prefix/share/applications/$id.desktop
desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.log")"
[ ! -s "$work/validate.log" ] || fail "desktop-file-validate complains: $(cat "$work/validate.log")"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), expected $id"
[ "$(key Exec)" = vov ] || fail "Exec=$(key Exec), expected vov"
[ "$(key Categories)" = "Utility;" ] || fail "Categories=$(key Categories)"
[ -z "$(key Path)" ] || fail "the shipped entry should start in the launcher's default folder"

step "with Path= set as the README explains, the entry still validates"
edited=$work/autostart/$id.desktop
mkdir -p "$work/autostart" "$work/meteo"
sed "s|^#Path=.*|Path=$work/meteo|" "$entry" >"$edited"
grep -qxF "Path=$work/meteo" "$edited" || fail "no #Path= line to edit in the entry"
desktop-file-validate "$edited" >"$work/validate.log" 2>&1 && [ ! -s "$work/validate.log" ] ||
    fail "the edited entry does not validate: $(cat "$work/validate.log")"

step "the AppStream file passes appstreamcli, alone and with the tree it describes"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
appstreamcli validate-tree --no-net "$work" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"

step "the installed vov-readings runs from the prefix"
"$prefix/bin/vov-sample-log" --dir "$work/meteo" >/dev/null || fail "the installed vov-sample-log failed"
(cd "$work/meteo" && "$prefix/bin/vov-readings" --json) >"$work/readings.json" || fail "the installed vov-readings failed"
grep -q '"class":"ok"}$' "$work/readings.json" || fail "unexpected output: $(cat "$work/readings.json")"
echo "installed tree is complete and valid"
