"""One Xlib connection of the tests' own, through ctypes: screen reads and a
hand (the pointer through XTest) without a process per call. Spawning
`import` or `xdotool` costs tens of milliseconds, and far more on a loaded
machine, where a player has 0.8 s between strokes to see a throw and bring
the cursor back."""

import ctypes


class Screenshot:
    """Pixels of part of the screen, addressed in screen coordinates: (x, y)
    is the shot's top left corner."""

    def __init__(self, width, height, rgb, x=0, y=0):
        self.width, self.height, self.rgb = width, height, rgb
        self.x, self.y = x, y

    def pixel(self, x, y):
        """(r, g, b) at screen point (x, y); None outside the shot."""
        x -= self.x
        y -= self.y
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def points_of(self, colour, left, top, right, bottom):
        """Every screen point of `colour` in the box (edges included), found
        by searching each row's bytes rather than pixel by pixel."""
        needle = bytes(colour)
        x0, x1 = max(left - self.x, 0), min(right - self.x + 1, self.width)
        found = []
        if x0 >= x1:
            return found
        for row in range(max(top - self.y, 0), min(bottom - self.y + 1, self.height)):
            start = (row * self.width + x0) * 3
            line = self.rgb[start:start + (x1 - x0) * 3]
            i = line.find(needle)
            while i >= 0:
                if i % 3 == 0:
                    found.append((self.x + x0 + i // 3, self.y + row))
                i = line.find(needle, i + 1)
        return found


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong),
                ("blue_mask", ctypes.c_ulong)]


ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_IGNORE_ERRORS = ERROR_HANDLER(lambda _display, _event: 0)


class XDisplay:
    """A connection to one X display: XGetImage for pixels, XQueryPointer for
    where the pointer is, XTest for moving it as a mouse does."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        lib = self.lib
        # A window that went away answers with an error, which must not end
        # the test process as Xlib's default handler would. The handler is
        # the process's, for every connection: set once, and kept for good.
        lib.XSetErrorHandler.argtypes = [ERROR_HANDLER]
        lib.XSetErrorHandler(_IGNORE_ERRORS)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XDefaultScreen.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        pointer_u, pointer_i = ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)
        lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, pointer_u, pointer_u,
                                      pointer_i, pointer_i, pointer_i, pointer_i,
                                      ctypes.POINTER(ctypes.c_uint)]
        lib.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_int, ctypes.c_int]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                                           ctypes.c_int, ctypes.c_ulong]
        self.display = lib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open the display " + display)
        # The screen the display's name picks (":N.S"), where the pointer is
        # read and moved.
        self.screen = lib.XDefaultScreen(self.display)
        self.root = lib.XDefaultRootWindow(self.display)

    def grab(self, x, y, w, h, drawable=None, at=None):
        """Pixels (x, y, w, h) of the root window, or of `drawable` shown with
        its corner at screen point `at`. None when the drawable is gone or the
        screen keeps its pixels in another format than 24-bit colour."""
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        image_p = self.lib.XGetImage(self.display, drawable or self.root, x, y, w, h,
                                     all_planes, z_pixmap)
        if not image_p:
            self.lib.XSync(self.display, 0)
            return None
        image = image_p.contents
        try:
            if (image.depth != 24 or image.bits_per_pixel != 32 or image.byte_order != 0
                    or (image.red_mask, image.green_mask, image.blue_mask)
                    != (0xFF0000, 0xFF00, 0xFF)):
                return None
            stride = image.bytes_per_line
            raw = ctypes.string_at(image.data, stride * h)
        finally:
            # The image and its pixels were allocated by Xlib: free both.
            self.lib.XFree(ctypes.c_void_p(image.data))
            self.lib.XFree(ctypes.cast(image_p, ctypes.c_void_p))
        if stride != 4 * w:
            raw = b"".join(raw[row * stride:row * stride + 4 * w] for row in range(h))
        # Little-endian B, G, R, pad to R, G, B.
        rgb = bytearray(w * h * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        if at is not None:
            x, y = at
        return Screenshot(w, h, bytes(rgb), x, y)

    def _query_pointer(self):
        child, root = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        mask = ctypes.c_uint()
        on_this_screen = self.lib.XQueryPointer(
            self.display, self.root, ctypes.byref(root), ctypes.byref(child), ctypes.byref(x),
            ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy), ctypes.byref(mask))
        return (x.value, y.value), bool(on_this_screen)

    def pointer(self):
        """Where the X server has the pointer, on the root window."""
        return self._query_pointer()[0]

    def move_pointer(self, x, y):
        """The pointer to (x, y), as `xdotool mousemove` moves it; returns once
        the server has done it."""
        # XTest moves the pointer only on the screen it is on; a warp takes
        # it to this one first, as xdotool does.
        if not self._query_pointer()[1]:
            self.lib.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, x, y)
        self.xtst.XTestFakeMotionEvent(self.display, self.screen, x, y, 0)
        self.lib.XSync(self.display, 0)

    def move_pointer_by(self, dx, dy, repeat=1):
        """`repeat` moves of (dx, dy), sent together as a fast mouse reports
        them, within a millisecond."""
        for _ in range(repeat):
            self.xtst.XTestFakeRelativeMotionEvent(self.display, dx, dy, 0)
        self.lib.XSync(self.display, 0)

    def close(self):
        if self.display:
            self.lib.XCloseDisplay(self.display)
            self.display = None
