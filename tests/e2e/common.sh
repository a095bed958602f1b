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
