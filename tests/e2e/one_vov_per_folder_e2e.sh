#!/usr/bin/env bash
# One vov per station folder on an X11 desktop, with a session bus (where the vovs of a
# folder meet on it) and without one (a lock and a socket in the user's private runtime
# folder): a later start shows the running vov whoever the environment says the user is,
# takes the folder at once from a vov that was killed or is ending, and is never held up
# by what a killed vov left behind.
# usage: one_vov_per_folder_e2e.sh VOV_BINARY SCREENSHOT_FOLDER
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/x11_desktop.sh"
begin_desktop_test "$@"
command -v python3 >/dev/null || fail "python3 is not installed"
start_other_display

# handed_over NAME FOLDER [ENV=VALUE...]: a later start there ends at once with 0, silent,
# and the running vov's window shows.
handed_over() {
    local name=$1 folder=$2
    shift 2
    start_in "$folder" "$name" "$@"
    wait_for_exit_of "$pid"
    [ "$code" = 0 ] || fail "$name ended with $code: $(cat "$work/$name.out")"
    [ -s "$work/$name.out" ] && fail "$name said: $(cat "$work/$name.out")"
    wait_for 5 visible_window '^VOV$' || fail "$name did not show the running vov's window"
    close_window
}

# kill_and_restart FOLDER NAME [COMMAND_PREFIX...]: kills the folder's vov (pid $running)
# with SIGKILL, then starts vov there again; it must run: sets running.
kill_and_restart() {
    local folder=$1 name=$2
    shift 2
    kill -9 "$running"
    wait "$running" 2>/dev/null
    wait_for 10 has_icons 0 || fail "the killed vov's icon stayed"
    if (($#)); then
        (cd "$folder" && exec "$@" "$vov" >"$work/$name.out" 2>&1) &
        pid=$!
        started+=($pid)
    else
        start_in "$folder" "$name"
    fi
    running=$pid
    wait_for 20 has_icons 1 || fail "no icon for $name: $(cat "$work/$name.out")"
    alive "$running" || fail "$name ended: $(cat "$work/$name.out")"
}

# Quitter on the running vov, and a start in its folder while it is ending (held there, in
# the middle of its shutdown, by SIGSTOP): the start takes the folder and runs.
start_during_shutdown() {
    local folder=$1 name=$2 ending=$running
    choose_quitter
    wait_for 20 has_icons 0 || fail "Quitter left the icon"
    kill -STOP "$ending" 2>/dev/null
    start_in "$folder" "$name"
    running=$pid
    wait_for 20 has_icons 1 || fail "a start while the running vov was ending did not run: $(cat "$work/$name.out")"
    alive "$running" || fail "$name ended with ... $(cat "$work/$name.out")"
    kill -CONT "$ending" 2>/dev/null
    wait_for_exit_of "$ending"
    [ "$code" = 0 ] || fail "the vov that was ending ended with $code"
}

# What a later start in a folder whose vov runs meets, whichever way they meet.
later_starts() {  # later_starts LABEL
    local folder=$work/$1
    make_known_station "$folder"
    start_in "$folder" "$1-first"
    running=$pid
    wait_for 20 has_icons 1 || fail "the icon did not dock: $(cat "$work/$1-first.out")"

    step "$1: a later start shows the running vov, whatever USER and LOGNAME say"
    handed_over "$1-again" "$folder"
    handed_over "$1-as-another" "$folder" USER=someone-else LOGNAME=someone-else
    has_icons 1 || fail "$(icon_count) icons after later starts"

    step "$1: after kill -9, the next start runs at once"
    kill_and_restart "$folder" "$1-after-kill"

    step "$1: a start while the running vov is ending takes its place"
    start_during_shutdown "$folder" "$1-during-shutdown"
    handed_over "$1-then" "$folder"

    step "$1: a start on another display of the same user runs a vov of its own there"
    start_in "$folder" "$1-other-display" DISPLAY="$other_display"
    local other=$pid
    on_other wait_for 20 has_icons 1 || fail "no icon on the other display: $(cat "$work/$1-other-display.out")"
    alive "$other" || fail "the start on the other display ended with: $(cat "$work/$1-other-display.out")"
    has_icons 1 || fail "$(icon_count) icons on the first display"
    no_visible_window '^VOV$' || fail "the first display's vov showed its window for the other display"
    step "$1: each display's later starts show that display's vov"
    handed_over "$1-here-again" "$folder"
    on_other handed_over "$1-there-again" "$folder" DISPLAY="$other_display"
    no_visible_window '^VOV$' || fail "a later start on the other display showed the window here"
    kill -9 "$other"
    wait "$other" 2>/dev/null
    on_other wait_for 10 has_icons 0 || fail "the killed vov's icon stayed on the other display"
}

# --- with a session bus ---------------------------------------------------------------------
start_session_bus

later_starts bus
step "bus: the vovs meet on the bus alone: no lock, no socket in the runtime folder"
[ -z "$(find "$XDG_RUNTIME_DIR" -name 'vov-*')" ] || fail "files in the runtime folder: $(ls -A "$XDG_RUNTIME_DIR")"
gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.ListNames |
    grep -q "io.github.vovweather.vov.Station_" || fail "no station name on the bus"
kill -9 "$running"
wait "$running" 2>/dev/null
wait_for 10 has_icons 0 || fail "the killed vov's icon stayed"
stop_session_bus

# --- without a session bus ------------------------------------------------------------------
later_starts socket
folder=$work/socket

step "socket: a lock file emptied (a power cut) or naming the very process that starts holds nobody up"
# shellcheck disable=SC2016
kill_and_restart "$folder" socket-own-pid bash -c 'for lock in "$XDG_RUNTIME_DIR"/vov-*.lock; do echo $$ >"$lock"; done; exec "$0"'
for lock in "$XDG_RUNTIME_DIR"/vov-*.lock; do : >"$lock"; done
handed_over socket-emptied-while-running "$folder"
kill_and_restart "$folder" socket-empty-lock

step "socket: a later start is answered while more clients than vov serves at once say nothing"
# The running vov's socket: the one that takes connections (a killed vov's may be left).
python3 - "$XDG_RUNTIME_DIR" >"$work/crowd.log" 2>&1 <<'PY' &
import glob, os, socket, sys, time
silent = []
for path in glob.glob(os.path.join(sys.argv[1], "vov-*")):
    if path.endswith(".lock"):
        continue
    try:
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        probe.connect(path)
        probe.close()
    except OSError:
        continue
    for _ in range(12):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        silent.append(s)
    print("crowded", flush=True)
    break
time.sleep(10)
PY
crowd=$!
background+=($crowd)
wait_for 10 grep -q crowded "$work/crowd.log" || fail "no crowd on the running vov's socket: $(cat "$work/crowd.log")"
handed_over socket-crowded "$folder"
kill "$crowd" 2>/dev/null

step "socket: with no runtime folder, or one open to others, the user's own folder in the temporary folder"
kill -9 "$running"
wait "$running" 2>/dev/null
wait_for 10 has_icons 0 || fail "the killed vov's icon stayed"
mkdir -m 1777 "$work/tmp"
own=$work/tmp/vov-$(id -u)
mkdir -m 755 "$work/open-runtime"
for runtime in unset open; do
    if [ $runtime = unset ]; then
        environment=(-u XDG_RUNTIME_DIR TMPDIR="$work/tmp")
    else
        environment=(XDG_RUNTIME_DIR="$work/open-runtime" TMPDIR="$work/tmp")
    fi
    (cd "$folder" && exec env "${environment[@]}" "$vov" >"$work/no-runtime-$runtime.out" 2>&1) &
    running=$!
    started+=($running)
    wait_for 20 has_icons 1 || fail "no icon with XDG_RUNTIME_DIR $runtime: $(cat "$work/no-runtime-$runtime.out")"
    (cd "$folder" && exec env "${environment[@]}" "$vov" >"$work/no-runtime-later.out" 2>&1) &
    wait_for_exit_of $!
    [ "$code" = 0 ] || fail "a later start with XDG_RUNTIME_DIR $runtime ended with $code"
    [ -s "$work/no-runtime-later.out" ] && fail "a later start with XDG_RUNTIME_DIR $runtime said: $(cat "$work/no-runtime-later.out")"
    wait_for 5 visible_window '^VOV$' || fail "a later start with XDG_RUNTIME_DIR $runtime showed nothing"
    close_window
    [ "$(stat -c '%a %u' "$own")" = "700 $(id -u)" ] || fail "$own is $(stat -c '%A %U' "$own")"
    [ -n "$(find "$own" -type s -name 'vov-*')" ] || fail "no socket in $own"
    [ -z "$(ls -A "$work/open-runtime")" ] || fail "files in a runtime folder open to others"
    [ -z "$(find / -maxdepth 1 -name 'vov-*' 2>/dev/null)" ] || fail "files at the root: $(ls -d /vov-*)"
    kill -9 "$running"
    wait "$running" 2>/dev/null
    wait_for 10 has_icons 0 || fail "the killed vov's icon stayed"
done
