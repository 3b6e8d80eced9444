"""The game on Wayland desktops, reached through Xwayland: weston nested in
Xvfb (the hand on the outer display) and GNOME's mutter, headless (the hand
its remote desktop interface). A warp there moves only Xwayland's copy of
the pointer, so the game keeps the cursor itself during a round: a thrown
cursor must stay thrown until the player brings it back."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, OCHRE, Game, wait_for  # noqa: E402
from wayland import (CompositorUnavailable, HeadlessMutter, NestedWeston, Player,  # noqa: E402
                     find_kept_cursor, on_trunk)

BINARY = os.environ.get("MARUTAWARI_BINARY", "build/ci/marutawari")
IDEAL = (180, 155)


class WaylandDesktop:
    rig = NestedWeston
    name = "weston"

    def setUp(self):
        try:
            self.desktop = self.rig()
        except CompositorUnavailable as e:
            if os.environ.get("MARUTAWARI_REQUIRE_WAYLAND"):
                raise
            self.skipTest(f"{self.name} cannot start on this machine: {e}")
        self.addCleanup(self.desktop.close)
        self.game = Game(self.desktop, BINARY)
        self.player = Player(self.desktop, self.game)

    def shot(self):
        return self.player.shot()

    def start_round(self):
        self.game.click_at(*IDEAL)  # the click also gives the window the compositor's focus
        wait_for("the play field", lambda: self.game.play_field_shown(self.shot()))


class ThrownCursor(WaylandDesktop, unittest.TestCase):
    def test_holding_still_misses_and_moving_back_by_the_throw_hits(self):
        ideal = self.game.screen_of(*IDEAL)
        self.start_round()
        at = self.player.next_throw(ideal)
        throws = 1
        # A throw may land on the trunk again; then holding still rightly hits.
        while on_trunk(self.game, at):
            at = self.player.next_throw(at)
            throws += 1
        first_cut = self.shot()
        self.assertEqual(self.game.surface_pixel(first_cut, 167, IDEAL[1]), BLACK,
                         "the first hit")

        # Holding still: every stroke misses and the cursor stays thrown.
        misses = 0
        for _ in range(3):
            shot = wait_for("a miss", lambda: (
                lambda s: s if self.player.follow_through_shown(s) else None)(self.shot()),
                timeout=5)
            self.assertEqual(find_kept_cursor(self.game, shot)[0], at, "no throw, so no hit")
            misses += 1
            wait_for("the next swing", lambda: not self.player.follow_through_shown(self.shot()),
                     timeout=5)
        # A first cut blackens columns 167-170 of its row, a second 169-172.
        self.assertEqual(self.game.surface_pixel(self.shot(), 171, IDEAL[1]), OCHRE,
                         "no second cut on the ideal row")
        print(f"\n{self.name}: {throws} throw(s) seen; a still hand then missed {misses} of "
              f"{misses} strokes", file=sys.stderr)

        # Moving back by the throw's offset: the next stroke hits.
        self.assertTrue(self.player.bring_back(IDEAL), "the crosshair back on the ideal point")
        self.player.next_throw(ideal, timeout=5)
        self.assertEqual(self.game.surface_pixel(self.shot(), 171, IDEAL[1]), BLACK,
                         "the second cut on the ideal row")


class WholeRound(WaylandDesktop, unittest.TestCase):
    def test_a_round_felled_by_moving_back_after_each_throw(self):
        ideal = self.game.screen_of(*IDEAL)
        self.start_round()
        throws = 0
        deadline = time.monotonic() + 90
        while time.monotonic() < deadline:
            shot = self.shot()
            if self.game.result_shown(shot):
                break
            # During the fall no cursor is kept, so none is found.
            found = find_kept_cursor(self.game, shot)
            if found and found[0] != ideal:
                throws += 1
                self.player.bring_back(IDEAL)
            time.sleep(0.01)
        self.assertTrue(self.game.result_shown(self.shot()), "the tree fell")
        # The tree falls at the twelfth cut on one row, which no throw follows.
        self.assertGreaterEqual(throws, 11)
        print(f"\n{self.name}: round felled; {throws} throws brought back", file=sys.stderr)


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


if __name__ == "__main__":
    unittest.main()
