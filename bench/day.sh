#!/usr/bin/env bash
# What the day window costs, on a real desktop (Xvfb, openbox, trayer): the time from the
# click on "Journée" to the day window painted, beside the time from the click on the sun to
# VOV's window painted, on the same log (a logger writing every minute: its day, 0.1 MB of
# records; and the same day at the end of a log of 1 GB); VOV's memory with its window shown,
# then with the day window shown too after 200 records appended; and how often VOV wakes up
# with both windows shown, idle and per record.
# usage: day.sh VOV PAINT_PROBE
set -uo pipefail

vov=$(realpath "$1")
probe=$(realpath "$2")
readonly Rounds=9 Appended=200 Records=20 IdleSeconds=10
bench_name="day bench"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status"; }
switches() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$1/task/$1/status"; }

start_x_server
start_panel

# The logs: a day of a logger writing every minute, stamped as loggers write them, up to
# 14:30 on the 15th, after one older record; alone (1day), and at the end of 1 GB (1G).
log_name=VOV_$(date +%Y-%m).txt
python3 - "$work" "$log_name" <<'PYTHON'
import datetime, os, sys
work, name = sys.argv[1], sys.argv[2]
header = "Date;Temp;123456 Hum" + ";" * 25 + "BARO;Trend\r\nunits\r\n" + ";" * 29 + "recep;trans\r\n"
def record(stamp, i):
    return (stamp.strftime("%d/%m/%Y %H:%M") + ";%.1f;%d" % (10 + (i % 120) / 10, 60 + i % 30)
            + ";x" * 16 + ";%.1f;NNO;a;b;c;d;e;0.2;%.1f;0.8;0;0\r\n" % (i % 40 / 2, 1000 + i % 25))
last = datetime.datetime(2026, 12, 15, 14, 30)
older = record(last - datetime.timedelta(days=2), 0)
day = "".join(record(last - datetime.timedelta(minutes=m), m) for m in range(24 * 60, -1, -1))
os.makedirs(work + "/1day")
with open(work + "/1day/" + name, "w", newline="") as log:
    log.write(header + older + day)
os.makedirs(work + "/1G")
with open(work + "/1G/" + name, "w", newline="") as log:
    log.write(header + older)
    log.truncate(1024 ** 3 - len(older) - len(day) - 1)
    log.seek(0, 2)
    log.write("\n" + older + day)
for folder in ("1day", "1G"):
    with open(work + "/" + folder + "/ConfigConsole.txt", "w", newline="") as config:
        config.write("123456\r\n")
PYTHON
echo "logs: $(stat -c %s "$work/1day/$log_name") bytes (1,441 records); $(stat -c %s "$work/1G/$log_name") bytes"

docked_icon() { xwininfo -tree -id "$panel" 2>/dev/null | awk '$2 == "\"vov\":" { print $1; exit }'; }
popup_menu() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^vov$' 2>/dev/null); do
        [ "$id" = "$((icon))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && { echo "$id"; return; }
    done
}
docked() { [ -n "$(docked_icon)" ]; }
undocked() { [ -z "$(docked_icon)" ]; }
has_menu() { [ -n "$(popup_menu)" ]; }
launch() {  # launch FOLDER: vov started there and docked; sets pid and icon
    (cd "$1" && exec "$vov") >/dev/null 2>&1 &
    pid=$!
    wait_for 20 docked || fail "vov did not dock"
    icon=$(docked_icon)
    sleep 1
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait_for 10 undocked
}
# painted X Y COMMAND...: runs COMMAND (a click) and prints the milliseconds until the screen
# at X,Y changed.
painted() {
    local x=$1 y=$2 start
    shift 2
    "$probe" "$x" "$y" 20000 >"$work/probe.out" 2>"$work/probe.err" &
    local watcher=$!
    wait_for 5 grep -q ready "$work/probe.err" || fail "the probe did not start"
    start=$(now_ms)
    "$@"
    wait "$watcher" || fail "nothing was painted at $x,$y"
    echo $(($(cat "$work/probe.out") - start))
}
# Points inside VOV's window and inside the day window once shown, apart from each other.
readonly MainX=$((1280 - 235 + 100)) MainY=60 DayX=900 DayY=420

declare -A mains=() days=()
for ((round = 0; round < Rounds; ++round)); do
    for log in 1day 1G; do
        launch "$work/$log"
        mains[$log]+="$(painted $MainX $MainY xdotool mousemove --window "$icon" 8 8 click 1) "
        xdotool mousemove --window "$icon" 8 8 click 3
        wait_for 10 has_menu || fail "no menu"
        menu=$(popup_menu)
        read -r width height < <(xwininfo -id "$menu" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w, h }')
        # "Journée", the second of four items: Afficher, Journée, Température sur l'icône, Quitter.
        xdotool mousemove --window "$menu" $((width / 2)) $((height * 3 / 8))
        sleep 0.3
        days[$log]+="$(painted $DayX $DayY xdotool click 1) "
        stop
    done
done

# Memory: VOV's window shown, then the day window too, after 200 records appended.
launch "$work/1day"
xdotool mousemove --window "$icon" 8 8 click 1
sleep 2
rss_main=$(kib "$pid")
xdotool key j
wait_for 10 xdotool search --onlyvisible --name '^Journée$' || fail "J opened no day window"
sleep 2
rss_day_open=$(kib "$pid")
log=$work/1day/$log_name
last_epoch=$(date -d '2026-12-15 14:30' +%s)
append() {  # append N: N more records, a minute apart, each written alone
    local i stamp
    for ((i = 0; i < $1; i++)); do
        appended=$((appended + 1))
        stamp=$(date -d "@$((last_epoch + 60 * appended))" '+%d/%m/%Y %H:%M')
        printf '%s;%s;61;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;3.5;NNO;a;b;c;d;e;0.2;1003.5;0.8;0;0\r\n' "$stamp" \
            "1$((appended % 10)).5" >>"$log"
        sleep "${2:-0.02}"
    done
}
appended=0
append $Appended
sleep 2
rss_day=$(kib "$pid")
before=$(switches "$pid")
sleep $IdleSeconds
idle=$(($(switches "$pid") - before))
before=$(switches "$pid")
append $Records 0.5
per_record=$(awk -v w=$(($(switches "$pid") - before)) -v n=$Records 'BEGIN { printf "%.2f", w / n }')
stop

m() { tr ' ' '\n' <<<"$1" | grep . | median; }
printf '%-58s %9s %9s %6s  %s\n' "" "sun" "Journée" "ratio" "target"
for log in 1day 1G; do
    awk -v what="click to painted window, first show (median of $Rounds), $log" -v a="$(m "${mains[$log]}")" \
        -v b="$(m "${days[$log]}")" 'BEGIN {
        r = b / a
        printf "%-58s %6d ms %6d ms %6.2f  <= 1.10 %s\n", what, a, b, r, (r <= 1.10 ? "met" : "MISSED")
    }'
done
awk -v a="$rss_main" -v o="$rss_day_open" -v b="$rss_day" -v n=$((1441 + Appended)) 'BEGIN {
    r = b / a
    printf "%-58s %6.1f MB %6.1f MB %6.2f  <= 1.05 plus the records (%d of them) %s\n",
        "resident memory, VOV shown / with the day after 200 records", a / 1024, b / 1024, r, n,
        (r <= 1.05 ? "met" : "MISSED")
    printf "the day window opened: %d KiB more; after %d records appended: %d KiB more than opened\n",
        o - a, 200, b - o
}'
echo "wake-ups of VOV's main thread with both windows shown: $idle in $IdleSeconds s idle; $per_record per record (a record every 0.5 s; target: about 1, none between)"
echo "each show (ms): sun ${mains[1day]}/ ${mains[1G]}; Journée ${days[1day]}/ ${days[1G]}"
