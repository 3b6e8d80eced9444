"""Displays of other colour depths: deep colour shows the game exactly, a
colour-mapped one is refused in one line; a server without RandR plays."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, CLIENT_H, CLIENT_W, Desktop, Game, wait_for  # noqa: E402

from game_facts import BINARY, IDEAL  # noqa: E402


def title_client_area(depth):
    """Every client pixel of the title, and whether a round then shows, at `depth`."""
    with Desktop(depth=depth) as desktop:
        game = Game(desktop, BINARY)
        shot = desktop.screenshot()
        pixels = [game.client_pixel(shot, x, y) for y in range(CLIENT_H) for x in range(CLIENT_W)]
        game.click_at(20, 20)
        wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
        game.click_at(20, 20, button=3)
        return pixels, game.exit_status()


class DeepColour(unittest.TestCase):
    def test_a_30_bit_screen_shows_the_title_exactly_as_a_24_bit_one(self):
        deep, status = title_client_area(30)
        self.assertEqual(status, 0)
        plain, _ = title_client_area(24)
        wrong = [(i % CLIENT_W, i // CLIENT_W, a, b)
                 for i, (a, b) in enumerate(zip(deep, plain)) if a != b]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} client pixels differ at depth 30")


class ColourMapped(unittest.TestCase):
    def test_an_8_bit_screen_is_refused_in_one_line_naming_its_depth(self):
        with Desktop(depth=8) as desktop:
            done = desktop.run([BINARY], check=False, env={"SDL_AUDIODRIVER": "dummy"})
        self.assertEqual(done.returncode, 1)
        lines = done.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("marutawari: "), lines[0])
        self.assertIn("depth is 8 bits", lines[0])


class WithoutRandR(unittest.TestCase):
    def test_a_server_without_randr_plays_and_nothing_is_said(self):
        with Desktop(without=("RANDR",)) as desktop:
            game = Game(desktop, BINARY)
            game.click_at(*IDEAL)
            wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
            # The first hit throws the pointer, which the screen's edges bound.
            game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                         timeout=5)
            self.assertTrue(game.throws, "the real pointer was thrown")
            game.click_at(20, 20, button=3)
            self.assertEqual(game.exit_status(), 0)
            self.assertEqual(game.stderr_text(), "")


if __name__ == "__main__":
    unittest.main()
