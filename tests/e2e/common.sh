# What the end-to-end tests share: reporting, waiting, reading a pixel, and the station
# folders they start the program in. Sourced by the tests beside it.

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

# begin_test VOV_BINARY SCREENSHOT_FOLDER: what each test starts with: `vov` (the program, by
# its absolute path), `shots` (made), a scratch folder `work`, and on the way out, however the
# test ends, every process in `started` and `background` ended and waited for, then the
# scratch folder removed. A test with more to end defines end_hook, which runs first.
begin_test() {
    [ $# -ge 2 ] || fail "usage: $(basename "$0") VOV_BINARY SCREENSHOT_FOLDER"
    [ -x "$1" ] || fail "$1 is not an executable"
    vov=$(realpath "$1")
    shots=$2
    mkdir -p "$shots"
    work=$(mktemp -d)
    # What vov keeps for its user between runs stays in the test's folder.
    export XDG_STATE_HOME=$work/state
    background=()
    started=()
    trap end_test EXIT
}

end_test() {
    if declare -F end_hook >/dev/null; then end_hook; fi
    stop_processes "${started[@]}" "${background[@]}"
    rm -rf "$work"
}

# start_session_bus: a private session bus for what follows, in DBUS_SESSION_BUS_ADDRESS;
# sets bus_pid. stop_session_bus ends it.
start_session_bus() {
    local tool address=$work/session_bus.$RANDOM
    for tool in dbus-daemon gdbus; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (packages dbus, libglib2.0-bin)"
    done
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$address" --print-address=3 \
        3>"$address.address" >>"$work/session_bus.log" 2>&1 &
    bus_pid=$!
    background+=($bus_pid)
    wait_for 20 test -s "$address.address" || fail "the session bus did not start: $(tail -n 5 "$work/session_bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address.address")
    export DBUS_SESSION_BUS_ADDRESS
}

stop_session_bus() {
    kill "$bus_pid"
    wait "$bus_pid" 2>/dev/null
    unset DBUS_SESSION_BUS_ADDRESS
}

now_ms() { local t=${EPOCHREALTIME//[.,]/}; echo $((t / 1000)); }

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    until "$@" >/dev/null 2>&1; do
        (($(now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

# stop_processes PID...: asks each to end, kills what is still there after 5 s, and waits
# for them (for them only: another process may rightly still run).
stop_processes() {
    local pid waited
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null
        waited=0
        while kill -0 "$pid" 2>/dev/null && ((waited++ < 50)); do sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}

# wait_for_exit_of PID: waits (at most 20 s, then ends it) for the vov PID to end; sets
# code to its exit code, or to "timeout". Not in a $(...) subshell: a child that ends while
# the subshell runs is reaped by this shell, and the subshell could not learn its exit code
# (a slow exit, under ASan, does).
wait_for_exit_of() {
    local waited=0
    while kill -0 "$1" 2>/dev/null; do
        ((waited++ < 200)) || { kill "$1"; code=timeout; return; }
        sleep 0.1
    done
    code=0
    wait "$1" || code=$?
}

# wait_for_vov_exit: the same for the vov of $vov_pid, which it then forgets.
wait_for_vov_exit() {
    wait_for_exit_of "$vov_pid"
    [ "$code" = timeout ] || vov_pid=
}

# wakeups PID SECONDS: how often the main thread of the process PID woke up in the next
# SECONDS: its voluntary context switches, one each time it went back to sleep.
wakeups() {
    local status=/proc/$1/task/$1/status before after
    before=$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$status") || return 1
    sleep "$2"
    after=$(awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "$status") || return 1
    echo $((after - before))
}

# sni_item_of PID: "BUS_NAME OBJECT_PATH" of the StatusNotifier item that the process PID
# registered with the panel of sni_host.py (which the caller's `sni` runs), if any.
sni_item_of() {
    local name path pid
    sni items | while read -r name path; do
        pid=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
            -m org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | sed 's/^(uint32 \([0-9]*\),)$/\1/')
        [ "$pid" = "$1" ] && { echo "$name $path"; break; }
    done
}

pixel() {  # pixel PNG X Y: "#RRGGBB"
    convert "$1" -format '%[hex:p{'"$2,$3"'}]' info: | cut -c1-6 | sed 's/^/#/'
}

# squares_mismatch PNG normal|swapped [X Y]: checks the window's background and its
# transmitters' squares in a screenshot of its client area (at X,Y in the screenshot, 0,0
# by default); prints the first pixel that differs and fails, prints nothing when all match.
# Grid coordinates plus the one-pixel frame: a column per transmitter, battery above
# reception. "normal" is a record ending "0;0;1;1" (see add_record): the first transmitter
# has two green squares, the second a red one and an orange one; "swapped" is "1;1;0;0".
squares_mismatch() {
    local png=$1 first=182 second=194 x=${3:-0} y=${4:-0} at got
    [ "$2" = swapped ] && { first=194 second=182; }
    local -A expected=(
        ["4,4"]="#F0F0F0"                      # background of the first cell
        ["$((1 + first)),$((1 + 36 + 5 + 4))"]="#008000" ["$((1 + second)),$((1 + 36 + 5 + 4))"]="#FF0000"
        ["$((1 + first)),$((1 + 72 + 5 + 4))"]="#008000" ["$((1 + second)),$((1 + 72 + 5 + 4))"]="#FFA500"
        ["$((1 + 190)),$((1 + 36 + 5))"]="#808080" # a square's outline
    )
    for at in "${!expected[@]}"; do
        got=$(pixel "$png" $((x + ${at%,*})) $((y + ${at#*,})))
        [ "$got" = "${expected[$at]}" ] || {
            echo "pixel $at of $(basename "$png") is $got, expected ${expected[$at]}"
            return 1
        }
    done
}

# new_log FOLDER [TRANSMITTERS]: this month's log with its three header lines and no record
# yet: the station 123456, the barometer 25 columns after its humidity, two transmitters
# (or as many as given).
new_log() {
    mkdir -p "$1"
    printf '%s\r\n%s\r\n%s\r\n' \
        "Date;Temp;123456 Hum$(printf ';%.0s' $(seq 25))BARO;Trend" \
        "units" \
        "$(printf ';%.0s' $(seq 29))$(printf 'recep;trans;%.0s' $(seq "${2:-2}") | sed 's/;$//')" \
        >"$1/VOV_$(date +%Y-%m).txt"
}

# day_log FOLDER COUNT MINUTES [LAST]: this month's log of COUNT records MINUTES apart up to
# the current minute (or LAST, "2026-12-15 14:30"), stamped as loggers write them
# ("15/12/2026 14:30"): the station 123456, its wind 17 columns after its humidity, rain 24
# after, the barometer 25 after; the temperature a wave between 2 and 18 degrees, the
# humidity its mirror.
day_log() {
    local folder=$1 count=$2 step=$3 last=${4:-now} i minutes stamp
    new_log "$folder"
    for ((i = count - 1; i >= 0; i--)); do
        minutes=$((i * step))
        stamp=$(date -d "$last $minutes minutes ago" '+%d/%m/%Y %H:%M')
        day_record "$folder" "$stamp" "$(awk -v m="$minutes" 'BEGIN { printf "%.1f", 10 + 8 * sin(m / 229.0) }')"
    done
}

# day_record FOLDER "DD/MM/YYYY HH:MM" TEMPERATURE: one more record in day_log's form.
day_record() {
    local humidity
    humidity=$(awk -v t="$3" 'BEGIN { printf "%.0f", 95 - 2.5 * t }')
    printf '%s\r\n' \
        "$2;$3;$humidity$(printf ';x%.0s' $(seq 16));12.4;NNO;a;b;c;d;e;0.2;1013.4;0.8;0;0;1;1" \
        >>"$1/VOV_$(date +%Y-%m).txt"
}

# add_record FOLDER HH:MM TEMPERATURE "RECEP1;TRANS1;RECEP2;TRANS2": one more line in the
# month's log, humidity 55.5, wind 12.4 NNO, rain 0.2, pressure 1013.4 rising.
add_record() {
    printf '%s\r\n' \
        "$(date +%Y-%m-%d) $2;$3;55.5$(printf ';x%.0s' $(seq 16));12.4;NNO;a;b;c;d;e;0.2;1013.4;0.8;$4" \
        >>"$1/VOV_$(date +%Y-%m).txt"
}
