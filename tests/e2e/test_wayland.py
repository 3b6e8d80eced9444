"""The game on Wayland desktops, reached through Xwayland: weston nested in
Xvfb (the hand on the outer display) and GNOME's mutter, headless (the hand
its remote desktop interface). A warp there moves only Xwayland's copy of
the pointer, so the game keeps the cursor itself during a round: a thrown
cursor must stay thrown until the player brings it back."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import Game, wait_for  # noqa: E402
from wayland import (HeadlessMutter, NestedWeston, Player, desktop_for,  # noqa: E402
                     RemoteWeston, on_trunk, row_cuts, trunk_pixels)

from game_facts import BINARY, IDEAL  # noqa: E402
# Off the trunk and far from the ideal row: a crosshair there hides no cut.
CLEAR = (60, 100)


class WaylandDesktop:
    rig = NestedWeston
    name = "weston"

    def setUp(self):
        self.desktop = desktop_for(self, self.rig, self.name)
        self.game = Game(self.desktop, BINARY)
        self.player = Player(self.desktop, self.game)

    def shot(self):
        return self.player.shot()

    def start_round(self):
        self.game.click_at(*IDEAL)  # the click also gives the window the compositor's focus
        wait_for("the play field", lambda: self.game.play_field_shown(self.shot()))


class WaylandWithoutDisplay(unittest.TestCase):
    """A Wayland session as the game finds it with no DISPLAY: one line that
    says so, whatever SDL_VIDEODRIVER lists, and no line of a library's."""

    def test_refused_in_one_line_that_names_the_cause(self):
        desktop = desktop_for(self, NestedWeston, "weston")
        runtime = desktop.env["XDG_RUNTIME_DIR"]
        socket = [name for name in os.listdir(runtime)
                  if name.startswith("marutawari-") and not name.endswith(".lock")][0]
        for driver, says in (("", "this Wayland session has no Xwayland"),
                             ("x11,wayland", "this Wayland session has no Xwayland"),
                             ("wayland", "SDL_VIDEODRIVER=wayland is not the X11 driver")):
            with self.subTest(driver=driver):
                env = dict(desktop.env, DISPLAY="", WAYLAND_DISPLAY=socket,
                           SDL_VIDEODRIVER=driver, SDL_AUDIODRIVER="dummy")
                done = subprocess.run([BINARY], env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=20)
                self.assertEqual(done.returncode, 1)
                lines = done.stderr.decode().splitlines()
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(says, lines[0])


class ThrownCursor(WaylandDesktop, unittest.TestCase):
    def ideal_row_cuts(self, sight):
        """The ideal row's cuts, read off `sight`; where the crosshair hides
        the notch's end, it is moved off the trunk first (so the next stroke
        misses) and the cuts are read again."""
        cuts = row_cuts(self.game, sight.shot, IDEAL[1])
        if len(cuts) > 1:
            self.assertTrue(self.player.bring_back(CLEAR), "the crosshair moved off the notch")
            sight = self.player.look()
            cuts = row_cuts(self.game, sight.shot, IDEAL[1])
        self.assertEqual(len(cuts), 1, f"the notch reads as {sorted(cuts)} cuts")
        return cuts.pop(), sight

    def test_holding_still_misses_and_moving_back_by_the_throw_hits(self):
        ideal = self.game.screen_of(*IDEAL)
        self.start_round()
        sight = self.player.next_throw(ideal)
        throws = 1
        # A throw may land on the trunk again; then holding still rightly
        # hits, on whatever row it landed, the ideal one included.
        while on_trunk(self.game, sight.at):
            sight = self.player.next_throw(sight.at)
            throws += 1
        cuts, sight = self.ideal_row_cuts(sight)
        self.assertGreaterEqual(cuts, 1, "the first hit cut the ideal row")

        # Holding still: every stroke misses, the cursor stays thrown and no
        # row is cut.
        trunk = trunk_pixels(self.game, sight.shot)
        misses = 0
        for _ in range(3):
            seen = wait_for("a miss", lambda: (
                lambda s: s if self.player.follow_through_shown(s.shot) else None)(
                    self.player.look()), timeout=5)
            self.assertEqual(seen.at, sight.at, "no throw, so no hit")
            self.assertEqual(trunk_pixels(self.game, seen.shot), trunk, "no cut")
            misses += 1
            wait_for("the next swing", lambda: not self.player.follow_through_shown(self.shot()),
                     timeout=5)
        print(f"\n{self.name}: {throws} throw(s) seen, {cuts} cut(s) on the ideal row; a still "
              f"hand then missed {misses} of {misses} strokes", file=sys.stderr)

        # Moving back by the throw's offset: the next stroke hits the ideal row.
        self.assertTrue(self.player.bring_back(IDEAL), "the crosshair back on the ideal point")
        thrown = self.player.next_throw(ideal, timeout=5)
        self.assertEqual(self.ideal_row_cuts(thrown)[0], cuts + 1, "one more cut on the ideal row")


class WholeRound(WaylandDesktop, unittest.TestCase):
    def test_a_round_felled_by_moving_back_after_each_throw(self):
        ideal = self.game.screen_of(*IDEAL)
        self.start_round()
        # Throws are counted as the player sees them: the crosshair leaving
        # the ideal point while the hand is still on it.
        throws, slowest = 0, 0.0
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline:
            thrown = self.player.next_throw(ideal, timeout=deadline - time.monotonic(),
                                            unless=self.game.result_shown)
            if thrown is None:
                break
            throws += 1
            started = time.monotonic()
            self.assertTrue(self.player.bring_back(IDEAL), f"throw {throws} brought back")
            slowest = max(slowest, time.monotonic() - started)
        self.assertTrue(self.game.result_shown(self.shot()), "the tree fell")
        # The tree falls at the twelfth cut on one row, which no throw follows.
        self.assertGreaterEqual(throws, 11)
        print(f"\n{self.name}: round felled; {throws} throws seen and brought back, the slowest "
              f"in {slowest:.2f} s (a stroke comes every 0.8 s)", file=sys.stderr)


class Ending(WaylandDesktop, unittest.TestCase):
    def test_right_click_mid_round_ends_the_process(self):
        self.start_round()
        at, exact = self.player.kept_cursor()
        self.assertTrue(exact and at == self.game.screen_of(*IDEAL),
                        "the round starts where the hand is")
        self.desktop.click(3)
        self.assertEqual(self.game.exit_status(timeout=5), 0)


class OnGnome:
    rig = HeadlessMutter
    name = "mutter"


class ThrownCursorOnGnome(OnGnome, ThrownCursor):
    pass


class WholeRoundOnGnome(OnGnome, WholeRound):
    pass


class EndingOnGnome(OnGnome, Ending):
    pass


class OnRemoteDesktop:
    """An absolute pointer: the hand gives positions, never motion."""
    rig = RemoteWeston
    name = "weston over RDP"


class ThrownCursorOnRemoteDesktop(OnRemoteDesktop, ThrownCursor):
    pass


class WholeRoundOnRemoteDesktop(OnRemoteDesktop, WholeRound):
    pass


if __name__ == "__main__":
    unittest.main()
