"""The game's sounds through a real sound server, as most Linux desktops play
them: between strokes SDL's audio thread is let sleep and the server runs
dry, and every stroke's sound must still arrive whole, sample for sample."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from desktop import BLACK, Desktop, Game, wait_for  # noqa: E402
from game_facts import BINARY, HIT_SOUND, IDEAL, MISS_SOUND, wav_samples  # noqa: E402
from sound_server import sound_server_for  # noqa: E402


class ThroughASoundServer(unittest.TestCase):
    def setUp(self):
        self.server = sound_server_for(self)
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def sound(self, name):
        return wav_samples(os.path.join(os.path.dirname(BINARY), name))

    def test_every_stroke_after_a_silence_sounds_whole(self):
        self.server.record()
        game = Game(self.desktop, BINARY, env=self.server.env)
        game.click_at(20, 20)  # off the trunk: the strokes miss
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        time.sleep(3.0)  # two misses, each after a second and more of silence
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 167, IDEAL[1]) == BLACK)
        time.sleep(0.5)  # the hit plays out
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)
        recorded = self.server.stop_recording()

        miss, hit = self.sound(MISS_SOUND), self.sound(HIT_SOUND)
        self.assertGreaterEqual(recorded.count(miss), 2, "a miss sound was cut or lost")
        self.assertGreaterEqual(recorded.count(hit), 1, "the hit sound was cut or lost")


if __name__ == "__main__":
    unittest.main()
