#!/usr/bin/python3
"""Calls the reading table of running VOVs over the accessibility bus, as a screen reader does,
and measures what each call costs.

usage: atspi_calls.py ROUNDS CALLS NAME=PID...

Finds the table of the window of each program PID (the window shown), then, ROUNDS times,
makes CALLS calls of Accessible.GetChildAtIndex on each one's table (indices 0 to 9 in turn),
the programs taking turns every 100 calls, and prints one line per program and round:

    NAME ROUND CPU_US ROUND_TRIP_US

CPU_US: the processor time of all the program's threads per call, in microseconds (from
/proc/PID/task/*/schedstat, in nanoseconds); ROUND_TRIP_US: the time from sending a call to
its answer, per call, in microseconds, this client's own time included.
"""

import os
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

ACCESSIBLE = "org.a11y.atspi.Accessible"
WARM_UP = 200
BATCH = 100


def table_of(pid):
    """The table of the window of the program PID as pyatspi gives it, waiting up to 10 s."""
    deadline = time.monotonic() + 10
    while True:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.get_process_id() == pid:
                    for window in app:
                        table = pyatspi.findDescendant(window, lambda o: o.getRole() == pyatspi.ROLE_TABLE)
                        if table is not None:
                            return table
        except Exception:  # the program's objects may come and go while it starts
            pass
        if time.monotonic() > deadline:
            sys.exit(f"atspi_calls: no table in a window of process {pid}")
        time.sleep(0.2)


def processor_ns(pid):
    """The processor time of all threads of PID so far, in nanoseconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return total


def accessibility_bus():
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    rounds, calls = int(sys.argv[1]), int(sys.argv[2])
    programs = []
    for argument in sys.argv[3:]:
        name, pid = argument.split("=")
        table = table_of(int(pid))
        programs.append((name, int(pid), table.app.bus_name, table.path))
    bus = accessibility_bus()
    reply = GLib.VariantType("((so))")

    def call(destination, path, index):
        return bus.call_sync(destination, path, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(i)", (index,)),
                             reply, Gio.DBusCallFlags.NONE, 5000, None)

    for name, pid, destination, path in programs:
        for index in range(WARM_UP):
            call(destination, path, index % 10)
    # The programs take turns every BATCH calls, so that the machine's other work weighs on
    # each alike; a program waiting for its turn takes no processor time.
    for round_ in range(rounds):
        cpu = [processor_ns(pid) for name, pid, destination, path in programs]
        elapsed = [0.0] * len(programs)
        for batch in range(calls // BATCH):
            for which, (name, pid, destination, path) in enumerate(programs):
                start = time.perf_counter()
                for index in range(BATCH):
                    call(destination, path, index % 10)
                elapsed[which] += time.perf_counter() - start
        for which, (name, pid, destination, path) in enumerate(programs):
            used = processor_ns(pid) - cpu[which]
            print(f"{name} {round_ + 1} {used / calls / 1000:.1f} {elapsed[which] / calls * 1e6:.1f}", flush=True)


if __name__ == "__main__":
    main()
