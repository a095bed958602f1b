#!/usr/bin/python3
"""A small StatusNotifier panel for the end-to-end test on KWin.

    sni_host.py serve [--slow-first-answer SECONDS] [--host-after-first-answer SECONDS]
        Owns org.kde.StatusNotifierWatcher, registers itself as the host, as a panel's
        system tray does, and runs until SIGTERM or SIGINT. It keeps the list of items
        and drops an item whose bus name goes away. As a panel of a loaded or still
        starting session: --slow-first-answer gives the first answer to whether a host is
        registered only after SECONDS (answering everything else meanwhile);
        --host-after-first-answer registers the host only SECONDS after that first answer.
    sni_host.py items
        Prints the registered items, one "BUS_NAME OBJECT_PATH" line each.
    sni_host.py activate BUS_NAME OBJECT_PATH
        Activate(0, 0) on the item: a left click on its icon.
    sni_host.py menu BUS_NAME OBJECT_PATH
        Prints the item's menu, one "ID<TAB>LABEL" line per visible entry.
    sni_host.py click BUS_NAME OBJECT_PATH LABEL
        Clicks the menu entry so labelled.
    sni_host.py checked BUS_NAME OBJECT_PATH LABEL
        Prints 1 when the menu entry so labelled is checked, 0 when it is not.
    sni_host.py icon BUS_NAME OBJECT_PATH FOLDER
        Writes each of the item's icon pixmaps (IconPixmap), as a panel receives them, into
        FOLDER as icon-WIDTHxHEIGHT.png (with ImageMagick's convert), and prints their sizes,
        one "WIDTH HEIGHT" line each.
    sni_host.py tooltip BUS_NAME OBJECT_PATH
        Prints the item's tooltip (ToolTip): its title, then its text on the next lines.

Each command but serve talks to the session bus of its environment and exits 0 on
success, 1 with a message on standard error otherwise.
"""

import os
import signal
import sys

import dbus
import dbus.service

WatcherName = "org.kde.StatusNotifierWatcher"
WatcherPath = "/StatusNotifierWatcher"
WatcherInterface = "org.kde.StatusNotifierWatcher"
ItemInterface = "org.kde.StatusNotifierItem"
MenuInterface = "com.canonical.dbusmenu"
PropertiesInterface = "org.freedesktop.DBus.Properties"
DefaultItemPath = "/StatusNotifierItem"

# Clients such as Qt read the properties through introspection, so they are declared here
# along with the methods and signals.
WatcherIntrospection = """<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem">
      <arg name="service" type="s" direction="in"/>
    </method>
    <method name="RegisterStatusNotifierHost">
      <arg name="service" type="s" direction="in"/>
    </method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered">
      <arg type="s"/>
    </signal>
    <signal name="StatusNotifierItemUnregistered">
      <arg type="s"/>
    </signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="values" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/>
      <arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect">
      <arg name="xml_data" type="s" direction="out"/>
    </method>
  </interface>
</node>
"""


def log(text):
    print(f"sni_host[{os.getpid()}]: {text}", file=sys.stderr, flush=True)


class Watcher(dbus.service.Object):
    """org.kde.StatusNotifierWatcher, with this process as its one host."""

    def __init__(self, bus, slow_first_answer=0.0, host_after_first_answer=None):
        super().__init__(bus, WatcherPath)
        self.bus = bus
        self.slow_first_answer = slow_first_answer
        self.host_after_first_answer = host_after_first_answer  # (seconds, host bus name)
        self.answered = False  # whether a host is registered, once
        self.items = []  # "bus_name/object/path", in order of registration
        self.hosts = []  # bus names of the registered hosts
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus",
                                "/org/freedesktop/DBus")

    # --- the watcher's methods and signals ---

    @dbus.service.method(WatcherInterface, in_signature="s", out_signature="",
                         sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names either its bus name (its object at the usual path) or its object
        # path (on the caller's connection).
        if service.startswith("/"):
            name, path = sender, service
        else:
            name, path = service, DefaultItemPath
        if not self.bus.name_has_owner(name):
            raise dbus.exceptions.DBusException(
                f"{name} is not on the bus", name="org.freedesktop.DBus.Error.InvalidArgs")
        item = name + path
        if item not in self.items:
            self.items.append(item)
            log(f"item registered: {item} (by {sender})")
            self.StatusNotifierItemRegistered(item)
            self.changed("RegisteredStatusNotifierItems")

    @dbus.service.method(WatcherInterface, in_signature="s", out_signature="",
                         sender_keyword="sender")
    def RegisterStatusNotifierHost(self, service, sender=None):
        # A host names its own bus name; anything else stands for the caller.
        known = service and not service.startswith("/") and self.bus.name_has_owner(service)
        self.add_host(service if known else sender)

    @dbus.service.signal(WatcherInterface, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WatcherInterface, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WatcherInterface, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.signal(WatcherInterface, signature="")
    def StatusNotifierHostUnregistered(self):
        pass

    # --- properties and introspection ---

    def properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(bool(self.hosts)),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PropertiesInterface, in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def Get(self, interface, name, reply, error):
        if interface not in (WatcherInterface, "") or name not in self.properties():
            error(dbus.exceptions.DBusException(
                f"no property {interface}.{name}", name="org.freedesktop.DBus.Error.UnknownProperty"))
            return
        if name != "IsStatusNotifierHostRegistered" or self.answered:
            reply(self.properties()[name])
            return
        self.answered = True
        from gi.repository import GLib

        def register_host(host):
            self.add_host(host)
            return False  # once

        def answer():
            log(f"first answer to whether a host is registered: {bool(self.hosts)}")
            reply(self.properties()[name])
            if self.host_after_first_answer:
                seconds, host = self.host_after_first_answer
                GLib.timeout_add(int(seconds * 1000), register_host, host)
            return False  # once

        if self.slow_first_answer:
            log(f"answering whether a host is registered in {self.slow_first_answer} s")
        GLib.timeout_add(int(self.slow_first_answer * 1000), answer)

    @dbus.service.method(PropertiesInterface, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface not in (WatcherInterface, ""):
            return dbus.Dictionary({}, signature="sv")
        return dbus.Dictionary(self.properties(), signature="sv")

    @dbus.service.method(PropertiesInterface, in_signature="ssv", out_signature="")
    def Set(self, interface, name, value):
        raise dbus.exceptions.DBusException(
            f"{interface}.{name} is read-only", name="org.freedesktop.DBus.Error.PropertyReadOnly")

    @dbus.service.signal(PropertiesInterface, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    @dbus.service.method("org.freedesktop.DBus.Introspectable", in_signature="", out_signature="s")
    def Introspect(self):
        return WatcherIntrospection

    # --- bookkeeping ---

    def changed(self, name):
        self.PropertiesChanged(WatcherInterface, {name: self.properties()[name]},
                               dbus.Array([], signature="s"))

    def add_host(self, name):
        if name in self.hosts:
            return
        self.hosts.append(name)
        log(f"host registered: {name}")
        self.StatusNotifierHostRegistered()
        self.changed("IsStatusNotifierHostRegistered")

    def name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for item in [i for i in self.items if i.split("/", 1)[0] in (name, old_owner)]:
            self.items.remove(item)
            log(f"item gone: {item}")
            self.StatusNotifierItemUnregistered(item)
            self.changed("RegisteredStatusNotifierItems")
        if name in self.hosts:
            self.hosts.remove(name)
            log(f"host gone: {name}")
            self.StatusNotifierHostUnregistered()
            self.changed("IsStatusNotifierHostRegistered")


def serve(options):
    import dbus.mainloop.glib
    from gi.repository import GLib

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()
    for number in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, number, loop.quit)

    host_name = f"org.kde.StatusNotifierHost-{os.getpid()}"
    host = dbus.service.BusName(host_name, bus, do_not_queue=True)
    host_later = options.get("--host-after-first-answer")
    watcher = Watcher(bus, options.get("--slow-first-answer", 0.0),
                      (host_later, host_name) if host_later is not None else None)
    if host_later is None:
        watcher.add_host(host_name)
    # The watcher's name last: whoever waits for it finds a host already registered.
    watcher_name = dbus.service.BusName(WatcherName, bus, do_not_queue=True)
    log("serving")
    loop.run()
    log("stopping")
    del watcher_name, host
    return 0


# --- the commands a test runs --------------------------------------------------------------


def session_bus():
    return dbus.SessionBus()


def registered_items(bus):
    watcher = bus.get_object(WatcherName, WatcherPath)
    items = watcher.Get(WatcherInterface, "RegisteredStatusNotifierItems",
                        dbus_interface=PropertiesInterface)
    result = []
    for item in items:
        name, slash, path = str(item).partition("/")
        result.append((name, slash + path if slash else DefaultItemPath))
    return result


def write_png(width, height, argb, folder):
    """An IconPixmap image, ARGB32 in network byte order, as a PNG file."""
    import subprocess

    rgba = bytearray(len(argb))
    rgba[0::4], rgba[1::4], rgba[2::4], rgba[3::4] = argb[1::4], argb[2::4], argb[3::4], argb[0::4]
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgba:-",
                    os.path.join(folder, f"icon-{width}x{height}.png")], input=bytes(rgba), check=True)


def menu_entries(bus, name, path, with_properties=False):
    item = bus.get_object(name, path)
    menu_path = item.Get(ItemInterface, "Menu", dbus_interface=PropertiesInterface)
    menu = bus.get_object(name, menu_path)
    menu.AboutToShow(dbus.Int32(0), dbus_interface=MenuInterface)
    _, layout = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                               dbus_interface=MenuInterface)
    entries = []
    for child in layout[2]:
        entry_id, properties = int(child[0]), child[1]
        if not properties.get("visible", True) or properties.get("type") == "separator":
            continue
        label = str(properties.get("label", "")).replace("_", "")
        entries.append((entry_id, label, properties) if with_properties else (entry_id, label))
    return menu, entries


def command(arguments):
    bus = session_bus()
    verb = arguments[0]
    if verb == "items" and len(arguments) == 1:
        for name, path in registered_items(bus):
            print(name, path)
    elif verb == "activate" and len(arguments) == 3:
        item = bus.get_object(arguments[1], arguments[2])
        item.Activate(dbus.Int32(0), dbus.Int32(0), dbus_interface=ItemInterface)
    elif verb == "menu" and len(arguments) == 3:
        _, entries = menu_entries(bus, arguments[1], arguments[2])
        for entry_id, label in entries:
            print(f"{entry_id}\t{label}")
    elif verb == "checked" and len(arguments) == 4:
        _, entries = menu_entries(bus, arguments[1], arguments[2], with_properties=True)
        states = [props.get("toggle-state", 0) for _, label, props in entries if label == arguments[3]]
        if not states:
            print(f"no menu entry {arguments[3]!r}", file=sys.stderr)
            return 1
        print(1 if int(states[0]) == 1 else 0)
    elif verb == "icon" and len(arguments) == 4:
        item = bus.get_object(arguments[1], arguments[2])
        pixmaps = item.Get(ItemInterface, "IconPixmap", dbus_interface=PropertiesInterface)
        for width, height, data in pixmaps:
            write_png(int(width), int(height), bytes(data), arguments[3])
            print(int(width), int(height))
    elif verb == "tooltip" and len(arguments) == 3:
        item = bus.get_object(arguments[1], arguments[2])
        _, _, title, text = item.Get(ItemInterface, "ToolTip", dbus_interface=PropertiesInterface)
        print(str(title))
        if text:
            print(str(text))
    elif verb == "click" and len(arguments) == 4:
        menu, entries = menu_entries(bus, arguments[1], arguments[2])
        ids = [entry_id for entry_id, label in entries if label == arguments[3]]
        if not ids:
            print(f"no menu entry {arguments[3]!r} in {entries}", file=sys.stderr)
            return 1
        menu.Event(dbus.Int32(ids[0]), "clicked", dbus.Int32(0, variant_level=1),
                   dbus.UInt32(0), dbus_interface=MenuInterface)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


def serve_options(arguments):
    """{"--option": seconds} from "--option SECONDS" pairs, or None when they are not such."""
    known = ("--slow-first-answer", "--host-after-first-answer")
    if len(arguments) % 2 or any(option not in known for option in arguments[::2]):
        return None
    try:
        return {option: float(value) for option, value in zip(arguments[::2], arguments[1::2])}
    except ValueError:
        return None


def main(arguments):
    if arguments[:1] == ["serve"] and serve_options(arguments[1:]) is not None:
        return serve(serve_options(arguments[1:]))
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        return command(arguments)
    except dbus.exceptions.DBusException as error:
        print(f"{error.get_dbus_name()}: {error.get_dbus_message()}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
