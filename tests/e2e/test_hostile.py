"""A hostile machine gets a clear result, never a crash."""

import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from desktop import BARK_BROWN, BLACK, Desktop, Game, wait_for  # noqa: E402

BINARY = os.environ.get("MARUTAWARI_BINARY", "build/ci/marutawari")
IDEAL = (180, 155)


class NoDisplay(unittest.TestCase):
    def test_says_so_in_one_sentence_and_fails(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([BINARY], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=20)
        self.assertGreater(done.returncode, 0, "a plain non-zero status, not a signal")
        lines = [l for l in done.stderr.decode().splitlines() if l.startswith("marutawari:")]
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertIn("cannot open a window", lines[0])


class OnADesktop(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def first_hit_lands(self, game):
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK, timeout=5)
        self.assertIsNone(game.process.poll(), "the game plays on")


class Silence(OnADesktop):
    def test_no_audio_device(self):
        # SDL's own choice of driver, on a machine without a sound card.
        game = Game(self.desktop, BINARY, env={"SDL_AUDIODRIVER": ""})
        self.first_hit_lands(game)

    def test_sound_files_missing_or_not_wav(self):
        for broken in ("missing", "garbage"):
            with self.subTest(broken):
                folder = os.path.join(self.desktop.tmp.name, broken)
                os.makedirs(folder)
                binary = shutil.copy(BINARY, folder)
                if broken == "garbage":
                    for name in ("tobaru-hit.wav", "tobaru-suka.wav"):
                        with open(os.path.join(folder, name), "wb") as f:
                            f.write(b"RIFF\x10\x00\x00\x00WAVEjunk" + os.urandom(300))
                game = Game(self.desktop, binary, env={"SDL_AUDIODRIVER": "dummy"})
                self.first_hit_lands(game)
                game.click_at(20, 20, button=3)
                self.assertEqual(game.exit_status(), 0)


class NoFont(OnADesktop):
    def test_names_the_package_and_fails(self):
        config = os.path.join(self.desktop.tmp.name, "fonts.conf")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
        err = open(os.path.join(self.desktop.tmp.name, "err.txt"), "wb")
        self.desktop.files.append(err)
        p = self.desktop.start([BINARY], env={"FONTCONFIG_FILE": config}, stderr=err)
        # The message box, closed as a user would.
        def message_box():
            tree = self.desktop.run(["xwininfo", "-root", "-tree"]).stdout.decode()
            found = [l.split()[0] for l in tree.splitlines() if '"marutawari": ()' in l]
            return found[0] if found else None

        box = wait_for("the message box", message_box)
        self.desktop.run(["wmctrl", "-i", "-c", box])
        status = p.wait(timeout=5)
        self.assertGreater(status, 0)
        err.flush()
        with open(err.name) as f:
            text = f.read()
        self.assertIn("fonts-ipafont-gothic", text)


class Floods(OnADesktop):
    def test_thousands_of_clicks_and_moves_during_a_round_change_nothing(self):
        game = Game(self.desktop, BINARY)
        game.click_at(20, 20)  # a miss, then a miss: the round goes on
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        for i in range(10):
            game.point_at(20 + i * 7, 30 + i * 5)
            self.desktop.click(1, repeat=200)
            self.desktop.click(2, repeat=50)
        shot = self.desktop.screenshot()
        self.assertTrue(game.play_field_shown(shot), "still the same round")
        for y in range(22, 195):
            self.assertIn(game.surface_pixel(shot, 167, y), (BARK_BROWN, (194, 121, 0)))
        self.first_hit_lands_in_round(game)

    def first_hit_lands_in_round(self, game):
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK, timeout=5)
        self.assertIsNone(game.process.poll())

    def test_a_flood_of_clicks_during_the_fall_leaves_a_working_game(self):
        game = Game(self.desktop, BINARY)
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.hold_on(*IDEAL, until=game.falling, timeout=40)
        game.point_at(20, 20)
        self.desktop.click(1, repeat=1000)
        time.sleep(0.3)
        self.assertIsNone(game.process.poll(), "the game survives")
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)


if __name__ == "__main__":
    unittest.main()
