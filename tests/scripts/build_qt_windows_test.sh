#!/usr/bin/env bash
# scripts/build-qt-windows with the commands it runs (apt, dpkg, the compiler, CMake) replaced
# by stand-ins that record what they are asked and build in a moment: two runs at once build
# Qt once, and the later run waits and then takes that build; a MinGW package of another
# version is another Qt; Debian's source comes through apt's private configuration, and the
# machine's apt configuration is left as it was.
# usage: build_qt_windows_test.sh REPOSITORY
set -uo pipefail

repo=$(realpath "$1")
source "$repo/tests/e2e/common.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/cache" "$work/etc"
log=$work/calls.log

# The machine's Debian entry, as apt lists it (deb822, with its signing key).
cat >"$work/etc/debian.sources" <<SOURCES
Types: deb
URIs: http://archive.example/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES

stand_in() {  # stand_in NAME BODY: a command of that name, first on the PATH
    printf '#!/usr/bin/env bash\necho "%s $*" >>"%s"\n%s\n' "$1" "$log" "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
stand_in dpkg-query '
case "$*" in
    *Status*) echo "install ok installed" ;;
    *source:Version*) echo "6.4.2+dfsg-10" ;;
    *) for p in "${@:3}"; do echo "$p ${MINGW_VERSION:-10.0.0-3}"; done ;;
esac'
stand_in dpkg-architecture 'echo x86_64-linux-gnu'
stand_in x86_64-w64-mingw32-g++-posix 'echo "x86_64-w64-mingw32-g++-posix (GCC) 12-posix"'
# Only a private configuration (its own source parts) knows the source package.
stand_in apt-cache '[[ "$*" == *Dir::Etc::SourceParts=* ]] && echo "Version: 6.4.2+dfsg-10"; exit 0'
stand_in apt-get "
case \"\$*\" in
    *indextargets*) echo \"deb $work/etc/debian.sources:1\" ;;
    *\" source \"*) touch qt6-base_6.4.2+dfsg-10.dsc ;;
esac"
stand_in dpkg-source '
dir=${@: -1}
mkdir -p "$dir"
printf "#!/usr/bin/env bash\nmkdir -p build && touch build.ninja\n" >"$dir/configure"
chmod +x "$dir/configure"'
stand_in cmake '
case "$1" in
    --build) sleep 2 ;;
    --install) mkdir -p "$4/lib/cmake/Qt6" && touch "$4/lib/cmake/Qt6/Qt6Config.cmake" ;;
esac'
stand_in chrt 'shift 2; exec "$@"'

build() {  # build NAME [ENV=VALUE...]: runs the script; its prefix in $work/NAME.out
    local name=$1
    shift
    env "$@" PATH="$work/bin:$PATH" XDG_CACHE_HOME="$work/cache" bash "$repo/scripts/build-qt-windows" \
        >"$work/$name.out" 2>"$work/$name.err"
}
builds() { grep -c '^cmake --build' "$log"; }

untracked() { git -C "$repo" status --porcelain --untracked-files=all 2>/dev/null | grep '^??'; }
untracked_before=$(untracked)

step "two builds at once: Qt is built once, and both give its folder"
touch "$work/before"
build first &
first=$!
wait_for 10 grep -q '^cmake --build' "$log" || fail "the first run did not start building: $(cat "$work/first.err")"
build second &
second=$!
wait "$first" || fail "the first run failed: $(cat "$work/first.err")"
wait "$second" || fail "the second run failed: $(cat "$work/second.err")"
[ "$(builds)" = 1 ] || fail "$(builds) builds for two runs: $(cat "$log")"
grep -q "waiting" "$work/second.err" || fail "the second run did not say it waits: $(cat "$work/second.err")"
prefix=$(cat "$work/first.out")
[ -n "$prefix" ] && [ "$(cat "$work/second.out")" = "$prefix" ] ||
    fail "the runs gave '$prefix' and '$(cat "$work/second.out")'"
[ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "no Qt in $prefix"
[ ! -e "$prefix.work" ] || fail "the work folder was left beside the build"

step "Debian's source came through apt's private configuration, and the machine's is as it was"
while read -r call; do
    [[ $call == *Dir::Etc::SourceList=$work/cache/* && $call == *Dir::Etc::SourceParts=$work/cache/* &&
        $call == *Dir::State::Lists=$work/cache/* ]] || fail "apt asked outside its private configuration: $call"
done < <(grep -E '^apt-get .*(update|source)' "$log")
grep -q '^apt-get .*source --download-only qt6-base=6.4.2+dfsg-10' "$log" || fail "the source was not fetched: $(cat "$log")"
changed=$(find /etc/apt -newer "$work/before" 2>/dev/null)
[ -z "$changed" ] || fail "the machine's apt configuration changed: $changed"

step "the same toolchain again: the build is taken as it is"
build again || fail "the third run failed: $(cat "$work/again.err")"
[ "$(builds)" = 1 ] && [ "$(cat "$work/again.out")" = "$prefix" ] || fail "Qt was built again for the same toolchain"

step "MinGW's runtime and headers of another version: another Qt"
build newer MINGW_VERSION=10.0.0-4 || fail "the run with newer MinGW packages failed: $(cat "$work/newer.err")"
[ "$(builds)" = 2 ] || fail "Qt was not built again for another MinGW: $(builds) builds"
[ "$(cat "$work/newer.out")" != "$prefix" ] || fail "another MinGW gave the same folder: $prefix"
step "nothing was written into the repository"
[ "$(untracked)" = "$untracked_before" ] || fail "new files in the repository: $(diff <(echo "$untracked_before") <(untracked))"
echo "build-qt-windows holds"
