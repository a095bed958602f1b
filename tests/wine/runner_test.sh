#!/usr/bin/env bash
# The Wine runner's own test: the ways a Windows test program ends, each run through
# scripts/run-under-wine as CTest runs every test program, and the status each must give.
# usage: runner_test.sh RUNNER WINE PROBE CRASHING_GTEST
set -uo pipefail

runner=$1
wine=$2
probe=$3
crashing_gtest=$4
readonly CrashRuns=10  # Wine's debugger turned 9 crashes in 20 into successes
failures=0
fail() {
    echo "FAIL: $*" >&2
    echo "--- its output:" >&2
    cat "$work/output" >&2
    echo "---" >&2
    failures=$((failures + 1))
}
step() { echo "-- $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the runner on its arguments; leaves $status, and the output in $work/output.
run() {
    "$runner" "$@" >"$work/output" 2>&1
    status=$?
}
said() { grep -qF -- "$1" "$work/output"; }

step "a program that prints and ends with 0 passes, its output passed on"
run "$wine" "$probe" print
((status == 0)) || fail "status $status"
said "wine_probe printed this" || fail "its line is missing"

step "a program that ends with 3 fails with 3"
run "$wine" "$probe" exit3
((status == 3)) || fail "status $status"
! said "crashed" || fail "taken for a crash"

step "the QT_ variables reach the program, and Qt is told to write its messages to standard error"
QT_PROBE_VALUE=seen run "$wine" "$probe" env QT_PROBE_VALUE
said "QT_PROBE_VALUE=seen" || fail "QT_PROBE_VALUE did not reach the program"
run "$wine" "$probe" env QT_FORCE_STDERR_LOGGING
said "QT_FORCE_STDERR_LOGGING=1" || fail "QT_FORCE_STDERR_LOGGING is not set"

step "a program that writes through a null pointer fails, $CrashRuns times in $CrashRuns"
report=
for ((i = 1; i <= CrashRuns; i++)); do
    run "$wine" "$probe" crash
    if ((status == 0)); then
        fail "run $i passed"
    elif ! said "wine: Unhandled page fault on write access to 0000000000000000"; then
        fail "run $i: no report of the crash from Wine"
    elif ! said "run-under-wine: $probe crashed"; then
        fail "run $i: the runner did not see the crash"
    elif said "Backtrace:"; then
        fail "run $i: Wine's debugger ran"
    fi
    report=${report:-$(grep -m 1 -aF "wine: Unhandled" "$work/output")}
done

step "a GoogleTest case that writes through a null pointer fails"
run "$wine" "$crashing_gtest"
((status != 0)) || fail "status 0"
said "[ RUN      ] CrashProbe.WritesThroughANullPointer" || fail "the case did not start"
said "run-under-wine: $crashing_gtest crashed" || fail "the runner did not see the crash"

# What Wine cannot be made to do on demand is played by bash in Wine's place.
step "a crash that Wine ends with status 0 fails all the same"
[ -n "$report" ] || report="wine: Unhandled page fault on write access to 0000000000000000 at address 0000000140001000 (thread 0024), starting debugger..."
run bash -c 'echo "$1"; exit 0' - "$report"
((status != 0)) || fail "status 0 passed on"

step "a start that Wine fails at once, with no output, is tried again"
run bash -c '[ -e "$1" ] && echo started || { touch "$1"; exit 5; }' - "$work/tried"
((status == 0)) || fail "status $status"
said "starting it again" || fail "the runner did not say so"

step "a start that fails twice so fails"
run bash -c 'exit 5'
((status == 5)) || fail "status $status"

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the runner fails every crash and passes every other status on"
