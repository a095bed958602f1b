#!/usr/bin/env bash
# The widget's footprint beside a minimal Qt tray program's, on a real desktop (Xvfb,
# openbox, trayer): the time from launch to the icon docking in the tray, the resident
# memory once docked, and after 1,000 left clicks on the icon (each a refresh for the
# widget, which reads its log again; the minimal program's clicks do nothing, or with
# --window show its window with a line of text: what drawing any text costs); then how often each wakes up when left alone,
# docked in the tray and with no tray at all, and how often vov wakes up per record a logger writes.
# With the temperature on the icon: the launch to docked beside vov without it, how often it
# wakes up between records and per record, and, with a StatusNotifier panel (sni_host.py) on a
# session bus of its own, how many times it sets its icon per change of the shown temperature
# and how soon after the record.
# usage: footprint.sh VOV MINIMAL_TRAY VOV_SAMPLE_LOG
set -uo pipefail

vov=$(realpath "$1")
minimal=$(realpath "$2")
sample_log=$(realpath "$3")
readonly Launches=15 Refreshes=1000 IdleSeconds=10
bench_name="footprint"
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

start_x_server
# vov's settings: without the temperature on the icon, but where it is asked for.
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
temperature_on=(env XDG_CONFIG_HOME="$work/config-temperature")
mkdir -p "$work/config-temperature/vov"
printf '[General]\nTemperatureOnIcon=true\n' >"$work/config-temperature/vov/vov.conf"
start_panel

station=$work/station
"$sample_log" --dir "$station" >/dev/null || fail "no sample log"
log=$(ls "$station"/VOV_*.txt)

docked_icon() {  # docked_icon NAME: the window of the program NAME docked in the tray
    xwininfo -tree -id "$panel" 2>/dev/null | awk -v name="\"$1\":" '$2 == name { print $1; exit }'
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

kib() {  # kib PID FIELD: a /proc figure in KiB (VmRSS from status, Pss from smaps_rollup)
    if [ "$2" = Pss ]; then
        awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"
    else
        awk -v field="$2:" '$1 == field { print $2 }' "/proc/$1/status"
    fi
}

# launch PROGRAM NAME [ARGUMENT...]: starts it in the station folder, waits for its icon;
# sets pid, icon and dock_ms.
launch() {
    local start program=$1 name=$2
    shift 2
    start=$(now_ms)
    (cd "$station" && exec "$program" "$@") >/dev/null 2>&1 &
    pid=$!
    until icon=$(docked_icon "$name") && [ -n "$icon" ]; do
        kill -0 "$pid" 2>/dev/null || fail "$name ended before docking"
        (($(now_ms) - start < 20000)) || fail "$name did not dock"
    done
    dock_ms=$(($(now_ms) - start))
}

stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    wait_for 10 bash -c "[ -z \"\$(xwininfo -tree -id $panel | grep -F '\"$1\"')\" ]"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Launch after launch, the programs in turn, in the reverse order every other round: the
# machine's other work moves a launch by a quarter, and drifts.
declare -A docks=()
for ((i = 0; i < Launches; ++i)); do
    order="minimal vov temperature"
    ((i % 2)) && order="temperature vov minimal"
    for program in $order; do
        case $program in
            minimal) launch "$minimal" vov-minimal-tray ;;
            vov) launch "$vov" vov ;;
            temperature) launch "${temperature_on[0]}" vov "${temperature_on[@]:1}" "$vov" ;;
        esac
        docks[$program]+="$dock_ms "
        if [ $program = minimal ]; then stop vov-minimal-tray; else stop vov; fi
    done
done

# measure PROGRAM NAME CLICKS [ARGUMENT...]: memory once docked and settled, then after
# left clicks on the icon: CLICKS of them, or for vov as many as make $Refreshes refreshes.
# Sets clicks.
measure() {
    launch "$1" "$2" "${@:4}"
    sleep 2
    rss_start=$(kib "$pid" VmRSS)
    pss_start=$(kib "$pid" Pss)
    opens=$work/opens-$2
    inotifywait -m -q -e open --format x "$log" >"$opens" 2>/dev/null &
    local watcher=$!
    sleep 0.5
    clicks=0
    rss_first=
    local batch=1 before
    while ((batch > 0)); do
        xdotool mousemove --window "$icon" 8 8 click --repeat "$batch" --delay 15 1
        clicks=$((clicks + batch))
        # Settled once no refresh has opened the log for a second.
        before=-1
        until [ "$before" = "$(wc -l <"$opens")" ]; do
            before=$(wc -l <"$opens")
            sleep 1
        done
        refreshes=$(($(wc -l <"$opens") / 2))
        if [ -z "$rss_first" ]; then
            rss_first=$(kib "$pid" VmRSS)  # the window shown once (vov)
            batch=$(($3 - 1))
        elif [ "$2" = vov ] && ((refreshes < Refreshes)); then
            batch=$((Refreshes - refreshes))
        else
            batch=0
        fi
    done
    kill "$watcher" 2>/dev/null
    rss_end=$(kib "$pid" VmRSS)
    pss_end=$(kib "$pid" Pss)
    stop "$2"
}

measure "$vov" vov "$Refreshes"
v_rss_start=$rss_start v_pss_start=$pss_start v_rss_end=$rss_end v_pss_end=$pss_end v_refreshes=$refreshes
v_clicks=$clicks v_rss_first=$rss_first
measure "$minimal" vov-minimal-tray "$v_clicks"
m_rss_start=$rss_start m_pss_start=$pss_start m_rss_end=$rss_end m_pss_end=$pss_end
measure "$minimal" vov-minimal-tray "$v_clicks" --window
w_rss_end=$rss_end w_pss_end=$pss_end

# switches PID: how often the main thread of the process PID went to sleep so far, and
# so woke up again (its voluntary context switches).
switches() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$1/task/$1/status"; }

# idle_wakeups docked|no-tray: starts the minimal program and vov side by side, leaves
# them alone, and counts the wake-ups of their main threads over the same $IdleSeconds,
# from 11 s after their launch: past vov's choice, at 10 s, to show its window when no
# tray has come. Sets m_wake and v_wake.
idle_wakeups() {
    local m v m_before v_before m_after v_after
    (cd "$station" && exec "$minimal") >/dev/null 2>&1 &
    m=$!
    if [ "${2:-}" = temperature ]; then
        (cd "$station" && exec "${temperature_on[@]}" "$vov") >/dev/null 2>&1 &
    else
        (cd "$station" && exec "$vov") >/dev/null 2>&1 &
    fi
    v=$!
    sleep 11
    if [ "$1" = docked ]; then
        [ -n "$(docked_icon vov-minimal-tray)" ] && [ -n "$(docked_icon vov)" ] || fail "not both docked"
    fi
    m_before=$(switches $m) && v_before=$(switches $v) || fail "a program ended before its idle time"
    sleep "$IdleSeconds"
    m_after=$(switches $m) && v_after=$(switches $v) || fail "a program ended while idle"
    m_wake=$((m_after - m_before)) v_wake=$((v_after - v_before))
    v_rss_idle=$(kib $v VmRSS)
    kill $m $v 2>/dev/null
    wait $m $v 2>/dev/null
}

idle_wakeups docked
m_wake_docked=$m_wake v_wake_docked=$v_wake v_rss_docked=$v_rss_idle
idle_wakeups docked temperature
t_wake_docked=$v_wake t_rss_docked=$v_rss_idle

# record_wakeups: vov docked and idle, then a logger appending a record every half second:
# how often vov's main thread wakes up per record, the system telling it of each change of
# the log (inotify) and vov reading the log's end. Sets v_wake_record.
readonly Records=20
record_wakeups() {
    local v before after record i
    if [ "${1:-}" = temperature ]; then
        (cd "$station" && exec "${temperature_on[@]}" "$vov") >/dev/null 2>&1 &
    else
        (cd "$station" && exec "$vov") >/dev/null 2>&1 &
    fi
    v=$!
    sleep 11
    [ -n "$(docked_icon vov)" ] || fail "vov did not dock"
    record=$(tail -n 1 "$log")
    before=$(switches $v) || fail "vov ended before the records"
    for ((i = 0; i < Records; i++)); do
        printf '%s\n' "$record" >>"$log"
        sleep 0.5
    done
    after=$(switches $v) || fail "vov ended while the logger wrote"
    v_wake_record=$(awk -v w=$((after - before)) -v n=$Records 'BEGIN { printf "%.2f", w / n }')
    kill $v 2>/dev/null
    wait $v 2>/dev/null
}
# icon_sets: vov with the temperature on its icon in a StatusNotifier panel, on a session bus of
# its own, and a logger appending records whose temperature changes its whole degrees every
# other record: how often vov sets its icon (the item's NewIcon signals, with dbus-monitor) per
# change of the shown text, and how long after each such record. Sets sets, changes and
# icon_delays (ms).
icon_sets() {
    local bus v record i temperature shown last written=() seen=() panel_pid monitor
    bus=$work/bus
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >/dev/null 2>&1 &
    background+=($!)
    wait_for 20 test -S "$bus" || fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus
    /usr/bin/python3 "$sni_host" serve >/dev/null 2>&1 &
    panel_pid=$!
    background+=($panel_pid)
    wait_for 20 /usr/bin/python3 "$sni_host" items || fail "the StatusNotifier panel did not start"
    (cd "$station" && exec "${temperature_on[@]}" "$vov") >/dev/null 2>&1 &
    v=$!
    wait_for 20 bash -c "/usr/bin/python3 '$sni_host' items | grep -q ." || fail "vov's item did not come"
    sleep 2
    dbus-monitor --session "type='signal',interface='org.kde.StatusNotifierItem',member='NewIcon'" \
        >"$work/new-icons" 2>&1 &
    monitor=$!
    sleep 1
    record=$(tail -n 1 "$log")
    # The whole degrees shown (the logs' temperatures here are never halves: no tie to break).
    whole() { awk -v t="$1" 'BEGIN { printf "%d\n", t < 0 ? t - 0.5 : t + 0.5 }'; }
    last=$(whole "$(awk -F';' '{ print $4 }' <<<"$record")")
    changes=0
    for ((i = 0; i < Records; i++)); do
        # Half a degree up each record, from a whole one: the shown text changes every other.
        temperature=$(awk -v i=$i 'BEGIN { printf "%.1f", -2.2 + i * 0.5 }')
        shown=$(whole "$temperature")
        [ "$shown" != "$last" ] && written+=("$(now_ms)") && changes=$((changes + 1))
        last=$shown
        awk -F';' -v OFS=';' -v t="$temperature" '{ $4 = t; print }' <<<"$record" >>"$log"
        sleep 0.5
    done
    sleep 1
    kill "$monitor" 2>/dev/null
    wait "$monitor" 2>/dev/null
    sets=$(grep -c 'member=NewIcon' "$work/new-icons")
    mapfile -t seen < <(awk '/member=NewIcon/ { sub(/^.*time=/, ""); split($1, t, "."); printf "%.0f\n", t[1] * 1000 + substr(t[2], 1, 3) }' \
        "$work/new-icons")
    icon_delays=
    for ((i = 0; i < ${#written[@]} && i < ${#seen[@]}; i++)); do icon_delays+="$((seen[i] - written[i])) "; done
    kill "$v" "$panel_pid" 2>/dev/null
    wait "$v" "$panel_pid" 2>/dev/null
    unset DBUS_SESSION_BUS_ADDRESS
}
sni_host=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../tests/e2e/sni_host.py

record_wakeups temperature
t_wake_record=$v_wake_record
record_wakeups

# churn_cost: vov docked and idle beside a logger that rewrites a realtime file every 2 s
# (a new file renamed over the old one) and makes and removes a lock file, its log left
# alone: how often vov opens its log (inotify) and its main thread wakes up, per minute.
# Then one record: opened again. Sets churn_opens, churn_wakes, record_opens.
readonly ChurnSeconds=30
churn_cost() {
    local v before after opens=$work/churn-opens i
    (cd "$station" && exec "$vov") >/dev/null 2>&1 &
    v=$!
    sleep 11
    [ -n "$(docked_icon vov)" ] || fail "vov did not dock"
    inotifywait -m -q -e open --format x "$log" >"$opens" 2>/dev/null &
    local watcher=$!
    sleep 0.5
    before=$(switches $v) || fail "vov ended before the churn"
    for ((i = 0; i < ChurnSeconds / 2; i++)); do
        printf 'temperature %d\n' "$i" >"$station/realtime.tmp" && mv "$station/realtime.tmp" "$station/realtime.txt"
        : >"$station/upload.lock" && rm -f "$station/upload.lock"
        sleep 2
    done
    after=$(switches $v) || fail "vov ended during the churn"
    churn_opens=$(($(wc -l <"$opens") * 60 / ChurnSeconds))
    churn_wakes=$(((after - before) * 60 / ChurnSeconds))
    tail -n 1 "$log" >>"$log"
    sleep 1
    record_opens=$(($(wc -l <"$opens") - churn_opens * ChurnSeconds / 60))
    kill $watcher $v 2>/dev/null
    wait $watcher $v 2>/dev/null
    rm -f "$station/realtime.txt"
}
churn_cost
icon_sets
kill "$tray_pid"
wait "$tray_pid" 2>/dev/null
wait_for 10 bash -c "! xdotool search --name '^panel\$'" || fail "trayer did not stop"
idle_wakeups no-tray
m_wake_no_tray=$m_wake v_wake_no_tray=$v_wake

m_dock=$(tr ' ' '\n' <<<"${docks[minimal]}" | grep . | median)
v_dock=$(tr ' ' '\n' <<<"${docks[vov]}" | grep . | median)

row() {  # row WHAT MINIMAL VOV UNIT [DIVISOR [TARGET]]: TARGET none for a figure to compare with
    awk -v what="$1" -v m="$2" -v v="$3" -v unit="$4" -v d="${5:-1}" -v t="${6:-1.05}" 'BEGIN {
        r = v / m
        verdict = t == "none" ? "" : sprintf("<= %.2f %s", t, (r <= t ? "met" : "MISSED"))
        printf "%-48s %9.1f %-2s %9.1f %-2s %6.2f  %s\n", what, m / d, unit, v / d, unit, r, verdict
    }'
}
printf '%-48s %12s %12s %6s  %s\n' "" "minimal tray" "vov" "ratio" "target"
row "launch to docked icon (median of $Launches)" "$m_dock" "$v_dock" ms
# Once docked, VOV's own code and the part of the C++ library it uses add about 0.5 MB.
row "resident memory (RSS) once docked" "$m_rss_start" "$v_rss_start" MB 1024 1.2
row "  proportional (PSS) once docked" "$m_pss_start" "$v_pss_start" MB 1024 1.2
row "RSS after $v_clicks left clicks, text window" "$w_rss_end" "$v_rss_end" MB 1024
row "  PSS after $v_clicks left clicks, text window" "$w_pss_end" "$v_pss_end" MB 1024
# Beside a program that never draws text, the whole difference is the text stack's: the
# font, HarfBuzz, FreeType and fontconfig, loaded when the window is first painted.
row "RSS after $v_clicks left clicks, no window" "$m_rss_end" "$v_rss_end" MB 1024 none
row "  PSS after $v_clicks left clicks, no window" "$m_pss_end" "$v_pss_end" MB 1024 none
# Give or take a stray event; looking for a tray twice a second makes about 40.
wake_target=MISSED
((v_wake_docked <= 10 && v_wake_no_tray <= v_wake_docked + 2)) && wake_target=met
printf '%-48s %12s %12s  %s\n' "main thread's wake-ups in $IdleSeconds s, idle" "minimal tray" "vov" \
    "target: near 0, no more without a tray than docked"
printf '%-48s %12d %12d\n' "  docked in the tray" "$m_wake_docked" "$v_wake_docked"
printf '%-48s %12d %12d  %s\n' "  no tray at all (vov shows its window)" "$m_wake_no_tray" "$v_wake_no_tray" \
    "$wake_target"
# One wake-up per change the system reports; a record written in one go is one change.
record_target=$(awk -v w="$v_wake_record" 'BEGIN { print (w <= 1.5 ? "met" : "MISSED") }')
printf '%-48s %12s %12s  %s\n' "  per record, a record every 0.5 s" "" "$v_wake_record" \
    "target: about 1, $record_target"
churn_target=$( ((churn_opens == 0 && record_opens >= 1)) && echo met || echo MISSED)
printf '%-48s %12s %12s  %s\n' "  a realtime file rewritten every 2 s, per minute" "" \
    "$churn_wakes wake-ups" ""
printf '%-48s %12s %12s  %s\n' "  log opens then, per minute; for a record after" "" "$churn_opens; $record_opens" \
    "target: 0 opens while the log does not change, $churn_target"
echo "launch to docked icon, each launch (ms): minimal ${docks[minimal]}; vov ${docks[vov]}"
echo "vov refreshed $v_refreshes times (two opens of its log each, counted with inotify) for $v_clicks clicks;"
echo "vov's RSS (KiB): $v_rss_start once docked, $v_rss_first after its first refresh (the window shown" \
    "and painted once), $v_rss_end after $v_refreshes refreshes."

t_dock=$(tr ' ' '\n' <<<"${docks[temperature]}" | grep . | median)
echo
printf '%-48s %12s %12s %6s  %s\n' "the temperature on the icon" "vov, sun" "temperature" "ratio" "target"
row "launch to docked icon (median of $Launches)" "$v_dock" "$t_dock" ms
# Digits drawn are text drawn: the font and its stack, as for the window's first paint.
row "resident memory (RSS) docked, after 21 s" "$v_rss_docked" "$t_rss_docked" MB 1024 none
quiet_target=MISSED
((t_wake_docked <= v_wake_docked + 2)) && quiet_target=met
printf '%-48s %12d %12d  %s\n' "main thread's wake-ups in $IdleSeconds s, docked, idle" "$v_wake_docked" "$t_wake_docked" \
    "target: no more than with the sun, $quiet_target"
record_target=$(awk -v w="$t_wake_record" -v s="$v_wake_record" 'BEGIN { print (w <= s + 0.5 ? "met" : "MISSED") }')
printf '%-48s %12s %12s  %s\n' "  per record, a record every 0.5 s" "$v_wake_record" "$t_wake_record" \
    "target: as with the sun, $record_target"
sets_target=MISSED
((sets == changes)) && sets_target=met
printf '%-48s %25s  %s\n' "icon sets / changes of the shown text" "$sets / $changes in $Records records" \
    "target: one each, $sets_target"
delays=$(tr ' ' '\n' <<<"$icon_delays" | grep . | sort -n | tr '\n' ' ')
delay_target=$(awk -v d="$(tr ' ' '\n' <<<"$delays" | grep . | tail -n 1)" 'BEGIN { print (d != "" && d <= 2000 ? "met" : "MISSED") }')
printf '%-48s %25s  %s\n' "record to icon set, median / slowest" \
    "$(tr ' ' '\n' <<<"$delays" | grep . | median) / $(tr ' ' '\n' <<<"$delays" | grep . | tail -n 1) ms" \
    "target: within 2 s, $delay_target"
echo "launch to docked icon with the temperature, each launch (ms): ${docks[temperature]}"
echo "record to icon set, each change (ms): $delays"
