#!/usr/bin/env bash
# What vov tells its user, through a real notification server on an X11 desktop: dunst,
# Debian's lightweight one, on a session bus of the test's own from which nothing starts
# on demand. dunst runs a script of the test's for each notification it shows, so what it
# received is read from the server itself; its bubbles are clicked with the mouse.
# Shortened for the test: the grace after a start or a wake-up (VOV_TEST_NOTIFY_GRACE_SECONDS);
# the two hours are the log's own, its time set in the past.
# usage: notify_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_desktop_test "$@"
server_pid=
end_hook() { stop_processes "$server_pid"; }
for tool in dunst dbus-daemon dbus-monitor; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done

# --- the session bus and the notification server --------------------------------------------
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/session_bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$work/session_bus.address" 2>"$work/dbus.log" &
background+=($!)
wait_for 20 test -s "$work/session_bus.address" || fail "the session bus did not start: $(cat "$work/dbus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session_bus.address")
export DBUS_SESSION_BUS_ADDRESS

# Each notification shown: "SECONDS<TAB>ID<TAB>APP<TAB>TITLE<TAB>TEXT<TAB>URGENCY<TAB>DESKTOP_ENTRY".
cat >"$work/received.sh" <<'SCRIPT'
#!/bin/sh
printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$(date +%s.%N)" "$DUNST_ID" "$DUNST_APP_NAME" "$DUNST_SUMMARY" \
    "$DUNST_BODY" "$DUNST_URGENCY" "$DUNST_DESKTOP_ENTRY" >>"$RECEIVED"
SCRIPT
chmod +x "$work/received.sh"
cat >"$work/dunstrc" <<RC
[global]
    font = DejaVu Sans 10
    # A click runs the notification's default action, as on most desktops.
    mouse_left_click = do_action, close_current
    origin = top-left
    offset = 0x0
[urgency_normal]
    timeout = 0
[received]
    appname = "*"
    script = $work/received.sh
RC
: >"$work/received"

start_server() {
    RECEIVED=$work/received dunst -config "$work/dunstrc" >>"$work/dunst.log" 2>&1 &
    server_pid=$!
    wait_for 20 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.GetNameOwner org.freedesktop.Notifications ||
        fail "dunst did not start: $(cat "$work/dunst.log")"
}

stop_server() {
    stop_processes "$server_pid"
    server_pid=
}

# received TITLE [TEXT_REGEX]: the lines of the notifications so titled (and so saying)
# shown from line $since on.
since=1
received() {
    tail -n "+$since" "$work/received" | awk -F '\t' -v title="$1" -v text="${2:-}" \
        '$4 == title && (text == "" || $5 ~ text)'
}
count_received() { received "$@" | wc -l; }
has_received() { [ "$(count_received "$@")" -ge 1 ]; }
new_phase() { since=$(($(wc -l <"$work/received") + 1)); }

# --- the stations ---------------------------------------------------------------------------
# station NAME "RECEP1;TRANS1;RECEP2;TRANS2" AGE: a folder whose log holds three records so,
# last written AGE ago (as `touch -d` takes it).
station() {
    local folder=$work/$1
    new_log "$folder"
    add_record "$folder" 14:30 18.0 "$2"
    add_record "$folder" 14:31 18.1 "$2"
    add_record "$folder" 14:32 18.2 "$2"
    printf '123456\r\n' >"$folder/ConfigConsole.txt"
    touch -d "$3" "$(log_of "$1")"
}
log_of() { echo "$work/$1/VOV_$(date +%Y-%m).txt"; }

# start_at NAME [ENV=VALUE...]: vov in the station NAME, its output in $work/NAME.out; sets pid.
start_at() { start_in "$work/$1" "$@"; }

# stopped_text STATION SECOND AGE: the stop told of STATION's log last written at the epoch
# SECOND: AGE (2 h), or a minute more when the minutes turned meanwhile.
stopped_text() {
    echo "^$1 : Dernier relevé il y a $3( 1 min)? \\(le $(date -d "@$2" +%d/%m) à $(date -d "@$2" +%Hh%M)\\)\$"
}

dunst_window() { xdotool search --classname '^dunst$' 2>/dev/null | head -n 1; }
bubble_shown() {
    local id
    id=$(dunst_window) && [ -n "$id" ] && [ "$(xwininfo -id "$id" | awk '/Height:/ { print $NF }')" -gt 20 ]
}

start_server

# --- trouble, an outage and its end ---------------------------------------------------------
step "a low battery and a lost reception in the last three records are told at start, once each"
station trouble "0;1;2;0" "-7180 seconds"  # old 20 s after the start
written=$(stat -c %Y "$(log_of trouble)")
start_at trouble VOV_TEST_NOTIFY_GRACE_SECONDS=3
trouble=$pid
wait_for 20 has_icons 1 || fail "the icon did not dock: $(cat "$work/trouble.out")"
wait_for 20 has_received "Pile faible" "^trouble : Émetteur 1\$" || fail "no 'Pile faible' for transmitter 1: $(cat "$work/received")"
wait_for 20 has_received "Réception perdue" "^trouble : Émetteur 2\$" || fail "no 'Réception perdue' for transmitter 2: $(cat "$work/received")"
IFS=$'\t' read -r _ _ app _ _ urgency entry < <(received "Pile faible")
[ "$app|$urgency|$entry" = "VOV|NORMAL|io.github.vovweather.vov" ] ||
    fail "the notification came from '$app' with urgency '$urgency' and desktop entry '$entry'"
no_visible_window '^VOV$' || fail "a notification showed the window by itself"

step "the logger stopped: 'Relevés interrompus' with the age sentence, once"
wait_for 40 has_received "Relevés interrompus" || fail "no 'Relevés interrompus': $(cat "$work/received")"
IFS=$'\t' read -r _ stopped_id _ _ text _ < <(received "Relevés interrompus")
[[ $text =~ $(stopped_text trouble "$written" "2 h") ]] || fail "'Relevés interrompus' says '$text'"
echo "   $text"
wait_for 10 bubble_shown || fail "dunst shows no bubble"
import -window root "$shots/notify-x11-stopped.png"

step "it writes again: 'Relevés repris' with the new record's time, in the same bubble"
add_record "$work/trouble" 17:05 19.0 "0;0;0;0"
wait_for 20 has_received "Relevés repris" "^trouble : Nouveau relevé à 17h05\$" ||
    fail "no 'Relevés repris': $(cat "$work/received")"
IFS=$'\t' read -r _ resumed_id _ < <(received "Relevés repris")
[ "$resumed_id" = "$stopped_id" ] || fail "'Relevés repris' is bubble $resumed_id, not the 'Relevés interrompus' one ($stopped_id)"
import -window root "$shots/notify-x11-resumed.png"

step "a click on the bubble shows the window with fresh readings"
read -r _ _ bubble_width bubble_height < <(frame_and_client "$(dunst_window)")
xdotool mousemove --window "$(dunst_window)" $((bubble_width / 2)) 10 click 1
wait_for 20 visible_window '^VOV$' || fail "the click on the notification showed no window"
sleep 0.3
import -window "$(visible_window '^VOV$')" "$shots/notify-x11-window.png"
xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers alt+F4
wait_for 20 no_visible_window '^VOV$' || fail "closing did not hide the window"

step "nothing is told twice"
for title in "Pile faible" "Réception perdue" "Relevés interrompus" "Relevés repris"; do
    [ "$(count_received "$title")" = 1 ] || fail "'$title' told $(count_received "$title") times: $(cat "$work/received")"
done
alive "$trouble" || fail "vov ended: $(cat "$work/trouble.out")"
stop_processes "$trouble"

# --- starts with an old log ------------------------------------------------------------------
step "started with an old log: a record within the grace tells nothing, none tells once at its end"
new_phase
station written-soon "0;0;0;0" "-3 hours"
station silent "0;0;0;0" "-4 hours"
silent_written=$(stat -c %Y "$(log_of silent)")
start_at written-soon VOV_TEST_NOTIFY_GRACE_SECONDS=6
soon=$pid
start_at silent VOV_TEST_NOTIFY_GRACE_SECONDS=6
silent=$pid
begun=$(now_ms)
wait_for 20 has_icons 2 || fail "the icons did not dock"
add_record "$work/written-soon" 17:10 19.0 "0;0;0;0"
wait_for 30 has_received "Relevés interrompus" || fail "no 'Relevés interrompus' at the grace's end"
after=$(($(now_ms) - begun))
((after >= 5000)) || fail "'Relevés interrompus' came $after ms after the start, within the grace"
received "Relevés interrompus" | cut -f5 | grep -Eq "$(stopped_text silent "$silent_written" "4 h")" ||
    fail "the stop told is not the silent station's: $(received "Relevés interrompus")"
sleep 2  # the station that wrote has had as long again to tell wrongly
[ "$(count_received "Relevés interrompus")" = 1 ] || fail "told $(count_received "Relevés interrompus") times: $(cat "$work/received")"
stop_processes "$soon" "$silent"

# --- wake-ups --------------------------------------------------------------------------------
step "after a sleep, a record within the grace tells nothing, none tells once at its end"
# Stopped past their deadline, the programs find their timer late when they run again, as
# after the computer slept.
new_phase
station wakes-writing "0;0;0;0" "-7170 seconds"  # old 30 s after the start
station wakes-silent "0;0;0;0" "-7170 seconds"
start_at wakes-writing VOV_TEST_NOTIFY_GRACE_SECONDS=5
writing=$pid
start_at wakes-silent VOV_TEST_NOTIFY_GRACE_SECONDS=5
asleep=$pid
wait_for 20 has_icons 2 || fail "the icons did not dock"
kill -STOP "$writing" "$asleep"
sleep 70  # past the deadline by more than ClockSlip (30 s)
kill -CONT "$writing" "$asleep"
woke=$(now_ms)
add_record "$work/wakes-writing" 17:20 19.0 "0;0;0;0"
wait_for 30 has_received "Relevés interrompus" || fail "no 'Relevés interrompus' after the wake-up's grace"
after=$(($(now_ms) - woke))
((after >= 4000)) || fail "'Relevés interrompus' came $after ms after the wake-up, within the grace"
sleep 2
[ "$(count_received "Relevés interrompus")" = 1 ] || fail "told $(count_received "Relevés interrompus") times: $(cat "$work/received")"
stop_processes "$writing" "$asleep"

# --- one event, two stations ----------------------------------------------------------------
step "eight transmitters lost at once are one bubble; two stations' bubbles name their folders"
new_phase
new_log "$work/receiver" 8
lost=$(printf '2;0;%.0s' $(seq 8))
for minute in 30 31 32; do add_record "$work/receiver" "14:$minute" 18.0 "${lost%;}"; done
printf '123456\r\n' >"$work/receiver/ConfigConsole.txt"
station maison "0;1;0;0" "-1 minute"
station chalet "0;1;0;0" "-1 minute"
start_at receiver
receiver=$pid
start_at maison
maison=$pid
start_at chalet
chalet=$pid
wait_for 20 has_icons 3 || fail "the icons did not dock"
wait_for 20 has_received "Réception perdue" "^receiver : Émetteurs 1 à 8\$" ||
    fail "no one 'Réception perdue' for the eight: $(cat "$work/received")"
wait_for 20 has_received "Pile faible" "^maison : Émetteur 1\$" || fail "no 'Pile faible' of maison: $(cat "$work/received")"
wait_for 20 has_received "Pile faible" "^chalet : Émetteur 1\$" || fail "no 'Pile faible' of chalet: $(cat "$work/received")"
sleep 1
[ "$(count_received "Réception perdue")" = 1 ] || fail "'Réception perdue' told $(count_received "Réception perdue") times"
stop_processes "$receiver" "$maison" "$chalet"

# --- restarts ----------------------------------------------------------------------------------
step "a stop told is not told again after a restart, and the next run tells its end"
new_phase
station outage "0;0;0;0" "-3 hours"
start_at outage VOV_TEST_NOTIFY_GRACE_SECONDS=1
wait_for 20 has_received "Relevés interrompus" "^outage : " || fail "no 'Relevés interrompus': $(cat "$work/received")"
stop_processes "$pid"
start_at outage VOV_TEST_NOTIFY_GRACE_SECONDS=1
wait_for 20 has_icons 1 || fail "the icon did not dock"
sleep 4  # the grace, and as long again
[ "$(count_received "Relevés interrompus")" = 1 ] || fail "the same stop told again: $(cat "$work/received")"
stop_processes "$pid"
add_record "$work/outage" 17:30 19.0 "0;0;0;0"
start_at outage VOV_TEST_NOTIFY_GRACE_SECONDS=1
wait_for 20 has_received "Relevés repris" "^outage : Nouveau relevé à 17h30\$" ||
    fail "no 'Relevés repris' from the run after: $(cat "$work/received")"
stop_processes "$pid"
[ "$(ls -A "$work/outage" | tr '\n' ' ')" = "ConfigConsole.txt VOV_$(date +%Y-%m).txt " ] ||
    fail "vov wrote in the logger's folder: $(ls -A "$work/outage")"

step "after the notification server restarts, 'Relevés repris' replaces no other program's bubble"
new_phase
stop_server
start_server
station ids "0;0;0;0" "-3 hours"
start_at ids VOV_TEST_NOTIFY_GRACE_SECONDS=1
ids=$pid
wait_for 20 has_received "Relevés interrompus" "^ids : " || fail "no 'Relevés interrompus': $(cat "$work/received")"
IFS=$'\t' read -r _ vov_id _ < <(received "Relevés interrompus")
stop_server
start_server  # its ids start again
other_id=0
while ((other_id < vov_id)); do
    other_id=$(gdbus call --session -d org.freedesktop.Notifications -o /org/freedesktop/Notifications \
        -m org.freedesktop.Notifications.Notify "autre" 0 "" "Autre programme" "message" "[]" "{}" 0 |
        sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')
    [[ $other_id =~ ^[0-9]+$ ]] || fail "another program's notification got no id: $other_id"
done
add_record "$work/ids" 17:40 19.0 "0;0;0;0"
wait_for 20 has_received "Relevés repris" "^ids : Nouveau relevé à 17h40\$" || fail "no 'Relevés repris': $(cat "$work/received")"
IFS=$'\t' read -r _ resumed_id _ < <(received "Relevés repris")
[ "$resumed_id" != "$other_id" ] || fail "'Relevés repris' replaced another program's notification ($other_id)"
stop_processes "$ids"

step "an alert raised while the notification server is away is told once it is back"
new_phase
stop_server
station away "0;0;0;0" "-1 minute"
start_at away
away=$pid
wait_for 20 has_icons 1 || fail "the icon did not dock"
for minute in 50 51 52; do add_record "$work/away" "17:$minute" 19.0 "0;1;0;0"; done
sleep 3
start_server
wait_for 20 has_received "Pile faible" "^away : Émetteur 1\$" ||
    fail "the alert raised while no server ran never came: $(cat "$work/received")"
stop_processes "$away"

# --- no notification server --------------------------------------------------------------------
step "with no notification server on the bus, vov tells nothing, says nothing, and lives on"
stop_server
new_phase
dbus-monitor --session "interface='org.freedesktop.Notifications'" "type='error'" >"$work/monitor.log" 2>&1 &
monitor=$!
background+=($monitor)
wait_for 10 grep -q NameAcquired "$work/monitor.log" || fail "dbus-monitor did not start: $(cat "$work/monitor.log")"
station no-server "0;1;2;0" "-1 minute"
start_at no-server
lonely=$pid
wait_for 20 has_icons 1 || fail "the icon did not dock: $(cat "$work/no-server.out")"
wait_for 20 grep -q 'member=GetCapabilities' "$work/monitor.log" || fail "vov asked no notification server"
wait_for 20 grep -q 'error_name=org.freedesktop.DBus.Error.ServiceUnknown' "$work/monitor.log" ||
    fail "the bus did not answer that there is no server: $(cat "$work/monitor.log")"
sleep 1
alive "$lonely" || fail "vov ended: $(cat "$work/no-server.out")"
[ -s "$work/no-server.out" ] && fail "vov said: $(cat "$work/no-server.out")"
no_visible_window '^VOV$' || fail "a window showed"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "a left click showed no window"
stop_processes "$lonely"

step "with no session bus at all, the same"
station no-bus "0;1;2;0" "-1 minute"
start_at no-bus DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no_such_bus"
busless=$pid
wait_for 20 has_icons 1 || fail "the icon did not dock: $(cat "$work/no-bus.out")"
sleep 1
alive "$busless" || fail "vov ended: $(cat "$work/no-bus.out")"
[ -s "$work/no-bus.out" ] && fail "vov said: $(cat "$work/no-bus.out")"
stop_processes "$busless"
[ ! -s "$work/received" ] || [ "$(wc -l <"$work/received")" -lt "$since" ] || fail "something was told: $(tail -n "+$since" "$work/received")"
echo "notify_e2e passed"
