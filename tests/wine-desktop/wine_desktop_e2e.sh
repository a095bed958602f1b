#!/usr/bin/env bash
# The real vov.exe on a Windows desktop under Wine, as a person uses it: Wine's virtual
# desktop with its taskbar and notification area on an X server (see wine_desktop.sh), the
# mouse and keyboard (xdotool), and desktop_probe reading the windows, the tooltips and the
# pixels in Windows' own screen coordinates. A logger holds the log open as Windows loggers
# do (log_writer). Screenshots land in SCREENSHOT_FOLDER.
# usage: wine_desktop_e2e.sh WINE VOV_EXE DESKTOP_PROBE_EXE LOG_WRITER_EXE SCREENSHOT_FOLDER PREFIX
set -uo pipefail

wine=$1
vov=$2
probe_exe=$3
log_writer=$4
shots=$5
prefix=$6
mkdir -p "$shots"
work=$(mktemp -d)
declare -a background=() started=()

cleanup() {
    stop_wine_desktop
    stop_processes "${started[@]}" "${background[@]}"
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/wine_desktop.sh"

begun=$(now_ms)
start_wine_desktop
# The prefix is kept between runs: VOV's choices of an earlier one start from nothing.
"$wine" reg delete 'HKCU\Software\vov' /f >/dev/null 2>&1
echo "   Wine's prefix and desktop ready after $(($(now_ms) - begun)) ms"

# start_in FOLDER NAME: vov.exe started in FOLDER, its output in $work/NAME.out; sets pid.
start_in() {
    (cd "$1" && exec "$wine" "$vov" >"$work/$2.out" 2>&1) &
    pid=$!
    started+=($pid)
}

# ended_with PID NAME CODE: the vov of PID (started as NAME) ends with CODE, uncrashed.
ended_with() {
    wait_for_exit_of "$1"
    crashed "$work/$2.out" && fail "$2 crashed: $(cat "$work/$2.out")"
    [ "$code" = "$3" ] || fail "$2 ended with $code, expected $3: $(cat "$work/$2.out")"
}

# The time cell of a screenshot of the client area: how many of its pixels are clearly red.
red_time_pixels() {
    convert "$1" -crop 78x18+121+1 +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $3 >= 240 && $4 < 128 { ++red } END { print red + 0 }'
}

# The window's place, size and stacking: at the top right corner, 15 pixels (at 100 %) from
# the right edge, as on Linux; on top of every other window, with the keyboard.
check_window_at() {  # check_window_at SCALE
    local scale=$1
    read_window VOV || fail "no window"
    [ "$frame_left $frame_top" = "$((DesktopWidth - scale * (220 + 15))) $((scale * 5))" ] ||
        fail "window frame at $frame_left,$frame_top, expected $((DesktopWidth - scale * 235)),$((scale * 5))"
    [ "$client_width x $client_height" = "$((scale * 220)) x $((scale * 92))" ] ||
        fail "client area $client_width x $client_height, expected $((scale * 220)) x $((scale * 92))"
    if ! wait_for 5 in_front VOV; then
        import -window root "$shots/wine-not-in-front.png"
        fail "the window is not in front (foreground: $foreground; under $covered windows: $covering)"
    fi
}

# in_front TITLE: the window has the keyboard and no window above it overlaps it.
in_front() { read_window "$1" && [ "$foreground $covered $keyboard" = "yes 0 yes" ]; }

# A line of the log as add_record writes it, without its CR LF: what the logger appends.
record_line() {  # record_line HH:MM TEMPERATURE "RECEP1;TRANS1;RECEP2;TRANS2"
    local scratch=$work/record
    new_log "$scratch"
    add_record "$scratch" "$@"
    tail -n 1 "$scratch"/VOV_*.txt | tr -d '\r'
}

# --- first start: the prompt, then the icon -------------------------------------------------
step "first start asks for the station identifier, in the middle of the screen"
station=$work/station
make_station() { new_log "$1"; add_record "$1" 14:35 21.37 "0;0;1;1"; }
make_station "$station"
start_in "$station" first
first=$pid
wait_for 30 has_window Configuration || fail "no prompt on first start: $(cat "$work/first.out")"
read_window Configuration
import -window root "$shots/wine-prompt.png"
read -r _ _ _ _ work_left work_top work_right work_bottom _ dpi <<<"$(probe screen)"
[ "$dpi" = 96 ] || fail "the display is at $dpi dpi, expected 96"
centre_x=$(((frame_left + frame_right) / 2)) centre_y=$(((frame_top + frame_bottom) / 2))
((centre_x - (work_left + work_right) / 2 <= 1 && (work_left + work_right) / 2 - centre_x <= 1 &&
    centre_y - (work_top + work_bottom) / 2 <= 1 && (work_top + work_bottom) / 2 - centre_y <= 1)) ||
    fail "the prompt's frame $frame_left,$frame_top-$frame_right,$frame_bottom is not centred in the work area $work_left,$work_top-$work_right,$work_bottom"
[ "$foreground" = yes ] || fail "the prompt does not have the keyboard"
no_window VOV || fail "the window shows before the prompt is answered"
xdotool type --delay 20 123456
xdotool key Return
wait_for 20 test -f "$station/ConfigConsole.txt" || fail "ConfigConsole.txt not written"
printf '123456\r\n' | cmp -s - "$station/ConfigConsole.txt" || fail "ConfigConsole.txt holds $(od -c "$station/ConfigConsole.txt")"

step "the sun is in the notification area, with its hint"
find_icon_spot
wait_for 20 has_sun || fail "no sun in the notification area"
wait_for 5 no_window Configuration || fail "the prompt stayed"
no_window VOV || fail "a window shows after start-up"
tooltip_says() { probe tooltips | grep -qxF "$1"; }
xdotool mousemove "$icon_x" $((icon_y - icon_size)) sleep 0.2 mousemove "$icon_x" "$icon_y"
wait_for 10 tooltip_says 'Station météo' || fail "the icon's hint is not 'Station météo': $(probe tooltips)"
import -window root "$shots/wine-tray-hint.png"

# --- the window ---------------------------------------------------------------------------
step "with another window open, a left click shows the window at the top right corner, in front"
"$wine" notepad.exe >/dev/null 2>&1 &
notepad=$!
background+=($notepad)
wait_for 20 has_window 'Untitled - Notepad' notepad.exe || fail "notepad did not open"
click_icon 1
wait_for 20 has_window VOV || fail "a left click showed no window"
check_window_at 1

step "the window shows the readings and the transmitters' squares"
sleep 0.3  # the first paint
client_shot wine-window
mismatch=$(squares_mismatch "$shots/wine-window.png" normal) || fail "$mismatch"

step "a record written while the window is shown shows in it, without a click"
add_record "$station" 14:38 -3.5 "1;1;0;0"
shows_swapped() { client_shot wine-window-live && squares_mismatch "$shots/wine-window-live.png" swapped >/dev/null; }
wait_for 10 shows_swapped || fail "the shown window did not follow the record: $(squares_mismatch "$shots/wine-window-live.png" swapped)"

# The day window's title is not ASCII: the probe is given it in UTF-8, whatever the locale.
has_day() { LC_ALL=C.UTF-8 has_window Journée; }
no_day() { ! has_day; }
read_day() { LC_ALL=C.UTF-8 read_window Journée; }
day_changed() { client_shot wine-day-appended && ! compare -metric AE "$shots/wine-day.png" "$shots/wine-day-appended.png" null: 2>/dev/null; }

step "a click in the window opens the day window, on the screen, which follows a record written while it is shown"
xdotool mousemove $((client_x + 60)) $((client_y + 40)) click 1
wait_for 10 has_day || fail "a click in the window opened no day window: $(probe windows)"
read_day || fail "the day window went"
echo "   day window frame at $frame_left,$frame_top-$frame_right,$frame_bottom, client area $client_width x $client_height"
((frame_left >= 0 && frame_right <= DesktopWidth && frame_top >= 0)) || fail "the day window is not on the screen"
sleep 0.5  # its first paint
client_shot wine-day
add_record "$station" 14:39 31.5 "1;1;0;0"
wait_for 10 day_changed || fail "the day window did not follow the record"
LC_ALL=C.UTF-8 probe close Journée vov.exe >/dev/null
wait_for 10 no_day || fail "the day window did not close"

# --- a logger holding the log open ----------------------------------------------------------
step "a logger holds the log open for writing, shared as Windows loggers share it; vov reads it, the logger never waits"
log=$station/VOV_$(date +%Y-%m).txt
coproc logger { exec "$wine" "$log_writer" "$(to_windows_path "$log")" share-read-write 2>&1; }
logger_pid=$logger_PID
started+=($logger_pid)
read -r -t 20 reply <&"${logger[0]}"
[ "${reply%$'\r'}" = open ] || fail "the logger could not open the log: $reply"
# append HH:MM TEMPERATURE SQUARES: the logger writes a record; fails unless it succeeds.
append() {
    echo "$(record_line "$@")" >&"${logger[1]}"
    read -r -t 20 reply <&"${logger[0]}"
    [ "${reply%$'\r'}" = ok ] || fail "the logger's write failed while vov reads the log: $reply"
}
for squares in "1;1;0;0" "0;0;1;1" "1;1;0;0"; do
    append 14:40 22.5 "$squares"
    click_icon 1
    sleep 0.5
    read_window VOV || fail "the window went"
    client_shot wine-window-logger
    expected=$([ "$squares" = "1;1;0;0" ] && echo swapped || echo normal)
    mismatch=$(squares_mismatch "$shots/wine-window-logger.png" "$expected") ||
        fail "the window does not show the record the logger has just written: $mismatch"
done
# Many writes while vov reads again and again.
xdotool mousemove "$icon_x" "$icon_y" click --repeat 30 --delay 40 1 &
clicker=$!
for minute in $(seq 41 59); do append "14:$minute" 22.5 "0;0;1;1"; done
wait "$clicker"
exec {logger[1]}>&-
wait_for_exit_of "$logger_pid"
[ "$code" = 0 ] || fail "the logger ended with $code"

# --- old readings ---------------------------------------------------------------------------
step "readings whose log was last written 3 h ago show their time in red"
touch -d '-3 hours -25 minutes' "$log"
click_icon 1
sleep 0.5
read_window VOV || fail "the window went"
client_shot wine-window-old
red=$(red_time_pixels "$shots/wine-window-old.png")
((red > 10)) || fail "the time of old readings is not red ($red red pixels)"

# --- a second start in the same folder ------------------------------------------------------
step "a second start in the same folder brings the first one's window to the front, fresh, and ends with 0"
add_record "$station" 15:00 22.5 "0;0;1;1"   # the logger writes again
xdotool mousemove $((DesktopWidth / 2 + 40)) 200 click 1   # into notepad, which comes to the front
behind() { read_window VOV && [ "$foreground" = no ] && ((covered > 0)); }
wait_for 10 behind || fail "notepad did not come in front of the window"
start_in "$station" second
ended_with "$pid" second 0
[ -s "$work/second.out" ] && fail "the second start said: $(cat "$work/second.out")"
wait_for 10 in_front VOV || fail "the first vov's window did not come to the front: $(probe window VOV vov.exe)"
check_window_at 1
client_shot wine-window-fresh
red=$(red_time_pixels "$shots/wine-window-fresh.png")
((red == 0)) || fail "the window was not read again: the time is still red ($red red pixels)"

# --- the menu -------------------------------------------------------------------------------
step "J in the window opens the day window, and Escape closes it"
xdotool key j
wait_for 10 has_day || fail "J opened no day window: $(probe windows)"
read_day && [ "$foreground" = yes ] || fail "the day window does not have the keyboard"
xdotool key Escape
wait_for 10 no_day || fail "Escape did not close the day window"
wait_for 10 in_front VOV || fail "VOV's window did not get the keyboard back: $(probe window VOV vov.exe)"

step "the menu's Afficher shows the window"
xdotool key Escape   # Escape closes (hides) the window
wait_for 10 no_window VOV || fail "Escape did not close the window"
choose_menu_item vov.exe upper
wait_for 10 has_window VOV || fail "Afficher showed no window"
# Shown from the menu, the window gets the keyboard but, under Wine, stays below Notepad,
# which Wine raises as the menu closes (a left click on the icon raises it): its place and
# the keyboard only, here.
read_window VOV
[ "$frame_left $frame_top $foreground" = "$((DesktopWidth - 235)) 5 yes" ] ||
    fail "Afficher: the window at $frame_left,$frame_top, with the keyboard: $foreground"

step "the menu's Journée shows the day window"
click_icon 3
wait_for 10 has_menu vov.exe || fail "a right click opened no menu; the windows: $(probe windows)"
xdotool key Down Down Return   # with no item under the pointer: the first item, then the second
wait_for 10 has_day || fail "Journée showed no day window: $(probe windows)"
LC_ALL=C.UTF-8 probe close Journée vov.exe >/dev/null
wait_for 10 no_day || fail "the day window did not close"

step "the menu's Quitter ends vov with 0 and takes the icon away"
choose_menu_item vov.exe lower
ended_with "$first" first 0
wait_for 10 no_sun || fail "the sun stayed in the notification area after Quitter"

# --- a start without the month's log -------------------------------------------------------
step "a start without the month's log shows the error; OK ends with 217"
nolog=$work/nolog
mkdir -p "$nolog"
printf '123456\r\n' >"$nolog/ConfigConsole.txt"
start_in "$nolog" nolog
wait_for 30 has_window vov || fail "no error dialog: $(cat "$work/nolog.out")"
read_window vov
[ "$foreground" = yes ] || fail "the error dialog does not have the keyboard"
import -window root "$shots/wine-error.png"
no_sun || fail "the sun is in the notification area behind the error dialog"
xdotool key Return
ended_with "$pid" nolog 217

# --- notifications ----------------------------------------------------------------------------
step "vov.exe is described as VOV, the name Windows gives its notifications"
description=$(probe description "$(to_windows_path "$vov")")
[ "$description" = VOV ] || fail "vov.exe's FileDescription is '$description', not VOV"

# balloon_says TITLE TEXT: the notification area shows that balloon (Wine shows one at a time,
# the newest; it appears a moment after the program asked, for about ten seconds). Wine's
# tooltip control does not answer TTM_GETTITLE: there the title reads empty, and shows on the
# screenshots (wine-balloon*.png).
balloon_says() {
    probe balloons | TITLE=$1 TEXT=$2 awk -F '\t' '($1 == ENVIRON["TITLE"] || $1 == "") && $2 == ENVIRON["TEXT"] { found = 1 }
        END { exit !found }'
}
alerts=$work/alerts
alerts_log=$alerts/VOV_$(date +%Y-%m).txt
new_log "$alerts"
for minute in 30 31 32; do add_record "$alerts" "14:$minute" 18.0 "0;1;0;0"; done
printf '123456\r\n' >"$alerts/ConfigConsole.txt"

step "a battery low in the last three records: the balloon 'Pile faible', 'alerts : Émetteur 1', from the sun"
(cd "$alerts" && exec env VOV_TEST_NOTIFY_GRACE_SECONDS=2 "$wine" "$vov" >"$work/alerts.out" 2>&1) &
alerting=$!
started+=($alerting)
wait_for 30 has_sun || fail "no sun: $(cat "$work/alerts.out")"
wait_for 30 balloon_says "Pile faible" "alerts : Émetteur 1" || fail "no 'Pile faible' balloon: $(probe balloons)"
read -r balloon_left balloon_top balloon_right balloon_bottom < <(probe balloons | head -n 1 | cut -f3)
((balloon_bottom <= icon_y + icon_size && balloon_right > DesktopWidth / 2)) ||
    fail "the balloon at $balloon_left,$balloon_top-$balloon_right,$balloon_bottom is not by the sun at $icon_x,$icon_y"
import -window root "$shots/wine-balloon.png"

step "a reception lost in the next three: 'Réception perdue', 'alerts : Émetteur 2'"
for minute in 33 34 35; do add_record "$alerts" "14:$minute" 18.0 "0;1;2;0"; done
wait_for 30 balloon_says "Réception perdue" "alerts : Émetteur 2" || fail "no 'Réception perdue' balloon: $(probe balloons)"
import -window root "$shots/wine-balloon-reception.png"

step "the logger stopped: 'Relevés interrompus' with the age sentence"
touch -d '-7190 seconds' "$alerts_log"  # old 10 s from now
written=$(stat -c %Y "$alerts_log")
stopped="alerts : Dernier relevé il y a 2 h (le $(date -d "@$written" +%d/%m) à $(date -d "@$written" +%Hh%M))"
stopped_later="alerts : Dernier relevé il y a 2 h 1 min (le $(date -d "@$written" +%d/%m) à $(date -d "@$written" +%Hh%M))"
stopped_shown() { balloon_says "Relevés interrompus" "$stopped" || balloon_says "Relevés interrompus" "$stopped_later"; }
wait_for 40 stopped_shown || fail "no 'Relevés interrompus' balloon saying '$stopped': $(probe balloons)"
import -window root "$shots/wine-balloon-stopped.png"

step "it writes again, a battery low in all three records: one balloon says both"
# A tray icon shows one balloon at a time: what one look tells comes in one. The three
# records in one write, as a logger that was away writes what it kept.
mkdir -p "$work/back" && new_log "$work/back"
for minute in 05 06 07; do add_record "$work/back" "17:$minute" 19.0 "0;0;0;1"; done
tail -n 3 "$work/back/VOV_$(date +%Y-%m).txt" >"$work/back.records"
cat "$work/back.records" >>"$alerts_log"
both="alerts\\nRelevés repris : Nouveau relevé à 17h07\\nPile faible : Émetteur 2"
wait_for 30 balloon_says "Relevés repris · Pile faible" "$both" || fail "no balloon saying '$both': $(probe balloons)"
sleep 3
balloon_says "Relevés repris · Pile faible" "$both" || fail "the balloon was replaced: $(probe balloons)"
import -window root "$shots/wine-balloon-resumed.png"

step "a click on the balloon shows the window"
# Wine's shell closes a clicked balloon without telling the program, as Windows does
# (NIN_BALLOONUSERCLICK): the probe tells it.
read -r balloon_left balloon_top balloon_right balloon_bottom < <(probe balloons | head -n 1 | cut -f3)
xdotool mousemove $(((balloon_left + balloon_right) / 2)) $(((balloon_top + balloon_bottom) / 2)) click 1
probe balloon-click vov.exe >/dev/null || fail "vov.exe has no tray icon window"
wait_for 20 has_window VOV || fail "the balloon's click showed no window: $(cat "$work/alerts.out")"
choose_menu_item vov.exe lower
ended_with "$alerting" alerts 0

step "a wake-up that Windows tells of gives the logger its grace anew, then the stop is told"
# Grace of 10 s from the start; Windows says the computer woke up 3 s after the sun showed:
# the stop is told 10 s after that, not when the start's grace ends.
asleep=$work/asleep
new_log "$asleep"
add_record "$asleep" 14:30 18.0 "0;0;0;0"
printf '123456\r\n' >"$asleep/ConfigConsole.txt"
touch -d '-3 hours' "$asleep/VOV_$(date +%Y-%m).txt"
(cd "$asleep" && exec env VOV_TEST_NOTIFY_GRACE_SECONDS=10 "$wine" "$vov" >"$work/asleep.out" 2>&1) &
sleeper=$!
started+=($sleeper)
wait_for 30 has_sun || fail "no sun: $(cat "$work/asleep.out")"
sleep 3
probe broadcast resume >/dev/null || fail "the probe could not tell of a wake-up"
woke=$(now_ms)
stopped_said() { probe balloons | cut -f2 | grep -q '^asleep : Dernier relevé'; }
while (($(now_ms) - woke < 8500)); do
    stopped_said && fail "the stop was told $(($(now_ms) - woke)) ms after the wake-up, within the grace"
    sleep 0.3
done
wait_for 30 stopped_said || fail "no 'Relevés interrompus' after the wake-up's grace: $(probe balloons)"
choose_menu_item vov.exe lower
ended_with "$sleeper" asleep 0

# --- the temperature on the icon ---------------------------------------------------------------
# ink_pixels PNG RRGGBB: how many pixels of the icon's square in the screenshot are of about
# that colour (the digits'); shows_digits RRGGBB: the icon shows digits of that colour, and
# no sun.
ink_pixels() {
    local r=$((16#${2:0:2})) g=$((16#${2:2:2})) b=$((16#${2:4:2}))
    convert "$1" -crop "${icon_size}x${icon_size}+$((icon_x - icon_size / 2))+$((icon_y - icon_size / 2))" +repage \
        -depth 8 txt:- | awk -F'[(),]' -v r=$r -v g=$g -v b=$b 'function d(x, y) { return x > y ? x - y : y - x }
            NR > 1 && d($3, r) <= 24 && d($4, g) <= 24 && d($5, b) <= 24 { ++ink } END { print ink + 0 }'
}
shows_digits() {
    import -window root "$work/icon.png" && (($(sun_pixels "$work/icon.png") == 0)) &&
        (($(ink_pixels "$work/icon.png" "$1") > 10))
}
what_it_shows() {
    import -window root "$work/icon.png" &&
        echo "sun $(sun_pixels "$work/icon.png"), black $(ink_pixels "$work/icon.png" 000000)," \
            "white $(ink_pixels "$work/icon.png" FFFFFF) pixels"
}
# icon_shot NAME: the icon's square of the notification area, as NAME.png.
icon_shot() {
    import -window root "$work/desktop.png" &&
        convert "$work/desktop.png" -crop "${icon_size}x${icon_size}+$((icon_x - icon_size / 2))+$((icon_y - icon_size / 2))" \
            +repage "$shots/$1.png"
}
# choose_temperature: the icon's menu, and its item above Quitter: with no item under the
# pointer, Up goes to the last item and Up again to the one above.
choose_temperature() {
    click_icon 3
    wait_for 10 has_menu vov.exe || fail "a right click opened no menu; the windows: $(probe windows)"
    xdotool key Up Up Return
    wait_for 10 no_menu || fail "the menu stayed open"
}
no_menu() { ! has_menu vov.exe; }
hint_is() { [ "$(probe tooltips)" = "$(printf '%b' "$1")" ]; }
show_hint() { xdotool mousemove "$icon_x" $((icon_y - icon_size)) sleep 0.2 mousemove "$icon_x" "$icon_y"; }
remembered() { "$wine" reg query 'HKCU\Software\vov\vov' /v TemperatureOnIcon 2>/dev/null | grep -q "REG_SZ *$1"; }

# Wine's taskbar is white: the test sets Windows' light taskbar theme, whose digits are dark.
step "Température sur l'icône from the menu: the notification area shows the temperature, dark on the light taskbar theme"
probe taskbar-theme light || fail "cannot set the taskbar's theme"
temperature=$work/temperature
make_station "$temperature"
printf '123456\r\n' >"$temperature/ConfigConsole.txt"
start_in "$temperature" temperature
wait_for 30 has_sun || fail "no sun: $(cat "$work/temperature.out")"
choose_temperature
wait_for 20 shows_digits 000000 || fail "no dark digits once chosen: $(what_it_shows)"
icon_shot wine-temperature
remembered true || fail "the choice is not in the registry: $("$wine" reg query 'HKCU\Software\vov\vov' 2>&1)"
show_hint
wait_for 10 hint_is 'Station météo\n21.37°C à 14h35' || fail "the icon's hint is '$(probe tooltips)'"

step "a new record changes the icon"
icon_changed() {
    icon_shot wine-temperature-record &&
        [ "$(compare -metric AE "$shots/wine-temperature.png" "$shots/wine-temperature-record.png" null: 2>&1)" != 0 ]
}
add_record "$temperature" 14:40 -3.5 "0;0;1;1"
wait_for 20 icon_changed || fail "the icon did not follow the new record: $(what_it_shows)"
shows_digits 000000 || fail "no digits after the new record: $(what_it_shows)"
show_hint
wait_for 10 hint_is 'Station météo\n-3.5°C à 14h40' || fail "the icon's hint is '$(probe tooltips)'"

step "the taskbar turns to the dark theme and back: the digits turn white (unseen on Wine's white bar), then dark"
probe taskbar-theme dark || fail "cannot set the taskbar's theme"
no_dark_digits() { import -window root "$work/icon.png" && (($(ink_pixels "$work/icon.png" 000000) == 0)); }
wait_for 10 no_dark_digits || fail "the digits stayed dark: $(what_it_shows)"
(($(sun_pixels "$work/icon.png") == 0)) || fail "the sun came back with the dark theme"
probe taskbar-theme light || fail "cannot set the taskbar's theme"
wait_for 10 shows_digits 000000 || fail "the digits did not turn dark again: $(what_it_shows)"

step "after a restart the choice holds"
choose_menu_item vov.exe lower
ended_with "$pid" temperature 0
wait_for 10 no_dark_digits || fail "the icon stayed after Quitter"
start_in "$temperature" temperature
wait_for 30 shows_digits 000000 || fail "no digits after a restart: $(what_it_shows); $(cat "$work/temperature.out")"

step "unchecked, the sun comes back"
choose_temperature
wait_for 20 has_sun || fail "the sun did not come back: $(what_it_shows)"
remembered false || fail "the choice off is not in the registry"
show_hint
wait_for 10 hint_is 'Station météo' || fail "the icon's hint is '$(probe tooltips)'"
choose_menu_item vov.exe lower
ended_with "$pid" temperature 0

# --- at 200 % -------------------------------------------------------------------------------
step "at 200 % (192 dpi) the window doubles its size, crisp, at its place"
kill "$notepad"
wait "$notepad" 2>/dev/null
set_display_dpi 192
scaled=$work/scaled
make_station "$scaled"
printf '123456\r\n' >"$scaled/ConfigConsole.txt"
start_in "$scaled" scaled
wait_for 30 desktop_window || fail "the Wine desktop did not come back"
wait_for 20 probe taskbar || fail "no taskbar at 200 %"
find_icon_spot
wait_for 20 has_sun || fail "no sun at 200 %: $(cat "$work/scaled.out")"
read -r _ _ _ _ _ _ _ _ _ dpi <<<"$(probe screen)"
[ "$dpi" = 192 ] || fail "the display is at $dpi dpi, expected 192"
click_icon 1
wait_for 20 has_window VOV || fail "no window at 200 %"
check_window_at 2
sleep 0.3
client_shot wine-window-200
# Crisp: the squares and the background, each one pixel at 100 %, are two by two pixels of
# exactly their colour, not blended with their neighbours.
convert "$shots/wine-window-200.png" -sample 50% "$work/window-200-halved.png"
mismatch=$(squares_mismatch "$work/window-200-halved.png" normal) || fail "at 200 %: $mismatch"
convert "$shots/wine-window-200.png" -roll -1-1 -sample 50% "$work/window-200-halved.png"
mismatch=$(squares_mismatch "$work/window-200-halved.png" normal) || fail "at 200 %, odd pixels: $mismatch"
choose_menu_item vov.exe lower
ended_with "$pid" scaled 0

step "at 200 % the temperature on the icon is drawn for the notification area's pixels"
"$wine" reg add 'HKCU\Software\vov\vov' /v TemperatureOnIcon /t REG_SZ /d true /f >/dev/null 2>&1 ||
    fail "cannot choose the temperature in the registry"
start_in "$scaled" scaled-temperature
wait_for 30 shows_digits 000000 || fail "no digits at 200 %: $(what_it_shows); $(cat "$work/scaled-temperature.out")"
icon_shot wine-temperature-200
choose_menu_item vov.exe lower
ended_with "$pid" scaled-temperature 0

echo "   the test took $(($(now_ms) - begun)) ms"
