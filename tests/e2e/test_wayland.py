"""The game on a Wayland desktop, reached through Xwayland: weston nested in
Xvfb, the player's hand on the outer display. A warp there moves only
Xwayland's copy of the pointer, so the game keeps the cursor itself during a
round: a thrown cursor must stay thrown until the player brings it back."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, LIGHT_RED, Game, TimedOut, wait_for  # noqa: E402
from wayland import NestedWeston, WestonUnavailable, find_kept_cursor  # noqa: E402

BINARY = os.environ.get("MARUTAWARI_BINARY", "build/ci/marutawari")
IDEAL = (180, 155)
# A real mouse reports motion in small steps; a step of SDL's warping
# relative mode must stay inside the window to count in full.
STEP = 50


def on_trunk(game, screen):
    x, y = screen[0] - game.origin[0], screen[1] - game.origin[1]
    return 166 < x < 199 and 21 < y < 195


class WaylandDesktop(unittest.TestCase):
    def setUp(self):
        try:
            self.desktop = NestedWeston()
        except WestonUnavailable as e:
            if os.environ.get("MARUTAWARI_REQUIRE_WESTON"):
                raise
            self.skipTest(f"weston cannot start on this machine: {e}")
        self.addCleanup(self.desktop.close)
        self.game = Game(self.desktop, BINARY)
        # Failures show what the game and weston said.
        self.addCleanup(lambda: self._outcome_failed() and print(
            "game:", self.game.stderr_text(), "\nweston:", self.desktop.weston_log()[-2000:],
            file=sys.stderr))

    def _outcome_failed(self):
        result = getattr(self, "_outcome", None)
        errors = getattr(result, "errors", None) or getattr(result.result, "errors", [])
        return bool(errors)

    # -- what the player sees ------------------------------------------------
    def shot(self):
        cx, cy = self.game.client
        return self.desktop.grab(cx, cy, 276, 232)

    def follow_through_shown(self, shot):
        return LIGHT_RED in self.game.colours_in(shot, 6, 199, 101, 210)

    def kept_cursor(self, timeout=2.0):
        return wait_for("the kept cursor on the screen",
                        lambda: find_kept_cursor(self.game, self.shot()), timeout=timeout)

    def start_round(self):
        self.game.click_at(*IDEAL)  # the click also gives the window weston's focus
        wait_for("the play field", lambda: self.game.play_field_shown(self.shot()))

    def next_throw(self, at, timeout=10.0):
        """Waits, holding still, for a hit: it throws the kept cursor away
        from `at`. Returns where it went."""
        def thrown():
            found = find_kept_cursor(self.game, self.shot())
            return found[0] if found and found[0] != at else None
        return wait_for("a hit that throws the cursor", thrown, timeout=timeout, interval=0.01)

    def bring_back(self, target):
        """Moves the hand by the kept cursor's offset from `target`, as a
        player who sees where it was thrown; True once the crosshair stands
        exactly there."""
        goal = self.game.screen_of(*target)
        for _ in range(4):
            at, exact = self.kept_cursor()
            if exact and at == goal:
                return True
            self.desktop.lift_hand()
            dx, dy = goal[0] - at[0], goal[1] - at[1]
            steps = max(1, (max(abs(dx), abs(dy)) + STEP - 1) // STEP)
            done_x = done_y = 0
            for i in range(1, steps + 1):
                sx, sy = dx * i // steps - done_x, dy * i // steps - done_y
                self.desktop.move_pointer_by(sx, sy)
                done_x, done_y = done_x + sx, done_y + sy
            try:
                wait_for("the kept cursor to follow the hand",
                         lambda: (lambda f: f and f[0] != at)(
                             find_kept_cursor(self.game, self.shot())), timeout=1.0)
            except TimedOut:
                pass
        return False


class ThrownCursor(WaylandDesktop):
    def test_holding_still_misses_and_moving_back_by_the_throw_hits(self):
        ideal = self.game.screen_of(*IDEAL)
        self.start_round()
        at = self.next_throw(ideal)
        throws = 1
        # A throw may land on the trunk again; then holding still rightly hits.
        while on_trunk(self.game, at):
            at = self.next_throw(at)
            throws += 1
        first_cut = self.shot()
        self.assertEqual(self.game.surface_pixel(first_cut, 167, IDEAL[1]), BLACK, "the first hit")

        # Holding still: the next stroke misses and the cursor stays thrown.
        shot = wait_for("a miss", lambda: (lambda s: s if self.follow_through_shown(s) else None)(
            self.shot()), timeout=5)
        self.assertEqual(find_kept_cursor(self.game, shot)[0], at, "no throw, so no hit")
        print(f"\nweston: {throws} throw(s) seen; a still hand then missed", file=sys.stderr)

        # Moving back by the throw's offset: the next stroke hits.
        self.assertTrue(self.bring_back(IDEAL), "the crosshair came back to the ideal point")
        self.next_throw(ideal, timeout=5)
        self.assertEqual(self.game.surface_pixel(self.shot(), 169, IDEAL[1]), BLACK,
                         "the second cut on the same row")


class WholeRound(WaylandDesktop):
    def test_a_round_felled_by_moving_back_after_each_throw(self):
        ideal = self.game.screen_of(*IDEAL)
        self.start_round()
        throws = 0
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline:
            shot = self.shot()
            if self.game.falling(shot) or self.game.result_shown(shot):
                break
            found = find_kept_cursor(self.game, shot)
            if found and found[0] != ideal:
                throws += 1
                self.bring_back(IDEAL)
            time.sleep(0.01)
        wait_for("the result", lambda: self.game.result_shown(self.desktop.screenshot()),
                 timeout=10)
        # The tree falls at the twelfth cut on one row, which no throw follows.
        self.assertGreaterEqual(throws, 11)
        print(f"\nweston: round felled; {throws} throws brought back", file=sys.stderr)


class Ending(WaylandDesktop):
    def test_right_click_mid_round_ends_the_process(self):
        self.start_round()
        at, exact = self.kept_cursor()
        self.assertTrue(exact and at == self.game.screen_of(*IDEAL), "the round starts at the hand")
        self.desktop.click(3)
        self.assertEqual(self.game.exit_status(timeout=5), 0)


if __name__ == "__main__":
    unittest.main()
