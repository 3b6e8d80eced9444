"""Input and its timing on the real backend, where the scripted platform
cannot show it: releases at the very end of a wait, click floods, signals,
and a window manager that never maps the window."""

import ctypes
import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, Desktop, Game, wait_for  # noqa: E402

from game_facts import BINARY, IDEAL  # noqa: E402

RELEASE_PROBE = os.path.join(os.path.dirname(BINARY), "release_timing_probe")


class ReleaseAtTheEndOfAWait(unittest.TestCase):
    def test_a_release_the_server_took_before_the_deadline_is_delivered_in_that_wait(self):
        # No window manager: one that grabs the button to focus on a click
        # (openbox does) hands the click on only after it has looked at it.
        with Desktop(window_manager=False) as desktop:
            done = desktop.run([RELEASE_PROBE, "40"], env={"SDL_AUDIODRIVER": "dummy"})
        trials = [tuple(int(v) for v in line.split())
                  for line in done.stdout.decode().splitlines()]
        self.assertEqual(len(trials), 40, done.stderr)
        # Whether the server took a click before the deadline depends on the
        # load of the machine; those it did are the ones the rule binds.
        in_time = [t for t in trials if t[1] == 1]
        if len(in_time) < 5:
            self.skipTest(f"the machine is too loaded: only {len(in_time)} clicks in time")
        for lead_us, _, inside, total in trials:
            self.assertEqual(total, 1, f"a click {lead_us} us before the deadline, once")
        late = [t for t in in_time if t[2] != 1]
        self.assertEqual(late, [], "clicks the server took in time but delivered one wait late "
                                   "(lead in us, in time, inside, total)")

    def test_a_click_read_after_the_deadline_counts_by_when_it_arrived(self):
        # Each pump reads its clicks long after its deadline, as a busy game
        # would: one that came before the deadline is still delivered by it,
        # one that came after waits for the next wait.
        with Desktop(window_manager=False) as desktop:
            done = desktop.run([RELEASE_PROBE, "read-late", "10"],
                               env={"SDL_AUDIODRIVER": "dummy"})
        trials = [tuple(int(v) for v in line.split())
                  for line in done.stdout.decode().splitlines()]
        self.assertEqual(trials, [(1, 0, 1)] * 10,
                         f"(came before, came after, came after in the next wait) {done.stderr}")


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


class ClickBurst(unittest.TestCase):
    def test_ten_thousand_clicks_leave_the_round_running_and_the_game_responsive(self):
        with Desktop(window_manager=False) as desktop:
            game = Game(desktop, BINARY)
            game.click_at(20, 20)
            wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
            game.point_at(20, 20)  # every stroke a miss: the round goes on

            def swing():
                shot = desktop.screenshot()
                return bytes(b for y in range(100, 176) for x in range(95, 160)
                             for b in game.surface_pixel(shot, x, y))

            burst = desktop.start(["xdotool", "click", "--repeat", "10000", "--delay", "0", "1"])
            seen = set()
            while burst.poll() is None:
                seen.add(swing())
            burst.wait()
            # A stalled game draws no step while the clicks pour in.
            self.assertGreater(len(seen), 1, "the arms swung during the burst")
            self.assertLess(resident_kb(game.process.pid), 64 * 1024, "memory stays bounded")
            self.assertTrue(game.play_field_shown(desktop.screenshot()), "the same round")
            game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                         timeout=10)
            game.process.send_signal(signal.SIGTERM)
            self.assertEqual(game.exit_status(timeout=10), 0)


class XClient:
    """A bare Xlib connection, for what no command-line tool does."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.c_long, ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display.encode())

    def close(self):
        self.xlib.XCloseDisplay(self.display)

    def send_delete_window(self, window):
        """What a window manager sends when the user closes a window."""

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs

        atom = lambda name: self.xlib.XInternAtom(self.display, name, 0)  # noqa: E731
        message = ClientMessage(type=33, window=window, message_type=atom(b"WM_PROTOCOLS"),
                                format=32)
        message.data[0] = atom(b"WM_DELETE_WINDOW")
        self.xlib.XSendEvent(self.display, window, 0, 0, ctypes.byref(message))
        self.xlib.XSync(self.display, 0)


class StoppedWindowManager(unittest.TestCase):
    """openbox stopped: the game's window is created but never mapped."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        cls.manager = cls.desktop.stop_window_manager()

    @classmethod
    def tearDownClass(cls):
        cls.manager.send_signal(signal.SIGCONT)
        cls.desktop.close()

    def start_unmapped(self):
        err = open(os.path.join(self.desktop.tmp.name, f"err-{time.monotonic_ns()}.txt"), "w+b")
        self.desktop.files.append(err)
        game = self.desktop.start([BINARY], env={"SDL_AUDIODRIVER": "dummy"}, stderr=err)
        self.addCleanup(lambda: game.poll() is None and game.kill())

        def window():
            self.assertIsNone(game.poll(), "the game waits for its window")
            out = self.desktop.run(["xdotool", "search", "--pid", str(game.pid)],
                                   check=False).stdout.split()
            return int(out[0]) if out else None

        win = wait_for("the game's unmapped window", window, timeout=20)
        # Well inside the wait for the map: nothing else can be going on.
        time.sleep(0.5)
        info = self.desktop.run(["xwininfo", "-id", str(win)]).stdout.decode()
        self.assertIn("IsUnMapped", info)
        return game, win, err

    def test_sigterm_sigint_and_sighup_end_it_with_status_zero(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                game, _, _ = self.start_unmapped()
                game.send_signal(sig)
                self.assertEqual(game.wait(timeout=5), 0)

    def test_a_close_request_while_it_waits_to_be_placed_ends_it(self):
        # The game waits 10 s for the map. On a loaded machine the request may
        # come after that: the game has then rightly given up, and the trial
        # shows nothing, so it is made again.
        for _ in range(3):
            game, window, err = self.start_unmapped()
            client = XClient(self.desktop.display)
            try:
                client.send_delete_window(window)
            finally:
                client.close()
            status = game.wait(timeout=5)
            err.seek(0)
            said = err.read().decode(errors="replace")
            if status == 1 and "did not show the window" in said:
                continue
            self.assertEqual(status, 0, said)
            return
        self.fail("every close request came after the game had stopped waiting for the map")

    def test_a_window_that_is_never_mapped_ends_the_game_with_one_line(self):
        game, _, err = self.start_unmapped()
        self.assertEqual(game.wait(timeout=40), 1)
        err.seek(0)
        lines = [l for l in err.read().decode(errors="replace").splitlines()
                 if l.startswith("marutawari:")]
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("window manager", lines[0])


if __name__ == "__main__":
    unittest.main()
