"""The game as a player meets it: the real binary, a real X server and window
manager, a real pointer and the real screen."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import (BARK_BROWN, BLACK, FACE, LIGHT_GREEN, LIGHT_RED, LIGHT_YELLOW, OCHRE,  # noqa: E402
                     WHITE, Desktop, Game, wait_for)

from game_facts import BINARY, HIT_SOUND, IDEAL, MISS_SOUND, wav_samples  # noqa: E402


class PlayerTest(unittest.TestCase):
    dpi = None

    def setUp(self):
        self.desktop = Desktop(dpi=self.dpi)
        self.addCleanup(self.desktop.close)

    def start_game(self, **kw):
        return Game(self.desktop, BINARY, scale=2 if self.dpi == 192 else 1, **kw)


class TitleScreen(PlayerTest):
    def test_texts_stand_where_they_should(self):
        game = self.start_game()
        shot = self.desktop.screenshot()
        self.assertIn(LIGHT_GREEN, game.colours_in(shot, 0, 0, 30, 23), "series name")
        self.assertIn(BARK_BROWN, game.colours_in(shot, 31, 0, 255, 23), "title")
        self.assertIn(WHITE, game.colours_in(shot, 7, 36, 120, 47), "left button line")
        self.assertIn(WHITE, game.colours_in(shot, 7, 48, 120, 59), "right button line")
        self.assertIn(LIGHT_YELLOW, game.colours_in(shot, 7, 84, 120, 95), "legend line")
        # Right-aligned on the last column: 18 full-width cells from 39 to 255.
        # Its last glyph, "。", inks only the left of its cell.
        left, right = game.ink_columns(shot, LIGHT_RED, 0, 199, 255, 211)
        self.assertIn(left, range(39, 51), "the warning's first cell")
        self.assertIn(right, range(243, 256), "the warning's last cell")
        self.assertEqual(game.colours_in(shot, 0, 199, 38, 211), {BLACK: 39 * 13})
        # The window's own look: a grey face and the sunken edge round the surface.
        self.assertEqual(game.client_pixel(shot, 2, 2), FACE)
        self.assertEqual(game.client_pixel(shot, 8, 100), (128, 128, 128))
        self.assertEqual(game.client_pixel(shot, 267, 100), (255, 255, 255))
        w, h = game.client_position()[2:]
        self.assertEqual((w, h), (276 * game.scale, 232 * game.scale))
        # Centred on the screen.
        sw, sh = self.desktop.screen_size()
        self.assertLessEqual(abs(game.client[0] - (sw - w) // 2), 1)
        self.assertLessEqual(abs(game.client[1] - (sh - h) // 2), 1)


class Pointer(PlayerTest):
    def test_crosshair_over_the_surface_and_arrow_over_the_margin(self):
        game = self.start_game()

        def shape_at(x, y):
            self.desktop.move_pointer(x, y)
            time.sleep(0.2)
            return wait_for("a steady pointer", lambda: (lambda a, b: a if a == b else None)(
                self.desktop.pointer_shape(), self.desktop.pointer_shape()))

        cx, cy = game.client
        margin = shape_at(cx + 3 * game.scale, cy + 3 * game.scale)
        surface = shape_at(*game.screen_of(128, 100))
        self.assertNotEqual(margin, surface)
        self.assertEqual(shape_at(*game.screen_of(0, 0)), surface, "the first surface pixel")
        self.assertEqual(shape_at(cx + 9 * game.scale, cy + 9 * game.scale), margin,
                         "the sunken edge is margin")
        self.assertEqual(shape_at(*game.screen_of(255, 211)), surface, "the last surface pixel")
        # A crosshair is symmetric round its hot spot; the arrow's is its tip.
        w, h, xhot, yhot, _ = surface
        self.assertEqual((xhot, yhot), (w // 2, h // 2))
        self.assertLess(margin[2], margin[0] // 4)
        self.assertLess(margin[3], margin[1] // 4)


class WholeRound(PlayerTest):
    def test_twelve_hits_on_the_ideal_row_fell_the_tree_for_a_new_legend(self):
        game = self.start_game()
        before = game.ink_columns(self.desktop.screenshot(), LIGHT_YELLOW, 7, 84, 255, 95)
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        shot = game.hold_on(*IDEAL, until=game.result_shown, timeout=40)
        self.assertGreaterEqual(len(game.throws), 11, "every hit but the felling one threw")
        totals = game.colours_in(shot, 40, 108, 108, 119)
        self.assertIn(LIGHT_YELLOW, totals, "a new legend's total is light yellow")
        self.assertIn(LIGHT_YELLOW, game.colours_in(shot, 110, 108, 168, 119), "the note")
        game.click_at(*IDEAL)
        shot = wait_for("the title again", lambda: (lambda s: s if game.title_shown(s) else None)(
            self.desktop.screenshot()))
        after = game.ink_columns(shot, LIGHT_YELLOW, 7, 84, 255, 95)
        self.assertEqual(after[1] - before[1], 3 * 6, "0円 became 1000円")

    def test_a_stroke_just_outside_the_band_misses_and_follows_through_in_red(self):
        game = self.start_game()
        game.click_at(166, 100)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        shot = wait_for("red marks of the follow-through", lambda: (
            lambda s: s if LIGHT_RED in game.colours_in(s, 6, 199, 101, 210) else None)(
                self.desktop.screenshot()), timeout=5)
        for y in range(22, 195):
            expected = OCHRE if y == 155 else BARK_BROWN
            self.assertEqual(game.surface_pixel(shot, 167, y), expected, f"row {y} is not cut")
        self.assertIn(WHITE, game.colours_in(shot, 0, 64, 95, 99), "the miss word")

    def test_a_window_moved_from_outside_goes_back_and_hits_still_land(self):
        game = self.start_game()
        placed = game.client
        self.desktop.run(["xdotool", "windowmove", game.window, "20", "30"])
        wait_for("the window back in its place",
                 lambda: game.client_position()[:2] == placed, timeout=5)
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                     timeout=5)

    def test_a_window_manager_replaced_on_the_title_and_mid_round_leaves_the_window_in_place(self):
        game = self.start_game()
        placed = game.client

        def frame():
            """The window's frame, once the manager has placed and shown it;
            between two managers the window's parent is the root."""
            tree = self.desktop.run(["xwininfo", "-children", "-id", game.window]).stdout
            parent = tree.split(b"Parent window id: ", 1)[1].split()[0]
            if parent == tree.split(b"Root window id: ", 1)[1].split()[0]:
                return None
            # A frame that is going away answers with an error.
            shown = b"IsViewable" in self.desktop.run(["xwininfo", "-id", parent.decode()],
                                                      check=False).stdout
            return parent if shown else None

        def replace_the_manager(when):
            old = frame()
            self.desktop.start(["openbox", "--replace", "--sm-disable"])
            wait_for("a new window manager's frame", lambda: frame() not in (None, old),
                     timeout=20)
            wait_for(f"the window back in its place once reframed {when}",
                     lambda: game.client_position()[:2] == placed, timeout=1)

        # A new manager leaves the window where it was in some runs, not in
        # most: each is replaced more than once.
        replace_the_manager("on the title")
        game.click_at(*IDEAL)  # the click that gives the new manager's window the focus
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        replace_the_manager("mid-round")
        replace_the_manager("mid-round again")
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                     timeout=5)


class Ending(PlayerTest):
    def test_right_click_mid_swing_ends_at_once(self):
        game = self.start_game()
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.click_at(20, 20, button=3)
        started = time.monotonic()
        self.assertEqual(game.exit_status(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0)

    def test_close_request_mid_fall_ends_at_once(self):
        game = self.start_game()
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.hold_on(*IDEAL, until=game.falling, timeout=40)
        game.close_request()
        started = time.monotonic()
        self.assertEqual(game.exit_status(timeout=5), 0)
        self.assertLess(time.monotonic() - started, 1.0)


class Sound(PlayerTest):
    def stroke_and_record(self, at):
        record = os.path.join(self.desktop.tmp.name, "audio.raw")
        game = self.start_game(env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": record})
        game.click_at(*at)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        wait_for("the stroke word", lambda: WHITE in game.colours_in(
            self.desktop.screenshot(), 0, 64, 95, 99), timeout=5)
        time.sleep(0.6)  # let the sound play out
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)
        with open(record, "rb") as f:
            return f.read()

    def check_played(self, recorded, wav_name):
        samples = wav_samples(os.path.join(os.path.dirname(BINARY), wav_name))
        self.assertIn(samples[:4000], recorded, f"{wav_name} was not played")

    def test_a_hit_plays_the_hit_sound(self):
        self.check_played(self.stroke_and_record(IDEAL), HIT_SOUND)

    def test_a_miss_plays_the_miss_sound(self):
        self.check_played(self.stroke_and_record((20, 20)), MISS_SOUND)


class AtScaleTwo(PlayerTest):
    """A desktop that asks for double size (Xft.dpi 192) gets every game pixel
    as a 2 x 2 square, and plays exactly as at scale 1."""
    dpi = 192

    def wait_for_shot(self, what, condition, timeout=5):
        return wait_for(what, lambda: (lambda s: s if condition(s) else None)(
            self.desktop.screenshot()), timeout=timeout)

    def test_the_hit_band_edges_are_the_same(self):
        game = self.start_game()
        self.assertEqual(game.client_position()[2:], (552, 464))
        shot = self.desktop.screenshot()
        # Crisp squares: both screen pixels of a game pixel agree.
        x, y = game.origin
        self.assertEqual(shot.pixel(x + 2 * 7 + 1, y + 2 * 84 + 1),
                         game.surface_pixel(shot, 7, 84))

        game.click_at(166, 100)  # just left of the band: a miss
        # The title has red in the gauge's box too (its note line): the
        # miss's red counts only in a shot of the play field.
        shot = self.wait_for_shot("the miss", lambda s: game.play_field_shown(s) and
                                  LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
        self.assertEqual(game.surface_pixel(shot, 167, 100), BARK_BROWN,
                         f"row 100 cut after a stroke aimed one pixel left of the band: the "
                         f"pointer at {self.desktop.pointer()}, aimed at {game.screen_of(166, 100)}, "
                         f"the window at {game.client_position()}, first at {game.client}")

        # The band's first column and first row: hits.
        shot = game.hold_on(167, 100, until=lambda s: game.surface_pixel(s, 167, 100) == BLACK)
        game.point_at(180, 21)  # just above the band: a miss, no notch on row 21 or 22
        self.wait_for_shot("the next miss",
                           lambda s: LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
        shot = self.desktop.screenshot()
        self.assertEqual(game.surface_pixel(shot, 167, 22), BARK_BROWN)
        game.hold_on(180, 22, until=lambda s: game.surface_pixel(s, 167, 22) == BLACK)
        # The throw after that hit went at most 200 game pixels.
        px, py = self.desktop.pointer()
        hx, hy = game.screen_of(180, 22)
        self.assertLessEqual(((px - hx) ** 2 + (py - hy) ** 2) ** 0.5, 2 * 200 + 2)


if __name__ == "__main__":
    unittest.main()
