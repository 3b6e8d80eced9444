"""The recording reader the sound tests rely on: a made-up recording of
known sounds, whole, cut off, and missing their first samples, is read back
as exactly those."""

import array
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
from game_facts import BINARY, HIT_SOUND, MISS_SOUND, wav_samples  # noqa: E402
from heard import Listener, Sound, samples  # noqa: E402


class ReadingARecording(unittest.TestCase):
    def test_whole_cut_and_headless_sounds_are_told_apart_where_they_start(self):
        folder = os.path.dirname(BINARY)
        hit = samples(wav_samples(os.path.join(folder, HIT_SOUND)))
        miss = samples(wav_samples(os.path.join(folder, MISS_SOUND)))
        silence = lambda n: array.array("h", [0] * n)  # noqa: E731
        recording = (silence(5000) + miss + silence(3000) + hit[:2000] + hit + silence(4000) +
                     miss[:3000] + silence(100) + hit[100:] + silence(100) + hit[:1500] + hit[100:])
        self.assertEqual(Listener({"hit": hit, "miss": miss}).sounds(recording.tobytes()), [
            Sound("miss", 5088, 8291, True, 88),    # heard from its first loud sample
            Sound("hit", 16379, 2000, False, 0),    # cut off by the next hit
            Sound("hit", 18379, 3528, True, 0),
            Sound("miss", 25995, 3011, False, 88),  # cut off by nothing: a sliver of silence follows
            Sound("hit", 29006, 3429, True, 99),    # its first 100 samples lost
            Sound("hit", 32535, 1500, False, 0),
            Sound("hit", 34035, 3428, True, 100),   # cut in, its first 100 samples lost
        ])


if __name__ == "__main__":
    unittest.main()
