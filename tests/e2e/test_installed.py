"""The game as installed from its package: started through the link on the
PATH, it finds its sounds beside the real executable."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import WHITE, Desktop, Game, wait_for  # noqa: E402
from game_facts import HIT_SOUND, wav_samples  # noqa: E402

LAUNCHER = os.environ.get("MARUTAWARI_LAUNCHER", "/usr/games/marutawari")


class Installed(unittest.TestCase):
    def test_starts_on_the_title_and_plays_the_hit_sound_found_beside_it(self):
        real = os.path.realpath(LAUNCHER)
        self.assertNotEqual(real, os.path.abspath(LAUNCHER), "the launcher is a link")
        with Desktop() as desktop:
            record = os.path.join(desktop.tmp.name, "audio.raw")
            game = Game(desktop, LAUNCHER,
                        env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": record})
            game.click_at(180, 155)
            wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
            wait_for("the stroke word", lambda: WHITE in game.colours_in(
                desktop.screenshot(), 0, 64, 95, 99), timeout=5)
            time.sleep(0.6)
            game.click_at(20, 20, button=3)
            self.assertEqual(game.exit_status(), 0)
            with open(record, "rb") as f:
                recorded = f.read()
        hit = wav_samples(os.path.join(os.path.dirname(real), HIT_SOUND))
        self.assertIn(hit[:4000], recorded)


if __name__ == "__main__":
    unittest.main()
