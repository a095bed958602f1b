# What the end-to-end tests share: reporting, waiting, reading a pixel, and the station
# folders they start the program in. Sourced by the tests beside it.

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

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

# stop_processes PID...: asks each to end, then kills what is still there after 5 s.
stop_processes() {
    local pid waited
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null
        waited=0
        while kill -0 "$pid" 2>/dev/null && ((waited++ < 50)); do sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}

# wait_for_vov_exit: waits (at most 20 s) for the vov of $vov_pid to end; sets code to its
# exit code. Not in a $(...) subshell: a child that ends while the subshell runs is reaped
# by this shell, and the subshell could not learn its exit code (a slow exit, under ASan, does).
wait_for_vov_exit() {
    local waited=0
    while kill -0 "$vov_pid" 2>/dev/null; do
        ((waited++ < 200)) || { kill "$vov_pid"; code=timeout; return; }
        sleep 0.1
    done
    code=0
    wait "$vov_pid" || code=$?
    vov_pid=
}

pixel() {  # pixel PNG X Y: "#RRGGBB"
    convert "$1" -format '%[hex:p{'"$2,$3"'}]' info: | cut -c1-6 | sed 's/^/#/'
}

# new_log FOLDER: this month's log with its three header lines and no record yet: the
# station 123456, the barometer 25 columns after its humidity, two transmitters.
new_log() {
    mkdir -p "$1"
    printf '%s\r\n%s\r\n%s\r\n' \
        "Date;Temp;123456 Hum$(printf ';%.0s' $(seq 25))BARO;Trend" \
        "units" \
        "$(printf ';%.0s' $(seq 29))recep;trans;recep;trans" \
        >"$1/VOV_$(date +%Y-%m).txt"
}

# add_record FOLDER HH:MM TEMPERATURE "RECEP1;TRANS1;RECEP2;TRANS2": one more line in the
# month's log, humidity 55.5, wind 12.4 NNO, rain 0.2, pressure 1013.4 rising.
add_record() {
    printf '%s\r\n' \
        "$(date +%Y-%m-%d) $2;$3;55.5$(printf ';x%.0s' $(seq 16));12.4;NNO;a;b;c;d;e;0.2;1013.4;0.8;$4" \
        >>"$1/VOV_$(date +%Y-%m).txt"
}
