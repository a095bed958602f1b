#!/usr/bin/env bash
# The real vov on X11 (Xvfb, openbox, trayer) with trays that come and go around its
# start-up: without a session bus, then with a StatusNotifier watcher that has no host;
# and what an idle vov costs its main thread without a tray and docked in one.
# usage: tray_watch_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_test "$@"

# No session bus until the watcher's steps start one (and none autolaunched).
unset DBUS_SESSION_BUS_ADDRESS
start_desktop

# docks_and_stays FOLDER STARTED_MS: the icon docks within 5 s and, past the 10 s after
# which vov shows its window when no tray has come (its start-up included), no window shows.
docks_and_stays() {
    wait_for 5 has_tray_icon || fail "the icon did not dock in the tray that came back: $(cat "$1/vov.out")"
    while (($(now_ms) - $2 < 14000)); do sleep 0.2; done
    no_visible_window '^VOV$' || fail "the window showed itself as if there were no tray"
    kill -0 "$vov_pid" 2>/dev/null || fail "vov ended: $(cat "$1/vov.out")"
}

# flickering_tray_docks NAME: vov started in a new station folder without a tray; a tray comes
# a second later, ends 0.8 s after, and starts again 2 s later: it gets the sun for good.
flickering_tray_docks() {
    local folder=$work/$1 began
    make_known_station "$folder"
    start_vov "$folder"
    began=$(now_ms)
    sleep 1
    start_tray
    sleep 0.8
    stop_tray
    sleep 2
    start_tray
    docks_and_stays "$folder" "$began"
}

# --- without a session bus ------------------------------------------------------------------
step "a tray that comes after vov and ends 0.8 s later, then starts again 2 s later, gets the sun"
flicker=$work/flicker
flickering_tray_docks flicker

step "a tray that restarts once the sun is docked gets it again"
stop_tray
start_tray
wait_for 5 has_tray_icon || fail "the icon did not come back to the restarted tray"
quit_vov "$flicker"

step "idle, vov wakes up no more often without a tray than docked in one"
stop_tray
idle=$work/idle
make_known_station "$idle"
start_vov "$idle"
sleep 3  # started, and before the 10 s after which it shows its window
no_tray=$(wakeups "$vov_pid" 5) || fail "vov ended without a tray: $(cat "$idle/vov.out")"
start_tray
wait_for 5 has_tray_icon || fail "the icon did not dock"
sleep 3
docked=$(wakeups "$vov_pid" 5) || fail "vov ended once docked: $(cat "$idle/vov.out")"
echo "main thread's wake-ups in 5 s: $no_tray without a tray, $docked docked"
# Give or take a stray event: looking for a tray twice a second makes about 20.
((no_tray <= docked + 2)) || fail "vov woke up $no_tray times in 5 s without a tray, $docked times docked"
((docked <= 5)) || fail "vov woke up $docked times in 5 s docked and idle"
quit_vov "$idle"

# --- a StatusNotifier watcher without a host ------------------------------------------------
# The watcher answers that no host is registered, so an X11 tray waits a second for one.
/usr/bin/python3 -c 'import dbus, dbus.mainloop.glib; from gi.repository import GLib' 2>/dev/null ||
    fail "/usr/bin/python3 cannot import dbus and gi (packages python3-dbus, python3-gi)"
start_session_bus
sni_host=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sni_host.py

start_watcher() {  # a watcher whose host never comes; sets watcher_pid and watcher_log
    watcher_log=$work/watcher-$((++watchers)).log
    /usr/bin/python3 "$sni_host" serve --host-after-first-answer 600 >"$watcher_log" 2>&1 &
    watcher_pid=$!
    background+=($watcher_pid)
    wait_for 20 /usr/bin/python3 "$sni_host" items ||
        fail "the StatusNotifier watcher did not start: $(tail -n 5 "$watcher_log")"
}
stop_watcher() {
    kill "$watcher_pid"
    wait "$watcher_pid" 2>/dev/null
}
watchers=0

step "beside a watcher without host, a tray that comes, ends 0.8 s later and starts again gets the sun"
stop_tray
start_watcher
nohost=$work/no-host
flickering_tray_docks no-host
quit_vov "$nohost"
stop_watcher

step "beside a watcher without host, a tray there at start-up that ends during the wait gets the sun back"
start_watcher
atstart=$work/at-start
make_known_station "$atstart"
start_vov "$atstart"
began=$(now_ms)
# vov has looked at both trays once the watcher has answered it.
wait_for 20 grep -q 'first answer' "$watcher_log" || fail "vov did not ask the watcher"
stop_tray
sleep 2
start_tray
docks_and_stays "$atstart" "$began"
quit_vov "$atstart"
stop_watcher
