#!/usr/bin/python3
# A stand-in for a screen reader on the AT-SPI bus: registers for the text,
# caret, selection, state and focus events as a screen reader does, so that
# the programs on the bus send them, and on each caret move reads the line
# at the caret and the character count through the text interface. On
# SIGTERM it prints how many events came and how many characters they
# carried.
import signal
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

EVENTS = ["object:text-changed", "object:text-caret-moved", "object:text-selection-changed",
          "object:state-changed", "object:property-change", "object:children-changed", "focus:"]

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
address = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
    dbus_interface="org.a11y.Bus")
bus = dbus.bus.BusConnection(address)
registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
for event in EVENTS:
    try:
        registry.RegisterEvent(event, dbus.Array([], signature="s"), "",
                               dbus_interface="org.a11y.atspi.Registry")
    except dbus.DBusException:
        registry.RegisterEvent(event, dbus_interface="org.a11y.atspi.Registry")

counts = {}
carried = [0]
reads = [0]


def on_event(kind, detail1, detail2, any_data, properties=None, *rest, **keywords):
    member = keywords.get("member", "?")
    counts[member] = counts.get(member, 0) + 1
    if isinstance(any_data, str):
        carried[0] += len(any_data)
    if member == "TextCaretMoved":
        sender, path = keywords.get("sender"), keywords.get("path")
        try:
            target = bus.get_object(sender, path, introspect=False)
            # The line at the caret (ATSPI_TEXT_BOUNDARY_LINE_START) and the length.
            text = target.GetTextAtOffset(dbus.Int32(detail1), dbus.UInt32(5), dbus_interface="org.a11y.atspi.Text")
            reads[0] += len(text[0])
            target.Get("org.a11y.atspi.Text", "CharacterCount", dbus_interface="org.freedesktop.DBus.Properties")
        except dbus.DBusException:
            pass


bus.add_signal_receiver(on_event, dbus_interface="org.a11y.atspi.Event.Object", member_keyword="member",
                        sender_keyword="sender", path_keyword="path")
bus.add_signal_receiver(on_event, dbus_interface="org.a11y.atspi.Event.Focus", member_keyword="member",
                        sender_keyword="sender", path_keyword="path")

loop = GLib.MainLoop()


def stop(*_):
    print("a11y listener: events %s, characters carried %d, read at the caret %d"
          % (counts, carried[0], reads[0]), file=sys.stderr)
    loop.quit()


signal.signal(signal.SIGTERM, stop)
signal.signal(signal.SIGINT, stop)
loop.run()
