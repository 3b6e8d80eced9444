"""Plain X where a warp fails without a word: another client holds the
pointer in a grab confined to one pixel on the trunk. The game reads the
pointer back after its throw, sees the warp did not take, and keeps the
cursor itself from then on, so a hand held still on the trunk misses."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import Desktop, Game, wait_for  # noqa: E402
from wayland import Player, on_trunk  # noqa: E402

from game_facts import BINARY, IDEAL  # noqa: E402


class GrabbedPointer(unittest.TestCase):
    def test_a_warp_cut_short_by_another_grab_keeps_the_cursor_in_the_game(self):
        desktop = Desktop()
        self.addCleanup(desktop.close)
        game = Game(desktop, BINARY)
        player = Player(desktop, game)
        ideal = game.screen_of(*IDEAL)
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(player.shot()))

        holder = desktop.start([sys.executable, os.path.join(os.path.dirname(__file__),
                                                              "pointer_grab.py"),
                                str(ideal[0]), str(ideal[1]), "1", "1"],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(holder.stdout.close)
        self.assertEqual(holder.stdout.readline().strip(), b"grabbed")

        # The first hit's warp stops on the grab's one pixel; the game sees it
        # and shows the cursor where it threw it.
        at = player.next_throw(ideal).at
        self.assertEqual(desktop.pointer(), ideal, "the real pointer stayed on the trunk")
        throws = 1
        while on_trunk(game, at):
            at = player.next_throw(at).at
            throws += 1
        # Holding still on the trunk now misses: the swing goes on meanwhile.
        seen = wait_for("a miss", lambda: (
            lambda s: s if player.follow_through_shown(s.shot) else None)(player.look()),
            timeout=5)
        self.assertEqual(seen.at, at, "no throw, so no hit")
        self.assertEqual(desktop.pointer(), ideal)

        # The other client lets go: the player's motion moves the kept cursor
        # and bringing it back hits again.
        holder.stdin.close()
        holder.wait(timeout=5)
        self.assertTrue(player.bring_back(IDEAL), "the crosshair back on the ideal point")
        player.next_throw(ideal, timeout=5)
        print(f"\ngrabbed pointer: {throws} throw(s) seen, a still hand missed, "
              "moving back hit", file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
