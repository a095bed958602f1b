#!/usr/bin/env bash
# Checks isolated.sh, through which every desktop test runs: the test's own status always
# comes out (a failure, a crash), and, as root, nothing of the test meets the tests around
# it: not their abstract sockets nor their X sockets' folder, and none of its processes
# outlives it, even when it is stopped from outside.
set -uo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/common.sh"
work=$(mktemp -d)
mark=vov-isolation-$$-$RANDOM  # names the processes this test leaves behind on purpose
trap 'pkill -f "$mark" 2>/dev/null; rm -rf "$work"' EXIT

# isolated SCRIPT_TEXT: runs the text as a test through isolated.sh; sets status.
isolated() {
    printf '%s\n' "$1" >"$work/test.sh"
    status=0
    bash "$here/isolated.sh" "$work/test.sh" >"$work/out" 2>&1 || status=$?
}

step "the test's status comes out as it is"
for case in "exit 0:0" "exit 3:3" "echo 'FAIL: something' >&2; exit 1:1" "kill -SEGV \$\$:139" \
    "kill -KILL \$\$:137" "false:1"; do
    isolated "${case%:*}"
    [ "$status" = "${case##*:}" ] || fail "'${case%:*}' gave $status, expected ${case##*:}: $(cat "$work/out")"
done

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: tests run without namespaces of their own, and nothing more is checked here"
    exit 0
fi

step "an abstract socket and an X socket file of the outside are out of the test's reach"
python3 - "$mark" <<'PY' &
import os, socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind("\0/tmp/.X11-unix/" + sys.argv[1])  # as an X server's abstract socket
s.listen(1)
time.sleep(60)
PY
listener=$!
wait_for 10 grep -q "$mark" /proc/net/unix || fail "the outside socket did not come"
touch "/tmp/.X11-unix/$mark"
isolated "grep -q '$mark' /proc/net/unix && exit 10
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(\"\\0/tmp/.X11-unix/$mark\")' 2>/dev/null && exit 11
[ -e /tmp/.X11-unix/$mark ] && exit 12
touch /tmp/.X11-unix/inside-$mark
exit 0"
kill "$listener"
rm -f "/tmp/.X11-unix/$mark"
[ "$status" = 0 ] || fail "the test reached the outside (status $status): $(cat "$work/out")"
[ ! -e "/tmp/.X11-unix/inside-$mark" ] || fail "a file of the test's X socket folder is seen outside"

step "whatever the test started is gone once it ends, even what left it behind"
isolated "setsid bash -c 'exec -a $mark-orphan sleep 300' </dev/null >/dev/null 2>&1 &
(exec -a $mark-daemon sleep 300 &)
wait_for() { for _ in \$(seq 50); do pgrep -f \"\$1\" >/dev/null && return; sleep 0.1; done; exit 20; }
wait_for $mark-orphan
wait_for $mark-daemon
exit 0"
[ "$status" = 0 ] || fail "the test failed: $(cat "$work/out")"
! pgrep -f "$mark-(orphan|daemon)" >/dev/null || fail "processes of the test outlived it: $(pgrep -af "$mark")"

step "a test stopped from outside (a timeout) takes its processes with it"
printf '%s\n' "exec -a $mark-stopped sleep 300" >"$work/stopped.sh"
bash "$here/isolated.sh" "$work/stopped.sh" &
runner=$!
wait_for 10 pgrep -f "$mark-stopped" || fail "the stopped test did not start"
kill -KILL "$runner"
wait "$runner" 2>/dev/null
stopped_gone() { ! pgrep -f "$mark-stopped" >/dev/null; }
wait_for 10 stopped_gone || fail "the stopped test's process lived on: $(pgrep -af "$mark")"
echo "isolation holds"
