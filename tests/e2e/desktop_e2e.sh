#!/usr/bin/env bash
# Runs the real vov as a person would: an X server, a window manager (openbox), a tray
# at the bottom edge (trayer) and the mouse and keyboard (xdotool).
# usage: desktop_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

vov=$1
shots=$2
mkdir -p "$shots"
work=$(mktemp -d)
declare -a background=()

cleanup() {
    local pid
    for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

for tool in Xvfb openbox trayer xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done

# --- the desktop ------------------------------------------------------------------------
readonly ScreenWidth=1280 ScreenHeight=800
Xvfb -displayfd 3 -screen 0 "${ScreenWidth}x${ScreenHeight}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
background+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
background+=($!)
wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
start_tray() {  # sets tray_pid and panel
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >>"$work/trayer.log" 2>&1 &
    tray_pid=$!
    background+=($tray_pid)
    wait_for 20 xdotool search --name '^panel$' || fail "trayer did not start: $(cat "$work/trayer.log")"
    panel=$(xdotool search --name '^panel$' | head -n 1)
}

stop_tray() {
    kill "$tray_pid"
    wait "$tray_pid" 2>/dev/null
    wait_for 20 bash -c "! xdotool search --name '^panel\$'" || fail "trayer did not stop"
    panel=
}

start_tray

# --- helpers ----------------------------------------------------------------------------
# A station folder with this month's log: one transmitter with battery 0 and reception 0,
# one with battery 1 and reception 1.
make_station() {
    new_log "$1"
    add_record "$1" 14:35 21.37 "0;0;1;1"
}

# A station folder whose identifier is known already: no prompt.
make_known_station() {
    make_station "$1"
    printf '123456\r\n' >"$1/ConfigConsole.txt"
}

start_vov() {  # start_vov FOLDER [ENV=VALUE...]: sets vov_pid
    local folder=$1
    shift
    (cd "$folder" && exec env "$@" "$vov" >"$folder/vov.out" 2>&1) &
    vov_pid=$!
}

visible_window() {  # visible_window NAME_REGEX: prints the id of a visible window so named
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

no_visible_window() { [ -z "$(visible_window "$1")" ]; }  # no_visible_window NAME_REGEX

tray_icon() {  # the vov window docked in the tray, if any
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/"vov"/ { print $1; exit }'
}

has_tray_icon() { [ -n "$(tray_icon)" ]; }

# frame_and_client ID: "frameX frameY clientWidth clientHeight"
frame_and_client() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { ax = $NF } /Absolute upper-left Y/ { ay = $NF }
        /Relative upper-left X/ { rx = $NF } /Relative upper-left Y/ { ry = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print ax - rx, ay - ry, w, h }'
}

click_icon() {  # click_icon BUTTON
    local icon
    icon=$(tray_icon)
    [ -n "$icon" ] || fail "no tray icon to click"
    xdotool mousemove --window "$icon" 8 8 click "$1"
}

popup_menu() {  # the open popup menu of vov, if any: an override-redirect window, not the icon
    local id icon
    icon=$(tray_icon)
    for id in $(xdotool search --onlyvisible --classname '^vov$' 2>/dev/null); do
        [ -n "$icon" ] && [ "$id" = "$((icon))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && { echo "$id"; return; }
    done
}

has_popup_menu() { [ -n "$(popup_menu)" ]; }

choose_quitter() {
    click_icon 3
    wait_for 10 has_popup_menu || fail "a right click opened no menu"
    local menu width height
    menu=$(popup_menu)
    read -r _ _ width height < <(frame_and_client "$menu")
    # Two items, "Afficher" above "Quitter": click the lower one.
    xdotool mousemove --window "$menu" $((width / 2)) $((height * 3 / 4)) click 1
}


# --- first start: the prompt, the tray, the window --------------------------------------
step "first start asks for the station identifier"
first=$work/first
make_station "$first"
start_vov "$first"
wait_for 20 visible_window '^Configuration$' || fail "no prompt on first start"
prompt=$(visible_window '^Configuration$')
[ -z "$(visible_window '^VOV$')" ] || fail "the window shows before the prompt is answered"
xdotool windowactivate --sync "$prompt" type --delay 20 123456
xdotool key Return
wait_for 20 test -f "$first/ConfigConsole.txt" || fail "ConfigConsole.txt not written"
printf '123456\r\n' | cmp -s - "$first/ConfigConsole.txt" || fail "ConfigConsole.txt holds $(od -c "$first/ConfigConsole.txt")"

step "the icon docks in the tray and no window shows"
wait_for 20 has_tray_icon || fail "the icon did not dock in the tray"
wait_for 20 no_visible_window '^Configuration$' || fail "the prompt stayed"
sleep 0.5
[ -z "$(visible_window '^VOV$')" ] || fail "a window shows after start-up"
kill -0 "$vov_pid" 2>/dev/null || fail "vov ended after start-up: $(cat "$first/vov.out")"

step "a left click shows the window near the top right corner"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "a left click showed no window"
window=$(visible_window '^VOV$')
read -r x y width height < <(frame_and_client "$window")
[ "$x $y" = "$((ScreenWidth - 235)) 5" ] || fail "window frame at $x,$y, expected $((ScreenWidth - 235)),5"
[ "$width x $height" = "220 x 92" ] || fail "client area $width x $height, expected 220 x 92"

step "the window shows the readings and the transmitters' squares"
sleep 0.3  # let the first paint reach the server
import -window "$window" "$shots/vov-window.png"
mismatch=$(squares_mismatch "$shots/vov-window.png" normal) || fail "$mismatch"

step "closing the window hides it and the program lives on"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 20 no_visible_window '^VOV$' || fail "closing did not hide the window"
sleep 0.3
kill -0 "$vov_pid" 2>/dev/null || fail "closing the window ended the program"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "the window did not come back"
read -r x y _ _ < <(frame_and_client "$(visible_window '^VOV$')")
[ "$x $y" = "$((ScreenWidth - 235)) 5" ] || fail "the window came back at $x,$y"

step "a right click and Quitter end the program with code 0"
choose_quitter
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended with $code"
[ -z "$(tray_icon)" ] || fail "the tray icon stayed after Quitter"

# --- Quitter while the prompt is open ------------------------------------------------------
step "Quitter while the prompt is open cancels it and ends the program"
cancelled=$work/cancelled
make_station "$cancelled"
start_vov "$cancelled"
wait_for 20 visible_window '^Configuration$' || fail "no prompt"
wait_for 20 has_tray_icon || fail "the icon did not dock while prompting"
choose_quitter
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter during the prompt ended with $code: $(cat "$cancelled/vov.out")"
printf '\r\n' | cmp -s - "$cancelled/ConfigConsole.txt" || fail "a cancelled prompt should keep an empty line"

# --- at 200 % -----------------------------------------------------------------------------
step "at 200 % the window keeps its place and doubles its size"
scaled=$work/scaled
make_known_station "$scaled"
start_vov "$scaled" QT_SCALE_FACTOR=2
wait_for 20 has_tray_icon || fail "the icon did not dock at 200 %"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "no window at 200 %"
window=$(visible_window '^VOV$')
read -r x y width height < <(frame_and_client "$window")
[ "$x $y" = "$((ScreenWidth - 2 * 235)) 10" ] || fail "window frame at $x,$y at 200 %"
[ "$width x $height" = "440 x 184" ] || fail "client area $width x $height at 200 %"
sleep 0.3
import -window "$window" "$shots/vov-window-200.png"
choose_quitter
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter failed at 200 %"

# --- a start without the month's log ----------------------------------------------------
step "a start without the month's log shows the error; OK ends with 217"
nolog=$work/nolog
mkdir -p "$nolog"
printf '123456\r\n' >"$nolog/ConfigConsole.txt"
start_vov "$nolog"
wait_for 20 visible_window '^vov$' || fail "no error dialog"
[ -z "$(tray_icon)" ] || fail "the tray icon is still there behind the error dialog"
xdotool windowactivate --sync "$(visible_window '^vov$')" key Return
wait_for_vov_exit
[ "$code" = 217 ] || fail "OK on the start-up error ended with $code"

# --- a tray that comes late, and none at all --------------------------------------------
step "a tray that starts after the program, as a panel at login, still gets the icon"
stop_tray
late=$work/late
make_known_station "$late"
start_vov "$late"
sleep 3
kill -0 "$vov_pid" 2>/dev/null || fail "vov ended without a tray: $(cat "$late/vov.out")"
start_tray
wait_for 5 has_tray_icon || fail "the icon did not come to a tray started after the program"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "a left click on the late icon showed no window"
read -r x y _ _ < <(frame_and_client "$(visible_window '^VOV$')")
[ "$x $y" = "$((ScreenWidth - 235)) 5" ] || fail "window frame at $x,$y with a late tray"
xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers alt+F4
wait_for 20 no_visible_window '^VOV$' || fail "closing did not hide the window"
sleep 0.3
kill -0 "$vov_pid" 2>/dev/null || fail "closing the window ended the program although the icon is there"
choose_quitter
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended with $code with a late tray"

step "without any tray the window shows itself after 10 s and closing it ends the program"
stop_tray
notray=$work/notray
make_known_station "$notray"
start_vov "$notray"
started=$(now_ms)
wait_for 20 visible_window '^VOV$' || fail "no window without a tray: $(cat "$notray/vov.out")"
shown_after=$(($(now_ms) - started))
((shown_after >= 8000)) || fail "the window showed $shown_after ms after start-up, before a tray had time to come"
read -r x y width height < <(frame_and_client "$(visible_window '^VOV$')")
[ "$x $y $width $height" = "$((ScreenWidth - 235)) 5 220 92" ] || fail "no-tray window at $x,$y, $width x $height"
xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers alt+F4
wait_for_vov_exit
[ "$code" = 0 ] || fail "closing the window without a tray ended with $code"
