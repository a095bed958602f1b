#!/usr/bin/env bash
# The widget's footprint on Windows beside the minimal Qt tray program's, both built for
# Windows with the same Qt and run under Wine on a Windows desktop (Wine's virtual desktop
# with its taskbar, on Xvfb: tests/wine-desktop/wine_desktop.sh): the time from launch to
# the icon shown in the notification area, from a left click to the window painted (the
# minimal program's bare window of the same size, --window), and the resident memory of the
# Wine process running each, once its icon shows and after left clicks on it.
# usage: footprint-wine.sh WINE VOV_EXE MINIMAL_EXE DESKTOP_PROBE_EXE VOV_SAMPLE_LOG PREFIX
# (the programs of a Windows build with -DVOV_BUILD_BENCH=ON, vov-sample-log of a Linux one).
# Not yet run by scripts/bench: the launches go through, but the bare window's second
# showing is never seen painted (the probe's wait for it times out), which is still to be
# understood.
set -uo pipefail

wine=$1
vov=$(realpath "$2")
minimal=$(realpath "$3")
probe_exe=$(realpath "$4")
sample_log=$(realpath "$5")
prefix=$6
readonly Launches=7 Shows=7 Clicks=200
work=$(mktemp -d)
declare -a background=() started=()

cleanup() {
    stop_wine_desktop
    stop_processes "${started[@]}" "${background[@]}"
    rm -rf "$work"
}
trap cleanup EXIT

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/../tests/e2e/common.sh"
source "$here/../tests/wine-desktop/wine_desktop.sh"

start_wine_desktop
station=$work/station
"$sample_log" --dir "$station" >/dev/null || fail "no sample log"
# Another program keeps the desktop up between the measured runs, which would otherwise
# each wait for Wine's shell to start the desktop anew.
"$wine" notepad.exe >/dev/null 2>&1 &
background+=($!)
wait_for 30 has_window 'Untitled - Notepad' notepad.exe || fail "notepad did not open"

declare -A program=([vov]=$vov [minimal]=$minimal) image=([vov]=vov.exe [minimal]=$(basename "$minimal"))
declare -A title=([vov]=VOV [minimal]=Minimal) options=([vov]='' [minimal]=--window)

# watch PROBE_ARGUMENT...: desktop_probe waiting for something, its output in $work/watch;
# returns once it is ready. watched: sets seen, the Unix time in ms of what it saw.
watch() {
    "$wine" "$probe_exe" "$@" >"$work/watch" 2>&1 &
    watcher=$!
    watching="$*"
    wait_for 20 grep -q ready "$work/watch" || fail "the probe did not start: $(cat "$work/watch")"
}
watched() {
    wait "$watcher"
    local status=$?
    ((status == 0)) || fail "the probe saw nothing ($status) waiting for $watching: $(cat "$work/watch")"
    seen=$(awk '$1 == "changed" || $1 == "painted" { print $2 }' "$work/watch")
}

# start NAME: starts it in the station folder; sets pid.
start() {
    (cd "$station" && exec "$wine" "${program[$1]}" ${options[$1]}) >"$work/$1.out" 2>&1 &
    pid=$!
    started+=($pid)
}

# launch NAME: starts it and waits for its icon, the sun's middle pixel at its place; sets
# pid and took.
launch() {
    watch wait-pixel "$icon_x" "$icon_y" 30000 "$sun"
    local begun
    begun=$(now_ms)
    start "$1"
    watched
    took=$((seen - begun))
}

# quit NAME: Quitter in the icon's menu; waits for the end and for the icon to go.
quit() {
    choose_menu_item "${image[$1]}" lower
    wait_for_exit_of "$pid"
    [ "$code" = 0 ] || fail "$1 ended with $code: $(cat "$work/$1.out")"
    wait_for 10 no_sun || fail "$1's icon stayed"
}

# A first run, not measured, also brings the programs' DLLs into memory: where the icon
# shows, and the colour of the sun's middle there. The taskbar shows only with an icon.
start minimal
wait_for 30 probe taskbar || fail "no taskbar: $(cat "$work/minimal.out"); the windows: $(probe windows)"
find_icon_spot
wait_for 20 has_sun || fail "no sun in the notification area"
sun=$(pixel "$work/icon.png" "$icon_x" "$icon_y")
quit minimal

# first_show NAME: a left click shows the window once, not measured: sets background, the
# colour of its client area at 4,4 once painted. Then closes it.
first_show() {
    click_icon 1
    wait_for 20 has_window "${title[$1]}" "${image[$1]}" || fail "$1 showed no window"
    sleep 1
    read_window "${title[$1]}" "${image[$1]}"
    import -window root "$work/shown.png"
    background=$(pixel "$work/shown.png" $((client_x + 4)) $((client_y + 4)))
    close_window "$1"
}

close_window() {
    xdotool key alt+F4
    wait_for 10 no_window "${title[$1]}" "${image[$1]}" || fail "$1's window did not close"
}

# show NAME: a left click until the window is painted (its background at 4,4); sets took.
# Then closes it.
show() {
    watch wait-painted "${title[$1]}" "${image[$1]}" 4 4 "$background" 20000
    local start
    start=$(now_ms)
    click_icon 1
    watched
    took=$((seen - start))
    close_window "$1"
}

kib() {  # kib PID FIELD: a /proc figure in KiB (VmRSS from status, Pss from smaps_rollup)
    if [ "$2" = Pss ]; then
        awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"
    else
        awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"
    fi
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Launch after launch, the two programs in turn; the memory on the last launch of each.
declare -A launches=() shows=() rss_shown=() pss_shown=() rss_clicked=() pss_clicked=()
for ((i = 0; i < Launches; ++i)); do
    for name in minimal vov; do
        launch $name
        launches[$name]+="$took "
        if ((i == Launches - 1)); then
            sleep 2
            rss_shown[$name]=$(kib "$pid" VmRSS) pss_shown[$name]=$(kib "$pid" Pss)
            first_show $name
            for ((s = 0; s < Shows; ++s)); do
                show $name
                shows[$name]+="$took "
            done
            xdotool mousemove "$icon_x" "$icon_y" click --repeat "$Clicks" --delay 30 1
            sleep 2
            rss_clicked[$name]=$(kib "$pid" VmRSS) pss_clicked[$name]=$(kib "$pid" Pss)
        fi
        quit $name
    done
done

row() {  # row WHAT MINIMAL VOV UNIT [DIVISOR]
    awk -v what="$1" -v m="$2" -v v="$3" -v unit="$4" -v d="${5:-1}" 'BEGIN {
        r = v / m
        printf "%-44s %9.1f %-2s %9.1f %-2s %6.2f  %s\n", what, m / d, unit, v / d, unit, r, (r <= 1.2 ? "met" : "MISSED")
    }'
}
printf '%-44s %12s %12s %6s  %s\n' "" "minimal tray" "vov" "ratio" "target <= 1.20"
row "launch to icon shown (median of $Launches)" "$(median <<<"${launches[minimal]}")" "$(median <<<"${launches[vov]}")" ms
row "left click to window painted (median of $Shows)" "$(median <<<"${shows[minimal]}")" "$(median <<<"${shows[vov]}")" ms
row "Wine process's RSS once the icon shows" "${rss_shown[minimal]}" "${rss_shown[vov]}" MB 1024
row "  proportional (PSS) once the icon shows" "${pss_shown[minimal]}" "${pss_shown[vov]}" MB 1024
row "RSS after $Shows shows and $Clicks left clicks" "${rss_clicked[minimal]}" "${rss_clicked[vov]}" MB 1024
row "  PSS after $Shows shows and $Clicks left clicks" "${pss_clicked[minimal]}" "${pss_clicked[vov]}" MB 1024
echo "launch to icon shown, each launch (ms): minimal ${launches[minimal]}; vov ${launches[vov]}"
echo "left click to window painted, each show (ms): minimal ${shows[minimal]}; vov ${shows[vov]}"
