"""A hand on a headless GNOME Shell desktop: mutter's remote desktop D-Bus
interface, from one long-lived client (a session ends with its client).
Runs under Debian's python3, which has PyGObject. Reads lines from standard
input and answers each with "ok":

    rel DX DY [N]      relative pointer motion, N times at once (all sent
                       before any answer is awaited, as a fast mouse or a
                       remote desktop batches them)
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
            motion = GLib.Variant("(dd)", (float(words[1]), float(words[2])))
            repeat = int(words[3]) if len(words) > 3 else 1
            if repeat == 1:
                call(session, SESSION, "NotifyPointerMotionRelative", motion)
            else:
                burst(bus, session, motion, repeat)
        elif words[:1] == ["button"]:
            call(session, SESSION, "NotifyPointerButton",
                 GLib.Variant("(ib)", (int(words[1]), words[2] == "1")))
        print("ok", flush=True)


def burst(bus, session, motion, repeat):
    """`repeat` motions sent together; returns once mutter answered all."""
    loop = GLib.MainLoop()
    left = [repeat]

    def answered(source, result):
        source.call_finish(result)
        left[0] -= 1
        if left[0] == 0:
            loop.quit()

    for _ in range(repeat):
        bus.call(SERVICE, session, SESSION, "NotifyPointerMotionRelative", motion, None,
                 Gio.DBusCallFlags.NONE, 5000, None, answered)
    loop.run()


if __name__ == "__main__":
    main()
