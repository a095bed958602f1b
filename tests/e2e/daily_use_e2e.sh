#!/usr/bin/env bash
# The real vov as a person lives with it on an X11 desktop: started again in the same
# folder (at login and from the menu), started in several folders at once, killed, poked
# at through its channel by another program, and left with a logger that has stopped.
# usage: daily_use_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_desktop_test "$@"
command -v python3 >/dev/null || fail "python3 is not installed"

listing() { (cd "$1" && find . -printf '%p %s %T@\n' | sort); }

# The time cell of a screenshot of the client area: how many of its pixels are clearly red.
red_time_pixels() {
    # Lines "X,Y: (R,G,B)  #RRGGBB  srgb(...)", after a comment line.
    convert "$1" -crop 78x18+121+1 +repage -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $3 >= 240 && $4 < 128 { ++red } END { print red + 0 }'
}

# --- a logger that stopped ----------------------------------------------------------------
step "readings whose log was last written 3 h ago show their time in red"
station=$work/station
make_known_station "$station"
touch -d '-3 hours -25 minutes' "$station/VOV_$(date +%Y-%m).txt"
start_in "$station" first
first=$pid
wait_for 20 has_tray_icon || fail "the icon did not dock: $(cat "$work/first.out")"
click_icon 1
wait_for 20 visible_window '^VOV$' || fail "a left click showed no window"
sleep 0.3
import -window "$(visible_window '^VOV$')" "$shots/vov-window-old.png"
red=$(red_time_pixels "$shots/vov-window-old.png")
((red > 10)) || fail "the time of old readings is not red ($red red pixels)"
mismatch=$(squares_mismatch "$shots/vov-window-old.png" normal) || fail "$mismatch"
close_window

# --- a second start in the same folder ----------------------------------------------------
step "a second start in the same folder shows the first one's window, with fresh readings, and ends"
add_record "$station" 14:40 22.5 "0;0;1;1"  # the logger writes again
before=$(listing "$station")
begun=$(now_ms)
start_in "$station" second
wait_for_exit_of "$pid"
took=$(($(now_ms) - begun))
# 0 is the running vov's answer: one that had not answered would have been waited for,
# and reported with 1.
[ "$code" = 0 ] || fail "the second start ended with $code: $(cat "$work/second.out")"
echo "   the second start ended after $took ms"
wait_for 5 visible_window '^VOV$' || fail "the second start did not show the first one's window"
[ "$(listing "$station")" = "$before" ] || fail "the second start changed the folder"
[ -s "$work/second.out" ] && fail "the second start said: $(cat "$work/second.out")"
has_icons 1 || fail "$(icon_count) icons in the tray after a second start"
alive "$first" || fail "the first vov ended"
sleep 0.3
import -window "$(visible_window '^VOV$')" "$shots/vov-window-fresh.png"
red=$(red_time_pixels "$shots/vov-window-fresh.png")
((red == 0)) || fail "the window was not read again: the time is still red ($red red pixels)"
close_window

# --- other programs on the channel --------------------------------------------------------
step "garbage, silence and near misses on the channel show nothing and harm nothing"
channels=("$XDG_RUNTIME_DIR"/vov-*[^k])  # the sockets, not the .lock files
[ ${#channels[@]} = 1 ] && [ -S "${channels[0]}" ] || fail "no single channel in the runtime folder: ${channels[*]}"
[ "$(stat -c '%a %u' "${channels[0]}")" = "600 $(id -u)" ] ||
    fail "the channel is open to other users: $(stat -c '%A %U' "${channels[0]}")"
python3 - "${channels[0]}" >"$work/poker.log" 2>&1 <<'PY' &
import socket, sys, time
path = sys.argv[1]
def send(data, linger=0.0):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    try:
        s.sendall(data)
    except OSError:
        pass  # dropped while sending: as it should
    time.sleep(linger)
    s.close()
for data in (b"VOV shoW\n", b"VOV sh", b"\x00" * 100000, b"VOV show", b"VOV show\nVOV show\n"[1:],
             bytes(range(256)) * 64):
    send(data)
# Clients that connect and say nothing, longer than a start waits, and more of them than
# vov serves at once.
silent = []
for _ in range(10):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(path)
    silent.append(s)
print("all sent, silent clients connected", flush=True)
time.sleep(8)
PY
poker=$!
background+=($poker)
wait_for 10 grep -q "all sent" "$work/poker.log" || fail "the garbage never reached the channel: $(cat "$work/poker.log")"
sleep 1  # for vov to have read it all
alive "$first" || fail "vov ended on garbage: $(cat "$work/first.out")"
no_visible_window '^VOV$' || fail "garbage on the channel showed the window"
start_in "$station" while-silent
wait_for_exit_of "$pid"
[ "$code" = 0 ] || fail "a start while silent clients hold the channel ended with $code"
wait_for 5 visible_window '^VOV$' || fail "a start while silent clients hold the channel showed no window"
kill "$poker" 2>/dev/null
wait "$poker" 2>/dev/null
close_window

# --- starts at the same moment ------------------------------------------------------------
step "three starts at the same moment in a new folder leave one vov with one icon"
together=$work/together
make_known_station "$together"
pids=()
for n in 1 2 3; do
    start_in "$together" "together-$n"
    pids+=($pid)
done
wait_for 20 has_icons 2 || fail "$(icon_count) icons, expected 2 (the first folder's and this one's)"
one_running() {
    local pid n=0
    for pid in "${pids[@]}"; do alive "$pid" && ((++n)); done
    ((n == 1))
}
wait_for 10 one_running
survivors=()
for pid in "${pids[@]}"; do
    if alive "$pid"; then
        survivors+=($pid)
    else
        wait_for_exit_of "$pid"
        [ "$code" = 0 ] || fail "a simultaneous start ended with $code: $(cat "$work"/together-*.out)"
    fi
done
[ ${#survivors[@]} = 1 ] || fail "${#survivors[@]} vov running in one folder after three starts"
has_icons 2 || fail "$(icon_count) icons after three simultaneous starts in one folder"

step "after kill -9 the next start in that folder runs at once"
kill -9 "${survivors[0]}"
wait "${survivors[0]}" 2>/dev/null
wait_for 10 has_icons 1 || fail "the killed vov's icon stayed"
begun=$(now_ms)
start_in "$together" after-kill
after_kill=$pid
wait_for 20 has_icons 2 || fail "no icon for a start after kill -9: $(cat "$work/after-kill.out")"
echo "   docked $(($(now_ms) - begun)) ms after the start"
alive "$after_kill" || fail "the start after kill -9 ended"

# --- the first-start prompt ---------------------------------------------------------------
step "a second start during the first-start prompt brings the prompt back and ends"
asking=$work/asking
make_station "$asking"
start_in "$asking" asking
asking_pid=$pid
wait_for 20 visible_window '^Configuration$' || fail "no prompt on first start"
prompt=$(visible_window '^Configuration$')
xdotool windowminimize --sync "$prompt"
wait_for 10 no_visible_window '^Configuration$' || fail "the prompt could not be minimised"
start_in "$asking" asking-again
wait_for_exit_of "$pid"
[ "$code" = 0 ] || fail "a start during the prompt ended with $code"
wait_for 10 visible_window '^Configuration$' || fail "the prompt did not come back"
[ "$(xdotool search --name '^Configuration$' | wc -l)" = 1 ] || fail "more than one prompt"
[ ! -e "$asking/ConfigConsole.txt" ] || fail "ConfigConsole.txt written before the prompt was answered"
xdotool windowactivate --sync "$(visible_window '^Configuration$')" type --delay 20 123456
xdotool key Return
wait_for 20 test -f "$asking/ConfigConsole.txt" || fail "ConfigConsole.txt not written"
wait_for 20 has_icons 3 || fail "$(icon_count) icons with three station folders"

step "Quitter ends each vov with code 0"
for remaining in 2 1 0; do
    choose_quitter
    wait_for 20 has_icons "$remaining" || fail "Quitter left $(icon_count) icons, expected $remaining"
done
for pid in "$first" "$after_kill" "$asking_pid"; do
    wait_for_exit_of "$pid"
    [ "$code" = 0 ] || fail "Quitter ended a vov with $code"
done
