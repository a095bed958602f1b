#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it with dpkg as a user would, checks
# that the programs, the menu entry and the icons are in place and run, then purges it
# again so that the machine is left as it was.
# usage: deb_package.sh BUILD_DIR APP_ID [CPACK]
set -uo pipefail

build=$1
id=$2
cpack=${3:-cpack}
readonly Skip=77
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $*"; exit $Skip; }
step() { echo "-- $*"; }

command -v dpkg >/dev/null || skip "no dpkg here: the .deb is for Debian and its derivatives"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root; run the tests as root (CI does) to check the .deb"
for tool in "$cpack" dpkg-shlibdeps file desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs dpkg-dev, file and desktop-file-utils)"
done
if dpkg-query -W -f='${Status}' vov 2>/dev/null | grep -q 'ok installed'; then
    skip "a vov package is already installed on this machine; this test leaves it alone (dpkg -r vov to run it)"
fi

work=$(mktemp -d)
installed=no
cleanup() {
    if [ "$installed" = yes ]; then
        dpkg --purge vov >"$work/purge.log" 2>&1 || cat "$work/purge.log" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

step "cpack builds the .deb"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

step "its control data names the package, the Qt libraries, the platform plugins and Wayland's"
[ "$(dpkg-deb -f "$deb" Package)" = vov ] || fail "Package: $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins; do
    grep -qw "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
# Native Wayland when XWayland is missing: Qt's Wayland platform, recommended.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qE "(^|, )qt6-wayland( |,|\$)" <<<"$recommends" || fail "Recommends lacks qt6-wayland: '$recommends'"

step "dpkg installs it"
installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.log")"

step "the programs are on the PATH and find their libraries"
for program in vov vov-readings vov-sample-log; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program but '$(command -v "$program")'"
    ! ldd "/usr/bin/$program" | grep -q 'not found' || fail "$program misses libraries: $(ldd "/usr/bin/$program")"
done
(cd "$work" && vov-readings --help) >"$work/help.txt" || fail "vov-readings --help failed"
head -n 1 "$work/help.txt" | grep -q '^usage: vov-readings ' || fail "unexpected help: $(head -n 3 "$work/help.txt")"
vov-sample-log --dir "$work/meteo" >/dev/null || fail "vov-sample-log failed"
(cd "$work/meteo" && vov-readings --json) >"$work/readings.json" || fail "vov-readings --json failed"
grep -q '"class":"ok"}$' "$work/readings.json" || fail "unexpected output: $(cat "$work/readings.json")"

step "the menu entry, the AppStream file and the icons are where desktops look"
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "the installed desktop entry is invalid"
[ -f "/usr/share/metainfo/$id.metainfo.xml" ] || fail "no /usr/share/metainfo/$id.metainfo.xml"
for size in 16 32 48 64; do
    [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
done
owned=$(dpkg -L vov)
! grep -q '\.debug$\|/include/' <<<"$owned" || fail "the package holds files it should not: $owned"
file -L /usr/bin/vov | grep -q 'stripped' && ! file -L /usr/bin/vov | grep -q 'not stripped' || fail "vov is not stripped"

step "dpkg removes it without a trace"
dpkg --purge vov >"$work/purge.log" 2>&1 || fail "dpkg --purge failed: $(cat "$work/purge.log")"
installed=no
for file in $owned; do
    [ -d "$file" ] || [ ! -e "$file" ] || fail "$file stayed after the purge"
done
status=$(dpkg-query -W -f='${Status}' vov 2>/dev/null)
case $status in '' | *not-installed) ;; *) fail "dpkg still lists vov: $status" ;; esac
echo "the .deb installs, works and goes again"
