# Sourced by the benchmarks that run on a real X11 desktop. Before sourcing, set bench_name
# (what `fail` says it is). Gives a scratch folder, $work, removed at the end with the
# processes listed in $background; fail; wait_for; start_x_server (Xvfb at 1280 x 800, and
# DISPLAY and XDG_RUNTIME_DIR for it); and start_panel (openbox and trayer, whose process is
# $tray_pid and window $panel).

work=$(mktemp -d)
declare -a background=()

cleanup() {
    local pid
    for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "$bench_name: $*" >&2; exit 1; }

wait_for() {  # wait_for SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

start_x_server() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    background+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
    DISPLAY=:$(head -n 1 "$work/display")
    export DISPLAY
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_LINUX_ACCESSIBILITY_ALWAYS_ON AT_SPI_BUS_ADDRESS
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

start_panel() {
    openbox --sm-disable >/dev/null 2>&1 &
    background+=($!)
    wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
    trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >/dev/null 2>&1 &
    tray_pid=$!
    background+=($tray_pid)
    wait_for 20 xdotool search --name '^panel$' || fail "trayer did not start"
    panel=$(xdotool search --name '^panel$' | head -n 1)
}
