# An X11 desktop for the end-to-end tests: an X server (Xvfb), a window manager (openbox),
# a tray at the bottom edge (trayer), and the mouse and keyboard (xdotool). Sourced after
# common.sh by a test that has set `work` (its scratch folder) and the array `background`
# (the processes its cleanup ends).

for tool in Xvfb openbox trayer xdotool xwininfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done

readonly ScreenWidth=1280 ScreenHeight=800

start_desktop() {
    Xvfb -displayfd 3 -screen 0 "${ScreenWidth}x${ScreenHeight}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    background+=($xvfb_pid)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$work/display")
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"

    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    background+=($!)
    wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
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
        fail "trayer did not start: $(cat "$work/trayer.log"); $(x_server_state)"
    panel=$(xdotool search --name '^panel$' | head -n 1)
}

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
}

visible_window() {  # visible_window NAME_REGEX: prints the id of a visible window so named
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

no_visible_window() { [ -z "$(visible_window "$1")" ]; }  # no_visible_window NAME_REGEX

tray_icons() {  # the vov windows docked in the tray
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/"vov"/ { print $1 }'
}

tray_icon() { tray_icons | head -n 1; }  # the vov window docked in the tray, if any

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
