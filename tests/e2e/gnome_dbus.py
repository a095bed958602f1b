"""The D-Bus calls that gnome_e2e.sh makes on the session bus: GNOME Shell's Eval and
Screenshot, the tray (the AppIndicator extension's StatusNotifierWatcher), a
StatusNotifierItem and its com.canonical.dbusmenu menu.

usage: gnome_dbus.py COMMAND ARGS...
    eval JS                     runs JS in the shell; prints its value (a string as is, else JSON)
    screenshot FILE             the whole screen
    screenshot-area X Y W H FILE
    has-owner NAME              exit 0 if NAME has an owner on the bus
    owned PID                   the well-known names that PID owns on the bus, one a line
    items                       the watcher's registered items, one a line
    find-item PID               "BUS_NAME OBJECT_PATH ENTRY" of the registered item that PID owns
    props BUS PATH              the item's properties, NAME=VALUE lines
    activate BUS PATH           Activate(0, 0), what a host does on a left click
    menu BUS PATH               the menu's top-level entries: ID<TAB>TYPE<TAB>VISIBLE<TAB>LABEL
    click BUS PATH ID           Event(ID, "clicked", <int32 0>, 0) on the menu
Exit status: 0 done, 1 the call failed or nothing matched (reason on standard error), 2 usage.
"""

import inspect
import json
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

TIMEOUT_MS = 10_000
WATCHER = ("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher")
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(name, path, interface, method, args=None, reply=None):
    if not Gio.dbus_is_name(name) or not GLib.Variant.is_object_path(path):
        sys.exit(f"no such bus name or object path: '{name}' '{path}'")
    return bus.call_sync(name, path, interface, method, args,
                         GLib.VariantType.new(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, TIMEOUT_MS, None).unpack()


def bus_daemon(method, args, reply):
    return call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method, args, reply)[0]


def owner_pid(name):
    try:
        return bus_daemon("GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")
    except GLib.Error:
        return None  # gone meanwhile


def get_property(name, path, interface, prop):
    return call(name, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (interface, prop)), "(v)")[0]


def shell(method, args, reply):
    return call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", method, args, reply)


def cmd_eval(js):
    ok, out = shell("Eval", GLib.Variant("(s)", (js,)), "(bs)")
    if not ok:
        sys.exit(f"Eval failed: {out}")
    value = json.loads(out) if out else None
    print(value if isinstance(value, str) else json.dumps(value))


def screenshot(method, args):
    ok, used = call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                    "org.gnome.Shell.Screenshot", method, args, "(bs)")
    if not ok:
        sys.exit(f"{method} failed")
    print(used)


def cmd_screenshot(path):
    screenshot("Screenshot", GLib.Variant("(bbs)", (False, False, path)))


def cmd_screenshot_area(x, y, width, height, path):
    screenshot("ScreenshotArea", GLib.Variant("(iiiibs)", (int(x), int(y), int(width), int(height), False, path)))


def cmd_has_owner(name):
    sys.exit(0 if bus_daemon("NameHasOwner", GLib.Variant("(s)", (name,)), "(b)") else 1)


def cmd_owned(pid):
    for name in bus_daemon("ListNames", None, "(as)"):
        if not name.startswith(":") and owner_pid(name) == int(pid):
            print(name)


def registered_items():
    return get_property(*WATCHER, "RegisteredStatusNotifierItems")


def cmd_items():
    for item in registered_items():
        print(item)


def cmd_find_item(pid):
    # An entry is a bus name (the item at /StatusNotifierItem) or "BUS_NAME@OBJECT_PATH".
    for entry in registered_items():
        name, _, path = entry.partition("@")
        path = path or "/StatusNotifierItem"
        if Gio.dbus_is_name(name) and owner_pid(name) == int(pid):
            print(name, path, entry)
            return
    sys.exit(f"no registered item of pid {pid}")


def cmd_props(name, path):
    props = call(name, path, "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", (ITEM,)), "(a{sv})")[0]
    for key in sorted(props):
        value = props[key]
        if key == "ToolTip":  # (icon name, icon pixmaps, title, description): no pixels
            value = {"title": value[2], "description": value[3]}
        elif key.endswith("Pixmap"):
            value = [f"{width}x{height}" for width, height, _ in value]
        print(f"{key}={value}")


def cmd_activate(name, path):
    call(name, path, ITEM, "Activate", GLib.Variant("(ii)", (0, 0)))


def cmd_menu(name, path):
    menu = get_property(name, path, ITEM, "Menu")
    _, (_, _, children) = call(name, menu, MENU, "GetLayout", GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    for item_id, item_props, _ in children:
        print(f"{item_id}\t{item_props.get('type', 'standard')}\t{item_props.get('visible', True)}\t"
              f"{item_props.get('label', '')}")


def cmd_click(name, path, item_id):
    menu = get_property(name, path, ITEM, "Menu")
    call(name, menu, MENU, "Event",
         GLib.Variant("(isvu)", (int(item_id), "clicked", GLib.Variant("i", 0), 0)))


COMMANDS = {
    "eval": cmd_eval, "screenshot": cmd_screenshot, "screenshot-area": cmd_screenshot_area,
    "has-owner": cmd_has_owner, "owned": cmd_owned, "items": cmd_items, "find-item": cmd_find_item, "props": cmd_props,
    "activate": cmd_activate, "menu": cmd_menu, "click": cmd_click,
}

if __name__ == "__main__":
    command = COMMANDS.get(sys.argv[1] if len(sys.argv) > 1 else "")
    if not command or len(sys.argv) - 2 != len(inspect.signature(command).parameters):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    try:
        command(*sys.argv[2:])
    except GLib.Error as error:
        sys.exit(f"{sys.argv[1]}: {error.message}")
