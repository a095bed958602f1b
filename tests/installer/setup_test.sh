#!/usr/bin/env bash
# The Windows installer as its users meet it, under Wine: in a fresh prefix of its own, for
# a user with an accented name, on an X server of its own (Xvfb), it installs silently, is
# refused what it must refuse (unusable folders, a folder holding another program's files,
# the logger's folder), makes the shortcuts (read back through the shell), starts VOV from
# the Start menu in the logger's folder and at logon, installs again over a running VOV,
# refuses to replace or remove files in use but waits for one held a moment, uninstalls in
# place (_?=), leaves the user's own shortcuts and folders alone, even where its record
# names them, and uninstalls while VOV runs, leaving the logger's folder as it was and
# nothing else behind. Then its wizard, page by page, at 100 % and 200 %, as a user clicks
# through it, and its uninstaller's.
# usage: setup_test.sh RUNNER WINE SETUP PROBE OBJDUMP PICTURES
# RUNNER: scripts/run-under-wine, which starts every Windows program here as it starts
# every test program; PROBE: setup_probe.exe (SetupProbe.cpp); PICTURES: the folder of the
# pictures the wizard's last page must show (draw-finish-pictures.sh).
set -uo pipefail
source "$(dirname "$0")/../e2e/common.sh"

runner=$1
wine=$2
setup=$3
probe=$4
objdump=$5
pictures=$6
wineserver=$(dirname "$wine")/wineserver
for tool in Xvfb xdotool import compare identify "$wineserver" "$objdump"; do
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
# own all the same, and a user whose name is not ASCII, as Wine names its folders after
# USER. UTF-8 for the French names on Wine's command lines.
export HOME=$work/home WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8 USER=Zoé
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"
mkdir -p "$HOME"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_FONTDIR

win() { "$runner" "$wine" "$@"; }  # win PROGRAM ARGUMENT...: a Windows program, as CTest runs one
# probe_in_background NAME ARGUMENT...: setup_probe, its output in $work/NAME.out as it
# comes (the runner passes it on only at the end); a crash cannot pass for the ExitCode=0
# or the Held= that the test then looks for.
probe_in_background() {
    local name=$1
    shift
    "$wine" "$probe" "$@" >"$work/$name.out" 2>&1 &
    background+=($!)
}
# expect_status STATUS PROGRAM ARGUMENT...: the Windows program ends with STATUS. The
# installer says nothing on its way out, whatever its status, which scripts/run-under-wine
# would take for a start that Wine failed and start it again: so it runs here as there, but
# for that, which it does only when the status is not the one expected. A crash fails,
# whatever the status (Wine's report of it, as the runner looks for it).
expect_status() {
    local expected=$1 attempt
    shift
    for attempt in 1 2; do
        "$wine" "$@" >"$work/status.out" 2>&1
        status=$?
        ((status != expected && attempt == 1)) && [ ! -s "$work/status.out" ] || break
        echo "$1 ended with status $status and no output; starting it again" >&2
    done
    grep -qaE 'wine: (Unhandled |.*, starting debugger)' "$work/status.out" && fail "$1 crashed: $(cat "$work/status.out")"
    ((status == expected)) || fail "$* ended with status $status, not $expected: $(cat "$work/status.out")"
}
# held_a_moment FILE PROGRAM ARGUMENT...: the Windows program ends with status 0, FILE being
# held without sharing (as an antivirus scanning it does) when the program first tries it,
# and let go only then: once Wine has warned of that try failing on a sharing violation
# (status c0000043). A program that gives up at once fails. FILE in ASCII: Wine's warnings
# write other characters as codes.
held_a_moment() {
    local file=$1 pid
    shift
    rm -f "$work/release"
    probe_in_background moment hold "$file" "$(windows_path "$work/release")"
    wait_for 30 grep -q '^Held=' "$work/moment.out" || fail "could not hold $file: $(cat "$work/moment.out")"
    WINEDEBUG=-all,warn+file "$wine" "$@" >"$work/moment-run.out" 2>&1 &
    pid=$!
    background+=($pid)
    wait_for 60 grep -qaF "\"${file//\\/\\\\}\" (status c0000043)" "$work/moment-run.out" ||
        fail "$1 did not try $file while it was held: $(cat "$work/moment-run.out")"
    touch "$work/release"
    wait $pid
    status=$?
    wait_for 20 grep -q '^Released=' "$work/moment.out" || fail "$file was not let go: $(cat "$work/moment.out")"
    grep -qaE 'wine: (Unhandled |.*, starting debugger)' "$work/moment-run.out" && fail "$1 crashed: $(cat "$work/moment-run.out")"
    ((status == 0)) || fail "$* with $file held a moment ended with status $status"
}
unix_path() { "$wine" winepath.exe -u "$1" 2>/dev/null; }
windows_path() { echo "Z:${1//\//\\}"; }  # Wine's drive Z: is the host's root

# The end of the session, when Wine writes its registry to disk: every program has ended
# (Wine's own services do not count).
session_ends() {
    timeout "$1" "$wineserver" -w
}

prefix_files() { (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 | LC_ALL=C sort); }
# The user's part of the registry, where a program installed for the user alone writes
# (the machine's part changes by itself under Wine: its network cards, for one).
registry_keys() { sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/user.reg" | LC_ALL=C sort; }
# folder_state FOLDER: each file in it, with its content.
folder_state() { (cd "$1" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum); }

readonly UninstallKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VOV'
uninstall_value() {  # uninstall_value NAME: the value in Windows' list of installed programs
    "$wine" "$probe" value "${UninstallKey#HKCU\\}" "$1" 2>/dev/null | tr -d '\r'
}
no_uninstall_entry() { ! "$wine" reg query "$UninstallKey" >/dev/null 2>&1; }

# shortcut_is LNK_UNIX_PATH LNK_WINDOWS_PATH TARGET [FOLDER]: the shortcut starts TARGET,
# without arguments, in FOLDER, the logger's folder ($station unless told).
shortcut_is() {
    [ -f "$1" ] || fail "no shortcut $2"
    local read
    read=$(win "$probe" read "$2") || fail "setup_probe could not read $2: $read"
    grep -qxF "Target=$3" <<<"$read" || fail "$2 does not start $3: $read"
    grep -qxF "Arguments=" <<<"$read" || fail "$2 has arguments: $read"
    grep -qxF "WorkingDirectory=${4:-$station}" <<<"$read" || fail "$2 does not start in ${4:-$station}: $read"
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
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
background+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
# Wine's services keep running and would hold the output of a $(...) open.
"$wine" wineboot -i >/dev/null 2>&1 </dev/null || fail "wineboot failed"
drive_c=$WINEPREFIX/drive_c

# The logger's folder, with this month's log and no station identifier yet: VOV started
# there asks for it.
station='C:\Relevés météo'
station_dir=$drive_c/Relevés\ météo
new_log "$station_dir"
add_record "$station_dir" 14:35 21.37 "0;0;1;1"
# The logger's own program folder: its program, the Qt and MinGW DLLs it ships, some of
# them named as VOV's, and an NSIS uninstaller of its own. No installation may touch them.
logger_dir=$drive_c/Enregistreur
for file in enregistreur.exe Qt6Core.dll Qt6Gui.dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
    platforms/qwindows.dll uninstall.exe; do
    mkdir -p "$(dirname "$logger_dir/$file")"
    echo "the logger's own $file" >"$logger_dir/$file"
done
folder_state "$logger_dir" >"$work/logger-before"
logger_unchanged() {
    diff <(folder_state "$logger_dir") "$work/logger-before" >"$work/diff" || fail "the logger's program folder changed: $(cat "$work/diff")"
}
# A folder of the user's, which the installation below goes into: not the installation's to
# remove, nor the files of the user's in it, which records of names out of the installation
# folder reach (garder-N.txt), nor the folder of theirs that one of the installation's
# folders is made to link to (Greffons).
mkdir -p "$drive_c/Programmes/Greffons"
for n in 1 2 3; do echo "the user's own garder-$n.txt" >"$drive_c/Programmes/garder-$n.txt"; done
echo "the user's own qwindows.dll" >"$drive_c/Programmes/Greffons/qwindows.dll"
folder_state "$drive_c/Programmes" >"$work/programmes-before"
users_files_kept() {  # users_files_kept WHEN
    diff <(folder_state "$drive_c/Programmes" | grep -v ' \./VOV/') "$work/programmes-before" >"$work/diff" ||
        fail "the user's files beside the installation changed $1: $(cat "$work/diff")"
}
# long_path LENGTH: a folder's path on drive C: that is LENGTH characters long, in names of
# 50 characters at most. Two such folders exist, so that nothing but their length is wrong:
# one of 305 characters, and one of 224, a character more than the logger's folder may have.
long_path() {
    local path='C:' name
    while ((${#path} < $1)); do
        name=$(printf '%0*d' $(($1 - ${#path} - 1 < 50 ? $1 - ${#path} - 1 : 50)) 0)
        path+="\\$name"
    done
    echo "$path"
}
for length in 305 224; do
    mkdir -p "$(sed 's|^C:|'"$drive_c"'|; s|\\|/|g' <<<"$(long_path $length)")"
done

session_ends 60 || fail "the new prefix's session did not end"
prefix_files >"$work/files-before"
registry_keys >"$work/keys-before"
# changed_files: what differs from then in the prefix's files, less what VOV writes
# itself, once: its station identifier, in the logger's folder.
changed_files() {
    diff "$work/files-before" <(prefix_files) | grep '^[<>]' | grep -vxF '> ./Relevés météo/ConfigConsole.txt' || true
}
# nothing_left WHEN: no file, folder or registry key changed since the start but for
# VOV's station identifier, and the uninstaller's copy of itself, which it runs from, as
# NSIS's uninstallers do: marked for deletion at the next restart, and deleted when an
# uninstaller runs again.
nothing_left() {
    changed_files | grep -vE '^> \./users/[^/]+/Temp/~nsu[0-9A-F]+\.tmp(/Un\.exe)?$' >"$work/diff"
    [ -s "$work/diff" ] && fail "files left or lost $1: $(cat "$work/diff")"
    diff "$work/keys-before" <(registry_keys) >"$work/diff" || fail "registry keys left or lost $1: $(cat "$work/diff")"
    grep -i 'vov' "$WINEPREFIX"/*.reg >"$work/diff" && fail "VOV is still named in the registry $1: $(cat "$work/diff")"
    no_uninstall_entry || fail "VOV is still in the list of installed programs $1"
    logger_unchanged
}

folders=$(win "$probe" folders) || fail "setup_probe folders: $folders"
folder_named() { sed -n "s/^$1=//p" <<<"$folders"; }
programs=$(folder_named Programs)
startup=$(folder_named Startup)
install_dir=$(folder_named LocalAppData)'\Programs\VOV'
[ -n "$programs" ] && [ -n "$startup" ] && [ "$install_dir" != '\Programs\VOV' ] || fail "folders: $folders"
[[ $install_dir == *Zoé* ]] || fail "the user's folders are not named after Zoé: $install_dir"
programs_dir=$(unix_path "$programs")
startup_dir=$(unix_path "$startup")

# ---------------------------------------------------------------------------------------
step "a silent installation without a usable folder or answer ends with status 2, having done nothing"
# Windows reads at most 259 characters in a path: VOV writes ConfigConsole.txt.PID-N.tmp
# (35 characters) in the logger's folder, and the installation's deepest file is
# styles\qwindowsvistastyle.dll (29).
refused=(  # the options, "|" between them
    "/S"                                                      # no folder, none chosen before
    "/S|/DOSSIER=Meteo"                                       # not an absolute folder
    "/S|/DOSSIER=C:/Meteo"                                    # "/" for "\"
    "/S|/DOSSIER=C:\\Meteo|/DEMARRAGE=peut-être"              # neither oui nor non
    "/S|/DOSSIER=$(long_path 305)"                            # 305 characters
    "/S|/DOSSIER=$(long_path 224)"                            # 224, one too many
    "/S|/DOSSIER=C:\\Meteo.|/D=C:\\Outils\\VOV"               # a name Windows would change
    "/S|/DOSSIER=C:\\Nouveau\\Relevés\\AUX"                    # a device's name: cannot be made
    "/S|/DOSSIER=$station|/D=C:/Outils/Barres"                # "/" for "\"
    "/S|/DOSSIER=$station|/D=Outils\\Relatif"                 # not an absolute folder
    "/S|/DOSSIER=$station|/D=C:\\Outils\\..\\VOV"             # not as Windows keeps it
    "/S|/DOSSIER=$station|/D=C:\\Outils\\VOV*"                # not a folder's name
    "/S|/DOSSIER=$station|/D=$(long_path 230)"                # 230 characters, one too many
    "/S|/DOSSIER=$station|/D=Q:\\VOV"                         # no drive Q:, cannot be made
    "/S|/DOSSIER=$station|/D=C:\\Enregistreur"                # the logger's program and DLLs
    "/S|/DOSSIER=$station|/D=C:\\"                            # a drive's root, full of files
    "/S|/DOSSIER=$station|/D=$station"                        # the logger's folder
    "/S|/DOSSIER=$station|/D=$station\\VOV"                   # in the logger's folder
    "/S|/DOSSIER=C:\\Outils\\VOV\\Relevés|/D=C:\\Outils\\VOV" # around the logger's folder
)
for options in "${refused[@]}"; do
    IFS='|' read -ra arguments <<<"$options"
    expect_status 2 "$setup" "${arguments[@]}"
done
session_ends 60 || fail "the session did not end after the refused installations"
changed_files >"$work/diff"
[ -s "$work/diff" ] && fail "refused installations changed files: $(cat "$work/diff")"
diff "$work/keys-before" <(registry_keys) >"$work/diff" || fail "refused installations changed the registry: $(cat "$work/diff")"
logger_unchanged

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
folder_state "$station_dir" >"$work/station-before"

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
other_installed=$(unix_path "$other_install_dir")
win "$setup" /S /DEMARRAGE=non "/D=$other_install_dir" || fail "the second installation failed"
wait_for 20 grep -q '^ExitCode=' "$work/logon-start.out" || fail "the running VOV did not end"
grep -qx 'ExitCode=0' "$work/logon-start.out" || fail "the running VOV was not asked to quit: $(cat "$work/logon-start.out")"
[ ! -e "$installed" ] || fail "the first installation's folder is still there: $(ls -R "$installed")"
installed_files_are "$other_installed"
shortcut_is "$programs_dir/VOV.lnk" "$programs\\VOV.lnk" "$other_install_dir\\vov.exe"
[ ! -e "$startup_dir/VOV.lnk" ] || fail "the Startup shortcut is still there with /DEMARRAGE=non"
[ "$(uninstall_value InstallLocation)" = "$other_install_dir" ] || fail "InstallLocation: $(uninstall_value InstallLocation)"

# ---------------------------------------------------------------------------------------
step "a file of the installation in use: installing again, elsewhere or uninstalling ends with status 3 and changes nothing"
# vov-readings.exe still running, started by a status bar's script (suspended here, so
# that it cannot end before the test is done), and a DLL another program keeps open
# without sharing. The uninstaller runs in place (_?=), where it can be waited for.
elsewhere='C:\Ailleurs\VOV'
operations=(
    "$setup|/S"
    "$setup|/S|/D=$elsewhere"
    "$other_install_dir\\uninstall.exe|/S|_?=$other_install_dir"
)
folder_state "$other_installed" >"$work/installation-before"
for held in vov-readings.exe Qt6Gui.dll; do
    rm -f "$work/release"
    probe_in_background hold hold "$other_install_dir\\$held" "$(windows_path "$work/release")"
    wait_for 30 grep -q '^Held=' "$work/hold.out" || fail "could not keep $held in use: $(cat "$work/hold.out")"
    for operation in "${operations[@]}"; do
        IFS='|' read -ra command <<<"$operation"
        expect_status 3 "${command[@]}"
        diff <(folder_state "$other_installed") "$work/installation-before" >"$work/diff" ||
            fail "${command[*]} with $held in use changed the installation: $(cat "$work/diff")"
        [ "$(uninstall_value InstallLocation)" = "$other_install_dir" ] ||
            fail "${command[*]} with $held in use: InstallLocation $(uninstall_value InstallLocation)"
        shortcut_is "$programs_dir/VOV.lnk" "$programs\\VOV.lnk" "$other_install_dir\\vov.exe"
        [ ! -e "$(unix_path "$elsewhere")" ] || fail "${command[*]} with $held in use made $elsewhere"
    done
    touch "$work/release"
    wait_for 20 grep -q '^Released=' "$work/hold.out" || fail "$held was not let go: $(cat "$work/hold.out")"
done

# ---------------------------------------------------------------------------------------
step "a file held a moment, as an antivirus scanning it does: installing again waits for it"
held_a_moment "$other_install_dir\\Qt6Gui.dll" "$setup" /S /DEMARRAGE=oui
installed_files_are "$other_installed"
shortcut_is "$startup_dir/VOV.lnk" "$startup\\VOV.lnk" "$other_install_dir\\vov.exe"

# ---------------------------------------------------------------------------------------
step "the user's own VOV.lnk in place of the setup's, for a second station, stays theirs: the setup's gets another name"
second_station='C:\Seconde station'
rm "$startup_dir/VOV.lnk"
win "$probe" make "$startup\\VOV.lnk" "$other_install_dir\\vov.exe" "$second_station" >/dev/null ||
    fail "could not make the user's own shortcut"
win "$setup" /S || fail "installing again over the user's own VOV.lnk failed"
shortcut_is "$startup_dir/VOV.lnk" "$startup\\VOV.lnk" "$other_install_dir\\vov.exe" "$second_station"
ours=$(cd "$startup_dir" && ls -- *.lnk | grep -vxF VOV.lnk)
[ "$(wc -l <<<"$ours")" = 1 ] && [ -n "$ours" ] || fail "shortcuts in the Startup folder: $(ls "$startup_dir")"
shortcut_is "$startup_dir/$ours" "$startup\\$ours" "$other_install_dir\\vov.exe"
installed_files_are "$other_installed"

# ---------------------------------------------------------------------------------------
step "uninstalling in place (_?=) with nothing held: status 0, the uninstaller alone stays, and the user's own VOV.lnk"
# The user has made the Start menu's VOV start a copy of their own since.
portable='C:\Outils\VOV portable\vov.exe'
rm "$programs_dir/VOV.lnk"
win "$probe" make "$programs\\VOV.lnk" "$portable" "$station" >/dev/null || fail "could not make the user's own shortcut"
expect_status 0 "$other_install_dir\\uninstall.exe" /S "_?=$other_install_dir"
left=$(cd "$other_installed" && find . -mindepth 1)
[ "$left" = ./uninstall.exe ] || fail "uninstalling in place left: $left"
no_uninstall_entry || fail "VOV is still in the list of installed programs after uninstalling in place"
[ ! -e "$startup_dir/$ours" ] || fail "uninstalling in place left the setup's $ours"
shortcut_is "$programs_dir/VOV.lnk" "$programs\\VOV.lnk" "$portable"
shortcut_is "$startup_dir/VOV.lnk" "$startup\\VOV.lnk" "$other_install_dir\\vov.exe" "$second_station"
rm "$programs_dir/VOV.lnk"
# The rest goes as the user guide says, by whoever ran it.
rm "$other_installed/uninstall.exe"
rmdir "$other_installed"
users_files_kept "uninstalling in place"

step "a file held a moment: uninstalling in place waits for it too"
win "$setup" /S "/DOSSIER=$station" "/D=$other_install_dir" || fail "installing again failed"
held_a_moment "$other_install_dir\\Qt6Gui.dll" "$other_install_dir\\uninstall.exe" /S "_?=$other_install_dir"
left=$(cd "$other_installed" && find . -mindepth 1)
[ "$left" = ./uninstall.exe ] || fail "uninstalling in place with a file held a moment left: $left"
rm "$other_installed/uninstall.exe"
rmdir "$other_installed"

# ---------------------------------------------------------------------------------------
step "a record that makes another program's folder VOV's: the next installation leaves it alone"
# As a restored backup, or another program, may leave it: the logger's program folder,
# which holds Qt's DLLs and an uninstall.exe too, but neither vov.exe nor VOV's uninstaller.
for value in 'InstallLocation|C:\Enregistreur' 'MadeFolder|C:\Enregistreur' "LogFolder|$station" \
    'Files|Qt6Core.dll|Qt6Gui.dll|libgcc_s_seh-1.dll|libstdc++-6.dll|libwinpthread-1.dll|platforms\qwindows.dll|uninstall.exe'; do
    "$wine" reg add "$UninstallKey" /v "${value%%|*}" /d "${value#*|}" /f >/dev/null 2>&1 || fail "reg add failed"
done
win "$setup" /S "/D=$other_install_dir" || fail "installing over a record of the logger's program folder failed"
logger_unchanged
installed_files_are "$other_installed"

step "a record of names out of the installation folder, or of the user's own files in it: none of those goes"
# Windows reads "/" as "\": each of the first three names a file beside the folder.
# notes.txt is the user's, in it.
outside='../garder-1.txt|../.\garder-2.txt|sub/../..\garder-3.txt|notes.txt'
echo "the user's notes" >"$other_installed/notes.txt"
files=$(uninstall_value Files)
"$wine" reg add "$UninstallKey" /v Files /d "$files|$outside" /f >/dev/null 2>&1 || fail "reg add failed"
win "$setup" /S || fail "installing over a record of names out of its folder failed"
users_files_kept "by installing over a record of names out of the installation folder"
[ "$(cat "$other_installed/notes.txt")" = "the user's notes" ] || fail "installing again removed the user's notes.txt"
mv "$other_installed/notes.txt" "$work/notes.txt"  # installed_files_are allows nothing else
installed_files_are "$other_installed"
mv "$work/notes.txt" "$other_installed/notes.txt"
# And a folder of the installation that leads elsewhere, as a junction does: to one of the
# user's, which holds a file of the same name.
"$wine" reg add "$UninstallKey" /v Files /d "$files|$outside" /f >/dev/null 2>&1 || fail "reg add failed"
rm -r "$other_installed/platforms"
ln -s ../Greffons "$other_installed/platforms"
expect_status 0 "$other_install_dir\\uninstall.exe" /S "_?=$other_install_dir"
users_files_kept "by uninstalling with a record of names out of the installation folder"
left=$(cd "$other_installed" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "./notes.txt ./platforms ./uninstall.exe " ] || fail "uninstalling left: $left"
rm -r "$other_installed"
win "$setup" /S "/DOSSIER=$station" "/D=$other_install_dir" || fail "installing again failed"

# ---------------------------------------------------------------------------------------
# A record that does not match the installation (an uninstaller left behind, a registry
# restored from a backup): "C:\Prog" is how C:\Programmes\VOV begins, but holds no part of
# it. Nothing above the installation's own folder may go.
"$wine" reg add "$UninstallKey" /v MadeFolder /d 'C:\Prog' /f >/dev/null 2>&1 || fail "reg add failed"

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
diff <(folder_state "$station_dir") "$work/station-before" >"$work/diff" || fail "the logger's folder changed: $(cat "$work/diff")"
shortcut_is "$startup_dir/VOV.lnk" "$startup\\VOV.lnk" "$other_install_dir\\vov.exe" "$second_station"
rm "$startup_dir/VOV.lnk"
nothing_left "by the uninstaller"

# ---------------------------------------------------------------------------------------
# The wizard, driven through setup_probe as a user's clicks drive it. Its windows and
# message boxes all have the installer's title.
readonly Setup='Installation de VOV' Uninstall='Désinstallation de VOV'
readonly Next=1 Cancel=2 Back=3 Yes=6 No=7 Ok=1
# controls TITLE: the visible controls of the window TITLE that takes input, one a line
# (ID, class, state, rectangle, text, a tab between them); fails when there is none.
controls() {
    "$wine" "$probe" window "$1" 2>/dev/null | tr -d '\r' | awk -F'\t' 'NF >= 5 && $3 ~ /^visible/'
}
shows() { controls "$1" | cut -f5 | grep -qF -- "$2"; }  # shows TITLE TEXT: a control says TEXT
# field TITLE: the text of the window's visible text field.
field() { controls "$1" | awk -F'\t' '$2 == "Edit" { print $5 }'; }
click() { win "$probe" click "$1" "$2" >/dev/null || fail "could not press button $2 of $1: $(controls "$1")"; }
type_in() { win "$probe" type "$1" "$2" >/dev/null || fail "could not type in $1: $(controls "$1")"; }
# page TITLE TEXT: waits for the page, or the message box, that says TEXT.
page() { wait_for 30 shows "$1" "$2" || fail "no \"$2\" in $1: $(controls "$1")"; }
message() { controls "$1" | awk -F'\t' '$1 == 65535 { print $5 }'; }  # a message box's text
gone() { ! "$wine" "$probe" window "$1" >/dev/null 2>&1; }  # gone TITLE: no window TITLE takes input
ended() { ! kill -0 "$1" 2>/dev/null; }

# picture_is_sharp: the last page's picture is VOV's, drawn for the screen's scale and shown
# pixel for pixel, centred in its frame: of the pictures drawn, the smallest that covers
# the frame (the largest when none does), and no stretching.
picture_is_sharp() {
    local frame left top right bottom width height scale w h best=""
    frame=$(controls "$Setup" | awk -F'\t' '$1 == 1200 { print $4 }')
    IFS=, read -r left top right bottom <<<"$frame"
    width=$((right - left))
    height=$((bottom - top))
    ((width > 0 && height > 0)) || return 1
    while read -r scale; do
        best=$pictures/finish-$scale.bmp
        read -r w h < <(identify -format '%w %h\n' "$best")
        ((w >= width && h >= height)) && break
    done < <(cd "$pictures" && ls finish-*.bmp | sed 's/^finish-\([0-9]*\)\.bmp$/\1/' | sort -n)
    import -window root "$work/screen.png" || return 1
    convert "$work/screen.png" -crop "${width}x${height}+${left}+${top}" +repage "$work/frame.png"
    # Centred: where a pixel's half goes is the system's choice, hence a pixel around.
    convert "$best" -gravity center -crop "$((width + 2))x$((height + 2))+0+0" +repage "$work/expected.png"
    compare -metric AE -subimage-search "$work/expected.png" "$work/frame.png" null: 2>&1 | grep -q '^0 @'
}

# keep_picture NAME: when VOV_PICTURES names a folder (scripts/pictures), the wizard's window
# as it shows now, as NAME.png there, for the guides.
keep_picture() {
    [ -n "${VOV_PICTURES:-}" ] || return 0
    local window
    window=$(xdotool search --onlyvisible --name "^$Setup" 2>/dev/null | head -n 1)  # X's title ends in a space
    [ -n "$window" ] || fail "no window of the wizard to picture as $1"
    sleep 0.5  # painted
    import -window "$window" "$work/picture.png" && convert "$work/picture.png" -strip "$VOV_PICTURES/$1.png" ||
        fail "could not picture the wizard as $1"
}

set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
        fail "could not set $1 dpi"
}

start_wizard() {  # the setup as a user starts it, up to its first page; sets wizard
    "$wine" "$setup" >"$work/wizard.out" 2>&1 &
    wizard=$!
    background+=($wizard)
    page "$Setup" "Dossier d'installation"
}

month_log=VOV_$(date +%Y-%m).txt
new_station='C:\Nouvelle station'
new_station_dir=$drive_c/Nouvelle\ station

step "the wizard at 100 %: a folder of VOV's own in the logger's program folder, a new logger's folder, no start without a log"
set_dpi 96
start_wizard
[ "$(field "$Setup")" = "$install_dir" ] || fail "the installation folder shown: $(field "$Setup")"
keep_picture setup-install-folder
type_in "$Setup" 'C:\Enregistreur'
click "$Setup" $Next
page "$Setup" 'C:\Enregistreur\VOV ?'
message "$Setup" | grep -qF "contient déjà d'autres fichiers" || fail "the question: $(message "$Setup")"
click "$Setup" $Yes
page "$Setup" "Où le logiciel de votre station météo écrit-il ses relevés ?"
[ -z "$(field "$Setup")" ] || fail "the logger's folder field starts with $(field "$Setup")"
shows "$Setup" 'Par exemple C:\Meteo' || fail "no example beside the logger's folder: $(controls "$Setup")"
keep_picture setup-folder
type_in "$Setup" "$(long_path 305)"
click "$Setup" $Next
page "$Setup" "trop long"
click "$Setup" $Ok
page "$Setup" "Où le logiciel de votre station météo écrit-il ses relevés ?"
type_in "$Setup" "$new_station"
click "$Setup" $Next
page "$Setup" "n'existe pas. Le créer ?"
click "$Setup" $Yes
page "$Setup" "Fin de l'installation de VOV"
shows "$Setup" "$month_log" || fail "the last page does not say which log VOV waits for: $(controls "$Setup")"
! shows "$Setup" "Démarrer VOV maintenant" || fail "VOV is offered to start without its log: $(controls "$Setup")"
wait_for 20 picture_is_sharp || fail "the last page's picture at 100 % is not VOV's, unstretched: see $work/frame.png"
keep_picture setup-finish
click "$Setup" $Next
wait_for 30 ended $wizard || fail "the wizard did not end"
wait $wizard || fail "the wizard ended with status $?: $(cat "$work/wizard.out")"
wizard_dir='C:\Enregistreur\VOV'
installed_files_are "$(unix_path "$wizard_dir")"
shortcut_is "$programs_dir/VOV.lnk" "$programs\\VOV.lnk" "$wizard_dir\\vov.exe" "$new_station"
[ -d "$new_station_dir" ] || fail "$new_station was not made"
logger_unchanged_but_vov() {
    diff <(folder_state "$logger_dir" | grep -v ' \./VOV/') "$work/logger-before" >"$work/diff" ||
        fail "the logger's program folder changed: $(cat "$work/diff")"
}
logger_unchanged_but_vov

step "the wizard at 200 %, over a running VOV, without the Startup shortcut: what it says, and the start at the end"
# The logger has begun writing there.
new_log "$new_station_dir"
add_record "$new_station_dir" 14:35 21.37 "0;0;1;1"
printf '123456\r\n' >"$new_station_dir/ConfigConsole.txt"
probe_in_background wizard-vov open "$programs\\VOV.lnk"
wait_for 30 grep -q '^Started=' "$work/wizard-vov.out" || fail "VOV did not start: $(cat "$work/wizard-vov.out")"
vov_runs_in_tray || fail "VOV does not run"
set_dpi 192
start_wizard
[ "$(field "$Setup")" = "$wizard_dir" ] || fail "the earlier installation's folder shown: $(field "$Setup")"
click "$Setup" $Next
page "$Setup" "Où le logiciel de votre station météo écrit-il ses relevés ?"
[ "$(field "$Setup")" = "$new_station" ] || fail "the earlier logger's folder shown: $(field "$Setup")"
win "$probe" tick "$Setup" "Démarrer VOV à chaque ouverture de session" 0 >/dev/null || fail "no Startup check box"
click "$Setup" $Next
page "$Setup" "VOV est ouvert"
said=$(message "$Setup")
grep -qF "il ne démarrera pas à l'ouverture de session" <<<"$said" && ! grep -qF "prochaine ouverture" <<<"$said" ||
    fail "VOV is said to start again at logon, which it will not: $said"
click "$Setup" $Ok
wait_for 30 grep -q '^ExitCode=' "$work/wizard-vov.out" || fail "the running VOV did not end"
grep -qx 'ExitCode=0' "$work/wizard-vov.out" || fail "the running VOV was not asked to quit: $(cat "$work/wizard-vov.out")"
page "$Setup" "Fin de l'installation de VOV"
controls "$Setup" | awk -F'\t' '$5 == "Démarrer VOV maintenant" && $3 == "visible+checked"' | grep -q . ||
    fail "VOV is not offered to start, with its log there: $(controls "$Setup")"
wait_for 20 picture_is_sharp || fail "the last page's picture at 200 % is not VOV's, unstretched: see $work/frame.png"
click "$Setup" $Next
probe_in_background finish-start follow "$wizard_dir\\vov.exe"
wait_for 30 grep -q '^Started=' "$work/finish-start.out" || fail "VOV did not start from the last page: $(cat "$work/finish-start.out")"
vov_runs_in_tray || fail "VOV started from the last page does not run"
wait_for 30 ended $wizard || fail "the wizard did not end"
wait $wizard || fail "the wizard ended with status $?: $(cat "$work/wizard.out")"
[ ! -e "$startup_dir/VOV.lnk" ] || fail "a Startup shortcut without the box ticked"

step "the uninstaller's pages over a running VOV: what they say, and Cancel keeps everything"
"$wine" "$wizard_dir\\uninstall.exe" >/dev/null 2>&1
page "$Uninstall" "Désinstallation à partir de"
[ "$(field "$Uninstall")" = "$wizard_dir" ] || fail "the folder shown: $(field "$Uninstall")"
click "$Uninstall" $Next
page "$Uninstall" "VOV est ouvert"
[ "$(message "$Uninstall")" = "VOV est ouvert. Il va être fermé pour être désinstallé." ] ||
    fail "what the uninstaller says of the running VOV: $(message "$Uninstall")"
folder_state "$(unix_path "$wizard_dir")" >"$work/installation-before"
click "$Uninstall" $Cancel
page "$Uninstall" "Désinstallation interrompue"
click "$Uninstall" $Cancel
wait_for 30 gone "$Uninstall" || fail "the uninstaller stays: $(controls "$Uninstall")"
! grep -q '^ExitCode=' "$work/finish-start.out" || fail "VOV ended though the uninstallation was cancelled"
diff <(folder_state "$(unix_path "$wizard_dir")") "$work/installation-before" >"$work/diff" ||
    fail "the cancelled uninstallation changed the installation: $(cat "$work/diff")"

win "$wizard_dir\\uninstall.exe" /S || fail "the uninstaller failed"
session_ends 60 || fail "programs still run after uninstalling: $(cat "$work/finish-start.out")"
grep -qx 'ExitCode=0' "$work/finish-start.out" || fail "the running VOV was not asked to quit: $(cat "$work/finish-start.out")"
[ -f "$new_station_dir/$month_log" ] || fail "the new logger's folder lost its log"
rm -r "$new_station_dir"
nothing_left "by the wizard and the uninstaller"

rm -rf "$work"
echo "PASS"
