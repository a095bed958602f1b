#!/usr/bin/env bash
# The widget's footprint beside a minimal Qt tray program's, on a real desktop (Xvfb,
# openbox, trayer): the time from launch to the icon docking in the tray, the resident
# memory once docked, and after 1,000 left clicks on the icon (each a refresh for the
# widget, which reads its log again; the minimal program's clicks do nothing, or with
# --window show its window with a line of text: what drawing any text costs); then how often each wakes up when left alone,
# docked in the tray and with no tray at all, and how often vov wakes up per record a logger writes.
# usage: footprint.sh VOV MINIMAL_TRAY VOV_SAMPLE_LOG
set -uo pipefail

vov=$(realpath "$1")
minimal=$(realpath "$2")
sample_log=$(realpath "$3")
readonly Launches=9 Refreshes=1000 IdleSeconds=10
work=$(mktemp -d)
declare -a background=()

cleanup() {
    local pid
    for pid in "${background[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "footprint: $*" >&2; exit 1; }

wait_for() {  # wait_for SECONDS COMMAND...
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
background+=($!)
wait_for 20 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >/dev/null 2>&1 &
background+=($!)
wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --transparent false >/dev/null 2>&1 &
tray_pid=$!
background+=($tray_pid)
wait_for 20 xdotool search --name '^panel$' || fail "trayer did not start"
panel=$(xdotool search --name '^panel$' | head -n 1)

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

# Launch after launch, the two programs in turn.
declare -A docks=()
for ((i = 0; i < Launches; ++i)); do
    for program in minimal vov; do
        if [ $program = vov ]; then launch "$vov" vov; else launch "$minimal" vov-minimal-tray; fi
        docks[$program]+="$dock_ms "
        if [ $program = vov ]; then stop vov; else stop vov-minimal-tray; fi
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
    (cd "$station" && exec "$vov") >/dev/null 2>&1 &
    v=$!
    sleep 11
    if [ "$1" = docked ]; then
        [ -n "$(docked_icon vov-minimal-tray)" ] && [ -n "$(docked_icon vov)" ] || fail "not both docked"
    fi
    m_before=$(switches $m) && v_before=$(switches $v) || fail "a program ended before its idle time"
    sleep "$IdleSeconds"
    m_after=$(switches $m) && v_after=$(switches $v) || fail "a program ended while idle"
    m_wake=$((m_after - m_before)) v_wake=$((v_after - v_before))
    kill $m $v 2>/dev/null
    wait $m $v 2>/dev/null
}

idle_wakeups docked
m_wake_docked=$m_wake v_wake_docked=$v_wake

# record_wakeups: vov docked and idle, then a logger appending a record every half second:
# how often vov's main thread wakes up per record, the system telling it of each change of
# the log (inotify) and vov reading the log's end. Sets v_wake_record.
readonly Records=20
record_wakeups() {
    local v before after record i
    (cd "$station" && exec "$vov") >/dev/null 2>&1 &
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
