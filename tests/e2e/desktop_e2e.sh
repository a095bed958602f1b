#!/usr/bin/env bash
# Runs the real vov as a person would: an X server, a window manager (openbox), a tray
# at the bottom edge (trayer) and the mouse and keyboard (xdotool).
# usage: desktop_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_desktop_test "$@"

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

step "left open, the window follows the log: a new record shows without a click"
shows() { import -window "$window" "$work/live.png" 2>/dev/null && squares_mismatch "$work/live.png" "$1" >/dev/null; }
add_record "$first" 14:40 19.5 "1;1;0;0"
wait_for 5 shows swapped || fail "the new record did not show: $(squares_mismatch "$work/live.png" swapped)"
cp "$work/live.png" "$shots/vov-window-live.png"

step "a record that cannot be read shows no error and changes nothing; the next one shows"
printf 'garbage\r\n' >>"$first/VOV_$(date +%Y-%m).txt"
sleep 2
error_dialog() {  # the error dialog's caption is the program's name (xdotool's search ignores case)
    local id
    for id in $(xdotool search --onlyvisible --name '^vov$' 2>/dev/null); do
        [ "$(xdotool getwindowname "$id")" = vov ] && return 0
    done
    return 1
}
error_dialog && fail "a reading in the background showed an error dialog"
shows swapped || fail "a reading that failed changed the window: $(squares_mismatch "$work/live.png" swapped)"
add_record "$first" 14:45 19.6 "0;0;1;1"
wait_for 5 shows normal || fail "the next record did not show: $(squares_mismatch "$work/live.png" normal)"

step "closing the window hides it and the program lives on"
close_window
sleep 0.3
kill -0 "$vov_pid" 2>/dev/null || fail "closing the window ended the program"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "the window did not come back"
read -r x y _ _ < <(frame_and_client "$(visible_window '^VOV$')")
[ "$x $y" = "$((ScreenWidth - 235)) 5" ] || fail "the window came back at $x,$y"

step "a right click and Quitter end the program with code 0"
quit_vov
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
quit_vov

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
close_window
sleep 0.3
kill -0 "$vov_pid" 2>/dev/null || fail "closing the window ended the program although the icon is there"
quit_vov

step "without any tray the window shows itself after 10 s and closing it ends the program"
stop_tray
notray=$work/notray
make_known_station "$notray"
start_vov "$notray"
began=$(now_ms)
wait_for 20 visible_window '^VOV$' || fail "no window without a tray: $(cat "$notray/vov.out")"
shown_after=$(($(now_ms) - began))
((shown_after >= 8000)) || fail "the window showed $shown_after ms after start-up, before a tray had time to come"
read -r x y width height < <(frame_and_client "$(visible_window '^VOV$')")
[ "$x $y $width $height" = "$((ScreenWidth - 235)) 5 220 92" ] || fail "no-tray window at $x,$y, $width x $height"
xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers alt+F4
wait_for_vov_exit
[ "$code" = 0 ] || fail "closing the window without a tray ended with $code"

# --- a StatusNotifier panel beside the X11 tray ---------------------------------------------
# Until here no session bus ran; from here a private one does, with the panel of the KWin
# test (sni_host.py) as a desktop's StatusNotifier tray when the step starts it.
/usr/bin/python3 -c 'import dbus, dbus.mainloop.glib; from gi.repository import GLib' 2>/dev/null ||
    fail "/usr/bin/python3 cannot import dbus and gi (packages python3-dbus, python3-gi)"
start_session_bus

sni_host=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sni_host.py
sni() { /usr/bin/python3 "$sni_host" "$@"; }
start_panel() {  # start_panel [SERVE_OPTION...]: sets panel_pid
    /usr/bin/python3 "$sni_host" serve "$@" >>"$work/panel.log" 2>&1 &
    panel_pid=$!
    background+=($panel_pid)
    wait_for 20 sni items || fail "the StatusNotifier panel did not start: $(tail -n 5 "$work/panel.log")"
}
stop_panel() {
    kill "$panel_pid"
    wait "$panel_pid" 2>/dev/null
    wait_for 10 bash -c "! gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
        -m org.freedesktop.DBus.Peer.Ping" || fail "the StatusNotifier panel did not stop"
}
vov_item() { sni_item_of "$vov_pid"; }
has_vov_item() { [ -n "$(vov_item)" ]; }

close_vov_window() {  # as close_window, but vov may end
    xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers alt+F4
}

step "an X11 tray and a watcher whose host registers just after vov asked: the icon goes to the host"
start_tray
start_panel --host-after-first-answer 0.3
hostlate=$work/host-late
make_known_station "$hostlate"
start_vov "$hostlate"
wait_for 20 has_vov_item || fail "no item with the host that came 0.3 s after vov asked; in the X11 tray: $(tray_icon)"
sleep 1.5
[ -z "$(tray_icon)" ] || fail "the icon docked in the X11 tray too"
no_visible_window '^VOV$' || fail "a window shows at start-up with the icon in the host"
read -r item_name item_path < <(vov_item)
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(cat "$hostlate/vov.out")"
stop_panel

step "an X11 tray and a watcher whose host does not come: the icon docks in the X11 tray"
start_panel --host-after-first-answer 60
nohost=$work/no-host
make_known_station "$nohost"
start_vov "$nohost"
wait_for 10 has_tray_icon || fail "the icon did not dock in the X11 tray beside a watcher without host"
quit_vov
stop_panel

step "the icon in the StatusNotifier host: when only the X11 tray is left, closing the window ends vov"
start_panel
inhost=$work/in-host
make_known_station "$inhost"
start_vov "$inhost"
wait_for 20 has_vov_item || fail "no item with the host that runs from the start"
read -r item_name item_path < <(vov_item)
sni activate "$item_name" "$item_path" || fail "Activate failed"
wait_for 20 visible_window '^VOV$' || fail "Activate showed no window"
stop_panel
close_vov_window
wait_for_vov_exit
[ "$code" = 0 ] || fail "closing the window left vov running ($code) with its icon in no tray"

step "the icon in the X11 tray: when only a StatusNotifier host is left, closing the window ends vov"
inxembed=$work/in-xembed
make_known_station "$inxembed"
start_vov "$inxembed"
wait_for 20 has_tray_icon || fail "the icon did not dock in the X11 tray"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "a left click showed no window"
start_panel
stop_tray
close_vov_window
wait_for_vov_exit
[ "$code" = 0 ] || fail "closing the window left vov running ($code) with its icon in no tray"
stop_panel
