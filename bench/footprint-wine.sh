#!/usr/bin/env bash
# The widget's footprint on Windows beside the minimal Qt tray program's, both built for
# Windows with the same Qt and run under Wine on a Windows desktop (Wine's virtual desktop
# with its taskbar, on Xvfb: tests/wine-desktop/wine_desktop.sh): the time from launch to
# the icon shown in the notification area, from a left click to the window painted (beside
# the minimal program's window of the same size with a line of text, --window), and the
# resident memory of the Wine process running each, once its icon shows and after left
# clicks on it (each a refresh for the widget; for the minimal program, with --window, the
# first shows its window and draws text once, and without, none does anything); and the
# launch to the icon shown with the temperature on the icon beside vov with the sun.
# usage: footprint-wine.sh WINE VOV_EXE MINIMAL_EXE DESKTOP_PROBE_EXE VOV_SAMPLE_LOG PREFIX
# (the programs of a Windows build with -DVOV_BUILD_BENCH=ON, vov-sample-log of a Linux one).
# With VOV_FOOTPRINT_SMAPS=DIR, each program's /proc/PID/smaps after the clicks lands in DIR,
# to compare them mapping by mapping.
set -uo pipefail

wine=$1
vov=$(realpath "$2")
minimal=$(realpath "$3")
probe_exe=$(realpath "$4")
sample_log=$(realpath "$5")
prefix=$6
readonly Rounds=9 Shows=3 Clicks=200
work=$(mktemp -d)
declare -a background=()  # every process started here, which the cleanup ends

cleanup() {
    stop_wine_desktop
    # jobs -p as well: a child this shell still has would hold stop_processes' wait forever.
    # shellcheck disable=SC2046
    stop_processes "${background[@]}" $(jobs -p)
    rm -rf "$work"
}
trap cleanup EXIT

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/../tests/e2e/common.sh"
source "$here/../tests/wine-desktop/wine_desktop.sh"

start_wine_desktop
station=$work/station
"$sample_log" --dir "$station" >/dev/null || fail "no sample log"
log=$(ls "$station"/VOV_*.txt)
# Another program keeps the desktop up between the measured runs, as Explorer does on
# Windows; without it each launch would wait for Wine's shell to start the desktop anew.
# Notepad goes to the bottom left, so that only the desktop's plain colour lies where the
# windows show (its pixels then tell when they are painted).
"$wine" reg add 'HKCU\Software\Microsoft\Notepad' /v iWindowPosY /t REG_DWORD /d $((DesktopHeight / 2)) /f \
    >/dev/null 2>&1 || fail "reg add failed"
"$wine" reg add 'HKCU\Software\Microsoft\Notepad' /v iWindowPosX /t REG_DWORD /d 0 /f >/dev/null 2>&1 ||
    fail "reg add failed"
"$wine" notepad.exe >/dev/null 2>&1 &
notepad=$!
background+=($notepad)
wait_for 30 has_window 'Untitled - Notepad' notepad.exe || fail "notepad did not open"

# The programs: the minimal one without a window, with it, and the widget.
declare -A program=([minimal]=$minimal [window]=$minimal [vov]=$vov [temperature]=$vov)
declare -A options=([minimal]='' [window]=--window [vov]='' [temperature]='')
declare -A image=([minimal]=$(basename "$minimal") [window]=$(basename "$minimal") [vov]=vov.exe [temperature]=vov.exe)
declare -A title=([window]=Minimal [vov]=VOV)
declare -A painted=()  # the colour of each window's client area at 4,4 once painted

# watch PROBE_ARGUMENT...: desktop_probe waiting for something, its output in $work/watch;
# returns once it is ready. watched: sets seen, the Unix time in ms of what it saw.
watch() {
    "$wine" "$probe_exe" "$@" >"$work/watch" 2>&1 &
    watcher=$!
    background+=($watcher)
    watching="$*"
    wait_for 20 grep -q ready "$work/watch" || fail "the probe did not start: $(cat "$work/watch")"
}
watched() {
    wait "$watcher"
    local status=$?
    ((status == 0)) || fail "the probe saw nothing ($status) waiting for $watching: $(cat "$work/watch")"
    seen=$(awk '$1 == "changed" || $1 == "painted" { print $2 }' "$work/watch")
}

# start NAME: starts it in the station folder; sets pid, which is the Windows program's
# process (wine becomes it).
start() {
    # shellcheck disable=SC2086
    (cd "$station" && exec "$wine" "${program[$1]}" ${options[$1]}) >"$work/$1.out" 2>&1 &
    pid=$!
    background+=($pid)
}

# choose_temperature yes|no: whether vov starts with the temperature on its icon (its setting
# in the registry).
choose_temperature() {
    local value=false
    [ "$1" = yes ] && value=true
    "$wine" reg add 'HKCU\Software\vov\vov' /v TemperatureOnIcon /t REG_SZ /d $value /f >/dev/null 2>&1 ||
        fail "reg add failed"
}

# launch NAME: starts it and waits for its icon, the sun's middle pixel at its place (with
# the temperature, a pixel of its digits); sets pid and took. A second's pause first: Wine
# and its shell finish with the program before (its end, the notification area laid out
# again), which would else weigh on the next one.
launch() {
    sleep 1
    if [ "$1" = temperature ]; then
        watch wait-pixel "$digit_x" "$digit_y" 30000 "$digit"
    else
        watch wait-pixel "$icon_x" "$icon_y" 30000 "$sun"
    fi
    local begun
    begun=$(now_ms)
    start "$1"
    watched
    took=$((seen - begun))
}

# quit NAME: Quitter in the icon's menu (the widget's lower item; the minimal program's
# only one); waits for the end and for the icon to go.
quit() {
    choose_menu_item "${image[$1]}" lower
    wait_for_exit_of "$pid"
    [ "$code" = 0 ] || fail "$1 ended with $code: $(cat "$work/$1.out")"
    if [ "$1" = temperature ]; then
        wait_for 10 no_digit || fail "$1's icon stayed"
    else
        wait_for 10 no_sun || fail "$1's icon stayed"
    fi
}
no_digit() { import -window root "$work/icon.png" && [ "$(pixel "$work/icon.png" "$digit_x" "$digit_y")" != "$digit" ]; }

# close_window NAME: closes its window, which only hides it: the program and the desktop's
# other one, Notepad, run on.
close_window() {
    probe close "${title[$1]}" "${image[$1]}" || fail "$1's window is not there to close"
    wait_for 10 no_window "${title[$1]}" "${image[$1]}" || fail "$1's window did not close"
    kill -0 "$pid" 2>/dev/null && kill -0 "$notepad" 2>/dev/null ||
        fail "closing the window of ${image[$1]} ended programs"
}

# show NAME: a left click until the window is painted (its colour at 4,4); sets took. Then
# closes it.
show() {
    watch wait-painted "${title[$1]}" "${image[$1]}" 4 4 "${painted[$1]}" 20000
    local begun
    begun=$(now_ms)
    click_icon 1
    watched
    took=$((seen - begun))
    close_window "$1"
}

# The prefix is kept between runs: vov with the sun, whatever an earlier run chose.
choose_temperature no

# A first run of each, not measured, brings the programs' DLLs into memory and finds where
# the icon shows, the colour of the sun's middle there, and each window's painted colour,
# which must differ from the desktop's where the window shows.
start window
wait_for 30 probe taskbar || fail "no taskbar: $(cat "$work/window.out"); the windows: $(probe windows)"
find_icon_spot
wait_for 20 has_sun || fail "no sun in the notification area"
sun=$(pixel "$work/icon.png" "$icon_x" "$icon_y")
for name in window vov; do
    if [ "$name" = vov ]; then
        start vov
        wait_for 30 has_sun || fail "no sun for vov"
    fi
    import -window root "$work/desktop.png"
    click_icon 1
    wait_for 20 has_window "${title[$name]}" "${image[$name]}" || fail "$name showed no window"
    sleep 1
    read_window "${title[$name]}" "${image[$name]}"
    import -window root "$work/shown.png"
    painted[$name]=$(pixel "$work/shown.png" $((client_x + 4)) $((client_y + 4)))
    [ "${painted[$name]}" != "$(pixel "$work/desktop.png" $((client_x + 4)) $((client_y + 4)))" ] ||
        fail "$name's window has the desktop's colour, ${painted[$name]}"
    close_window $name
    quit $name
done
# With the temperature: Windows' light taskbar theme, whose digits are dark on Wine's white
# taskbar, and the first pixel of their black in the icon's square.
probe taskbar-theme light || fail "cannot set the taskbar's theme"
choose_temperature yes
start temperature
first_black() {
    import -window root "$work/digits.png" &&
        read -r digit_x digit_y < <(convert "$work/digits.png" -crop "${icon_size}x${icon_size}+$((icon_x - icon_size / 2))+$((icon_y - icon_size / 2))" \
            +repage -depth 8 txt:- | awk -F'[(),: ]+' 'NR > 1 && $3 == 0 && $4 == 0 && $5 == 0 { print $1, $2; exit }') &&
        [ -n "$digit_x" ]
}
wait_for 30 first_black || fail "no dark digits on vov's icon with the temperature"
digit_x=$((digit_x + icon_x - icon_size / 2)) digit_y=$((digit_y + icon_y - icon_size / 2)) digit='#000000'
quit temperature
choose_temperature no

kib() {  # kib PID FIELD: a /proc figure in KiB (VmRSS from status, Pss from smaps_rollup)
    if [ "$2" = Pss ]; then
        awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"
    else
        awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"
    fi
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Round after round, the programs in turn, in the reverse order every other round: each
# launched, its window (if any) shown $Shows times, the first show after a launch apart from
# the later ones, then quit.
declare -A launches=() first_shows=() shows=()
for ((round = 0; round < Rounds; ++round)); do
    order=(minimal window vov temperature)
    ((round % 2 == 0)) || order=(temperature vov window minimal)
    for name in "${order[@]}"; do
        [ "$name" = temperature ] && choose_temperature yes
        launch $name
        launches[$name]+="$took "
        [ "$name" = temperature ] && choose_temperature no
        if [ "$name" != minimal ] && [ "$name" != temperature ]; then
            for ((s = 0; s < Shows; ++s)); do
                show $name
                if ((s == 0)); then first_shows[$name]+="$took "; else shows[$name]+="$took "; fi
            done
        fi
        quit $name
    done
done

# measure NAME: memory once the icon shows and has settled, and after $Clicks left clicks
# on it (the widget's refreshes are counted as its log's opens, two each);
# sets rss_start, pss_start, rss_end, pss_end and opens.
measure() {
    launch "$1"
    grep -qaF "${image[$1]}" "/proc/$pid/cmdline" || fail "process $pid does not run ${image[$1]}"
    sleep 2
    rss_start=$(kib "$pid" VmRSS) pss_start=$(kib "$pid" Pss)
    inotifywait -m -q -e open --format x "$log" >"$work/opens" 2>/dev/null &
    local inotify=$!
    background+=($inotify)
    sleep 0.5
    xdotool mousemove "$icon_x" "$icon_y" click --repeat "$Clicks" --delay 30 1
    # Settled once the log has not been opened for two seconds.
    local before=-1
    until [ "$before" = "$(wc -l <"$work/opens")" ]; do
        before=$(wc -l <"$work/opens")
        sleep 2
    done
    kill "$inotify" 2>/dev/null
    opens=$(wc -l <"$work/opens")
    rss_end=$(kib "$pid" VmRSS) pss_end=$(kib "$pid" Pss)
    [ -z "${VOV_FOOTPRINT_SMAPS:-}" ] || cp "/proc/$pid/smaps" "$VOV_FOOTPRINT_SMAPS/smaps-$1"
    [ -z "${title[$1]:-}" ] || close_window "$1"
    quit "$1"
}

[ -z "${VOV_FOOTPRINT_SMAPS:-}" ] || mkdir -p "$VOV_FOOTPRINT_SMAPS"
declare -A rss_start=() pss_start=() rss_end=() pss_end=()
for name in minimal window vov; do
    measure $name
    rss_start[$name]=$rss_start pss_start[$name]=$pss_start rss_end[$name]=$rss_end pss_end[$name]=$pss_end
    [ "$name" != vov ] || vov_opens=$opens
done

row() {  # row WHAT MINIMAL VOV UNIT [DIVISOR [TARGET]]: TARGET none for a figure to compare with
    awk -v what="$1" -v m="$2" -v v="$3" -v unit="$4" -v d="${5:-1}" -v t="${6:-1.05}" 'BEGIN {
        r = v / m
        verdict = t == "none" ? "" : sprintf("<= %.2f %s", t, (r <= t ? "met" : "MISSED"))
        printf "%-50s %9.1f %-2s %9.1f %-2s %6.2f  %s\n", what, m / d, unit, v / d, unit, r, verdict
    }'
}
m() { median <<<"$1"; }
printf '%-50s %12s %12s %6s  %s\n' "" "minimal tray" "vov" "ratio" "target"
row "launch to icon shown (median of $Rounds)" "$(m "${launches[minimal]}")" "$(m "${launches[vov]}")" ms
row "left click to window painted, first (median of $Rounds)" "$(m "${first_shows[window]}")" \
    "$(m "${first_shows[vov]}")" ms
row "  later ones (median of $((Rounds * (Shows - 1))))" "$(m "${shows[window]}")" "$(m "${shows[vov]}")" ms
# The earlier target, as on Linux once docked: the widget's own code and threads weigh a little.
row "Wine process's RSS once the icon shows" "${rss_start[minimal]}" "${rss_start[vov]}" MB 1024 1.2
row "  proportional (PSS) once the icon shows" "${pss_start[minimal]}" "${pss_start[vov]}" MB 1024 1.2
row "RSS after $Clicks left clicks, text window" "${rss_end[window]}" "${rss_end[vov]}" MB 1024
row "  PSS after $Clicks left clicks, text window" "${pss_end[window]}" "${pss_end[vov]}" MB 1024
row "RSS after $Clicks left clicks, no window" "${rss_end[minimal]}" "${rss_end[vov]}" MB 1024 none
row "  PSS after $Clicks left clicks, no window" "${pss_end[minimal]}" "${pss_end[vov]}" MB 1024 none
echo "launch to icon shown, each launch (ms): minimal ${launches[minimal]}; with --window ${launches[window]};" \
    "vov ${launches[vov]}; vov with the temperature ${launches[temperature]}"
echo
printf '%-50s %12s %12s %6s  %s\n' "the temperature on the icon" "vov, sun" "temperature" "ratio" "target"
row "launch to icon shown (median of $Rounds)" "$(m "${launches[vov]}")" "$(m "${launches[temperature]}")" ms
echo "left click to window painted, first after each launch (ms): minimal --window ${first_shows[window]};" \
    "vov ${first_shows[vov]}"
echo "  later ones (ms): minimal --window ${shows[window]}; vov ${shows[vov]}"
echo "vov's log was opened $vov_opens times for $Clicks clicks (two opens a refresh);" \
    "RSS of minimal --window once its icon shows: $((rss_start[window] / 1024)) MB"
