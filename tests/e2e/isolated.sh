#!/usr/bin/env bash
# Runs a desktop test alone with what it starts: X servers, Wayland compositors, session and
# accessibility buses. As root, in namespaces of its own: a network namespace, where the
# abstract sockets that X clients try first (@/tmp/.X11-unix/X0) and buses listen on are its
# own; a mount namespace with its own /tmp/.X11-unix and /tmp/.ICE-unix, where its display
# numbers are its own; and a PID namespace, so that when the test ends every process it
# started, however it was started, has ended before the next test starts. So no test can
# meet another's display, socket or bus, even one that is still going away. As another user
# the test runs as it is (unprivileged namespaces would make it root inside), and ends its
# processes itself.
# usage: isolated.sh SCRIPT [ARGUMENT...]
set -euo pipefail

if [ "${1:-}" = --inside ]; then
    shift
    # Sockets on 127.0.0.1 work as on any machine: the new namespace's loopback starts down.
    ip link set lo up
    for folder in /tmp/.X11-unix /tmp/.ICE-unix; do
        mount -t tmpfs -o mode=1777,size=1m vov-test "$folder"
    done
    # Not exec'd: the namespace's first process ignores the signals it has no handler for,
    # which a test and its tools must be able to send and receive as anywhere else.
    status=0
    bash "$@" || status=$?
    exit "$status"
fi

[ $# -ge 1 ] || { echo "usage: isolated.sh SCRIPT [ARGUMENT...]" >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
    exec bash "$@"
fi
for tool in unshare ip mount; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (the test command installs it)" >&2; exit 1; }
done
# The mount points, as an X server or a login would make them.
for folder in /tmp/.X11-unix /tmp/.ICE-unix; do
    [ -d "$folder" ] || mkdir -m 1777 "$folder"
done
# --kill-child: a test stopped from outside (a timeout) takes its namespace down with it.
exec unshare --net --mount --pid --fork --kill-child --mount-proc -- bash "${BASH_SOURCE[0]}" --inside "$@"
