#!/usr/bin/env bash
# The day window, "Journée", on a real X11 desktop (Xvfb, openbox, trayer, xdotool): chosen
# from the sun's menu, its place and its drawing; a record the logger appends while it is
# shown; closed, then opened again with a click in VOV's window and with the key J.
# usage: day_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_desktop_test "$@"

readonly Title='^Journée$'
station=$work/station
day_log "$station" 145 10  # the last 24 hours, every 10 minutes
printf '123456\r\n' >"$station/ConfigConsole.txt"
start_vov "$station"
wait_for 20 has_tray_icon || fail "the icon did not dock in the tray: $(cat "$station/vov.out")"

# day_shot NAME: the day window's client area as NAME.png.
day_shot() {
    sleep 0.3  # let the paint reach the server
    import -window "$(visible_window "$Title")" "$shots/$1.png" || fail "no screenshot of the day window"
}

# dark_pixels PNG: how many pixels of the picture are nearly black (the lines and the text).
dark_pixels() {
    convert "$1" -colorspace Gray -threshold 35% -format '%[fx:round(w*h*(1-mean))]' info:
}

white_pixels() {  # white_pixels PNG: how many pixels are white (the drawings' ground)
    convert "$1" -fill black +opaque white -fill white -opaque white -colorspace Gray \
        -format '%[fx:round(w*h*mean)]' info:
}

step "Journée in the sun's menu opens the day window, at the screen's right edge below VOV's"
choose_journee
wait_for 20 visible_window "$Title" || fail "Journée showed no window: $(cat "$station/vov.out")"
day=$(visible_window "$Title")
read -r x y width height < <(frame_and_client "$day")
[ "$width x $height" = "420 x 460" ] || fail "day window's client area $width x $height, expected 420 x 460"
((x + width <= ScreenWidth - 15 + 10 && x + width >= ScreenWidth - 15 - 10)) ||
    fail "day window at x $x, width $width: not at the screen's right edge"
((y > 92)) || fail "day window at y $y, over VOV's window"
[ -z "$(visible_window '^VOV$')" ] || fail "Journée showed VOV's window too"
day_shot day-window
# The four drawings' white, and lines and text.
(($(white_pixels "$shots/day-window.png") > 40000)) || fail "the day window holds no drawing"
(($(dark_pixels "$shots/day-window.png") > 1000)) || fail "the day window drew next to nothing"

step "a record appended while it is shown moves its line and makes a new high"
day_record "$station" "$(date '+%d/%m/%Y %H:%M')" 31.5
changed() {
    day_shot day-window-appended
    ! compare -metric AE "$shots/day-window.png" "$shots/day-window-appended.png" null: 2>/dev/null
}
wait_for 10 changed || fail "the day window did not change after the record"
kill -0 "$vov_pid" 2>/dev/null || fail "vov ended: $(cat "$station/vov.out")"

step "closed, it opens again with a click in VOV's window, and with J"
xdotool windowactivate --sync "$day" key --clearmodifiers alt+F4
wait_for 20 no_visible_window "$Title" || fail "closing did not hide the day window"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "a left click showed no window"
xdotool mousemove --window "$(visible_window '^VOV$')" 60 40 click 1
wait_for 20 visible_window "$Title" || fail "a click in VOV's window did not open the day"
xdotool windowactivate --sync "$(visible_window "$Title")" key --clearmodifiers Escape
wait_for 20 no_visible_window "$Title" || fail "Escape did not hide the day window"
xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers j
wait_for 20 visible_window "$Title" || fail "J in VOV's window did not open the day"

step "Quitter ends vov with code 0, the day window with it"
quit_vov "$station"
no_visible_window "$Title" || fail "the day window stayed after Quitter"
