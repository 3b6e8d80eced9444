"""The X server's pointer, read and moved through Xlib in this process, with
no program started per call: fast enough to see when the game throws it."""

import ctypes
import threading
import time


class Pointer:
    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        u, i = ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)
        self.xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, u, u, i, i, i, i,
                                            ctypes.POINTER(ctypes.c_uint)]
        self.xlib.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                           ctypes.c_uint, ctypes.c_int, ctypes.c_int]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the X display {display}")
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def read(self):
        w, c = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy, mask = (ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(),
                              ctypes.c_uint())
        self.xlib.XQueryPointer(self.display, self.root, ctypes.byref(w), ctypes.byref(c),
                                ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx),
                                ctypes.byref(wy), ctypes.byref(mask))
        return x.value, y.value

    def move(self, point):
        self.xlib.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, *point)
        self.xlib.XFlush(self.display)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


class ThrowWatch:
    """Notes, about every half millisecond, each time the pointer leaves
    `target` (a throw): `throws` holds the wall times (time.time())."""

    def __init__(self, display, target):
        self.pointer = Pointer(display)
        self.target = tuple(target)
        self.throws = []
        self.running = True
        self.thread = threading.Thread(target=self._watch, daemon=True)
        self.thread.start()

    def _watch(self):
        was = self.pointer.read()
        while self.running:
            now = self.pointer.read()
            if now != was and was == self.target:
                self.throws.append(time.time())
            was = now
            time.sleep(0.0005)

    def stop(self):
        self.running = False
        self.thread.join(timeout=5)
        self.pointer.close()
        return self.throws
