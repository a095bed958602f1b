#!/usr/bin/python3
"""Reads VOV's window as a screen reader does, through AT-SPI, and checks it.

usage: atspi_reader.py ROW COLUMN CELL_0_0 CELL_0_1 ... CELL_4_1

Waits up to 10 s for the program "vov" to show a window named "VOV" holding a table
named "Relevés de la station météo" of 5 rows and 2 columns whose cells read the ten
texts given, row by row, and whose focused cell is the one at ROW, COLUMN (counted from
0). Prints what it found and exits 1 when that never comes.
"""

import sys
import time

import pyatspi

TABLE_NAME = "Relevés de la station météo"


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


def main():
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
