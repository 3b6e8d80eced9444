"""Another client holding the pointer in an active grab confined to a small
window: under such a grab the game's warps stop at the window's edge without
a word. Run with DISPLAY set:

    python3 pointer_grab.py X Y W H

Prints "grabbed" once the grab holds and keeps it until standard input
closes; the grab ends with the connection.
"""

import ctypes
import sys
import time


class SetWindowAttributes(ctypes.Structure):
    _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("cursor", ctypes.c_ulong)]


def main(x, y, w, h):
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XCreateWindow.restype = ctypes.c_ulong
    xlib.XCreateWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(SetWindowAttributes)]
    xlib.XMapRaised.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_int, ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("pointer_grab: cannot open the display")
    input_only, override_redirect_flag = 2, 1 << 9
    attributes = SetWindowAttributes(override_redirect=1)
    window = xlib.XCreateWindow(display, xlib.XDefaultRootWindow(display), x, y, w, h, 0, 0,
                                input_only, None, override_redirect_flag,
                                ctypes.byref(attributes))
    xlib.XMapRaised(display, window)
    xlib.XSync(display, 0)
    button_press, button_release, pointer_motion = 1 << 2, 1 << 3, 1 << 6
    grab_async, grab_success = 1, 0
    deadline = time.monotonic() + 5
    while True:
        result = xlib.XGrabPointer(display, window, 0,
                                   button_press | button_release | pointer_motion,
                                   grab_async, grab_async, window, 0, 0)
        if result == grab_success:
            break
        if time.monotonic() > deadline:
            sys.exit(f"pointer_grab: the grab was refused ({result})")
        time.sleep(0.02)
    xlib.XSync(display, 0)
    print("grabbed", flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main(*(int(a) for a in sys.argv[1:5]))
