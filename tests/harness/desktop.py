"""A real X desktop for end-to-end tests: Xvfb, openbox, the game binary,
a real pointer (XTest) and screenshots read back exactly.

Every wait is on a condition with a bounded time-out; every process started
here is ended when the Desktop closes.
"""

import ctypes
import os
import signal
import subprocess
import tempfile
import time

from x_display import Screenshot, XDisplay

SURFACE_W, SURFACE_H = 256, 212
CLIENT_W, CLIENT_H = 276, 232

# Colours as (r, g, b).
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
LIGHT_GREEN = (0, 255, 0)
LIGHT_BLUE = (0, 0, 255)
LIGHT_RED = (255, 0, 0)
LIGHT_YELLOW = (255, 255, 0)
BARK_BROWN = (146, 73, 0)
OCHRE = (194, 121, 0)
GREY = (160, 160, 160)
FACE = (192, 192, 192)


class TimedOut(AssertionError):
    pass


def wait_for(what, condition, timeout=10.0, interval=0.02):
    """Polls condition() until it returns something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimedOut("timed out waiting for " + what)
        time.sleep(interval)


class Desktop:
    def __init__(self, window_manager=True, dpi=None, width=1024, height=768, depth=24,
                 screen=0, without=()):
        """screen, when not 0, is the X screen the desktop runs on (DISPLAY=:N.screen);
        the server's screens before it are 800 x 600, with nothing on them.
        without names extensions the server does not offer (RANDR)."""
        self.processes = []
        self.files = []
        self.screen = screen
        self.tmp = tempfile.TemporaryDirectory(prefix="marutawari-e2e-")
        read_end, write_end = os.pipe()
        screens = []
        for number in range(screen):
            screens += ["-screen", str(number), f"800x600x{depth}"]
        screens += ["-screen", str(screen), f"{width}x{height}x{depth}"]
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), *screens, "-nolisten", "tcp", "-noreset",
             *[arg for name in without for arg in ("-extension", name)]],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip() + (f".{screen}" if screen else "")
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        # Whatever a library caches stays with this desktop.
        self.env["XDG_CACHE_HOME"] = os.path.join(self.tmp.name, "cache")
        if dpi:
            self.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                      "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n"])
        if window_manager:
            self.start(["openbox", "--sm-disable"])
            wait_for("the window manager", lambda: b"window id" in self.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout)

    # -- processes --------------------------------------------------------
    def run(self, argv, check=True, env=None, **kw):
        return subprocess.run(argv, env=dict(self.env, **(env or {})), check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60, **kw)

    def stop_window_manager(self):
        """Stops the window manager (SIGSTOP); SIGCONT goes on. Stopped in the
        middle of a grab of the server, it would freeze every client, so it
        counts as stopped only once the server still answers another one."""
        manager = self.processes[1]
        for _ in range(20):
            manager.send_signal(signal.SIGSTOP)
            try:
                subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=2)
                return manager
            except subprocess.TimeoutExpired:
                manager.send_signal(signal.SIGCONT)
                time.sleep(0.2)
        raise RuntimeError("the window manager could not be stopped outside a grab of the server")

    def start(self, argv, env=None, **kw):
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        p = subprocess.Popen(argv, env=dict(self.env, **(env or {})), **kw)
        self.processes.append(p)
        return p

    def close(self):
        # Our own connection goes before the server does: Xlib ends a process
        # whose server went away.
        if getattr(self, "_x", None):
            self._x.close()
            self._x = None
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        for f in self.files:
            f.close()
        self.tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- the screen -------------------------------------------------------
    def x(self):
        """The tests' own connection to the display, opened on first use."""
        if getattr(self, "_x", None) is None:
            self._x = XDisplay(self.display)
        return self._x

    def screenshot(self):
        w, h = self.screen_size()
        shot = self.x().grab(0, 0, w, h)
        if shot is None:  # not 24-bit colour: ImageMagick converts any depth
            out = self.run(["import", "-window", "root", "-depth", "8", "rgb:-"]).stdout
            assert len(out) == w * h * 3, "unexpected screenshot size"
            shot = Screenshot(w, h, out)
        return shot

    def grab(self, x, y, w, h):
        """Part of the screen, fast; pixel (x, y) of the shot is screen (x, y).
        On a screen of another depth, the whole screen."""
        return self.x().grab(x, y, w, h) or self.screenshot()

    def screen_size(self):
        if not hasattr(self, "_size"):
            line = [l for l in self.run(["xwininfo", "-root"]).stdout.decode().splitlines()
                    if "geometry" in l][0]
            w, h = line.split()[-1].split("+")[0].split("x")
            self._size = (int(w), int(h))
        return self._size

    # -- the pointer ------------------------------------------------------
    def pointer_shape(self):
        """The pointer's current image as the X server shows it (XFixes)."""

        class CursorImage(ctypes.Structure):
            _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                        ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                        ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                        ("cursor_serial", ctypes.c_ulong),
                        ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                        ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

        xlib = ctypes.CDLL("libX11.so.6")
        xfixes = ctypes.CDLL("libXfixes.so.3")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        display = xlib.XOpenDisplay(self.display.encode())
        try:
            image = xfixes.XFixesGetCursorImage(display).contents
            pixels = tuple(image.pixels[i] for i in range(image.width * image.height))
            shape = (image.width, image.height, image.xhot, image.yhot, pixels)
            xlib.XFree(ctypes.addressof(image))
            return shape
        finally:
            xlib.XCloseDisplay(display)

    def move_pointer(self, x, y):
        self.x().move_pointer(x, y)

    def move_pointer_by(self, dx, dy):
        self.x().move_pointer_by(dx, dy)

    def click(self, button=1, repeat=1):
        self.run(["xdotool", "click", "--repeat", str(repeat), "--delay", "1", str(button)])

    def pointer(self):
        return self.x().pointer()


class Game:
    """The real marutawari binary on a Desktop."""

    def __init__(self, desktop, binary, env=None, scale=1, argv=None, cwd=None):
        """argv, when given, starts the game some other way (through a shell,
        say); it must end by executing the binary in the same process."""
        self.desktop = desktop
        self.scale = scale
        self.stderr_path = os.path.join(desktop.tmp.name, "stderr.txt")
        self.stderr = open(self.stderr_path, "wb")
        desktop.files.append(self.stderr)
        environment = {"SDL_AUDIODRIVER": "dummy"}
        environment.update(env or {})
        self.process = desktop.start(argv or [binary], env=environment, stderr=self.stderr,
                                     cwd=cwd)
        self.window = wait_for("the game's window", self._find_window, timeout=20)
        # The window is placed twice (the manager, then the game centres its
        # client area): the place is final once it stays and the title shows there.
        wait_for("the window's final place with the title screen", self._settled, timeout=15)

    def _settled(self):
        first = self.client_position()[:2]
        time.sleep(0.1)
        self.client = self.client_position()[:2]
        # Screen position of the surface's first drawable pixel.
        self.origin = (self.client[0] + 10 * self.scale, self.client[1] + 10 * self.scale)
        return first == self.client and self.title_shown(self.desktop.screenshot())

    def _find_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended with status {self.process.returncode} "
                                 f"before its window showed: {self.stderr_text()}")
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid)], check=False).stdout.split()
        return out[0].decode() if out else None

    def moved(self):
        """Takes the window's place anew, after the game moved it."""
        self.client = self.client_position()[:2]
        self.origin = (self.client[0] + 10 * self.scale, self.client[1] + 10 * self.scale)

    def client_position(self):
        info = self.desktop.run(["xwininfo", "-id", self.window]).stdout.decode()
        fields = dict(l.strip().split(":", 1) for l in info.splitlines() if ":" in l)
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    # -- coordinates ------------------------------------------------------
    def screen_of(self, x, y):
        """The screen point at the middle of surface pixel (x, y)."""
        return (self.origin[0] + x * self.scale + self.scale // 2,
                self.origin[1] + y * self.scale + self.scale // 2)

    def surface_pixel(self, shot, x, y):
        return shot.pixel(self.origin[0] + x * self.scale, self.origin[1] + y * self.scale)

    def client_pixel(self, shot, x, y):
        return shot.pixel(self.client[0] + x * self.scale, self.client[1] + y * self.scale)

    def colours_in(self, shot, left, top, right, bottom):
        found = {}
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                c = self.surface_pixel(shot, x, y)
                found[c] = found.get(c, 0) + 1
        return found

    def ink_columns(self, shot, colour, left, top, right, bottom):
        cols = [x for x in range(left, right + 1) for y in range(top, bottom + 1)
                if self.surface_pixel(shot, x, y) == colour]
        return (min(cols), max(cols)) if cols else None

    # -- what is on the screen --------------------------------------------
    def title_shown(self, shot):
        return (self.surface_pixel(shot, 180, 100) == BLACK and
                LIGHT_YELLOW in self.colours_in(shot, 7, 84, 120, 95) and
                LIGHT_RED in self.colours_in(shot, 200, 199, 255, 210))

    def play_field_shown(self, shot):
        return (self.surface_pixel(shot, 180, 100) == BARK_BROWN and
                self.surface_pixel(shot, 191, 100) == OCHRE)

    def falling(self, shot):
        return (self.surface_pixel(shot, 180, 100) == BLACK and
                LIGHT_GREEN in self.colours_in(shot, 120, 20, 240, 120) and
                LIGHT_YELLOW not in self.colours_in(shot, 7, 84, 120, 95))

    def result_shown(self, shot):
        return (LIGHT_GREEN in self.colours_in(shot, 0, 0, 100, 23) and
                LIGHT_BLUE in self.colours_in(shot, 0, 36, 60, 47) and
                WHITE in self.colours_in(shot, 0, 200, 130, 211))

    # -- input --------------------------------------------------------------
    def point_at(self, x, y):
        self.desktop.move_pointer(*self.screen_of(x, y))

    def click_at(self, x, y, button=1):
        self.point_at(x, y)
        self.desktop.click(button)

    def close_request(self):
        self.desktop.run(["wmctrl", "-i", "-c", self.window])

    def shot(self):
        """The window's client area, read as fast as the desktop can."""
        return self.desktop.grab(*self.client, CLIENT_W * self.scale, CLIENT_H * self.scale)

    # The game reads the pointer back right after it throws it, to see
    # whether another program's grab stopped the move; a hand that undid the
    # throw within that moment would make it think so. A player's hand takes
    # this long, which still leaves most of the 0.8 s before the next stroke.
    REACTION = 0.1

    def hold_on(self, x, y, until, timeout=30.0):
        """Keeps bringing the cursor back to surface (x, y) until until(shot).
        A look takes a few milliseconds, so each throw is undone REACTION
        after it is seen, long before the next stroke however loaded the
        machine. The throws seen, as the pointer's offsets from the point,
        are kept in `throws`."""
        target = self.screen_of(x, y)
        self.throws = []
        self.desktop.move_pointer(*target)
        seen = [None, 0.0]  # where a throw was seen, and when

        def step():
            at = self.desktop.pointer()
            if at == target:
                seen[0] = None
            elif seen[0] != at:
                seen[:] = at, time.monotonic()
                self.throws.append((at[0] - target[0], at[1] - target[1]))
            elif time.monotonic() - seen[1] >= self.REACTION:
                self.desktop.move_pointer(*target)
            shot = self.shot()
            return shot if until(shot) else None

        return wait_for("the held cursor's goal", step, timeout=timeout, interval=0.01)

    def exit_status(self, timeout=5.0):
        return self.process.wait(timeout=timeout)

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")
