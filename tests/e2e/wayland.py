"""A Wayland desktop for end-to-end tests: weston nested in Xvfb, with the
game reaching it through Xwayland, as most Linux desktops run it today.

The player's hand is the pointer of the outer Xvfb: weston's window there
turns its motion into Wayland pointer motion, relative motion included, so
xdotool on the outer display moves the mouse as a hand would. Screens are
read from the outer display, where weston shows what it composes. Every
wait is bounded; every process started here ends with the desktop.
"""

import os
import re
import shutil
import socket
import subprocess
import tempfile
import time
from collections import namedtuple

from desktop import BLACK, LIGHT_RED, Desktop, TimedOut, wait_for
from required import started_or_skipped
from x_display import Screenshot, XDisplay

OUTPUT_W, OUTPUT_H = 1024, 640
MUTTER_W, MUTTER_H = 1024, 768


class CompositorUnavailable(Exception):
    """The compositor cannot start on this machine at all."""


def desktop_for(test, rig, name):
    """The desktop `rig` starts, closed after `test`. The test is skipped
    where the compositor cannot start, unless MARUTAWARI_REQUIRE_WAYLAND says
    it must run."""
    return started_or_skipped(test, rig, CompositorUnavailable, "MARUTAWARI_REQUIRE_WAYLAND",
                              f"{name} cannot start on this machine")


class NestedWeston(Desktop):
    def __init__(self):
        if shutil.which("weston") is None or shutil.which("Xwayland") is None:
            raise CompositorUnavailable("weston or Xwayland is not installed "
                                    "(scripts/install-deps installs them)")
        # The outer display is larger than weston's window, so a hand lifted
        # off weston's window can be set down elsewhere.
        super().__init__(window_manager=False, width=OUTPUT_W + 256, height=OUTPUT_H + 128)
        self.outer_env = dict(self.env)
        runtime = os.path.join(self.tmp.name, "runtime")
        os.mkdir(runtime, 0o700)
        self.log_path = os.path.join(self.tmp.name, "weston.log")
        log = open(self.log_path, "wb")
        self.files.append(log)
        socket = "marutawari-" + str(os.getpid())
        weston = self.start(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={OUTPUT_W}",
             f"--height={OUTPUT_H}", "--xwayland", f"--socket={socket}", "--no-config"],
            env={"XDG_RUNTIME_DIR": runtime}, stdout=log, stderr=log)

        def xwayland_display():
            if weston.poll() is not None:
                raise CompositorUnavailable(f"weston ended with status {weston.returncode}: "
                                        + self.weston_log()[-600:])
            found = re.search(r"xserver listening on display (:\d+)", self.weston_log())
            return found.group(1) if found else None

        try:
            inner = wait_for("weston's Xwayland display", xwayland_display, timeout=20)
        except TimedOut as e:
            raise CompositorUnavailable(f"{e}: {self.weston_log()[-600:]}")
        self.use_xwayland(inner, runtime)
        # The pointers line up from weston's corner.
        self.move_pointer(0, 0)

    def use_xwayland(self, inner, runtime):
        """From here on programs run on weston's Xwayland, once it answers."""
        self.env = dict(self.outer_env, DISPLAY=inner, XDG_RUNTIME_DIR=runtime)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.inner_display = inner
        # Xwayland starts on the first X client; wait until it answers.
        wait_for("Xwayland", lambda: self.run(["xwininfo", "-root"], check=False,
                                              timeout=10).returncode == 0, timeout=30)
        self._size = (OUTPUT_W, OUTPUT_H)

    def weston_log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def run(self, argv, check=True, env=None, timeout=60, **kw):
        return subprocess.run(argv, env=dict(self.env, **(env or {})), check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                              **kw)

    def run_outer(self, argv):
        return subprocess.run(argv, env=self.outer_env, check=True, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)

    # -- the screen and the hand: Desktop's, on the outer display, where weston
    # shows what it composes and takes the pointer's motion from --------------
    def click(self, button=1, repeat=1):
        self.run_outer(["xdotool", "click", "--repeat", str(repeat), "--delay", "1",
                        str(button)])

    def move_pointer_by(self, dx, dy, repeat=1):
        """A move of the mouse, or `repeat` of them at once. Motion reaches
        weston only inside its window, so where the moves would leave it the
        hand is lifted first."""
        x, y = self.pointer()
        if not (0 <= x + dx * repeat < OUTPUT_W and 0 <= y + dy * repeat < OUTPUT_H):
            self.lift_hand()
        self.x().move_pointer_by(dx, dy, repeat)

    def lift_hand(self):
        """Lifts the mouse off the desk and sets it down in the middle: the
        pointer leaves weston's window and comes back without any motion
        weston would pass on."""
        self.move_pointer(OUTPUT_W + 128, OUTPUT_H + 64)
        self.move_pointer(OUTPUT_W // 2, OUTPUT_H // 2)


def free_port():
    """A TCP port on the loopback interface that nothing listens on now."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RemoteWeston(NestedWeston):
    """weston's remote desktop backend, viewed and driven by an RDP client
    (xfreerdp) on an Xvfb, which is the player's machine. The client sends
    the pointer's positions, not its motion: the hand is an absolute pointer,
    as in remote desktops, virtual machines with mouse integration and
    tablets. The client's window shows weston's desktop at the outer
    display's corner, so the hand moves there; the screen comes through the
    RDP codecs a little off in colour, so shots come from the game's window."""

    # A player with such a pointer points where the crosshair should be.
    hand_points = True

    def __init__(self):
        for tool in ("weston", "Xwayland", "xfreerdp", "openssl"):
            if shutil.which(tool) is None:
                raise CompositorUnavailable(f"{tool} is not installed "
                                            "(scripts/install-deps installs it)")
        Desktop.__init__(self, window_manager=False, width=OUTPUT_W + 256,
                         height=OUTPUT_H + 128)
        self.outer_env = dict(self.env)
        runtime = os.path.join(self.tmp.name, "runtime")
        os.mkdir(runtime, 0o700)
        cert, key = (os.path.join(self.tmp.name, name) for name in ("cert.pem", "key.pem"))
        self.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                  "-subj", "/CN=localhost", "-keyout", key, "-out", cert])
        self.log_path = os.path.join(self.tmp.name, "weston.log")
        client_log = os.path.join(self.tmp.name, "xfreerdp.log")
        # Another program may take the free port before weston binds it: then
        # weston ends, and another port is tried.
        for attempt in range(3):
            log = open(self.log_path, "wb")
            self.files.append(log)
            port = free_port()
            weston = self.start(
                ["weston", "--backend=rdp-backend.so", f"--rdp-tls-cert={cert}",
                 f"--rdp-tls-key={key}", "--address=127.0.0.1", f"--port={port}",
                 f"--width={OUTPUT_W}", f"--height={OUTPUT_H}", "--xwayland",
                 f"--socket=marutawari-{os.getpid()}-{attempt}", "--no-config"],
                env={"XDG_RUNTIME_DIR": runtime}, stdout=log, stderr=log)

            def listening():
                if weston.poll() is not None:
                    return "ended"
                # The backend listens on the port before Xwayland's module loads.
                found = re.search(r"xserver listening on display (:\d+)", self.weston_log())
                return found.group(1) if found else None

            try:
                inner = wait_for("weston's RDP backend and Xwayland display", listening,
                                 timeout=30)
            except TimedOut as e:
                raise CompositorUnavailable(f"{e}: {self.weston_log()[-600:]}")
            if inner != "ended":
                break
        else:
            raise CompositorUnavailable("weston's RDP backend did not start: "
                                        + self.weston_log()[-600:])
        out = open(client_log, "wb")
        self.files.append(out)
        client = self.start(["xfreerdp", f"/v:127.0.0.1:{port}", "/cert:ignore", "/sec:tls",
                             f"/size:{OUTPUT_W}x{OUTPUT_H}", "-grab-keyboard",
                             "/log-level:WARN"], stdout=out, stderr=out)

        def connected():
            if weston.poll() is not None:
                raise CompositorUnavailable(f"weston ended with status {weston.returncode}: "
                                            + self.weston_log()[-600:])
            if client.poll() is not None:
                with open(client_log, "rb") as f:
                    raise CompositorUnavailable(f"xfreerdp ended with status "
                                                f"{client.returncode}: "
                                                + f.read().decode(errors="replace")[-600:])
            return "xf_peer_activate" in self.weston_log()

        try:
            wait_for("the RDP client's session", connected, timeout=30)
        except TimedOut as e:
            raise CompositorUnavailable(f"{e}: {self.weston_log()[-600:]}")
        self.use_xwayland(inner, runtime)
        self.xlib = XDisplay(inner)
        self.game_window = None

    def close(self):
        if hasattr(self, "xlib"):
            self.xlib.close()
        super().close()

    def move_pointer_by(self, dx, dy, repeat=1):
        """A move of the hand; the client sends where it ends, wherever that
        is on weston's desktop."""
        self.x().move_pointer_by(dx, dy, repeat)

    def hand(self):
        """Where the hand is: the outer pointer, on weston's desktop."""
        return self.x().pointer()


class HeadlessMutter(Desktop):
    """GNOME's compositor, mutter, headless with one virtual monitor, and
    Xwayland for the game. The hand is mutter's remote desktop interface:
    relative motion and buttons, as a mouse gives them. Rootless Xwayland
    cannot read the root window, so shots come from the game's window."""

    SYSTEM_PYTHON = "/usr/bin/python3"  # Debian's, with PyGObject

    def __init__(self):
        if shutil.which("mutter") is None or shutil.which("dbus-daemon") is None:
            raise CompositorUnavailable("mutter or dbus-daemon is not installed "
                                    "(scripts/install-deps installs them)")
        if subprocess.run([self.SYSTEM_PYTHON, "-c", "from gi.repository import Gio"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
            raise CompositorUnavailable("PyGObject (python3-gi) is not installed")
        self.processes, self.files = [], []
        self.tmp = tempfile.TemporaryDirectory(prefix="marutawari-e2e-")
        runtime = os.path.join(self.tmp.name, "runtime")
        os.mkdir(runtime, 0o700)
        bus = os.path.join(runtime, "bus")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime,
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus)
        for name in ("WAYLAND_DISPLAY", "DISPLAY", "XAUTHORITY"):
            self.env.pop(name, None)
        self.start(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus])
        wait_for("the session bus", lambda: os.path.exists(bus), timeout=10)
        self.log_path = os.path.join(self.tmp.name, "mutter.log")
        log = open(self.log_path, "wb")
        self.files.append(log)
        mutter = self.start(["mutter", "--headless", "--wayland", "--virtual-monitor",
                             f"{MUTTER_W}x{MUTTER_H}", "--wayland-display",
                             "marutawari-" + str(os.getpid())], stdout=log, stderr=log)

        def x_display():
            if mutter.poll() is not None:
                raise CompositorUnavailable(f"mutter ended with status {mutter.returncode}: "
                                        + self.compositor_log()[-600:])
            found = re.search(r"Using public X11 display (:\d+)", self.compositor_log())
            auth = [f for f in os.listdir(runtime) if f.startswith(".mutter-Xwaylandauth")]
            return (found.group(1), os.path.join(runtime, auth[0])) if found and auth else None

        try:
            display, auth = wait_for("mutter's Xwayland display", x_display, timeout=30)
        except TimedOut as e:
            raise CompositorUnavailable(f"{e}: {self.compositor_log()[-600:]}")
        self.display = display
        self.env.update(DISPLAY=display, XAUTHORITY=auth)
        wait_for("Xwayland", lambda: self.run(["xwininfo", "-root"], check=False,
                                              timeout=10).returncode == 0, timeout=30)
        self._size = (MUTTER_W, MUTTER_H)
        self.hand = self.start([self.SYSTEM_PYTHON, os.path.join(os.path.dirname(__file__),
                                                                  "remote_desktop.py")],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.files += [self.hand.stdin, self.hand.stdout]
        if self.hand.stdout.readline().strip() != b"started":
            raise CompositorUnavailable("mutter's remote desktop session did not start")
        old = os.environ.get("XAUTHORITY")
        os.environ["XAUTHORITY"] = auth  # Xlib reads it when it opens the display
        try:
            self.xlib = XDisplay(display)
        finally:
            if old is None:
                os.environ.pop("XAUTHORITY")
            else:
                os.environ["XAUTHORITY"] = old
        self.game_window = None

    def compositor_log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def close(self):
        if hasattr(self, "xlib"):
            self.xlib.close()
        super().close()

    def run(self, argv, check=True, env=None, timeout=60, **kw):
        return subprocess.run(argv, env=dict(self.env, **(env or {})), check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout,
                              **kw)

    def tell(self, line):
        self.hand.stdin.write(line.encode() + b"\n")
        self.hand.stdin.flush()
        if self.hand.stdout.readline().strip() != b"ok":
            raise RuntimeError("mutter's remote desktop session ended")

    # -- the screen: the game's window ----------------------------------------
    def screenshot(self):
        if self.game_window is None:
            out = self.run(["xdotool", "search", "--onlyvisible", "--class", "marutawari"],
                           check=False).stdout.split()
            if not out:
                return Screenshot(0, 0, b"")
            self.game_window = int(out[-1])
        info = self.run(["xwininfo", "-id", str(self.game_window)]).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        self.window_at = (int(fields["Absolute upper-left X"]),
                          int(fields["Absolute upper-left Y"]))
        return self.grab(*self.window_at, int(fields["Width"]), int(fields["Height"]))

    def grab(self, x, y, w, h):
        if self.game_window is None or not hasattr(self, "window_at"):
            return self.screenshot()
        # The window does not move once placed: its corner is known.
        shot = self.xlib.grab(0, 0, w, h, drawable=self.game_window, at=self.window_at)
        return shot or Screenshot(0, 0, b"")

    # -- the hand ---------------------------------------------------------------
    def move_pointer(self, x, y):
        # Into the corner, where the pointer stops, then out to the point;
        # over an X window the pointer has arrived once Xwayland has it.
        self.tell(f"rel {-4 * MUTTER_W} {-4 * MUTTER_H}")
        self.tell(f"rel {x} {y}")
        try:
            wait_for("the pointer's arrival", lambda: self.pointer() == (x, y), timeout=2)
        except TimedOut:
            pass

    def move_pointer_by(self, dx, dy, repeat=1):
        self.tell(f"rel {dx} {dy} {repeat}")

    def click(self, button=1, repeat=1):
        code = {1: 272, 2: 274, 3: 273}[button]
        for _ in range(repeat):
            self.tell(f"button {code} 1")
            self.tell(f"button {code} 0")

    def pointer(self):
        return self.xlib.pointer()


# Rootless Xwayland shows no root window: shots come from the game's window.
RemoteWeston.screenshot = HeadlessMutter.screenshot
RemoteWeston.grab = HeadlessMutter.grab


# -- the kept cursor, as the player sees it over the window ----------------
OVERLAY_INK = (255, 0, 255)
LABEL_INK = (255, 255, 255)
DIGITS = ((7, 5, 5, 5, 7), (2, 6, 2, 2, 7), (7, 1, 7, 4, 7), (7, 1, 7, 1, 7), (5, 5, 7, 1, 1),
          (7, 4, 7, 1, 7), (7, 4, 7, 5, 7), (7, 1, 1, 1, 1), (7, 5, 7, 5, 7), (7, 5, 7, 1, 7))


def overlay_ink(game, shot):
    """The overlay's magenta pixels over the window, in screen pixels."""
    cx, cy = game.client
    return shot.points_of(OVERLAY_INK, cx, cy, cx + 275, cy + 231)


def find_kept_cursor(game, shot):
    """Where the overlay shows the kept cursor, in screen pixels (scale 1):
    the crosshair's centre, or, from an arrow on the surface's edge, its tip
    plus the distance printed behind it along its direction. None when no
    overlay is drawn."""
    ink = overlay_ink(game, shot)
    if not ink:
        return None
    mx = sum(x for x, _ in ink) / len(ink)
    my = sum(y for _, y in ink) / len(ink)
    centre = (round(mx), round(my))
    if all(x == centre[0] or y == centre[1] for x, y in ink):
        return centre, True
    tip = max(ink, key=lambda p: (p[0] - mx) ** 2 + (p[1] - my) ** 2)
    left, top = game.origin
    right, bottom = left + 255, top + 211
    # On an edge (not a corner) the arrow points straight out of it.
    on_x_edge = tip[0] <= left or tip[0] >= right
    on_y_edge = tip[1] <= top or tip[1] >= bottom
    if on_x_edge and not on_y_edge:
        tx, ty = (1.0 if tip[0] >= right else -1.0), 0.0
    elif on_y_edge and not on_x_edge:
        tx, ty = 0.0, (1.0 if tip[1] >= bottom else -1.0)
    else:
        dx, dy = tip[0] - mx, tip[1] - my
        length = (dx * dx + dy * dy) ** 0.5
        tx, ty = dx / length, dy / length
    tip = (min(max(tip[0], left), right), min(max(tip[1], top), bottom))
    distance = read_label(shot, (tip[0] - tx * 20, tip[1] - ty * 20))
    if distance is None:
        return None
    return (round(tip[0] + tx * distance), round(tip[1] + ty * distance)), False


def read_label(shot, centre):
    """The number in white on black the overlay prints about `centre`."""
    # Longest first: a shorter number fits inside a longer one's box.
    for digits in (3, 2, 1):
        w, h = digits * 4 - 1, 5
        for oy in range(-3, 4):
            for ox in range(-3, 4):
                x0 = round(centre[0]) - w // 2 + ox
                y0 = round(centre[1]) - h // 2 + oy
                value = _decode(shot, x0, y0, digits)
                if value is not None:
                    return value
    return None


def _decode(shot, x0, y0, digits):
    w = digits * 4 - 1
    for x in range(x0 - 1, x0 + w + 1):
        if shot.pixel(x, y0 - 1) != (0, 0, 0) or shot.pixel(x, y0 + 5) != (0, 0, 0):
            return None
    for y in range(y0, y0 + 5):
        if shot.pixel(x0 - 1, y) != (0, 0, 0) or shot.pixel(x0 + w, y) != (0, 0, 0):
            return None
    value = 0
    for d in range(digits):
        rows = []
        for row in range(5):
            bits = 0
            for col in range(3):
                c = shot.pixel(x0 + d * 4 + col, y0 + row)
                if c == LABEL_INK:
                    bits |= 4 >> col
                elif c != (0, 0, 0):
                    return None
            rows.append(bits)
        if tuple(rows) not in DIGITS:
            return None
        value = value * 10 + DIGITS.index(tuple(rows))
    return value


def on_trunk(game, screen):
    x, y = screen[0] - game.origin[0], screen[1] - game.origin[1]
    return 166 < x < 199 and 21 < y < 195


def row_cuts(game, shot, row):
    """How many cuts trunk row `row` may have had, as the screen shows it
    (scale 1): after n cuts its notch is black from column 167 to 168 + 2n.
    A set: where the overlay, its black outline included, hides the notch's
    end, every count that fits what shows."""
    hidden = {(x + dx, y + dy) for x, y in overlay_ink(game, shot)
              for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    shown = {column: game.surface_pixel(shot, column, row) == BLACK for column in range(167, 199)
             if game.screen_of(column, row) not in hidden}
    return {n for n in range(13)
            if all(black == (n > 0 and column <= 168 + 2 * n) for column, black in shown.items())}


def trunk_pixels(game, shot):
    """Every pixel of the trunk below the foliage, which only cuts change."""
    return [game.surface_pixel(shot, x, y) for y in range(22, 195) for x in range(167, 199)]


# What the player sees at one moment: the shot, and where the overlay shows
# the kept cursor (`at`, None when it draws none; `exact` False when read off
# an arrow's label, which is good to a pixel or two).
Sight = namedtuple("Sight", "shot at exact")


class Player:
    """A player who watches the window and moves the mouse by what they see,
    in the game's time: each look takes a few milliseconds, each move goes
    straight to the desktop, and every wait is for something seen on the
    screen. The desktop gives grab(x, y, w, h) and move_pointer_by(dx, dy)."""

    # A real mouse reports motion in small steps; a step of SDL's warping
    # relative mode must stay inside the window to count in full.
    STEP = 50
    # A move shows on the screen within 20-45 ms, also with two busy loops on
    # the same two CPUs; one that has shown nothing after NO_EFFECT was lost
    # (the first motion of a round moves nothing: SDL's warping relative
    # mode takes it as where it starts from), and one still on its way has
    # arrived once the crosshair stands still for SETTLE.
    NO_EFFECT = 0.3
    SETTLE = 0.15

    def __init__(self, desktop, game):
        self.desktop, self.game = desktop, game

    def shot(self):
        cx, cy = self.game.client
        return self.desktop.grab(cx, cy, 276, 232)

    def follow_through_shown(self, shot):
        return LIGHT_RED in self.game.colours_in(shot, 6, 199, 101, 210)

    def look(self, timeout=2.0):
        """What the screen shows once two shots in a row agree on the kept
        cursor: a shot can catch a frame half drawn."""
        last = [None]

        def steady():
            shot = self.shot()
            found = find_kept_cursor(self.game, shot)
            agreed = last[0] is not None and found == last[0][1]
            last[0] = (shot, found)
            return Sight(shot, *(found or (None, False))) if agreed else None

        return wait_for("a steady screen", steady, timeout=timeout, interval=0.005)

    def kept_cursor(self, timeout=2.0):
        """Where the overlay shows the kept cursor: (point, exact)."""
        sight = wait_for("the kept cursor on the screen",
                         lambda: (lambda s: s if s.at else None)(self.look()), timeout=timeout,
                         interval=0.005)
        return sight.at, sight.exact

    def next_throw(self, at, timeout=10.0, unless=None):
        """Waits, holding still, for a hit: it throws the kept cursor away
        from `at`. Returns the Sight of where it went, or None once
        unless(shot) holds."""
        def thrown():
            sight = self.look()
            if unless and unless(sight.shot):
                return True
            return sight if sight.at and sight.at != at else None

        found = wait_for("a hit that throws the cursor", thrown, timeout=timeout, interval=0.005)
        return None if found is True else found

    def bring_back(self, target, tries=8):
        """Moves the hand by the kept cursor's offset from surface point
        `target`, as a player who sees where it was thrown; True once the
        crosshair stands exactly there. Read off the edge marker, a far
        throw's place is only near; each move brings the hand closer. With
        a pointer that reports positions the player points at `target`
        instead, as on a tablet: the crosshair comes to the pointer."""
        goal = self.game.screen_of(*target)
        sight = wait_for("the kept cursor on the screen",
                         lambda: (lambda s: s if s.at else None)(self.look()), interval=0.005)
        for _ in range(tries):
            if sight.at is None:  # the swing is over: no cursor to bring back
                return False
            if sight.exact and sight.at == goal:
                return True
            if getattr(self.desktop, "hand_points", False):
                self.point_at(goal)
            else:
                self.move_hand(goal[0] - sight.at[0], goal[1] - sight.at[1])
            sight = self.settled(sight.at, goal)
        return sight.exact and sight.at == goal

    def point_at(self, goal):
        """The hand onto screen point `goal`; where it is there already it
        steps off first, since only a move brings the crosshair back. Moved
        as a relative player does, each move would take the crosshair to the
        hand, not by the move, and bringing it back would take two or three
        moves (0.2-1.0 s, longer than the 0.8 s to the next stroke)."""
        hand = self.desktop.hand()
        if hand == goal:
            self.desktop.move_pointer_by(1, 0)
            hand = (hand[0] + 1, hand[1])
        self.move_hand(goal[0] - hand[0], goal[1] - hand[1])

    def move_hand(self, dx, dy):
        steps = max(1, (max(abs(dx), abs(dy)) + self.STEP - 1) // self.STEP)
        done_x = done_y = 0
        for i in range(1, steps + 1):
            sx, sy = dx * i // steps - done_x, dy * i // steps - done_y
            self.desktop.move_pointer_by(sx, sy)
            done_x, done_y = done_x + sx, done_y + sy

    def settled(self, start, goal):
        """After a move from `start`: the sight of the cursor on `goal`, or
        once it has stood still SETTLE seconds elsewhere, or where it is when
        NO_EFFECT has passed without a change."""
        moved_at = time.monotonic()
        last, since = start, moved_at
        while True:
            sight = self.look()
            now = time.monotonic()
            if sight.at == goal and sight.exact:
                return sight
            if sight.at != last:
                last, since = sight.at, now
            elif now - since >= (self.NO_EFFECT if last == start else self.SETTLE):
                return sight
            time.sleep(0.005)
