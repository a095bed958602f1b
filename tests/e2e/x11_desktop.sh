# An X11 desktop for the end-to-end tests: an X server (Xvfb), a window manager (openbox),
# a tray at the bottom edge (trayer), and the mouse and keyboard (xdotool). Sourced after
# common.sh by a test that has called begin_test.

for tool in Xvfb openbox trayer xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done

# The screen, 1280 x 800 unless the script that sources this file chose another size.
: "${ScreenWidth:=1280}" "${ScreenHeight:=800}"
readonly ScreenWidth ScreenHeight

# start_x_server NAME: an X server of the screen's size, its messages in $work/NAME.log; sets
# x_display (":N") and x_pid. Its number is the first free one; in a test of its own
# namespaces (isolated.sh) no other test can reach it. -noreset: by default an X server
# resets when its last client leaves, and drops the connections being set up meanwhile, so
# that a program starting then finds no display (x_server_test.sh shows it).
start_x_server() {
    Xvfb -displayfd 3 -screen 0 "${ScreenWidth}x${ScreenHeight}x24" -nolisten tcp -noreset 3>"$work/$1.display" \
        2>"$work/$1.log" &
    x_pid=$!
    background+=($x_pid)
    wait_for 20 test -s "$work/$1.display" || fail "Xvfb did not start: $(tail -n 5 "$work/$1.log")"
    x_display=:$(head -n 1 "$work/$1.display")
}

start_window_manager() {  # start_window_manager DISPLAY
    DISPLAY=$1 openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    openbox_pid=$!
    background+=($openbox_pid)
    DISPLAY=$1 wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start on $1"
}

# begin_desktop_test VOV_BINARY SCREENSHOT_FOLDER: begin_test, then a desktop with its tray.
begin_desktop_test() {
    begin_test "$@"
    start_desktop
    start_tray
}

start_desktop() {
    start_x_server xvfb
    export DISPLAY=$x_display
    xvfb_pid=$x_pid
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # The user's settings (vov's choices): the test's own, never those of whoever runs it.
    export XDG_CONFIG_HOME=$work/config
    start_window_manager "$DISPLAY"
}

# x_server_state: whether the desktop's X server still runs, and the end of what it said.
x_server_state() {
    local state=ended
    kill -0 "$xvfb_pid" 2>/dev/null && state=running
    echo "Xvfb on $DISPLAY $state; X sockets: $(ls -l /tmp/.X11-unix/ 2>&1 | tail -n +2 | tr '\n' ' ');" \
        "Xvfb said: $(tail -n 5 "$work/xvfb.log")"
}

start_tray() {  # sets tray_pid and panel
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >>"$work/trayer.log" 2>&1 &
    tray_pid=$!
    background+=($tray_pid)
    wait_for 20 xdotool search --name '^panel$' ||
        fail "trayer did not start: $(cat "$work/trayer.log"); $(x_server_state);" \
            "openbox $(alive "$openbox_pid" && echo running || echo ended): $(tail -n 5 "$work/openbox.log")"
    panel=$(xdotool search --name '^panel$' | head -n 1)
}

# start_other_display: a second desktop with its own tray, as another seat or a remote session
# of the same user has; sets other_display and other_panel. `on_other COMMAND...` runs the
# functions here on it.
start_other_display() {
    start_x_server xvfb-other
    other_display=$x_display
    start_window_manager "$other_display"
    DISPLAY=$other_display trayer --edge bottom --align right --widthtype request --height 24 \
        --SetDockType true --transparent false >>"$work/trayer-other.log" 2>&1 &
    background+=($!)
    DISPLAY=$other_display wait_for 20 xdotool search --name '^panel$' ||
        fail "trayer did not start on $other_display: $(cat "$work/trayer-other.log")"
    other_panel=$(DISPLAY=$other_display xdotool search --name '^panel$' | head -n 1)
}

on_other() { DISPLAY=$other_display panel=$other_panel "$@"; }

stop_tray() {
    kill "$tray_pid"
    wait "$tray_pid" 2>/dev/null
    wait_for 20 bash -c "! xdotool search --name '^panel\$'" || fail "trayer did not stop"
    panel=
}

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
    started+=($vov_pid)
}

# start_in FOLDER NAME [ENV=VALUE...]: vov started in FOLDER, its output in $work/NAME.out,
# not in the folder (whose contents a test may check); sets pid.
start_in() {
    local folder=$1 name=$2
    shift 2
    (cd "$folder" && exec env "$@" "$vov" >"$work/$name.out" 2>&1) &
    pid=$!
    started+=($pid)
}

alive() { kill -0 "$1" 2>/dev/null; }  # alive PID

visible_window() {  # visible_window NAME_REGEX: prints the id of a visible window so named
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

no_visible_window() { [ -z "$(visible_window "$1")" ]; }  # no_visible_window NAME_REGEX

tray_icons() {  # the vov windows docked in the tray
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/"vov"/ { print $1 }'
}

tray_icon() { tray_icons | head -n 1; }  # the vov window docked in the tray, if any
icon_count() { tray_icons | wc -l; }
has_icons() { [ "$(icon_count)" = "$1" ]; }  # has_icons COUNT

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
    # "Quitter" is the last item: click near the menu's bottom.
    xdotool mousemove --window "$menu" $((width / 2)) $((height - 8)) click 1
}

choose_journee() {  # "Journée", the second item of the menu, chosen with the keyboard
    click_icon 3
    wait_for 10 has_popup_menu || fail "a right click opened no menu"
    xdotool key Down Down Return
}

close_window() {  # closes vov's window with the window manager's key, as a person does
    xdotool windowactivate --sync "$(visible_window '^VOV$')" key --clearmodifiers alt+F4
    wait_for 20 no_visible_window '^VOV$' || fail "closing did not hide the window"
}

# quit_vov [FOLDER]: Quitter from the docked icon ends the vov of $vov_pid (started in FOLDER)
# with code 0.
quit_vov() {
    choose_quitter
    wait_for_vov_exit
    [ "$code" = 0 ] || fail "Quitter ended vov with $code${1:+: $(cat "$1/vov.out")}"
}
