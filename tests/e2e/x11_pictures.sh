#!/usr/bin/env bash
# Takes the pictures of VOV on X11 that the README and the user guide show, from a real
# run: a small desktop (Xvfb, openbox, trayer) where VOV runs as its users see it. Writes
# small PNGs into PICTURE_FOLDER; fails, saying which, when a picture cannot be taken.
# usage: x11_pictures.sh VOV_BINARY PICTURE_FOLDER
set -uo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# A screen no larger than the pictures want: the window at the top right, the tray below.
ScreenWidth=520
ScreenHeight=260
source "$here/common.sh"
source "$here/x11_desktop.sh"
begin_test "$@"
pictures=$shots

start_desktop
# A desktop's calm colour behind the windows, rather than the X server's black.
convert -size "${ScreenWidth}x$ScreenHeight" xc:'#5a7d9a' "$work/background.png"
display -window root "$work/background.png" 2>/dev/null  # says 1 even when it has painted
start_tray

# picture NAME [GEOMETRY]: the screen (or a WIDTHxHEIGHT+X+Y part of it) as NAME.png,
# stripped of what a picture file needs not say.
picture() {
    local file=$pictures/$1.png
    import -window root "$work/screen.png" || fail "no screenshot for $1"
    if [ -n "${2:-}" ]; then
        convert "$work/screen.png" -crop "$2" +repage -strip "$file" || fail "cannot crop $1"
    else
        convert "$work/screen.png" -strip "$file" || fail "cannot write $1"
    fi
    echo "   $file: $(identify -format '%wx%h' "$file"), $(($(stat -c %s "$file") / 1024)) KB"
}

step "the first-start prompt"
first=$work/first
make_station "$first"
start_vov "$first"
wait_for 20 visible_window '^Configuration$' || fail "no prompt"
prompt=$(visible_window '^Configuration$')
xdotool windowactivate --sync "$prompt" type --delay 20 123456
read -r x y width height < <(frame_and_client "$prompt")
sleep 0.5
picture first-start "$((width + 8))x$((height + 30))+$((x - 4))+$((y - 4))"
xdotool key Return
wait_for 20 has_tray_icon || fail "the icon did not dock"

step "the window at the top right, the sun in the tray"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "no window"
xdotool mousemove 200 150
sleep 0.8
picture window-and-tray

step "the menu"
close_window
click_icon 3
wait_for 10 has_popup_menu || fail "no menu"
sleep 0.5
picture menu "220x110+$((ScreenWidth - 220))+$((ScreenHeight - 110))"
xdotool key Escape
quit_vov "$first"

step "old readings: the time in red, and what hovering it says"
old=$work/old
written=$(date -d '-3 hours -25 minutes' '+%Y-%m-%d %H:%M')
new_log "$old"
add_record "$old" "${written#* }" 21.37 "0;0;1;1"
printf '123456\r\n' >"$old/ConfigConsole.txt"
touch -d "$written" "$old/VOV_$(date +%Y-%m).txt"
start_vov "$old"
wait_for 20 has_tray_icon || fail "the icon did not dock"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "no window"
window=$(visible_window '^VOV$')
read -r x y width height < <(frame_and_client "$window")
# The time cell: the right column's first row.
xdotool mousemove --window "$window" 180 8
sleep 2.5  # the tooltip's delay
picture old-readings "$ScreenWidth"x150+0+0
quit_vov "$old"

step "the temperature on the icon, fresh and old, enlarged three times"
temperature=$work/temperature
make_known_station "$temperature"
mkdir -p "$XDG_CONFIG_HOME/vov"
printf '[General]\nTemperatureOnIcon=true\n' >"$XDG_CONFIG_HOME/vov/vov.conf"
start_vov "$temperature"
wait_for 20 has_tray_icon || fail "the icon did not dock"
xdotool mousemove 200 100
sleep 1
# The tray's right end, the icon in the middle of it.
tray_part() {
    read -r x y width height < <(frame_and_client "$panel")
    import -window root "$work/screen.png" || fail "no screenshot"
    convert "$work/screen.png" -crop "44x$((height + 8))+$((ScreenWidth - 44))+$((y - 8))" +repage -sample 300% "$work/$1.png"
}
tray_part fresh
touch -d '-3 hours' "$temperature/VOV_$(date +%Y-%m).txt"
sleep 2
tray_part old
convert "$work/fresh.png" "$work/old.png" -background '#5a7d9a' -splice 12x0 +append -strip \
    "$pictures/temperature-on-icon.png" || fail "cannot write temperature-on-icon"
echo "   $pictures/temperature-on-icon.png: $(identify -format '%wx%h' "$pictures/temperature-on-icon.png")"
quit_vov "$temperature"

step "the day window, Journée, on a screen of its own, taller"
Xvfb -displayfd 3 -screen 0 520x620x24 -nolisten tcp -noreset 3>"$work/day.display" 2>"$work/day.log" &
background+=($!)
wait_for 20 test -s "$work/day.display" || fail "no X server for the day window: $(cat "$work/day.log")"
export DISPLAY=:$(head -n 1 "$work/day.display")
start_window_manager "$DISPLAY"
convert -size 520x620 xc:'#5a7d9a' "$work/day-background.png"
display -window root "$work/day-background.png" 2>/dev/null
start_tray
day=$work/day
day_log "$day" 145 10 "2026-12-15 14:30"
printf '123456\r\n' >"$day/ConfigConsole.txt"
start_vov "$day"
wait_for 20 has_tray_icon || fail "the icon did not dock"
choose_journee
wait_for 20 visible_window '^Journée$' || fail "no day window"
read -r x y width height < <(frame_and_client "$(visible_window '^Journée$')")
xdotool mousemove 10 600
sleep 0.8
picture day-window "$((width + 8))x$((height + 30))+$((x - 4))+$((y - 4))"
quit_vov "$day"
