#!/usr/bin/env bash
# Runs the real vov in a KDE session as a person would: KWin as the Wayland compositor with
# XWayland, and a StatusNotifier panel (sni_host.py) that registers the tray item and clicks
# it, or opens its menu, over D-Bus. KWin's scripting interface tells where the window is,
# its screenshot interface shows it.
# usage: kwin_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "$(realpath "$0")")/common.sh"

# Everything runs on a private session bus, which ends with the test.
if [ -z "${VOV_E2E_PRIVATE_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed (package dbus)"
    exec env VOV_E2E_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@" </dev/null
fi

begin_test "$@"
here=$(dirname "$(realpath "$0")")
python=/usr/bin/python3  # Debian's, with python3-dbus and python3-gi
host_script=$here/sni_host.py
host_pid=
vov_pid=
end_hook() { stop_processes "$vov_pid" "$host_pid"; }

not() { ! "$@"; }
seconds_since() {  # seconds_since START_MS: "S.s"
    local elapsed=$(($(now_ms) - $1))
    printf '%d.%01d' $((elapsed / 1000)) $((elapsed % 1000 / 100))
}

for tool in kwin_wayland Xwayland gdbus xwininfo convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
done
"$python" -c 'import dbus, dbus.mainloop.glib; from gi.repository import GLib' 2>/dev/null ||
    fail "$python cannot import dbus and gi (packages python3-dbus, python3-gi)"

# --- the session --------------------------------------------------------------------------
readonly ScreenWidth=1280 ScreenHeight=800
readonly WindowX=$((ScreenWidth - 235)) WindowY=5 ClientWidth=220 ClientHeight=92

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR XAUTHORITY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# XWayland puts its socket there; Xvfb or a login would have made the folder.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix || fail "cannot make /tmp/.X11-unix"

# Debian's kwin_wayland carries a file capability (CAP_SYS_RESOURCE) that a container may not
# grant, and then it cannot even be started; a plain copy, without it, runs.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland" || fail "cannot copy kwin_wayland"

# The program KWin starts inside the session hands over the environment KWin gives it, and
# ends; the session goes on. (KWin splits each program's command line as a shell would.)
cat >"$work/session.sh" <<'EOF'
#!/usr/bin/env bash
declare -p DISPLAY WAYLAND_DISPLAY >"$1.tmp"
[ -n "${XAUTHORITY+set}" ] && declare -p XAUTHORITY >>"$1.tmp"
mv "$1.tmp" "$1"
EOF
chmod +x "$work/session.sh"

began=$(now_ms)
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$work/kwin_wayland" --virtual --xwayland \
    --width $ScreenWidth --height $ScreenHeight --socket vov-e2e-wayland \
    "$work/session.sh $work/session.env" >"$work/kwin.log" 2>&1 &
background+=($!)
wait_for 60 test -s "$work/session.env" ||
    fail "KWin did not start its session: $(tail -n 20 "$work/kwin.log")"
# shellcheck source=/dev/null
source "$work/session.env"
export DISPLAY WAYLAND_DISPLAY
[ -n "${XAUTHORITY+set}" ] && export XAUTHORITY
wait_for 30 gdbus introspect --session -d org.kde.KWin -o /Scripting ||
    fail "KWin's scripting interface is not on the bus"
echo "KWin with XWayland on $DISPLAY and $WAYLAND_DISPLAY in $(seconds_since "$began") s"

# --- KWin's view of the windows -----------------------------------------------------------
# kwin_script JAVASCRIPT: runs it in KWin; prints what it prints with `report(...)`.
kwin_script() {
    # A name of its own for each run, in a $(...) subshell too: KWin's log keeps them all.
    local name=vov-e2e-${EPOCHREALTIME/[.,]/}-$RANDOM id
    {
        echo "function report(text) { print('$name ' + text); }"
        echo "$1"
        echo "report('end');"
    } >"$work/$name.js"
    id=$(gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript \
        "$work/$name.js" "$name" | sed 's/^(\(-\?[0-9]*\),)$/\1/')
    [[ $id =~ ^[0-9]+$ ]] || return 1
    # KWin 5.27 puts the script at /ID, later versions at /Scripting/ScriptID.
    gdbus call --session -d org.kde.KWin -o "/$id" -m org.kde.kwin.Script.run >/dev/null 2>&1 ||
        gdbus call --session -d org.kde.KWin -o "/Scripting/Script$id" -m org.kde.kwin.Script.run >/dev/null ||
        return 1
    wait_for 10 grep -q "$name end\$" "$work/kwin.log"
    local found=$?
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript "$name" >/dev/null
    sed -n "s/^.*$name \\(.*\\)\$/\\1/p" "$work/kwin.log" | grep -v '^end$'
    return $found
}

# vov_window [CAPTION]: "KIND FRAME_X FRAME_Y FRAME_W FRAME_H X11_ID NO_BORDER CLIENT_SIDE" of
# the shown window titled CAPTION (VOV unless told), KIND x11 or wayland; nothing when there
# is none.
vov_window() {
    kwin_script '
        for (const w of (workspace.windowList ? workspace.windowList() : workspace.clientList())) {
            if (w.caption !== "'"${1:-VOV}"'" || w.minimized || w.hidden)
                continue;
            const f = w.frameGeometry;
            report([w.windowId ? "x11" : "wayland", f.x, f.y, f.width, f.height, w.windowId,
                    w.noBorder, w.clientSideDecorated].join(" "));
        }'
}

has_vov_window() { [ -n "$(vov_window "$@")" ]; }  # has_vov_window [CAPTION]
no_vov_window() { vov_window >"$work/no_window.out" && [ ! -s "$work/no_window.out" ]; }

close_vov_window() {  # close_vov_window [CAPTION]: as the close button of the title bar does
    kwin_script '
        for (const w of (workspace.windowList ? workspace.windowList() : workspace.clientList()))
            if (w.caption === "'"${1:-VOV}"'")
                w.closeWindow();' >/dev/null
}

# client_area X11_ID: "X Y WIDTH HEIGHT" of the window's client area on the screen.
client_area() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { if (w) print x, y, w, h }'
}

# capture X Y WIDTH HEIGHT PNG: what KWin shows there, through its screenshot interface.
capture() {
    "$python" - "$@" <<'EOF'
import os, subprocess, sys, threading
import dbus

x, y, width, height = (int(value) for value in sys.argv[1:5])
readable, writable = os.pipe()
data = []
def drain():
    with os.fdopen(readable, "rb") as pipe:
        data.append(pipe.read())
reader = threading.Thread(target=drain)
reader.start()
screenshot = dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2")
try:
    result = screenshot.CaptureArea(
        dbus.Int32(x), dbus.Int32(y), dbus.UInt32(width), dbus.UInt32(height),
        dbus.Dictionary({"native-resolution": True, "include-cursor": False}, signature="sv"),
        dbus.types.UnixFd(writable), dbus_interface="org.kde.KWin.ScreenShot2", timeout=30)
finally:
    os.close(writable)
    reader.join()
# QImage::Format_ARGB32, _Premultiplied or RGB32: 32 bits a pixel, BGRA in memory.
if int(result["format"]) not in (4, 5, 6) or int(result["stride"]) != 4 * int(result["width"]):
    sys.exit(f"unexpected image layout {dict(result)}")
subprocess.run(["convert", "-size", f"{int(result['width'])}x{int(result['height'])}",
                "-depth", "8", "bgra:-", "-alpha", "off", sys.argv[5]],
               input=data[0], check=True)
EOF
}


# --- the panel ------------------------------------------------------------------------------
sni() { "$python" "$host_script" "$@"; }

start_host() {  # start_host [SERVE_OPTION...]
    "$python" "$host_script" serve "$@" >>"$work/host.log" 2>&1 &
    host_pid=$!
    wait_for 20 sni items || fail "the panel did not start: $(tail -n 5 "$work/host.log")"
}

stop_host() {
    kill "$host_pid"
    wait "$host_pid" 2>/dev/null
    host_pid=
    wait_for 10 not sni items || fail "org.kde.StatusNotifierWatcher stayed on the bus"
}

# vov_item: "BUS_NAME OBJECT_PATH" of the item that vov registered with the panel.
vov_item() { sni_item_of "$vov_pid"; }

has_vov_item() { [ -n "$(vov_item)" ]; }

# start_host_and_expect_item started|restarted: starts the panel and expects vov's item in
# it within 5 s; sets item_name and item_path.
start_host_and_expect_item() {
    local host_started after
    start_host
    host_started=$(now_ms)
    wait_for 20 has_vov_item || fail "no tray item of vov 20 s after the panel $1"
    after=$(seconds_since "$host_started")
    echo "   registered ${after} s after the panel $1"
    ((${after%.*} < 5)) || fail "the item registered ${after} s after the panel $1, expected within 5 s"
    read -r item_name item_path < <(vov_item)
}
no_vov_item() { sni items >"$work/items.out" && [ -z "$(vov_item)" ]; }

# --- the program ------------------------------------------------------------------------------
# make_station FOLDER: a station folder with this month's log, whose last record has
# transmitter 1's battery and reception bad and transmitter 2's good. `freshen` then adds a
# record with transmitter 1 good and transmitter 2's battery low and reception weak.
make_station() {
    new_log "$1"
    add_record "$1" 14:30 18.02 "2;1;0;0"
    printf '123456\r\n' >"$1/ConfigConsole.txt"
}

freshen() { add_record "$1" 14:35 21.37 "0;0;1;1"; }

start_vov() {  # start_vov FOLDER [ENV=VALUE...]: as a person starts it there in this session
    local folder=$1
    shift
    # The login manager of a Wayland session says so; Qt would then pick its Wayland platform
    # (package qt6-wayland) unless vov asks for XWayland.
    (cd "$folder" && exec env XDG_SESSION_TYPE=wayland "$@" "$vov" >"$folder/vov.out" 2>&1) &
    vov_pid=$!
    vov_started=$(now_ms)
}

vov_said() { tail -n 5 "$folder/vov.out" | tr '\n' ' '; }
vov_alive() { kill -0 "$vov_pid" 2>/dev/null || fail "vov ended: $(vov_said)"; }

# check_window SCREENSHOT_NAME: the shown window is an XWayland window framed by KWin at
# its place, shows the fresh record and is saved as SCREENSHOT_NAME. KWin draws the title bar
# with its decoration plugin (Breeze: package kwin-style-breeze); without one the frame is
# just the client area.
check_window() {
    local kind fx fy fw fh id no_border client_side cx cy cw ch at got
    wait_for 20 has_vov_window || fail "no window titled VOV is shown; vov said: $(vov_said)"
    read -r kind fx fy fw fh id no_border client_side < <(vov_window)
    echo "   window: $kind, frame at $fx,$fy size ${fw}x$fh"
    [ "$kind" = x11 ] || fail "the window is a native Wayland window, not an X11 one on XWayland"
    [ "$no_border $client_side" = "false false" ] ||
        fail "the window is not decorated by KWin (noBorder $no_border, client-side decoration $client_side)"
    [ "$fx,$fy" = "$WindowX,$WindowY" ] || fail "window frame at $fx,$fy, expected $WindowX,$WindowY"
    read -r cx cy cw ch < <(client_area "$id")
    [ "${cw}x$ch" = "${ClientWidth}x$ClientHeight" ] || fail "client area ${cw}x$ch, expected ${ClientWidth}x$ClientHeight"
    ((cx >= fx && cy >= fy && cx + cw <= fx + fw && cy + ch <= fy + fh)) ||
        fail "client area ${cw}x$ch at $cx,$cy lies outside the frame ${fw}x$fh at $fx,$fy"

    # The fresh record's squares, in the client area within the frame.
    shows_fresh_record() {
        capture "$fx" "$fy" "$fw" "$fh" "$shots/$1" || return 1
        mismatch=$(squares_mismatch "$shots/$1" normal $((cx - fx)) $((cy - fy)))
    }
    mismatch="KWin took no screenshot"
    wait_for 10 shows_fresh_record "$1" || fail "the window does not show the fresh record: $mismatch (see $1)"
}

# --- no panel at all ------------------------------------------------------------------------
step "with no panel, the window shows by itself after about ten seconds"
folder=$work/no-tray
make_station "$folder"
freshen "$folder"
start_vov "$folder"
wait_for 30 has_vov_window || fail "no window within 30 s without a panel; vov said: $(vov_said)"
after=$(seconds_since "$vov_started")
echo "   shown ${after} s after start"
((${after%.*} >= 7)) || fail "the window showed ${after} s after start, expected about 10 s"
((${after%.*} <= 20)) || fail "the window showed only after ${after} s, expected about 10 s"
check_window kwin-window-no-tray.png
capture 0 0 $ScreenWidth $ScreenHeight "$shots/kwin-screen-no-tray.png" || fail "no screenshot of the screen"

step "closing that window ends vov with code 0"
close_vov_window
wait_for_vov_exit
[ "$code" = 0 ] || fail "closing the window ended vov with $code: $(vov_said)"

# --- a panel from the start -----------------------------------------------------------------
step "vov registers its tray item with the panel and shows no window"
start_host
folder=$work/tray
make_station "$folder"
start_vov "$folder"
wait_for 20 has_vov_item || fail "no tray item of vov in the panel, which holds: $(sni items | tr '\n' ' '); vov said: $(vov_said)"
read -r item_name item_path < <(vov_item)
echo "   item $item_name $item_path"
vov_alive
no_vov_window || fail "a window shows at start-up: $(vov_window)"

step "a click on the tray icon shows the window at the top right, with fresh readings"
freshen "$folder"
sni activate "$item_name" "$item_path" || fail "Activate failed"
check_window kwin-window.png
capture 0 0 $ScreenWidth $ScreenHeight "$shots/kwin-screen.png" || fail "no screenshot of the screen"

step "closing the window hides it and vov lives on"
close_vov_window
wait_for 20 no_vov_window || fail "closing did not hide the window"
vov_alive

step "the menu holds Afficher, Journée, Température sur l'icône and Quitter; Afficher shows the window"
menu=$(sni menu "$item_name" "$item_path") || fail "cannot read the tray item's menu"
labels=$(cut -f2 <<<"$menu" | paste -sd '|')
[ "$labels" = "Afficher|Journée|Température sur l'icône|Quitter" ] ||
    fail "the menu holds $labels, expected Afficher|Journée|Température sur l'icône|Quitter"
sni click "$item_name" "$item_path" Afficher || fail "cannot click Afficher"
wait_for 20 has_vov_window || fail "Afficher showed no window; vov said: $(vov_said)"
read -r _ fx fy _ < <(vov_window)
[ "$fx,$fy" = "$WindowX,$WindowY" ] || fail "Afficher showed the window at $fx,$fy"

# captured_changes CAPTION BEFORE_PNG AFTER_PNG: the window titled CAPTION, captured as
# AFTER_PNG, differs from BEFORE_PNG.
captured_changes() {
    local fx fy fw fh
    read -r _ fx fy fw fh _ < <(vov_window "$1") && capture "$fx" "$fy" "$fw" "$fh" "$3" &&
        ! compare -metric AE "$2" "$3" null: 2>/dev/null
}
# capture_window CAPTION PNG
capture_window() {
    local fx fy fw fh
    read -r _ fx fy fw fh _ < <(vov_window "$1") && capture "$fx" "$fy" "$fw" "$fh" "$2"
}

step "a record the logger appends while the window is shown shows in it"
capture_window VOV "$shots/kwin-live-before.png" || fail "no screenshot of the window"
add_record "$folder" 14:40 -3.5 "0;0;1;1"
wait_for 10 captured_changes VOV "$shots/kwin-live-before.png" "$shots/kwin-live-after.png" ||
    fail "the shown window did not follow the new record; vov said: $(vov_said)"

step "Journée opens the day window, which follows a record appended while it is shown"
sni click "$item_name" "$item_path" Journée || fail "cannot click Journée"
wait_for 20 has_vov_window Journée || fail "Journée showed no window; vov said: $(vov_said)"
read -r kind fx fy fw fh _ < <(vov_window Journée)
echo "   day window: $kind, frame at $fx,$fy size ${fw}x$fh"
((fx + fw <= ScreenWidth && fy >= 0 && fy + fh <= ScreenHeight)) ||
    fail "the day window at $fx,$fy, ${fw}x$fh, is not on the screen"
sleep 0.5  # its first paint
capture_window Journée "$shots/kwin-day.png" || fail "no screenshot of the day window"
add_record "$folder" 14:45 31.5 "0;0;1;1"
wait_for 10 captured_changes Journée "$shots/kwin-day.png" "$shots/kwin-day-appended.png" ||
    fail "the day window did not follow the new record; vov said: $(vov_said)"
close_vov_window Journée
wait_for 20 not has_vov_window Journée || fail "closing did not hide the day window"
vov_alive

step "Quitter ends vov with code 0 and takes its item from the panel"
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(vov_said)"
wait_for 20 no_vov_item || fail "the item stayed in the panel: $(cat "$work/items.out")"

# --- a panel that comes late, and one that restarts ------------------------------------------
step "a panel that starts 3 s after vov gets its item within 5 s"
stop_host
folder=$work/late
make_station "$folder"
freshen "$folder"
start_vov "$folder"
sleep 3  # the panel of a session that is still starting up
vov_alive
start_host_and_expect_item started

step "with its item in the late panel, vov shows no window by itself"
while (($(now_ms) - vov_started < 12000)); do
    no_vov_window || fail "the window showed by itself $(seconds_since "$vov_started") s after start, with a panel"
    sleep 0.5
done
vov_alive
sni activate "$item_name" "$item_path" || fail "Activate failed"
check_window kwin-window-late-tray.png

step "when the panel restarts, the item registers again"
stop_host
vov_alive
start_host_and_expect_item restarted
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(vov_said)"

# --- a panel slow to answer at a loaded login -------------------------------------------------
step "a panel whose watcher gives its first answer only after 3 s still gets the item"
stop_host
start_host --slow-first-answer 3
folder=$work/slow-watcher
make_station "$folder"
start_vov "$folder"
wait_for 20 has_vov_item || fail "no tray item of vov 20 s after start with a slow watcher; vov said: $(vov_said)"
echo "   registered $(seconds_since "$vov_started") s after start"
read -r item_name item_path < <(vov_item)

step "once its item is in the panel, vov sleeps: no wake-up in 3 s"
sleep 1  # what the registration set going
woke=$(wakeups "$vov_pid" 3) || fail "cannot read vov's context switches"
echo "   $woke wake-ups in 3 s"
[ "$woke" = 0 ] || fail "vov woke up $woke times in 3 s with nothing to do"
no_vov_window || fail "a window shows with the item in the panel: $(vov_window)"
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(vov_said)"

# --- native Wayland under another of the platform's names ------------------------------------
step "natively on Wayland as wayland-egl, with no panel, the window shows by itself after about ten seconds"
stop_host
folder=$work/wayland-egl
make_station "$folder"
freshen "$folder"
start_vov "$folder" QT_QPA_PLATFORM=wayland-egl
wait_for 30 has_vov_window || fail "no window within 30 s without a panel on wayland-egl; vov said: $(vov_said)"
after=$(seconds_since "$vov_started")
read -r kind _ < <(vov_window)
echo "   shown ${after} s after start, a $kind window"
[ "$kind" = wayland ] || fail "the window is a $kind window, not a native Wayland one"
((${after%.*} >= 7)) || fail "the window showed ${after} s after start, expected about 10 s"
((${after%.*} <= 20)) || fail "the window showed only after ${after} s, expected about 10 s"

step "a panel that comes after that gets the item, and closing the window then only hides it"
start_host_and_expect_item started
close_vov_window
wait_for 20 no_vov_window || fail "closing did not hide the window"
sleep 0.5
vov_alive
sni activate "$item_name" "$item_path" || fail "Activate failed"
wait_for 20 has_vov_window || fail "Activate showed no window on wayland-egl; vov said: $(vov_said)"
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(vov_said)"

# --- the temperature on the icon --------------------------------------------------------------
# What the panel receives: the item's pixmaps, one per size, and its tooltip, which is also
# what a panel gives screen readers.
temperature_item="Température sur l'icône"
tooltip_is() { [ "$(sni tooltip "$item_name" "$item_path")" = "$(printf '%b' "$1")" ]; }
# pixmaps NAME: the item's pixmaps into $work/NAME/ and the screenshot folder; prints their sizes.
pixmaps() {
    rm -rf "${work:?}/$1" && mkdir -p "$work/$1"
    sni icon "$item_name" "$item_path" "$work/$1" | paste -sd '|' &&
        for png in "$work/$1"/*.png; do cp "$png" "$shots/kwin-$1-$(basename "$png")"; done
}
# colours PNG: "SUN WHITE BLACK": its pixels of the sun's yellow and orange, the digits' white,
# their halo's black.
colours() {
    convert "$1" -background '#808080' -flatten -depth 8 txt:- | awk -F'[(),]' 'NR > 1 {
        r = $3; g = $4; b = $5
        if (r >= 200 && g >= 120 && b <= 80) ++sun
        else if (r >= 240 && g >= 240 && b >= 240) ++white
        else if (r <= 30 && g <= 30 && b <= 30) ++black
    } END { print sun + 0, white + 0, black + 0 }'
}
readonly PixmapSizes="16 16|20 20|22 22|24 24|32 32|40 40|44 44|48 48|64 64"

step "Température sur l'icône, unchecked at first, shows the temperature in every pixmap, each drawn for its size"
folder=$work/temperature
make_station "$folder"
freshen "$folder"
start_vov "$folder"
wait_for 20 has_vov_item || fail "no tray item of vov; vov said: $(vov_said)"
read -r item_name item_path < <(vov_item)
[ "$(sni checked "$item_name" "$item_path" "$temperature_item")" = 0 ] || fail "the item is checked at first"
tooltip_is 'Station météo' || fail "the tooltip is '$(sni tooltip "$item_name" "$item_path")' at first"
sni click "$item_name" "$item_path" "$temperature_item" || fail "cannot click $temperature_item"
wait_for 20 tooltip_is 'Station météo\n21.37°C à 14h35' ||
    fail "the tooltip says '$(sni tooltip "$item_name" "$item_path")', not the temperature"
[ "$(sni checked "$item_name" "$item_path" "$temperature_item")" = 1 ] || fail "the item is not checked once clicked"
sizes=$(pixmaps chosen) || fail "cannot read the item's pixmaps"
[ "$sizes" = "$PixmapSizes" ] || fail "the pixmaps are $sizes, expected $PixmapSizes"
for size in 16 20 22 24 32 40 44 48 64; do
    read -r sun white black < <(colours "$work/chosen/icon-${size}x$size.png")
    ((sun == 0 && white >= size && black >= size)) ||
        fail "the $size px pixmap shows no digits: sun, white, black pixels $sun $white $black"
done
# Each size its own drawing: 32 pixels is not 16 enlarged.
convert "$work/chosen/icon-16x16.png" -sample 200% "$work/chosen-16-enlarged.png"
[ "$(compare -metric AE "$work/chosen-16-enlarged.png" "$work/chosen/icon-32x32.png" null: 2>&1)" != 0 ] ||
    fail "the 32 px pixmap is the 16 px one enlarged"
grep -qx 'TemperatureOnIcon=true' "$XDG_CONFIG_HOME/vov/vov.conf" || fail "the choice is not in vov.conf"

step "a new record: new pixmaps, and the tooltip says it"
add_record "$folder" 14:40 -3.5 "0;0;1;1"
wait_for 20 tooltip_is 'Station météo\n-3.5°C à 14h40' ||
    fail "the tooltip did not follow the record: '$(sni tooltip "$item_name" "$item_path")'"
pixmaps record >/dev/null || fail "cannot read the item's pixmaps"
[ "$(compare -metric AE "$work/chosen/icon-22x22.png" "$work/record/icon-22x22.png" null: 2>&1)" != 0 ] ||
    fail "the pixmaps did not change with the record"

step "after a restart the item is checked and shows the temperature from the start"
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(vov_said)"
start_vov "$folder"
wait_for 20 has_vov_item || fail "no tray item of vov after the restart; vov said: $(vov_said)"
read -r item_name item_path < <(vov_item)
[ "$(sni checked "$item_name" "$item_path" "$temperature_item")" = 1 ] || fail "the choice was not remembered"
tooltip_is 'Station météo\n-3.5°C à 14h40' || fail "the tooltip after a restart: '$(sni tooltip "$item_name" "$item_path")'"
pixmaps restarted >/dev/null || fail "cannot read the item's pixmaps"
[ "$(compare -metric AE "$work/record/icon-22x22.png" "$work/restarted/icon-22x22.png" null: 2>&1)" = 0 ] ||
    fail "the pixmaps after a restart differ from those before, for the same record"

step "unchecked, the sun and 'Station météo' come back"
sni click "$item_name" "$item_path" "$temperature_item" || fail "cannot click $temperature_item"
wait_for 20 tooltip_is 'Station météo' || fail "the tooltip stays '$(sni tooltip "$item_name" "$item_path")'"
pixmaps unchosen >/dev/null || fail "cannot read the item's pixmaps"
read -r sun white black < <(colours "$work/unchosen/icon-32x32.png")
((sun > 50)) || fail "no sun in the pixmaps once unchecked: sun, white, black pixels $sun $white $black"
sni click "$item_name" "$item_path" Quitter || fail "cannot click Quitter"
wait_for_vov_exit
[ "$code" = 0 ] || fail "Quitter ended vov with $code: $(vov_said)"

# --- notifications: dunst in the KDE session ---------------------------------------------------
# Debian has no Plasma notification server without Plasma: dunst, on KWin as a Wayland layer,
# records what it shows (its script) and takes the "click" from dunstctl, as from a shortcut.
step "the alerts reach the session's notification server, each once; a click shows the window"
command -v dunst >/dev/null || fail "dunst is not installed (the test command installs it)"
cat >"$work/received.sh" <<'SCRIPT'
#!/bin/sh
printf '%s\t%s\t%s\t%s\t%s\n' "$DUNST_ID" "$DUNST_APP_NAME" "$DUNST_SUMMARY" "$DUNST_BODY" "$DUNST_URGENCY" >>"$RECEIVED"
SCRIPT
chmod +x "$work/received.sh"
printf '[urgency_normal]\n    timeout = 0\n[received]\n    appname = "*"\n    script = %s\n' "$work/received.sh" \
    >"$work/dunstrc"
: >"$work/received"
RECEIVED=$work/received dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
background+=($!)
wait_for 20 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetNameOwner org.freedesktop.Notifications || fail "dunst did not start: $(cat "$work/dunst.log")"
told() { cut -f3,4 "$work/received" | grep -cxF "$1"$'\t'"$2"; }
was_told() { [ "$(told "$@")" -ge 1 ]; }
folder=$work/alerts
new_log "$folder"
for minute in 30 31 32; do add_record "$folder" "14:$minute" 18.0 "0;1;2;0"; done
printf '123456\r\n' >"$folder/ConfigConsole.txt"
touch -d '-7180 seconds' "$folder/VOV_$(date +%Y-%m).txt"  # old 20 s after the start
written=$(stat -c %Y "$folder/VOV_$(date +%Y-%m).txt")
stopped="alerts : Dernier relevé il y a 2 h (le $(date -d "@$written" +%d/%m) à $(date -d "@$written" +%Hh%M))"
start_vov "$folder" VOV_TEST_NOTIFY_GRACE_SECONDS=2
wait_for 20 was_told "Pile faible" "alerts : Émetteur 1" || fail "no 'Pile faible': $(cat "$work/received"); vov said: $(vov_said)"
wait_for 20 was_told "Réception perdue" "alerts : Émetteur 2" || fail "no 'Réception perdue': $(cat "$work/received")"
wait_for 40 was_told "Relevés interrompus" "$stopped" || fail "no 'Relevés interrompus' saying '$stopped': $(cat "$work/received")"
capture 0 0 $ScreenWidth $ScreenHeight "$shots/kwin-notification.png" || fail "no screenshot of the screen"
add_record "$folder" 17:05 19.0 "0;0;0;0"
wait_for 20 was_told "Relevés repris" "alerts : Nouveau relevé à 17h05" || fail "no 'Relevés repris': $(cat "$work/received")"
[ "$(grep -F 'Relevés interrompus' "$work/received" | cut -f1)" = "$(grep -F 'Relevés repris' "$work/received" | cut -f1)" ] ||
    fail "'Relevés repris' did not replace 'Relevés interrompus': $(cat "$work/received")"
grep -qv $'\tNORMAL$' "$work/received" && fail "an urgency other than normal: $(cat "$work/received")"
dunstctl action 0 || fail "dunstctl could not click the notification"
wait_for 20 has_vov_window || fail "the click on the notification showed no window; vov said: $(vov_said)"
for row in "Pile faible"$'\t'"alerts : Émetteur 1" "Réception perdue"$'\t'"alerts : Émetteur 2" "Relevés interrompus"$'\t'"$stopped" \
    "Relevés repris"$'\t'"alerts : Nouveau relevé à 17h05"; do
    [ "$(told "${row%%$'\t'*}" "${row#*$'\t'}")" = 1 ] || fail "'${row%%$'\t'*}' not told once: $(cat "$work/received")"
done
kill "$vov_pid"
wait_for_vov_exit

echo "kwin_e2e passed in $(seconds_since "$began") s"
