#!/usr/bin/python3
"""Reads VOV's window as a screen reader does, through AT-SPI, and checks it.

usage: atspi_reader.py ROW COLUMN CELL_0_0 CELL_0_1 ... CELL_4_1
       atspi_reader.py --hostile
       atspi_reader.py --malformed
       atspi_reader.py --day TEXT...

Waits up to 10 s for the program "vov" to show a window named "VOV" holding a table
named "Relevés de la station météo" of 5 rows and 2 columns whose cells read the ten
texts given, row by row, and whose focused cell is the one at ROW, COLUMN (counted from
0). Prints what it found and exits 1 when that never comes.

With --hostile it asks the table every question of the AT-SPI Table interface with rows,
columns and child indices outside it (negative, one past the end, huge, the int32 ends)
and a few inside it, as any client on the bus may, and checks each answer: nothing
outside the table may be called a cell, nothing can be selected, and the program must
still answer after each question. Prints each wrong answer and exits 1 if there is one.

With --malformed it sends, as any program on the accessibility bus may, calls that no
screen reader makes: a table's methods and properties asked of a cell, calls short of
their arguments, all properties at once. Each must get a D-Bus error, and the program must
still answer after each, and answer right the calls that match (the table's NRows).

With --day it waits up to 10 s for the day window, "Journée", to hold one chart per text
given, named by it in that order (its lows and highs as a screen reader says them), the
first one focused, as a screen reader finds them when the window opens.
"""

import sys
import time

import pyatspi
from gi.repository import Gio, GLib

TABLE_NAME = "Relevés de la station météo"
DAY_NAME = "Journée"


def read_window():
    """What a screen reader finds in VOV's window, or a reason why it finds nothing."""
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [app for app in desktop if app is not None and app.name == "vov"]
    if len(apps) != 1:
        return None, f"{len(apps)} applications named vov on the bus"
    windows = [w for w in apps[0] if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]
    if [w.name for w in windows] != ["VOV"]:
        return None, f"showing windows: {[w.name for w in windows]}"
    table = pyatspi.findDescendant(windows[0], lambda o: o.getRole() == pyatspi.ROLE_TABLE)
    if table is None:
        return None, "no table in the window"
    grid = table.queryTable()
    found = {
        "table name": table.name,
        "rows x columns": (grid.nRows, grid.nColumns),
        "children": table.childCount,
        "cells": [],
        "focused": [],
    }
    for row in range(grid.nRows):
        for column in range(grid.nColumns):
            cell = grid.getAccessibleAt(row, column)
            index = cell.getIndexInParent()
            where = (grid.getRowAtIndex(index), grid.getColumnAtIndex(index))
            if cell.getRole() != pyatspi.ROLE_TABLE_CELL or where != (row, column):
                return None, f"cell {row},{column}: role {cell.getRoleName()} at {where}"
            found["cells"].append(cell.name)
            if cell.getState().contains(pyatspi.STATE_FOCUSED):
                found["focused"].append((row, column))
    return found, None


INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1
BAD_ROWS = [-1, 5, 1000000, INT32_MIN, INT32_MAX]
BAD_COLUMNS = [-1, 2, 1000000, INT32_MIN, INT32_MAX]
BAD_CELLS = [(row, 0) for row in BAD_ROWS] + [(0, column) for column in BAD_COLUMNS] + [
    (5, 2), (-1, -1), (INT32_MIN, INT32_MIN), (INT32_MAX, INT32_MAX)]
BAD_INDICES = [-1, 10, 11, 1000000, INT32_MIN, INT32_MAX]
REFUSED = "refused"  # the bridge answered with a D-Bus error


def names_no_cell(extents):
    """An answer of getRowColumnExtentsAtIndex that puts no cell of the table there."""
    success, row, column, rows, columns, selected = extents
    return not success or ((row, column, rows, columns, selected) == (-1, -1, 0, 0, False))


def hostile_questions():
    """(question, how to ask it, check of the answer), for a table of 5 rows, 2 columns."""
    questions = []

    def ask(name, call, check):
        questions.append((name, call, check))

    for row, column in BAD_CELLS:
        at = f"({row}, {column})"
        ask(f"getAccessibleAt{at}", lambda t, r=row, c=column: t.getAccessibleAt(r, c),
            lambda a: a in (REFUSED, None))
        ask(f"getIndexAt{at}", lambda t, r=row, c=column: t.getIndexAt(r, c), lambda a: a == -1)
        ask(f"getColumnExtentAt{at}", lambda t, r=row, c=column: t.getColumnExtentAt(r, c),
            lambda a: a == 0)
        ask(f"getRowExtentAt{at}", lambda t, r=row, c=column: t.getRowExtentAt(r, c), lambda a: a == 0)
        ask(f"isSelected{at}", lambda t, r=row, c=column: t.isSelected(r, c), lambda a: a is False)
    for row in BAD_ROWS + [0]:
        ask(f"getRowHeader({row})", lambda t, r=row: t.getRowHeader(r), lambda a: a is None)
        ask(f"getRowDescription({row})", lambda t, r=row: t.getRowDescription(r), lambda a: a == "")
        ask(f"isRowSelected({row})", lambda t, r=row: t.isRowSelected(r), lambda a: a is False)
        ask(f"addRowSelection({row})", lambda t, r=row: t.addRowSelection(r), lambda a: a is False)
        ask(f"removeRowSelection({row})", lambda t, r=row: t.removeRowSelection(r), lambda a: a is False)
    for column in BAD_COLUMNS + [1]:
        ask(f"getColumnHeader({column})", lambda t, c=column: t.getColumnHeader(c), lambda a: a is None)
        ask(f"getColumnDescription({column})", lambda t, c=column: t.getColumnDescription(c),
            lambda a: a == "")
        ask(f"isColumnSelected({column})", lambda t, c=column: t.isColumnSelected(c), lambda a: a is False)
        ask(f"addColumnSelection({column})", lambda t, c=column: t.addColumnSelection(c),
            lambda a: a is False)
        ask(f"removeColumnSelection({column})", lambda t, c=column: t.removeColumnSelection(c),
            lambda a: a is False)
    for index in BAD_INDICES:
        ask(f"getRowColumnExtentsAtIndex({index})", lambda t, i=index: tuple(t.getRowColumnExtentsAtIndex(i)),
            lambda a: a == REFUSED or names_no_cell(a))
        ask(f"getRowAtIndex({index})", lambda t, i=index: t.getRowAtIndex(i), lambda a: a in (REFUSED, -1))
        ask(f"getColumnAtIndex({index})", lambda t, i=index: t.getColumnAtIndex(i),
            lambda a: a in (REFUSED, -1))
    # Inside the table, the true answers, also after all of the above.
    ask("getRowColumnExtentsAtIndex(3)", lambda t: tuple(t.getRowColumnExtentsAtIndex(3)),
        lambda a: a == (True, 1, 1, 1, 1, False))
    ask("getIndexAt(4, 1)", lambda t: t.getIndexAt(4, 1), lambda a: a == 9)
    ask("getRowAtIndex(9)", lambda t: t.getRowAtIndex(9), lambda a: a == 4)
    ask("getColumnAtIndex(9)", lambda t: t.getColumnAtIndex(9), lambda a: a == 1)
    ask("getColumnExtentAt(2, 1)", lambda t: t.getColumnExtentAt(2, 1), lambda a: a == 1)
    ask("getRowExtentAt(2, 1)", lambda t: t.getRowExtentAt(2, 1), lambda a: a == 1)
    ask("isSelected(0, 0)", lambda t: t.isSelected(0, 0), lambda a: a is False)
    ask("nSelectedRows", lambda t: t.nSelectedRows, lambda a: a == 0)
    ask("nSelectedColumns", lambda t: t.nSelectedColumns, lambda a: a == 0)
    ask("getSelectedRows()", lambda t: list(t.getSelectedRows()), lambda a: a == [])
    ask("getSelectedColumns()", lambda t: list(t.getSelectedColumns()), lambda a: a == [])
    return questions


def ask_hostile_questions():
    """Asks the table every question; returns the wrong answers."""
    found, reason = find_table()
    if found is None:
        return [f"no table to ask: {reason}"]
    table = found.queryTable()
    wrong = []
    for name, call, check in hostile_questions():
        try:
            answer = call(table)
        except Exception as error:  # a D-Bus error reply: the bridge refused the question
            answer, refusal = REFUSED, f"{type(error).__name__}: {error}"
        else:
            refusal = None
        if not check(answer):
            wrong.append(f"{name}: {answer!r}" + (f" ({refusal})" if refusal else ""))
        try:
            alive = table.nRows == 5
        except Exception as error:
            alive = False
            wrong.append(f"vov stopped answering after {name}: {type(error).__name__}: {error}")
        if not alive:
            break
    return wrong


ACCESSIBLE = "org.a11y.atspi.Accessible"
TABLE = "org.a11y.atspi.Table"
PROPERTIES = "org.freedesktop.DBus.Properties"


def find_table():
    """The table object as pyatspi gives it, waiting up to 10 s; or a reason."""
    deadline = time.monotonic() + 10
    while True:
        try:
            found, reason = read_window()
            if found is not None:
                desktop = pyatspi.Registry.getDesktop(0)
                app = [a for a in desktop if a is not None and a.name == "vov"][0]
                window = [w for w in app if w is not None and w.name == "VOV"][0]
                return pyatspi.findDescendant(window, lambda o: o.getRole() == pyatspi.ROLE_TABLE), None
        except Exception as error:
            reason = f"{type(error).__name__}: {error}"
        if time.monotonic() > deadline:
            return None, reason
        time.sleep(0.2)


def send_malformed_calls():
    """Sends each malformed call straight on the accessibility bus; returns what went wrong."""
    table, reason = find_table()
    if table is None:
        return [f"no table to call: {reason}"]
    cell = table.getChildAtIndex(0)
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    vov = table.app.bus_name

    def call(obj, interface, member, arguments=None):
        return bus.call_sync(vov, obj.path, interface, member, arguments, None, Gio.DBusCallFlags.NONE, 5000,
                             None)

    def table_rows():
        return call(table, PROPERTIES, "Get", GLib.Variant("(ss)", (TABLE, "NRows"))).unpack()[0]

    malformed = [
        ("Table.GetNRows of a cell", cell, TABLE, "GetNRows", None),
        ("Table NRows property of a cell", cell, PROPERTIES, "Get", GLib.Variant("(ss)", (TABLE, "NRows"))),
        ("Table.IsRowSelected(0) of a cell", cell, TABLE, "IsRowSelected", GLib.Variant("(i)", (0,))),
        ("Properties.Get without arguments", table, PROPERTIES, "Get", None),
        ("Properties.Get with the interface alone", table, PROPERTIES, "Get", GLib.Variant("(s)", (TABLE,))),
        ("Properties.Set without arguments", table, PROPERTIES, "Set", None),
        ("Properties.GetAll", table, PROPERTIES, "GetAll", GLib.Variant("(s)", (ACCESSIBLE,))),
        ("GetChildAtIndex without its index", table, ACCESSIBLE, "GetChildAtIndex", None),
        ("GetChildAtIndex with a text", table, ACCESSIBLE, "GetChildAtIndex", GLib.Variant("(s)", ("0",))),
        ("Table.GetAccessibleAt short of its column", table, TABLE, "GetAccessibleAt", GLib.Variant("(i)", (0,))),
    ]
    wrong = []
    for name, obj, interface, member, arguments in malformed:
        try:
            answer = call(obj, interface, member, arguments)
            wrong.append(f"{name}: answered {answer}, expected a D-Bus error")
        except GLib.Error as error:
            if not Gio.DBusError.is_remote_error(error):
                wrong.append(f"{name}: {error.message}")
        try:
            rows = table_rows()
        except GLib.Error as error:
            return wrong + [f"vov stopped answering after {name}: {error.message}"]
        if rows != 5:
            wrong.append(f"after {name}, the table says it has {rows} rows")
    return wrong


def read_day():
    """The charts of the day window, as a screen reader finds them, or why there are none."""
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [app for app in desktop if app is not None and app.name == "vov"]
    if len(apps) != 1:
        return None, f"{len(apps)} applications named vov on the bus"
    windows = [w for w in apps[0]
               if w is not None and w.name == DAY_NAME and w.getState().contains(pyatspi.STATE_SHOWING)]
    if len(windows) != 1:
        return None, f"{len(windows)} showing windows named {DAY_NAME}"
    charts = pyatspi.findAllDescendants(windows[0], lambda o: o.getRole() == pyatspi.ROLE_CHART)
    return {
        "charts": [chart.name for chart in charts],
        "focused": [chart.name for chart in charts if chart.getState().contains(pyatspi.STATE_FOCUSED)],
    }, ""


def check_day(texts):
    expected = {"charts": texts, "focused": texts[:1]}
    deadline = time.monotonic() + 10
    while True:
        try:
            found, reason = read_day()
        except Exception as error:  # the window may come and go meanwhile
            found, reason = None, f"{type(error).__name__}: {error}"
        if found == expected:
            return
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if found is None:
        print(f"FAIL: {reason}")
    else:
        for key, value in expected.items():
            if found[key] != value:
                print(f"FAIL: {key}: found {found[key]!r}, expected {value!r}")
    sys.exit(1)


def main():
    if sys.argv[1:2] == ["--day"]:
        check_day(sys.argv[2:])
        return
    if sys.argv[1:] == ["--malformed"]:
        wrong = send_malformed_calls()
        for answer in wrong:
            print(f"FAIL: {answer}")
        sys.exit(1 if wrong else 0)
    if sys.argv[1:] == ["--hostile"]:
        wrong = ask_hostile_questions()
        for answer in wrong:
            print(f"FAIL: {answer}")
        sys.exit(1 if wrong else 0)
    if len(sys.argv) != 13:
        sys.exit(__doc__)
    expected = {
        "table name": TABLE_NAME,
        "rows x columns": (5, 2),
        "children": 10,
        "cells": sys.argv[3:],
        "focused": [(int(sys.argv[1]), int(sys.argv[2]))],
    }
    deadline = time.monotonic() + 10
    while True:
        try:
            found, reason = read_window()
        except Exception as error:  # the window or the program may come and go meanwhile
            found, reason = None, f"{type(error).__name__}: {error}"
        if found == expected:
            return
        if time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if found is None:
        print(f"FAIL: {reason}")
    else:
        for key, value in expected.items():
            if found[key] != value:
                print(f"FAIL: {key}: found {found[key]!r}, expected {value!r}")
    sys.exit(1)


if __name__ == "__main__":
    main()
