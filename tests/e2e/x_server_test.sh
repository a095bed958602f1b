#!/usr/bin/env bash
# The test desktops' X server (start_x_server) serves a program that starts while others
# come and go. An X server that resets when its last client leaves drops the connections
# being set up meanwhile, without a word: the program starting then finds no display, as
# trayer did at the start of some desktop tests.
# usage: x_server_test.sh (through isolated.sh)
set -uo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/common.sh"
source "$here/x11_desktop.sh"
work=$(mktemp -d)
background=()
started=()
trap end_test EXIT

start_x_server xvfb
export DISPLAY=$x_display

# One client after another, each the only one while it lasts.
(while :; do xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; done) &
background+=($!)

step "programs that start meanwhile find the display"
failed=0
for _ in $(seq 300); do
    xdpyinfo >/dev/null 2>&1 || failed=$((failed + 1))
done
((failed == 0)) || fail "$failed of 300 programs found no display while others came and went"
echo "PASS: 300 of 300 programs found the display"
