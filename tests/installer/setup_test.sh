#!/usr/bin/env bash
# The Windows installer as its users meet it, under Wine: in a fresh prefix of its own, on
# an X server of its own (Xvfb), it installs silently, is refused what it must refuse,
# makes the shortcuts (read back through the shell), starts VOV from the Start menu in the
# logger's folder and at logon, installs again over a running VOV, and uninstalls while
# VOV runs, leaving the logger's folder as it was and nothing else behind.
# usage: setup_test.sh RUNNER WINE SETUP PROBE OBJDUMP
# RUNNER: scripts/run-under-wine, which starts every Windows program here as it starts
# every test program; PROBE: shortcut_probe.exe (ShortcutProbe.cpp).
set -uo pipefail
source "$(dirname "$0")/../e2e/common.sh"

runner=$1
wine=$2
setup=$3
probe=$4
objdump=$5
wineserver=$(dirname "$wine")/wineserver
for tool in Xvfb xdotool "$wineserver" "$objdump"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done

work=$PWD/setup-test
rm -rf "$work"
mkdir -p "$work"
background=()
cleanup() {
    "$wineserver" -k 2>/dev/null
    stop_processes "${background[@]}"
}
trap cleanup EXIT

# A prefix without Mono or Gecko, nor Wine's debugger (see scripts/run-under-wine), nor
# its menu builder, which would copy the shortcuts into the desktop's menus; a home of its
# own all the same. UTF-8 for the French names on Wine's command lines.
export HOME=$work/home WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
mkdir -p "$HOME"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_FONTDIR

win() { "$runner" "$wine" "$@"; }  # win PROGRAM ARGUMENT...: a Windows program, as CTest runs one
# probe_in_background NAME ARGUMENT...: shortcut_probe, its output in $work/NAME.out as it
# comes (the runner passes it on only at the end); a crash cannot pass for the ExitCode=0
# that the test then looks for.
probe_in_background() {
    local name=$1
    shift
    "$wine" "$probe" "$@" >"$work/$name.out" 2>&1 &
    background+=($!)
}
unix_path() { "$wine" winepath.exe -u "$1" 2>/dev/null; }

# The end of the session, when Wine writes its registry to disk: every program has ended
# (Wine's own services do not count).
session_ends() {
    timeout "$1" "$wineserver" -w
}

prefix_files() { (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 | LC_ALL=C sort); }
# The user's part of the registry, where a program installed for the user alone writes
# (the machine's part changes by itself under Wine: its network cards, for one).
registry_keys() { sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/user.reg" | LC_ALL=C sort; }
station_state() { (cd "$station_dir" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }

readonly UninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VOV'
uninstall_value() {  # uninstall_value NAME: the value in Windows' list of installed programs
    "$wine" reg query "$UninstallKey" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
no_uninstall_entry() { ! "$wine" reg query "$UninstallKey" >/dev/null 2>&1; }

# shortcut_is LNK_UNIX_PATH LNK_WINDOWS_PATH TARGET: the shortcut starts TARGET, without
# arguments, in the logger's folder.
shortcut_is() {
    [ -f "$1" ] || fail "no shortcut $2"
    local read
    read=$(win "$probe" read "$2") || fail "shortcut_probe could not read $2: $read"
    grep -qxF "Target=$3" <<<"$read" || fail "$2 does not start $3: $read"
    grep -qxF "Arguments=" <<<"$read" || fail "$2 has arguments: $read"
    grep -qxF "WorkingDirectory=$station" <<<"$read" || fail "$2 does not start in $station: $read"
}

# installed_files_are FOLDER: the programs, the uninstaller, and the DLLs they import and
# the DLLs those import in turn (objdump), but for Windows' own (those in system32 of this
# fresh prefix, and the API sets, api-ms-win-*, which Windows resolves without a file of
# that name); and the plugins that Qt loads at run time, which no import names: the
# Windows platform and the Windows style. Nothing else, nothing missing.
installed_files_are() {
    local folder=$1 system32=$WINEPREFIX/drive_c/windows/system32 file name
    local -A installed=() reached=() windows=()
    for file in "$folder"/*.dll; do
        [ -e "$file" ] || continue
        name=$(basename "$file")
        installed[${name,,}]=$file
    done
    while read -r name; do windows[${name,,}]=1; done < <(ls "$system32")

    local others
    others=$(cd "$folder" && find . -type f ! -path './*/*' ! -name '*.dll' | LC_ALL=C sort | tr '\n' ' ')
    [ "$others" = "./uninstall.exe ./vov-readings.exe ./vov.exe " ] || fail "programs in $folder: $others"
    others=$(cd "$folder" && find . -mindepth 2 | LC_ALL=C sort | tr '\n' ' ')
    [ "$others" = "./platforms/qwindows.dll ./styles/qwindowsvistastyle.dll " ] || fail "plugins in $folder: $others"

    local queue=("$folder/vov.exe" "$folder/vov-readings.exe" "$folder/platforms/qwindows.dll"
        "$folder/styles/qwindowsvistastyle.dll")
    while ((${#queue[@]})); do
        file=${queue[0]}
        queue=("${queue[@]:1}")
        while read -r name; do
            name=${name,,}
            if [ -n "${installed[$name]:-}" ]; then
                [ -n "${reached[$name]:-}" ] || queue+=("${installed[$name]}")
                reached[$name]=1
            elif [ -z "${windows[$name]:-}" ] && [[ $name != api-ms-win-* && $name != ext-ms-win-* ]]; then
                fail "$(basename "$file") imports $name, which is neither installed nor Windows' own"
            fi
        done < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
    done
    for name in "${!installed[@]}"; do
        [ -n "${reached[$name]:-}" ] || fail "$(basename "${installed[$name]}") is installed, but nothing installed imports it"
    done
}

# A running VOV has shown its sun: Wine, with no X11 tray here, shows it in a window of
# its own, which it hides again when no icon is left.
vov_runs_in_tray() { wait_for 30 xdotool search --onlyvisible --name '^Wine System Tray$'; }

# ---------------------------------------------------------------------------------------
step "a fresh Wine prefix on an X server of its own"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
background+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
# Wine's services keep running and would hold the output of a $(...) open.
"$wine" wineboot -i >/dev/null 2>&1 </dev/null || fail "wineboot failed"

# The logger's folder, with this month's log and no station identifier yet: VOV started
# there asks for it.
station='C:\Relevés météo'
station_dir=$WINEPREFIX/drive_c/Relevés\ météo
new_log "$station_dir"
add_record "$station_dir" 14:35 21.37 "0;0;1;1"

session_ends 60 || fail "the new prefix's session did not end"
prefix_files >"$work/files-before"
registry_keys >"$work/keys-before"
# changed_files: what differs from then in the prefix's files, less what VOV writes
# itself, once: its station identifier, in the logger's folder.
changed_files() {
    diff "$work/files-before" <(prefix_files) | grep '^[<>]' | grep -vxF '> ./Relevés météo/ConfigConsole.txt' || true
}

folders=$(win "$probe" folders) || fail "shortcut_probe folders: $folders"
folder_named() { sed -n "s/^$1=//p" <<<"$folders"; }
programs=$(folder_named Programs)
startup=$(folder_named Startup)
install_dir=$(folder_named LocalAppData)'\Programs\VOV'
[ -n "$programs" ] && [ -n "$startup" ] && [ "$install_dir" != '\Programs\VOV' ] || fail "folders: $folders"
programs_dir=$(unix_path "$programs")
startup_dir=$(unix_path "$startup")

# ---------------------------------------------------------------------------------------
step "a silent installation without a usable folder or answer ends with status 2, having done nothing"
refused=(
    "/S"                                              # no folder, none chosen before
    "/S /DOSSIER=Meteo"                               # not an absolute folder
    "/S /DOSSIER=C:\\Meteo /DEMARRAGE=peut-être"      # neither oui nor non
)
for options in "${refused[@]}"; do
    read -ra arguments <<<"$options"
    win "$setup" "${arguments[@]}" >"$work/refused.out" 2>&1
    status=$?
    ((status == 2)) || fail "setup $options: status $status, not 2: $(cat "$work/refused.out")"
done
session_ends 60 || fail "the session did not end after the refused installations"
changed_files >"$work/diff"
[ -s "$work/diff" ] && fail "refused installations changed files: $(cat "$work/diff")"
diff "$work/keys-before" <(registry_keys) >"$work/diff" || fail "refused installations changed the registry: $(cat "$work/diff")"

# ---------------------------------------------------------------------------------------
step "a silent installation for the user: the programs and exactly the DLLs they load"
win "$setup" /S "/DOSSIER=$station" || fail "the silent installation failed"
installed=$(unix_path "$install_dir")
installed_files_are "$installed"
shortcut_is "$programs_dir/VOV.lnk" "$programs\\VOV.lnk" "$install_dir\\vov.exe"
shortcut_is "$startup_dir/VOV.lnk" "$startup\\VOV.lnk" "$install_dir\\vov.exe"
[ "$(uninstall_value DisplayName)" = VOV ] || fail "no VOV in the list of installed programs"
[ "$(uninstall_value InstallLocation)" = "$install_dir" ] || fail "InstallLocation: $(uninstall_value InstallLocation)"
[ "$(uninstall_value UninstallString)" = "\"$install_dir\\uninstall.exe\"" ] ||
    fail "UninstallString: $(uninstall_value UninstallString)"

step "vov-readings.exe, as installed, reads the station"
cells=$(win "$install_dir\\vov-readings.exe" --dir "$station" --id 123456 --cells) || fail "vov-readings: $cells"
grep -qF '21.37' <<<"$cells" || fail "vov-readings printed: $cells"

# ---------------------------------------------------------------------------------------
step "the Start menu's VOV starts in the logger's folder: its first-start prompt writes the identifier there"
probe_in_background menu-start open "$programs\\VOV.lnk"
wait_for 30 xdotool search --onlyvisible --name '^Configuration$' ||
    fail "no first-start prompt: $(cat "$work/menu-start.out")"
prompt=$(xdotool search --onlyvisible --name '^Configuration$' | head -n 1)
xdotool windowfocus --sync "$prompt" type --delay 50 '123456'
xdotool key --delay 50 Return
wait_for 20 grep -q 123456 "$station_dir/ConfigConsole.txt" ||
    fail "no ConfigConsole.txt with the identifier typed in $station"
vov_runs_in_tray || fail "VOV does not run after its first-start prompt"
station_state >"$work/station-before"

# ---------------------------------------------------------------------------------------
step "at the next logon, the Startup folder's VOV starts there too"
"$wineserver" -k  # the session ends, and the VOV in it
session_ends 30
"$wine" wineboot >/dev/null 2>&1 </dev/null || fail "the logon failed"  # Run keys and the Startup folder
probe_in_background logon-start follow "$install_dir\\vov.exe"
wait_for 30 grep -q '^Started=' "$work/logon-start.out" || fail "no VOV at logon: $(cat "$work/logon-start.out")"
vov_runs_in_tray || fail "VOV started at logon does not run"
# One VOV per folder: the Start menu's, started in the logger's folder, finds the one
# started at logon there, which answers it, and ends at once with status 0.
probe_in_background second-start open "$programs\\VOV.lnk"
wait_for 30 grep -q '^ExitCode=' "$work/second-start.out" ||
    fail "VOV started at logon runs in another folder, a second VOV beside it: $(cat "$work/second-start.out")"
grep -qx 'ExitCode=0' "$work/second-start.out" || fail "the second start: $(cat "$work/second-start.out")"

# ---------------------------------------------------------------------------------------
step "installing again, elsewhere and without the Startup shortcut, asks the running VOV to quit"
other_install_dir='C:\Programmes\VOV'
win "$setup" /S /DEMARRAGE=non "/D=$other_install_dir" || fail "the second installation failed"
wait_for 20 grep -q '^ExitCode=' "$work/logon-start.out" || fail "the running VOV did not end"
grep -qx 'ExitCode=0' "$work/logon-start.out" || fail "the running VOV was not asked to quit: $(cat "$work/logon-start.out")"
[ ! -e "$installed" ] || fail "the first installation's folder is still there: $(ls -R "$installed")"
installed_files_are "$(unix_path "$other_install_dir")"
shortcut_is "$programs_dir/VOV.lnk" "$programs\\VOV.lnk" "$other_install_dir\\vov.exe"
[ ! -e "$startup_dir/VOV.lnk" ] || fail "the Startup shortcut is still there with /DEMARRAGE=non"
[ "$(uninstall_value InstallLocation)" = "$other_install_dir" ] || fail "InstallLocation: $(uninstall_value InstallLocation)"

# ---------------------------------------------------------------------------------------
step "uninstalling while VOV runs: VOV quits, and nothing of it stays but the logger's folder, unchanged"
probe_in_background last-start open "$programs\\VOV.lnk"
wait_for 30 grep -q '^Started=' "$work/last-start.out" || fail "VOV did not start: $(cat "$work/last-start.out")"
vov_runs_in_tray || fail "VOV does not run"
quiet_uninstall=$(uninstall_value QuietUninstallString)
[ "$quiet_uninstall" = "\"$other_install_dir\\uninstall.exe\" /S" ] || fail "QuietUninstallString: $quiet_uninstall"
win "$other_install_dir\\uninstall.exe" /S || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself in the temporary folder, as NSIS's do.
session_ends 60 || fail "programs still run after uninstalling: $(cat "$work/last-start.out")"
grep -qx 'ExitCode=0' "$work/last-start.out" || fail "the running VOV was not asked to quit: $(cat "$work/last-start.out")"
diff <(station_state) "$work/station-before" >"$work/diff" || fail "the logger's folder changed: $(cat "$work/diff")"
# Left but the uninstaller's copy of itself, which it runs from, as NSIS's uninstallers
# do: marked for deletion at the next restart, and deleted when an uninstaller runs again.
changed_files | grep -vE '^> \./users/[^/]+/Temp/~nsu[0-9A-F]+\.tmp(/Un\.exe)?$' >"$work/diff"
[ -s "$work/diff" ] && fail "files left or lost by the uninstaller: $(cat "$work/diff")"
diff "$work/keys-before" <(registry_keys) >"$work/diff" || fail "registry keys left or lost by the uninstaller: $(cat "$work/diff")"
grep -i 'vov' "$WINEPREFIX"/*.reg >"$work/diff" && fail "VOV is still named in the registry: $(cat "$work/diff")"
no_uninstall_entry || fail "VOV is still in the list of installed programs"

rm -rf "$work"
echo "PASS"
