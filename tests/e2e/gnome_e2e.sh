#!/usr/bin/env bash
# Runs the real vov on a real GNOME Shell (Wayland, headless, one 1280 x 800 virtual
# monitor) as a person would start it there: through XWayland, its tray item shown by the
# AppIndicator extension. The item is clicked the way the extension does it, over D-Bus
# (gnome_dbus.py beside this file); windows are read from the shell itself (Eval, which
# --unsafe-mode allows).
# usage: gnome_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
#
# GNOME Shell will not run as root: as root the session and vov run as a user that this
# test creates (vov-e2e) and removes; as anyone else, as the caller. Each run has its own
# session bus, system bus, runtime folder and home, so a desktop already running is not
# touched.
set -uo pipefail

Here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly Here
readonly TestUser=vov-e2e
readonly ScreenWidth=1280 ScreenHeight=800
readonly Extension=ubuntu-appindicators@ubuntu.com

source "$Here/common.sh"
indent() { sed 's/^/   /'; }  # what a step measured or found

# ==== outside: as root or as the caller ===================================================
outside() {
    local vov=$1 shots=$2 tool user runner=() code out
    for tool in gnome-shell Xwayland dbus-run-session dbus-daemon gdbus gsettings convert; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (the test command installs it)"
    done
    [ -d "/usr/share/gnome-shell/extensions/$Extension" ] ||
        fail "the AppIndicator extension is not installed (gnome-shell-extension-appindicator)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
        fail "python3-gi is not installed"
    [ -x "$vov" ] || fail "no program at $vov"
    mkdir -p "$shots"
    # XWayland puts its socket there; Xvfb or a login would have made the folder.
    [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix || fail "cannot make /tmp/.X11-unix"

    work=$(mktemp -d /tmp/vov-gnome-e2e.XXXXXX)
    trap outside_cleanup EXIT
    mkdir -p "$work/bin" "$work/home"
    mkdir -m 700 "$work/runtime"
    cp "$Here/gnome_e2e.sh" "$Here/common.sh" "$Here/gnome_dbus.py" "$work/bin/"
    if [ "$(id -u)" -eq 0 ]; then
        user=$TestUser
        # One left by a run that was killed is taken over.
        if ! id -u "$user" >/dev/null 2>&1; then
            useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" ||
                fail "could not create the user $user"
        fi
        chown -R "$user:" "$work"
        # The build tree may be out of the user's reach (a clone in /root): then a copy.
        if ! runuser -u "$user" -- test -x "$vov" -a -r "$vov"; then
            cp "$vov" "$work/bin/vov" && chown "$user:" "$work/bin/vov"
            vov=$work/bin/vov
        fi
        runner=(runuser -u "$user" --)
    else
        user=$(id -un)
        vov=$(realpath "$vov")
    fi
    sanitizer_options
    echo "GNOME Shell $(gnome-shell --version | awk '{ print $NF }'), session user $user, work folder $work"

    code=0
    # What the session bus and the services it starts print goes to a log; the test's own
    # output goes through fds 3 and 4.
    "${runner[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
        HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" "${sanitizers[@]}" \
        dbus-run-session -- bash "$work/bin/gnome_e2e.sh" --session "$vov" "$work" \
        </dev/null 3>&2 4>&1 >"$work/session_bus.log" 2>&1 || code=$?

    [ -d "$work/shots" ] && cp "$work/shots/"*.png "$shots/" 2>/dev/null
    if [ "$code" -ne 0 ]; then
        mkdir -p "$shots/gnome-e2e-logs"
        cp "$work/"*.log "$shots/gnome-e2e-logs/"
        for out in "$work/"*/vov.out; do
            [ -f "$out" ] && cp "$out" "$shots/gnome-e2e-logs/vov-$(basename "$(dirname "$out")").out"
        done
        echo "logs of the session in $shots/gnome-e2e-logs" >&2
    fi
    exit "$code"
}

# The sanitizers' options, passed on; a suppressions file is copied where the user reads it.
sanitizer_options() {
    local name value file
    sanitizers=()
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        value=${!name:-}
        [ -n "$value" ] || continue
        if [[ $value =~ suppressions=([^:]+) ]]; then
            file=$work/bin/$name.supp
            cp "${BASH_REMATCH[1]}" "$file" && chmod a+r "$file"
            value=${value/"${BASH_REMATCH[1]}"/"$file"}
        fi
        sanitizers+=("$name=$value")
    done
}

# As root: whatever the session user still runs, then the user.
outside_cleanup() {
    if [ "$(id -u)" -eq 0 ] && id -u "$TestUser" >/dev/null 2>&1; then
        pkill -KILL -u "$TestUser" 2>/dev/null
        local waited=0
        while pgrep -u "$TestUser" >/dev/null && ((waited++ < 50)); do sleep 0.1; done
        userdel "$TestUser" 2>/dev/null
    fi
    rm -rf "$work"
}

# ==== inside: the session user, in the session's own D-Bus ================================
declare -a background=()
declare -A vov_pids=() vov_started=()

inside_cleanup() { stop_processes "${vov_pids[@]}" "${background[@]}"; }

dbus_call() { /usr/bin/python3 "$work/bin/gnome_dbus.py" "$@"; }
shell_eval() { dbus_call eval "$1"; }

shell_started() { [ "$(shell_eval 'Main.layoutManager._startingUp')" = false ]; }
overview_hidden() { [ "$(shell_eval 'Main.overview.visible')" = false ]; }

set_extension() {  # set_extension on|off: the AppIndicator extension, as the Extensions app does it
    local list="[]"
    [ "$1" = on ] && list="['$Extension']"
    gsettings set org.gnome.shell enabled-extensions "$list"
}

# A station folder with this month's log and the station identifier, so that no prompt shows.
make_station() {
    new_log "$1"
    printf '123456\r\n' >"$1/ConfigConsole.txt"
    add_record "$1" 14:35 21.37 "0;0;1;1"
}

# start_vov NAME: vov started in the station folder $work/NAME as the session starts a
# program (no QT_QPA_PLATFORM: vov chooses). The other functions know it by NAME.
start_vov() {
    local folder=$work/$1
    make_station "$folder"
    (cd "$folder" && exec env -u QT_QPA_PLATFORM "${session_env[@]}" "$vov" >"$folder/vov.out" 2>&1) &
    vov_pids[$1]=$!
    vov_started[$1]=$(now_ms)
}

alive() { kill -0 "${vov_pids[$1]}" 2>/dev/null || fail "vov ended: $(cat "$work/$1/vov.out")"; }

# wait_while_alive SECONDS NAME COMMAND...: polls until the command succeeds, as wait_for,
# but fails at once, with vov's output, if vov NAME ends meanwhile.
wait_while_alive() {
    local seconds=$1 name=$2
    shift 2
    wait_for "$seconds" succeeds_or_ended "$name" "$@"
    alive "$name"
    "$@" >/dev/null 2>&1
}
succeeds_or_ended() { local name=$1; shift; "$@" || ! kill -0 "${vov_pids[$name]}" 2>/dev/null; }

# wait_for_exit NAME: waits for vov NAME to end; sets code to its exit code.
wait_for_exit() {
    wait_for_exit_of "${vov_pids[$1]}"
    [ "$code" = timeout ] || unset "vov_pids[$1]"
}

# vov_window NAME [TITLE]: "FRAME_X FRAME_Y CLIENT_X CLIENT_Y CLIENT_WIDTH CLIENT_HEIGHT KIND"
# of the window TITLE ("VOV" unless told) of vov NAME if it shows on the desktop (KIND:
# xwayland or wayland).
vov_window() {
    shell_eval "(() => {
        const w = global.get_window_actors().map(a => a.meta_window).find(w =>
            w.get_pid() === ${vov_pids[$1]} && w.get_title() === '${2:-VOV}' &&
            !w.minimized && w.showing_on_its_workspace());
        if (!w)
            return '';
        const f = w.get_frame_rect(), c = w.frame_rect_to_client_rect(f);
        const kind = w.get_client_type() === imports.gi.Meta.WindowClientType.X11 ? 'xwayland' : 'wayland';
        return [f.x, f.y, c.x, c.y, c.width, c.height, kind].join(' ');
    })()"
}
has_window() { [ -n "$(vov_window "$@")" ]; }  # has_window NAME [TITLE]
has_no_window() { [ -z "$(vov_window "$@")" ]; }

close_window() {  # close_window NAME [TITLE]: what the window's close button does
    shell_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_pid() === ${vov_pids[$1]} && w.get_title() === '${2:-VOV}')
        .forEach(w => w.delete(global.get_current_time()))" >/dev/null
}

# check_placement NAME: the window's frame 235 px from the right side of the screen, at the
# top (GNOME keeps windows under its top bar), 220 x 92 inside, on the desktop rather than
# in the overview. Sets client_x, client_y, client_width and client_height.
check_placement() {
    local frame_x frame_y kind
    read -r frame_x frame_y client_x client_y client_width client_height kind < <(vov_window "$1")
    echo "   window frame at $frame_x,$frame_y, client area $client_width x $client_height at $client_x,$client_y, through $kind"
    [ "$kind" = xwayland ] || fail "the window is a native Wayland window, which cannot choose its place"
    [ "$frame_x" = $((ScreenWidth - 235)) ] || fail "window frame at x = $frame_x, expected $((ScreenWidth - 235))"
    ((frame_y >= 0 && frame_y <= 40)) || fail "window frame at y = $frame_y, expected at the top (0 to 40)"
    [ "$client_width x $client_height" = "220 x 92" ] ||
        fail "client area $client_width x $client_height, expected 220 x 92"
    overview_hidden || fail "the overview shows over the window"
}


# shoot_window PNG_NAME normal|swapped: the client area that check_placement found, as
# $work/shots/PNG_NAME.png, taken again until it shows the squares (the first paint may
# reach the screen a little after the window).
shoot_window() {
    local png=$work/shots/$1.png deadline=$(($(now_ms) + 10000)) mismatch
    until dbus_call screenshot-area "$client_x" "$client_y" "$client_width" "$client_height" "$png" >/dev/null &&
        mismatch=$(squares_mismatch "$png" "$2"); do
        if (($(now_ms) >= deadline)); then
            [ -f "$png" ] || fail "no screenshot of the window"
            mismatch=$(squares_mismatch "$png" "$2") || fail "$mismatch"
        fi
        sleep 0.1
    done
}

# shoot_client NAME TITLE PNG_NAME: the client area of vov NAME's window TITLE as
# $work/shots/PNG_NAME.png.
shoot_client() {
    local x y width height
    read -r _ _ x y width height _ < <(vov_window "$1" "$2") &&
        dbus_call screenshot-area "$x" "$y" "$width" "$height" "$work/shots/$3.png" >/dev/null
}
# client_changed NAME TITLE BEFORE AFTER: the client area, shot as AFTER, differs from BEFORE.
client_changed() {
    shoot_client "$1" "$2" "$4" &&
        ! compare -metric AE "$work/shots/$3.png" "$work/shots/$4.png" null: 2>/dev/null
}

# The tray item: registered NAME prints "BUS_NAME OBJECT_PATH ENTRY" of the item of vov NAME
# that the watcher lists (ENTRY: as it lists it).
registered() { dbus_call find-item "${vov_pids[$1]}"; }
is_registered() { [ -n "$(registered "$1")" ]; }
is_unregistered() { ! dbus_call items | grep -qxF "$1"; }  # is_unregistered ENTRY

# read_item NAME: sets item_bus, item_path and item_entry
read_item() {
    read -r item_bus item_path item_entry < <(registered "$1")
    [ -n "$item_entry" ] || fail "vov $1 has no item in the tray: $(dbus_call items)"
}

# panel_icon ENTRY: "X Y WIDTH HEIGHT" of the icon that the extension shows in the top bar
# for the watcher's ENTRY, if it shows.
panel_icon() {
    shell_eval "(() => {
        const icon = Main.panel.statusArea['appindicator-$1'];
        if (!icon || !icon.mapped || !icon.visible)
            return '';
        const [x, y] = icon.get_transformed_position();
        return [x, y, icon.width, icon.height].map(Math.round).join(' ');
    })()"
}
has_panel_icon() { [ -n "$(panel_icon "$1")" ]; }

# choose LABEL: what a click on the menu entry so labelled sends (the item read by read_item)
choose() {
    local id
    id=$(dbus_call menu "$item_bus" "$item_path" | awk -F '\t' -v label="$1" '$4 == label { print $1; exit }')
    [ -n "$id" ] || fail "no $1 in the menu"
    dbus_call click "$item_bus" "$item_path" "$id" || fail "the click on $1 failed"
}

inside() {
    vov=$1 work=$2
    exec 1>&4 2>&3 3>&- 4>&-
    trap inside_cleanup EXIT
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome XDG_SESSION_TYPE=wayland DESKTOP_SESSION=gnome
    mkdir -p "$work/shots"

    # --- the desktop ----------------------------------------------------------------------
    step "GNOME Shell starts, headless, on a ${ScreenWidth} x ${ScreenHeight} monitor, without a tray"
    # The shell wants a system bus: a private one will do.
    dbus-daemon --session --nofork --address="unix:path=$work/system_bus" --print-address=3 \
        3>"$work/system_bus.address" >"$work/system_bus.log" 2>&1 &
    background+=($!)
    wait_for 20 test -s "$work/system_bus.address" || fail "the system bus did not start"
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$work/system_bus.address")
    export DBUS_SYSTEM_BUS_ADDRESS
    set_extension off || fail "gsettings cannot write the shell's settings"
    gsettings set org.gnome.desktop.interface enable-animations false
    gnome-shell --headless --wayland --virtual-monitor "${ScreenWidth}x${ScreenHeight}" --unsafe-mode \
        >"$work/gnome-shell.log" 2>&1 &
    background+=($!)
    wait_for 60 shell_started || fail "GNOME Shell did not start: $(tail -n 5 "$work/gnome-shell.log")"
    # Out of the overview, where the shell starts; no notification over the screenshots.
    shell_eval 'Main.overview.hide(); Main.messageTray.getSources().forEach(s => s.destroy())' >/dev/null
    wait_for 10 overview_hidden || fail "the overview did not go"
    [ "$(shell_eval 'global.stage.width + " x " + global.stage.height')" = "$ScreenWidth x $ScreenHeight" ] ||
        fail "the screen is not $ScreenWidth x $ScreenHeight"
    # What the session gives the programs it starts.
    session_env=(
        WAYLAND_DISPLAY="$(shell_eval 'imports.gi.GLib.getenv("WAYLAND_DISPLAY")')"
        DISPLAY="$(shell_eval 'imports.gi.GLib.getenv("DISPLAY")')"
        XAUTHORITY="$(shell_eval 'imports.gi.GLib.getenv("XAUTHORITY")')"
    )
    echo "   ${session_env[*]}"
    [[ ${session_env[0]} == WAYLAND_DISPLAY=?* && ${session_env[1]} == DISPLAY=:* ]] ||
        fail "the shell runs no Wayland display or no XWayland"

    # --- no tray at all -------------------------------------------------------------------
    step "without a tray, the window shows by itself about 10 s after start-up"
    start_vov notray
    wait_while_alive 30 notray has_window notray || fail "no window 30 s after start-up without a tray"
    shown_after=$(($(now_ms) - vov_started[notray]))
    echo "   shown after $shown_after ms"
    ((shown_after >= 8000)) || fail "the window showed after $shown_after ms, before a tray had 10 s to come"
    check_placement notray
    shoot_window gnome-window-no-tray normal

    step "without a tray, closing the window ends vov with code 0"
    close_window notray
    wait_for_exit notray
    [ "$code" = 0 ] || fail "closing the window ended vov with $code: $(cat "$work/notray/vov.out")"

    # --- a tray that comes late: its end is checked once it is 10 s old -------------------
    step "a tray that comes 3 s after start-up gets the item within 5 s"
    start_vov late
    sleep 3
    alive late
    has_no_window late || fail "a window showed before the tray came"
    set_extension on || fail "gsettings cannot enable the extension"
    enabled_at=$(now_ms)
    wait_for 20 dbus_call has-owner org.kde.StatusNotifierWatcher || fail "the extension started no tray"
    wait_while_alive 5 late is_registered late || fail "no item in the tray 5 s after it came: $(dbus_call items)"
    echo "   registered $(($(now_ms) - enabled_at)) ms after the extension was enabled"

    # --- a tray from the start ------------------------------------------------------------
    step "with the tray there, vov's item shows up in the top bar and no window shows"
    start_vov tray
    wait_while_alive 20 tray is_registered tray || fail "no item in the tray: $(dbus_call items)"
    read_item tray
    bus_names=$(dbus_call owned "${vov_pids[tray]}" | tr '\n' ' ')
    echo "   watcher's entry $item_entry; item $item_bus $item_path; vov's other bus names: ${bus_names:-none}"
    props=$(dbus_call props "$item_bus" "$item_path") || fail "the item has no properties"
    indent <<<"$props"
    grep -q "^ToolTip=.*'title': 'Station météo'" <<<"$props" || fail "the tooltip is not 'Station météo'"
    grep -q -e "^IconPixmap=\['" -e "^IconName=." <<<"$props" || fail "the item has no icon"
    [[ $(sed -n 's/^Menu=//p' <<<"$props") == /?* ]] || fail "the item has no menu"
    wait_for 10 has_panel_icon "$item_entry" || fail "no icon in the top bar for the item"
    read -r icon_x icon_y icon_width icon_height < <(panel_icon "$item_entry")
    echo "   icon in the top bar at $icon_x,$icon_y, $icon_width x $icon_height"
    sleep 0.5
    has_no_window tray || fail "a window shows after start-up"

    step "Activate (a left click) shows the window at the top right, with the readings"
    dbus_call activate "$item_bus" "$item_path" || fail "Activate failed"
    wait_while_alive 20 tray has_window tray || fail "Activate showed no window"
    check_placement tray
    shoot_window gnome-window normal
    dbus_call screenshot "$work/shots/gnome-screen.png" >/dev/null || fail "no screenshot of the screen"
    # The top bar is black: the sun makes the icon's spot warm.
    warmth=$(convert "$work/shots/gnome-screen.png" -crop "${icon_width}x${icon_height}+${icon_x}+${icon_y}" \
        -format '%[fx:round(100 * (mean.r - mean.b))]' info:)
    ((warmth >= 2)) || fail "the icon's spot in the top bar shows no sun (red minus blue: $warmth %)"

    step "closing the window hides it and vov lives on"
    close_window tray
    wait_while_alive 20 tray has_no_window tray || fail "closing did not hide the window"
    sleep 0.3
    alive tray
    is_registered tray || fail "the item left the tray when the window closed"

    step "Activate again shows the window with the latest record"
    add_record "$work/tray" 14:40 21.37 "1;1;0;0"
    dbus_call activate "$item_bus" "$item_path" || fail "Activate failed"
    wait_while_alive 20 tray has_window tray || fail "Activate showed no window the second time"
    check_placement tray
    shoot_window gnome-window-refreshed swapped

    step "the menu holds Afficher, Journée, Température sur l'icône, Quitter; Afficher shows the window"
    menu=$(dbus_call menu "$item_bus" "$item_path") || fail "the item's menu has no layout"
    indent <<<"$menu"
    labels=$(awk -F '\t' '$2 != "separator" && $3 == "True" { printf "%s%s", sep, $4; sep = ", " }' <<<"$menu")
    [ "$labels" = "Afficher, Journée, Température sur l'icône, Quitter" ] || fail "the menu holds $labels"
    close_window tray
    wait_while_alive 20 tray has_no_window tray || fail "closing did not hide the window"
    choose Afficher
    wait_while_alive 20 tray has_window tray || fail "Afficher showed no window"
    check_placement tray

    step "a record the logger appends while the window is shown shows in it"
    sleep 0.5  # its first paint
    shoot_client tray VOV gnome-live-before || fail "no screenshot of the window"
    add_record "$work/tray" 14:45 -3.5 "0;0;1;1"
    wait_while_alive 10 tray client_changed tray VOV gnome-live-before gnome-live-after ||
        fail "the shown window did not follow the new record"

    step "Journée opens the day window, which follows a record appended while it is shown"
    choose Journée
    wait_while_alive 20 tray has_window tray Journée || fail "Journée showed no window"
    read -r frame_x frame_y _ _ day_width day_height kind < <(vov_window tray Journée)
    indent <<<"day window frame at $frame_x,$frame_y, client area $day_width x $day_height, through $kind"
    ((frame_x >= 0 && frame_x + day_width <= ScreenWidth && frame_y >= 0 && frame_y + day_height <= ScreenHeight)) ||
        fail "the day window is not on the screen"
    sleep 0.5  # its first paint
    shoot_client tray Journée gnome-day || fail "no screenshot of the day window"
    add_record "$work/tray" 14:50 31.5 "0;0;1;1"
    wait_while_alive 10 tray client_changed tray Journée gnome-day gnome-day-appended ||
        fail "the day window did not follow the new record"
    close_window tray Journée
    wait_while_alive 20 tray has_no_window tray Journée || fail "closing did not hide the day window"

    step "Quitter ends vov with code 0 and takes its item out of the tray"
    choose Quitter
    wait_for_exit tray
    [ "$code" = 0 ] || fail "Quitter ended vov with $code: $(cat "$work/tray/vov.out")"
    wait_for 10 is_unregistered "$item_entry" || fail "the item stayed in the tray: $(dbus_call items)"
    for name in $item_bus $bus_names; do
        ! dbus_call has-owner "$name" || fail "$name is still on the bus"
    done

    # --- the late tray's item, 10 s on ----------------------------------------------------
    step "the item that came late: no window by itself, Activate shows it, Quitter ends vov"
    # Past the 10 s after which vov would show its window if no tray had come.
    wait_ms=$((vov_started[late] + 11500 - $(now_ms)))
    ((wait_ms > 0)) && sleep "$((wait_ms / 1000)).$(printf %03d $((wait_ms % 1000)))"
    alive late
    has_no_window late || fail "the window showed by itself though the tray came"
    read_item late
    dbus_call activate "$item_bus" "$item_path" || fail "Activate failed"
    wait_while_alive 20 late has_window late || fail "Activate showed no window"
    check_placement late
    choose Quitter
    wait_for_exit late
    [ "$code" = 0 ] || fail "Quitter ended vov with $code: $(cat "$work/late/vov.out")"
    wait_for 10 is_unregistered "$item_entry" || fail "the item stayed in the tray: $(dbus_call items)"

    # --- notifications: GNOME Shell's own server --------------------------------------------
    notifications_test
}

# What GNOME Shell shows of vov's notifications: "TITLE<TAB>TEXT<TAB>URGENCY" each (urgency
# 1 is normal, which shows as a banner).
shown_notifications() {
    shell_eval "Main.messageTray.getSources().flatMap(s => s.notifications)
        .map(n => [n.title, n.bannerBodyText, n.urgency].join('\\t')).join('\\n')"
}
notified() { shown_notifications | grep -qxF "$1"$'\t'"$2"$'\t'1; }

notifications_test() {
    step "the alerts reach GNOME Shell's notifications with the normal urgency, each once"
    shell_eval 'Main.messageTray.getSources().forEach(s => s.destroy())' >/dev/null
    local folder=$work/alerts log written stopped
    new_log "$folder"
    for minute in 30 31 32; do add_record "$folder" "14:$minute" 18.0 "0;1;2;0"; done
    printf '123456\r\n' >"$folder/ConfigConsole.txt"
    log=$folder/VOV_$(date +%Y-%m).txt
    touch -d '-7180 seconds' "$log"  # old 20 s after the start
    written=$(stat -c %Y "$log")
    (cd "$folder" && exec env -u QT_QPA_PLATFORM "${session_env[@]}" VOV_TEST_NOTIFY_GRACE_SECONDS=2 "$vov" \
        >"$folder/vov.out" 2>&1) &
    vov_pids[alerts]=$!
    wait_while_alive 20 alerts notified "Pile faible" "alerts : Émetteur 1" || fail "no 'Pile faible': $(shown_notifications)"
    wait_while_alive 20 alerts notified "Réception perdue" "alerts : Émetteur 2" || fail "no 'Réception perdue': $(shown_notifications)"
    stopped="alerts : Dernier relevé il y a 2 h (le $(date -d "@$written" +%d/%m) à $(date -d "@$written" +%Hh%M))"
    wait_while_alive 40 alerts notified "Relevés interrompus" "$stopped" ||
        fail "no 'Relevés interrompus' saying '$stopped': $(shown_notifications)"
    dbus_call screenshot "$work/shots/gnome-notification.png" >/dev/null

    step "'Relevés repris' takes the place of 'Relevés interrompus'"
    add_record "$folder" 17:05 19.0 "0;0;0;0"
    wait_while_alive 20 alerts notified "Relevés repris" "alerts : Nouveau relevé à 17h05" ||
        fail "no 'Relevés repris': $(shown_notifications)"
    local titles
    titles=$(shown_notifications | cut -f1 | sort | paste -sd '|')
    [ "$titles" = "Pile faible|Relevés repris|Réception perdue" ] || fail "GNOME Shell shows: $titles"

    step "a click on the notification shows the window"
    shell_eval "Main.messageTray.getSources().flatMap(s => s.notifications)
        .find(n => n.title === 'Relevés repris').activate()" >/dev/null
    wait_while_alive 20 alerts has_window alerts || fail "the click showed no window"
    close_window alerts
    kill "${vov_pids[alerts]}"
    wait_for_exit alerts
}

if [ "${1:-}" = --session ]; then
    inside "$2" "$3"
else
    [ $# -eq 2 ] || { echo "usage: $0 VOV_BINARY SCREENSHOT_FOLDER" >&2; exit 2; }
    outside "$1" "$2"
fi
