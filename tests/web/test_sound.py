"""What the browser build really plays: a headed browser on an X display of
the test's own plays into the tests' own sound server, whose output is
recorded and checked against the rules. scripts/test-web runs it:
    python3 tests/web/test_sound.py   (MARUTAWARI_WEB_DIR: the site, default build/web)
"""

import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "harness"))
from desktop import Desktop  # noqa: E402
from heard import check_recorded_round, lengthened, samples, write_wav  # noqa: E402
from sound_server import sound_server_for  # noqa: E402
from game_facts import HIT_SOUND, MISS_SOUND, wav_samples  # noqa: E402

SITE = os.path.abspath(os.environ.get("MARUTAWARI_WEB_DIR",
                                      os.path.join(HERE, "..", "..", "build", "web")))


def sound(name):
    return samples(wav_samples(os.path.join(SITE, name)))


class HeardInTheBrowser(unittest.TestCase):
    def setUp(self):
        self.server = sound_server_for(self)
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def play(self, browser, mode, long_hit=None):
        """Records what the page plays while sound_round.mjs plays; returns its account."""
        self.server.record()
        env = dict(os.environ, DISPLAY=self.desktop.display, **self.server.client_env)
        done = subprocess.run(["node", os.path.join(HERE, "sound_round.mjs"), SITE, browser, mode,
                               *([long_hit] if long_hit else [])],
                              env=env, capture_output=True, timeout=180)
        if done.returncode != 0:
            self.server.stop_recording()
            self.fail(f"the round in {browser} could not be played: "
                      f"{done.stderr.decode(errors='replace')[-2000:]}")
        played = json.loads(done.stdout.decode().strip().splitlines()[-1])
        self.assertEqual(played["errors"], [])
        return played

    def outcomes(self, played, references):
        return ["hit" if abs(s["duration"] * 22050 - len(references["hit"])) <
                abs(s["duration"] * 22050 - len(references["miss"])) else "miss"
                for s in played["strokes"]]

    def test_chromium_a_round_sounds_every_stroke_on_time_and_each_cuts_off_the_last(self):
        references = {"hit": lengthened(sound(HIT_SOUND), 1.2),
                      "miss": sound(MISS_SOUND)}
        long_hit = os.path.join(self.desktop.tmp.name, "long-hit.wav")
        write_wav(long_hit, references["hit"])
        played = self.play("chromium", "round", long_hit)
        outcomes = self.outcomes(played, references)
        self.assertEqual(outcomes, ["miss"] + ["hit"] * 12, "what the page played")
        # A browser's own output keeps 30-40 ms of sound even at the lowest
        # latency the page asks for (both report an outputLatency of 32-40 ms
        # here), and a stroke may fall anywhere in its output's next block:
        # eight rounds on two busy CPUs heard 12-38 ms in Chromium and 27-49 ms
        # in Firefox. The bounds, 50 and 60 ms, keep clear of that and still
        # catch a sound held back for a frame or more.
        late = check_recorded_round(self, self.server, references, outcomes,
                                    [s["frame"] / 1000 for s in played["strokes"]],
                                    played["started"] / 1000, tolerance=0.050)
        print(f"\nChromium: onset after the stroke's frame, ms: "
              f"{[round(d * 1000, 1) for d in late]}", file=sys.stderr)

    @unittest.skipIf(shutil.which("firefox-esr") is None, "Firefox ESR is not installed")
    def test_firefox_the_first_strokes_are_heard_whole_and_on_time(self):
        references = {"hit": sound(HIT_SOUND), "miss": sound(MISS_SOUND)}
        played = self.play("firefox", "first")
        late = check_recorded_round(self, self.server, references,
                                    self.outcomes(played, references),
                                    [s["frame"] / 1000 for s in played["strokes"]],
                                    played["started"] / 1000, tolerance=0.060)
        print(f"\nFirefox: onset after the stroke's frame, ms: "
              f"{[round(d * 1000, 1) for d in late]}", file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
