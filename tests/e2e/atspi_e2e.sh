#!/usr/bin/env bash
# Reads the real vov as a screen reader does: an X desktop (Xvfb, openbox, trayer), the
# accessibility bus of at-spi2-core with accessibility turned on, and an AT-SPI client
# (atspi_reader.py) that reads the window's table after a click on the sun, after questions
# about cells outside it, after the arrow keys, after the window manager minimised and
# restored it, after a refresh with a new record and after Escape and a new click; and the
# day window's lows and highs, also after a record appended while it shows.
# usage: atspi_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

# A session bus of its own, through which Qt and the client find the accessibility bus.
if [ -z "${VOV_ATSPI_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session is not installed" >&2; exit 1; }
    VOV_ATSPI_SESSION=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/common.sh"
begin_test "$@"
source "$here/x11_desktop.sh"
for tool in compare dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    fail "python3-pyatspi is not installed (the test command installs it)"

# --- the desktop and its accessibility bus ----------------------------------------------
start_desktop
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
start_tray

# The session bus starts at-spi2-core's bus launcher when asked for the accessibility bus,
# as in a desktop session. Accessibility is turned on before vov starts, as a desktop's
# setting or a screen reader does: Qt looks once, at start-up.
a11y_status() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "$@"
}
wait_for 20 a11y_status org.a11y.Bus.GetAddress || fail "the accessibility bus did not start"
a11y_status org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null || fail "could not turn accessibility on"

# --- vov --------------------------------------------------------------------------------
station=$work/station
new_log "$station"
add_record "$station" 14:35 21.37 "0;0;1;1"
printf '123456\r\n' >"$station/ConfigConsole.txt"
(cd "$station" && exec "$vov" >"$work/vov.out" 2>&1) &
vov_pid=$!
started+=($vov_pid)

has_visible_window() { [ -n "$(visible_window '^VOV$')" ]; }
vov_alive() { kill -0 "$vov_pid" 2>/dev/null || fail "vov ended: $(cat "$work/vov.out")"; }

# read_table ROW COLUMN TEXT...: the table holds the ten texts and the cell at ROW,COLUMN
# has the focus.
read_table() {
    /usr/bin/python3 "$here/atspi_reader.py" "$@" || fail "the screen reader's view differs (above)"
}

wait_for 20 has_tray_icon || fail "the icon did not dock in the tray: $(cat "$work/vov.out")"

step "after a click on the sun, the table, its ten cells and the first one focused"
click_icon 1
wait_for 20 has_visible_window || fail "a click on the sun showed no window"
first=(
    "Temp. : 21.37°C" "14h35"
    "Hum. : 56 %" "Batteries :"
    "Pluie 1h : 0.2 mm" "vert rouge"
    "Vent : 12 km/h (NNO)" "Réceptions :"
    "Pres : 1013 hPa  (↗)" "vert orange"
)
read_table 0 0 "${first[@]}"

step "questions about rows, columns and cells outside the table: sensible answers, and vov lives on"
/usr/bin/python3 "$here/atspi_reader.py" --hostile || fail "wrong answers to questions outside the table (above)"
vov_alive
read_table 0 0 "${first[@]}"

step "calls that no screen reader makes (a table's asked of a cell, short of arguments): errors, and vov lives on"
/usr/bin/python3 "$here/atspi_reader.py" --malformed || fail "wrong answers to malformed calls (above): $(cat "$work/vov.out")"
vov_alive
read_table 0 0 "${first[@]}"
import -window "$(visible_window '^VOV$')" "$work/before-keys.png"

step "the arrow keys, Home and End move the focused cell and nothing on screen"
window=$(visible_window '^VOV$')
for move in "Down 1 0" "End 1 1" "ctrl+End 4 1" "Home 4 0" "Up 3 0" "ctrl+Home 0 0" "Right 0 1"; do
    read -r key row column <<<"$move"
    xdotool key "$key"
    read_table "$row" "$column" "${first[@]}"
done
import -window "$window" "$work/after-keys.png"
changed=$(compare -metric AE "$work/before-keys.png" "$work/after-keys.png" null: 2>&1)
[ "$changed" = 0 ] || fail "the keys changed $changed pixels of the window"
cp "$work/after-keys.png" "$shots/vov-window-atspi.png"

step "minimised and restored by the window manager, the window keeps its current cell"
xdotool windowminimize "$window"
wait_for 20 no_visible_window '^VOV$' || fail "the window was not minimised"
xdotool windowactivate "$window" 2>/dev/null
wait_for 20 has_visible_window || fail "the window was not restored"
read_table 0 1 "${first[@]}"

step "a refresh with a new record gives the cells the new values"
add_record "$station" 14:40 -3.5 "1;1;0;0"
click_icon 1
read_table 0 1 \
    "Temp. : -3.5°C" "14h40" \
    "Hum. : 56 %" "Batteries :" \
    "Pluie 1h : 0.2 mm" "rouge vert" \
    "Vent : 12 km/h (NNO)" "Réceptions :" \
    "Pres : 1013 hPa  (↗)" "orange vert"

step "Escape hides the window and the program lives on"
xdotool key Escape
wait_for 20 bash -c "! xdotool search --onlyvisible --name '^VOV\$'" || fail "Escape did not hide the window"
sleep 0.3
vov_alive

step "the next click shows the window on its first cell again, with the values of the log"
add_record "$station" 14:45 7.25 "0;0;1;1"
click_icon 1
wait_for 20 has_visible_window || fail "the click showed no window"
read_table 0 0 "Temp. : 7.25°C" "14h45" "${first[@]:2}"
vov_alive

step "Journée: each quantity's low and high as a chart's name, the first one focused"
xdotool key Escape
wait_for 20 no_visible_window '^VOV$' || fail "Escape did not hide the window"
choose_journee
wait_for 20 visible_window '^Journée$' || fail "Journée showed no window: $(cat "$work/vov.out")"
read_day() {
    /usr/bin/python3 "$here/atspi_reader.py" --day "$@" || fail "the screen reader's view of the day differs (above)"
}
read_day "Température : min -3.5°C à 14h40, max 21.37°C à 14h35" \
    "Humidité : min 56 % à 14h35, max 56 % à 14h35" \
    "Pression : min 1013 hPa à 14h35, max 1013 hPa à 14h35" \
    "Vent : max 12 km/h (NNO) à 14h35" \
    "Pluie 1h : max 0.2 mm à 14h35"

step "a record appended while the day window shows gives it its new low"
add_record "$station" 14:50 -4.5 "0;0;1;1"
read_day "Température : min -4.5°C à 14h50, max 21.37°C à 14h35" \
    "Humidité : min 56 % à 14h35, max 56 % à 14h35" \
    "Pression : min 1013 hPa à 14h35, max 1013 hPa à 14h35" \
    "Vent : max 12 km/h (NNO) à 14h35" \
    "Pluie 1h : max 0.2 mm à 14h35"
vov_alive
