"""Every motion the mouse makes moves the game's kept cursor on a Wayland
desktop: the first one of a round, one longer than half the window, and
each of many equal ones that arrive together."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import TimedOut, wait_for  # noqa: E402
from test_wayland import WaylandDesktop  # noqa: E402
from wayland import HeadlessMutter, find_kept_cursor  # noqa: E402

# Off the trunk: every stroke misses, so no hit throws the cursor meanwhile.
START = (60, 40)


class KeptCursorMotion(WaylandDesktop):
    def moved_to(self, before):
        """Where the crosshair settles once it has left `before`."""
        try:
            wait_for("the crosshair to move", lambda: (lambda f: f and f[0] != before)(
                find_kept_cursor(self.game, self.player.shot())), timeout=2)
        except TimedOut:
            pass
        # A motion cut short, or the rest of a burst, would still be arriving:
        # the place counts once it has stood for a while.
        at = self.player.kept_cursor()[0]
        while True:
            time.sleep(0.15)
            now = self.player.kept_cursor()[0]
            if now == at:
                return at
            at = now

    def test_each_motion_moves_the_crosshair_by_all_of_it(self):
        self.game.click_at(*START)
        wait_for("the play field", lambda: self.game.play_field_shown(self.player.shot()))
        at, exact = self.player.kept_cursor()
        self.assertTrue(exact and at == self.game.screen_of(*START))
        # Single motions, each one event: the first of the round, then ones
        # longer than half the window (232 pixels high, 276 wide), all
        # ending on the play surface.
        for dx, dy in ((30, 0), (0, 150), (150, 0), (-150, -150)):
            with self.subTest(f"{dx}, {dy}"):
                self.desktop.move_pointer_by(dx, dy)
                now = self.moved_to(at)
                moved, at = (now[0] - at[0], now[1] - at[1]), now
                self.assertEqual(moved, (dx, dy))

    def test_equal_moves_in_a_burst_all_move_the_crosshair(self):
        # A fast mouse, a remote desktop or a busy machine hands on many
        # equal moves within a millisecond; each one counts. The paths stay
        # off the trunk, so no hit throws the cursor meanwhile.
        self.game.click_at(*START)
        wait_for("the play field", lambda: self.game.play_field_shown(self.player.shot()))
        at = self.player.kept_cursor()[0]
        self.desktop.move_pointer_by(20 - START[0], 5 - START[1])
        at = self.moved_to(at)
        self.assertEqual(at, self.game.screen_of(20, 5))
        for dx, dy in ((0, 1), (1, 0)):
            with self.subTest(f"200 moves of {dx}, {dy}"):
                self.desktop.move_pointer_by(dx, dy, repeat=200)
                now = self.moved_to(at)
                moved, at = (now[0] - at[0], now[1] - at[1]), now
                self.assertEqual(moved, (200 * dx, 200 * dy))


class OnWeston(KeptCursorMotion, unittest.TestCase):
    pass


class OnGnome(KeptCursorMotion, unittest.TestCase):
    rig = HeadlessMutter
    name = "mutter"


if __name__ == "__main__":
    unittest.main()
