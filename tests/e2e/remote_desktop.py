"""A hand on a headless GNOME Shell desktop: mutter's remote desktop D-Bus
interface, from one long-lived client (a session ends with its client).
Runs under Debian's python3, which has PyGObject. Reads lines from standard
input and answers each with "ok":

    rel DX DY          relative pointer motion
    button CODE 1|0    a button (evdev code) pressed or released
"""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"
SESSION = SERVICE + ".Session"


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None, reply=None):
        return bus.call_sync(SERVICE, path, interface, method, args,
                             GLib.VariantType(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, 5000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession",
                   reply="(o)").unpack()[0]
    call(session, SESSION, "Start")
    print("started", flush=True)
    for line in sys.stdin:
        words = line.split()
        if words[:1] == ["rel"]:
            call(session, SESSION, "NotifyPointerMotionRelative",
                 GLib.Variant("(dd)", (float(words[1]), float(words[2]))))
        elif words[:1] == ["button"]:
            call(session, SESSION, "NotifyPointerButton",
                 GLib.Variant("(ib)", (int(words[1]), words[2] == "1")))
        print("ok", flush=True)


if __name__ == "__main__":
    main()
