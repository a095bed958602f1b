#!/usr/bin/env bash
# The temperature on the tray icon, on X11 (Xvfb, openbox, trayer), as a person uses it: chosen
# from the icon's menu, following the logger's records and their growing old, remembered
# across a restart, the sun back once unchosen; at 100 and 200 %.
# usage: tray_temperature_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_desktop_test "$@"
# The user's state, as the settings (begin_desktop_test): the test's own.
export XDG_STATE_HOME=$work/state
settings=$XDG_CONFIG_HOME/vov/vov.conf

# icon_shot NAME: the docked icon as the tray shows it, as NAME.png in the screenshot folder.
icon_shot() { import -window "$(tray_icon)" "$shots/$1.png"; }

# icon_colours PNG: "SUN WHITE BLACK GREY": how many of its pixels are the sun's yellow and
# orange, the digits' white, their halo's black and old readings' grey.
icon_colours() {
    convert "$1" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 {
        r = $3; g = $4; b = $5
        if (r >= 200 && g >= 120 && b <= 80) ++sun
        else if (r >= 240 && g >= 240 && b >= 240) ++white
        else if (r <= 30 && g <= 30 && b <= 30) ++black
        else if (r >= 150 && r <= 180 && g >= 150 && g <= 180 && b >= 150 && b <= 180) ++grey
    } END { print sun + 0, white + 0, black + 0, grey + 0 }'
}

# shows sun|digits|old-digits: what the docked icon shows now (its screenshot: icon-now.png).
shows() {
    local sun white black grey
    icon_shot icon-now || return 1
    read -r sun white black grey < <(icon_colours "$shots/icon-now.png")
    case $1 in
        sun) ((sun > 20 && white + black < 10)) ;;
        digits) ((sun == 0 && white > 15 && black > 15 && white > 2 * grey)) ;;
        old-digits) ((sun == 0 && grey > 15 && black > 15 && white < 5)) ;;
    esac
}

what_it_shows() { icon_shot icon-now && echo "sun, white, black, grey pixels: $(icon_colours "$shots/icon-now.png")"; }

# differs_from PNG: the docked icon no longer looks as in PNG.
differs_from() {
    icon_shot icon-now || return 1
    [ "$(compare -metric AE "$1" "$shots/icon-now.png" null: 2>&1)" != 0 ]
}

# choose_temperature: the icon's menu, its item just above Quitter, "Température sur l'icône".
# The menu opens above the pointer, at the bottom of the screen: with no item under the
# pointer, Up goes to the last item and Up again to the one above it.
choose_temperature() {
    click_icon 3
    wait_for 10 has_popup_menu || fail "a right click opened no menu"
    import -window root "$shots/temperature-menu.png"
    xdotool key Up Up Return
    wait_for 10 bash -c "! xdotool search --onlyvisible --classname '^vov\$' | grep -qx '$(popup_menu)'" ||
        fail "the menu stayed open"
}

remembered() { grep -qx "TemperatureOnIcon=$1" "$settings"; }

station=$work/station
make_known_station "$station"
log=$station/VOV_$(date +%Y-%m).txt

step "at first the icon is the sun"
start_vov "$station"
wait_for 20 has_tray_icon || fail "the icon did not dock: $(cat "$station/vov.out")"
wait_for 20 shows sun || fail "the icon is not the sun at first: $(what_it_shows)"
icon_shot x11-icon-sun

step "Température sur l'icône from the menu: the icon shows the temperature, and the choice is kept in the user's settings"
choose_temperature
wait_for 20 shows digits || fail "no digits on the icon once chosen: $(what_it_shows)"
icon_shot x11-icon-21
remembered true || fail "the choice is not in $settings: $(cat "$settings" 2>&1)"
[ "$(ls -A "$station" | sort | tr '\n' ' ')" = "ConfigConsole.txt VOV_$(date +%Y-%m).txt vov.out " ] ||
    fail "something was written in the logger's folder: $(ls -A "$station")"

step "a new record changes the icon (how soon: scripts/bench)"
add_record "$station" 14:40 -3.5 "0;0;1;1"
began=$(now_ms)
wait_for 20 differs_from "$shots/x11-icon-21.png" || fail "the icon did not follow the new record: $(what_it_shows)"
echo "   changed after $(($(now_ms) - began)) ms"
shows digits || fail "the new record's icon shows no digits: $(what_it_shows)"
icon_shot x11-icon-minus-4

step "the same whole degrees in the next record: the same icon"
add_record "$station" 14:45 -4.4 "0;0;1;1"
sleep 1.5
differs_from "$shots/x11-icon-minus-4.png" && fail "-4.4 is not shown as -3.5 was: $(what_it_shows)"

step "readings that turn old while nothing happens turn grey"
# The log last written 2 h less 10 s ago: old 10 s from now, with no record or change meanwhile.
touch -d '-7190 seconds' "$log"
sleep 1
shows digits || fail "the readings show as old before they are: $(what_it_shows)"
wait_for 30 shows old-digits || fail "old readings are not grey on the icon: $(what_it_shows)"
icon_shot x11-icon-old
add_record "$station" 17:05 -4.4 "0;0;1;1"
wait_for 20 shows digits || fail "a new record did not make the icon fresh again: $(what_it_shows)"

step "after a restart the choice holds: the temperature from the start"
icon_shot x11-icon-before-restart
quit_vov "$station"
start_vov "$station"
wait_for 20 has_tray_icon || fail "the icon did not dock again: $(cat "$station/vov.out")"
wait_for 20 shows digits || fail "the restarted vov shows no temperature: $(what_it_shows)"
differs_from "$shots/x11-icon-before-restart.png" &&
    fail "the restarted vov's icon differs from the one before for the same record"

step "unchosen, the sun comes back, and stays after a restart"
choose_temperature
wait_for 20 shows sun || fail "the sun did not come back: $(what_it_shows)"
remembered false || fail "the choice off is not in $settings: $(cat "$settings")"
add_record "$station" 17:10 25.0 "0;0;1;1"
sleep 1.5
shows sun || fail "a record changed the sun: $(what_it_shows)"
quit_vov "$station"
start_vov "$station"
wait_for 20 has_tray_icon || fail "the icon did not dock again"
wait_for 20 shows sun || fail "the sun is not back after a restart: $(what_it_shows)"
quit_vov "$station"

step "at 200 %, the digits are drawn for the pixels the tray gives the icon"
sed -i 's/TemperatureOnIcon=false/TemperatureOnIcon=true/' "$settings"
start_vov "$station" QT_SCALE_FACTOR=2
wait_for 20 has_tray_icon || fail "the icon did not dock at 200 %"
wait_for 20 shows digits || fail "no digits at 200 %: $(what_it_shows)"
icon_shot x11-icon-200
echo "   the icon's window: $(identify -format '%w x %h' "$shots/x11-icon-200.png") pixels"
quit_vov "$station"
