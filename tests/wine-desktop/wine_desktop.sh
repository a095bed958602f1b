# A Windows desktop under Wine for the end-to-end test and the footprint benchmark: an X
# server (Xvfb) with a window manager (openbox) showing Wine's virtual desktop, which is
# explorer's own shell as on Windows: a taskbar whose notification area holds the programs'
# icons at its right end, and takes their clicks. Windows' screen coordinates are then the
# X server's, as the desktop fills the X screen from 0,0. desktop_probe (DesktopProbe.cpp)
# reads what Windows programs see: windows, tooltips, pixels.
#
# Sourced after tests/e2e/common.sh by a script that has set `work` (its scratch folder),
# the array `background` (the processes its cleanup ends), `wine` (Wine's wine64), `probe_exe`
# (desktop_probe.exe) and `prefix` (the Wine prefix, kept between runs); its cleanup calls
# stop_wine_desktop.

for tool in Xvfb openbox xdotool xprop import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/packages.sh: WINE_DESKTOP_PACKAGES)"
done

readonly DesktopWidth=1280 DesktopHeight=800
wineserver=$(dirname "$wine")/wineserver

# One prefix and one Wine server for the whole run, as scripts/test-windows has for the other
# tests; Wine's debugger off, so that a crash ends the program with the exception's status
# (run-under-wine tells why).
start_wine_desktop() {
    Xvfb -displayfd 3 -screen 0 "${DesktopWidth}x${DesktopHeight}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    background+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$work/display")
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_QPA_FONTDIR
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    background+=($!)
    wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"

    export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
    mkdir -p "$WINEPREFIX"
    local fresh=
    [ -f "$WINEPREFIX/system.reg" ] || fresh=1
    start_wine_server
    # The first time, Wine sets the prefix up; its background services' output would hold
    # the caller's pipes open.
    "$wine" wineboot -i >"$work/wineboot.log" 2>&1 </dev/null || fail "wineboot failed: $(cat "$work/wineboot.log")"
    set_display_dpi 96
    if [ -n "$fresh" ]; then
        # A new prefix's services run on Wine's plain desktop, which the programs would join:
        # with the desktop's settings in place, the server once more.
        stop_wine_desktop
        start_wine_server
    fi
}

start_wine_server() {
    # Its output elsewhere, or it would hold the caller's pipes open (CTest's) while it runs.
    "$wineserver" -p >"$work/wineserver.log" 2>&1 || fail "a Wine server already runs for $WINEPREFIX"
    wine_server_started=1
}

# Ends every Windows program of the run and the Wine server.
stop_wine_desktop() {
    if [ -n "${wine_server_started:-}" ]; then
        "$wineserver" -k 2>/dev/null
        timeout 20 "$wineserver" -w 2>/dev/null
    fi
    wine_server_started=
}

# The desktop's window on the X server, while a Windows program runs.
desktop_window() { xdotool search --name '^Default - Wine desktop$' 2>/dev/null | head -n 1; }
no_desktop() { [ -z "$(desktop_window)" ]; }

# set_display_dpi DPI: Windows' display resolution (96 is 100 %, 192 is 200 %), and the
# virtual desktop as large as the X screen, for the programs started from now on. Wine's
# shell reads it when it starts the desktop, which it ends a moment after the last program
# on it has ended: the caller ends every program first, and this waits for the desktop to
# go, so that the next program starts it anew.
set_display_dpi() {
    local reg=$work/desktop.reg
    printf 'Windows Registry Editor Version 5.00\r\n\r\n' >"$reg"
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n\r\n' >>"$reg"
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="%sx%s"\r\n\r\n' \
        "$DesktopWidth" "$DesktopHeight" >>"$reg"
    # Its shell: the taskbar always there, with the windows' buttons, as on Windows (without
    # it, Wine shows the taskbar only while an icon is in it, and the work area changes).
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops\\Default]\r\n"EnableShell"=dword:00000001\r\n\r\n' >>"$reg"
    printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$1" >>"$reg"
    # Notepad, the other window of the tests, where it overlaps the top right corner.
    printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\r\n' >>"$reg"
    printf '"iWindowPosX"=dword:%08x\r\n"iWindowPosY"=dword:00000000\r\n' $((DesktopWidth / 2)) >>"$reg"
    printf '"iWindowPosDX"=dword:%08x\r\n"iWindowPosDY"=dword:%08x\r\n\r\n' \
        $((DesktopWidth / 2)) $((DesktopHeight / 2)) >>"$reg"
    wait_for 20 no_desktop || fail "the Wine desktop stays after its programs ended"
    "$wine" regedit /S "$(to_windows_path "$reg")" >>"$work/regedit.log" 2>&1 || fail "regedit failed: $(cat "$work/regedit.log")"
    wait_for 20 no_desktop || fail "the Wine desktop stays after regedit"
}

to_windows_path() { echo "Z:${1//\//\\}"; }  # Wine's drive Z: is the host's root

probe() { "$wine" "$probe_exe" "$@"; }

# read_window TITLE [PROGRAM]: the visible window TITLE of PROGRAM (vov.exe by default), in
# Windows' screen coordinates: sets frame_left, frame_top, frame_right, frame_bottom (its
# frame as Windows 10 and later show it, and as Qt places it: without the resize borders,
# invisible there on the left, right and bottom, which Wine draws), client_width,
# client_height, client_x, client_y (the client area's top left), foreground (yes/no),
# covered (how many windows above it overlap it), covering (those windows) and keyboard
# (yes/no: its thread's keyboard focus is in it); fails when there is none.
read_window() {
    local out
    out=$(probe window "$1" "${2:-vov.exe}") || return 1
    parse_window "$out"
}

# read_menu PROGRAM: the same for PROGRAM's open popup menu.
read_menu() {
    local out
    out=$(probe menu "$1") || return 1
    parse_window "$out"
}

parse_window() {
    local out=$1 border
    read -r _ frame_left frame_top frame_right frame_bottom _ border _ client_width client_height _ client_x client_y \
        _ foreground _ covered _ keyboard <<<"${out%%$'\n'*}"
    covering=$(tail -n +2 <<<"$out")
    frame_left=$((frame_left + border)) frame_right=$((frame_right - border)) frame_bottom=$((frame_bottom - border))
}

has_window() { probe window "$1" "${2:-vov.exe}" >/dev/null; }   # has_window TITLE [PROGRAM]
has_menu() { probe menu "$1" >/dev/null; }   # has_menu PROGRAM
no_window() { ! has_window "$@"; }

# The centre of the notification area's first icon, the right end of the taskbar: sets
# icon_x and icon_y. Wine's shell lays its icons out from the right, squares as high as the
# taskbar.
find_icon_spot() {
    local out left top right bottom
    out=$(probe taskbar) || fail "no taskbar on the Wine desktop"
    read -r _ left top right bottom <<<"$out"
    icon_size=$((bottom - top))
    icon_x=$((right - icon_size / 2))
    icon_y=$((top + icon_size / 2))
}

# sun_pixels PNG: how many pixels of the icon's square in the screenshot are the sun's
# yellow and orange.
sun_pixels() {
    convert "$1" -crop "${icon_size}x${icon_size}+$((icon_x - icon_size / 2))+$((icon_y - icon_size / 2))" +repage \
        -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 >= 200 && $4 >= 120 && $5 <= 80 { ++sun } END { print sun + 0 }'
}

has_sun() {
    import -window root "$work/icon.png" && (($(sun_pixels "$work/icon.png") > 10))
}

no_sun() {
    import -window root "$work/icon.png" && (($(sun_pixels "$work/icon.png") == 0))
}

click_icon() { xdotool mousemove "$icon_x" "$icon_y" click "$1"; }  # click_icon BUTTON

# choose_menu_item PROGRAM upper|lower: opens the icon's menu with the right button and
# clicks its upper or lower half (vov's: Afficher above Quitter). The menu's screenshot is
# wine-menu.png in the screenshot folder.
choose_menu_item() {
    click_icon 3
    wait_for 10 has_menu "$1" || fail "a right click opened no menu; the windows: $(probe windows)"
    read_menu "$1"
    import -window root "${shots:-$work}/wine-menu.png"
    # The first item or the last, whatever the items between them.
    local y=$((client_y + 10))
    [ "$2" = lower ] && y=$((client_y + client_height - 10))
    # The icon's hint may cover the menu: it goes once the mouse has left the icon.
    xdotool mousemove $((client_x + client_width / 2)) "$y"
    wait_for 5 no_tooltip || fail "the icon's hint stays over its menu"
    xdotool click 1
}

no_tooltip() { [ -z "$(probe tooltips)" ]; }

# client_shot NAME: a screenshot of the client area of the window read last, as NAME.png
# in the screenshot folder (the whole desktop beside it, as NAME-desktop.png).
client_shot() {
    import -window root "$shots/$1-desktop.png" || fail "no screenshot"
    convert "$shots/$1-desktop.png" -crop "${client_width}x${client_height}+${client_x}+${client_y}" +repage "$shots/$1.png"
}

# crashed FILE: whether a Windows program's output holds Wine's report of an unhandled
# exception (see scripts/run-under-wine).
crashed() { grep -qaE 'wine: (Unhandled |.*, starting debugger)' "$1"; }
