#!/usr/bin/env bash
# What the check of screen readers' calls costs: vov and vov-unguarded (the same program
# without the check before Qt's AT-SPI bridge) run side by side on a real desktop (Xvfb,
# openbox, trayer) with the accessibility bus of at-spi2-core, their windows shown; a client on
# that bus (bench/atspi_calls.py, as a screen reader) calls GetChildAtIndex on each one's table,
# the two taking turns every 100 calls. Per call: the program's processor time, and the round
# trip.
# usage: atspi-cost.sh VOV VOV_UNGUARDED VOV_SAMPLE_LOG
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
guarded=$(realpath "$1")
unguarded=$(realpath "$2")
sample_log=$(realpath "$3")
readonly Rounds=30 Calls=1000
bench_name="atspi-cost"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

start_x_server
# A session bus of its own, through which Qt and the client find the accessibility bus; what
# it and the services it starts say goes to a log.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=3 \
    3>"$work/bus.address" >"$work/bus.log" 2>&1 &
background+=($!)
wait_for 20 test -s "$work/bus.address" || fail "the session bus did not start: $(cat "$work/bus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
start_panel

# The session bus starts at-spi2-core's bus launcher when asked for the accessibility bus;
# accessibility is turned on before the programs start, as a desktop's setting does.
a11y_status() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@"; }
wait_for 20 a11y_status org.a11y.Bus.GetAddress || fail "the accessibility bus did not start"
a11y_status org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "could not turn accessibility on"

docked_icon() {  # docked_icon NAME: the window of the program NAME docked in the tray
    xwininfo -tree -id "$panel" 2>/dev/null | awk -v name="\"$1\":" '$2 == name { print $1; exit }'
}
has_icon() { [ -n "$(docked_icon "$1")" ]; }

# start PROGRAM: starts it in a station folder of its own, clicks its icon to show its window;
# sets pid.
start() {
    local name icon tries
    name=$(basename "$1")
    "$sample_log" --dir "$work/$name" >/dev/null || fail "no sample log"
    (cd "$work/$name" && exec "$1") >"$work/$name.out" 2>&1 &
    pid=$!
    background+=($pid)
    wait_for 20 has_icon "$name" || fail "$name did not dock: $(cat "$work/$name.out")"
    icon=$(docked_icon "$name")
    # A click as soon as the icon docks may come before the program listens: click again.
    for ((tries = 0; tries < 10; tries++)); do
        xdotool mousemove --window "$icon" 8 8 click 1
        wait_for 2 xdotool search --all --onlyvisible --pid "$pid" --name '^VOV$' && return
    done
    fail "a click on the icon of $name showed no window"
}
start "$guarded"
guarded_pid=$pid
start "$unguarded"
unguarded_pid=$pid

/usr/bin/python3 "$here/atspi_calls.py" "$Rounds" "$Calls" "vov=$guarded_pid" "vov-unguarded=$unguarded_pid" \
    >"$work/calls" || fail "the calls failed"
for pid in "$guarded_pid" "$unguarded_pid"; do
    kill -0 "$pid" 2>/dev/null || fail "a program ended during the calls"
done

# Each program's median over the rounds (lowest-highest round), and the median of the rounds'
# ratios.
report() {  # report WHAT COLUMN TARGET
    awk -v what="$1" -v column="$2" -v target="$3" '
        function median(v, n,   i, j, x) {  # sorts v[1..n] in place
            for (i = 2; i <= n; i++) {
                x = v[i]
                for (j = i - 1; j > 0 && v[j] > x; j--) v[j + 1] = v[j]
                v[j + 1] = x
            }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        $1 == "vov" { guarded[$2] = $column } $1 == "vov-unguarded" { unguarded[$2] = $column }
        END {
            for (round in guarded) { n++; g[n] = guarded[round]; u[n] = unguarded[round]; r[n] = g[n] / u[n] }
            gm = median(g, n); um = median(u, n); ratio = median(r, n)
            verdict = target == "none" ? "" : sprintf("<= %.2f %s", target, ratio <= target ? "met" : "MISSED")
            printf "%-40s %5.0f µs (%4.0f-%4.0f) %5.0f µs (%4.0f-%4.0f) %6.2f  %s\n", what, um, u[1], u[n], gm, g[1], g[n],
                ratio, verdict
        }' "$work/calls"
}
printf '%-40s %-22s %-22s %6s  %s\n' "per GetChildAtIndex, $Rounds rounds of $Calls" vov-unguarded vov ratio target
report "VOV's processor time (all its threads)" 3 1.2
report "round trip, this client's time included" 4 none
