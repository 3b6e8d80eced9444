"""Desktops set up in other usual ways: the user's locale and the tools that
find a window by its name, and an X server with more than one screen."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, LIGHT_YELLOW, Desktop, Game, TimedOut, wait_for  # noqa: E402

from game_facts import BINARY, IDEAL  # noqa: E402

CAPTION = "ころぽランド 『ざくろの丸太割』"
# A Japanese locale of the older kind, made for the tests under their own
# LOCPATH: a tool there reads the legacy names in EUC-JP.
EUC_JP = "ja_JP.eucJP"
# The game's locale, and the name it gives as WM_LOCALE_NAME: C where the
# locale is not installed.
GAME_LOCALES = {"C.UTF-8": "C.UTF-8", "C": "C", "POSIX": "C", "xx_XX.UTF-8": "C",
                EUC_JP: EUC_JP}
# Tools' locales, and how xprop's output is encoded there.
TOOL_LOCALES = {"C.UTF-8": "utf-8", EUC_JP: "euc_jp"}


class WindowNames(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)
        self.locales = os.path.join(self.desktop.tmp.name, "locales")
        os.mkdir(self.locales)
        self.desktop.run(["localedef", "-i", "ja_JP", "-f", "EUC-JP",
                          os.path.join(self.locales, EUC_JP)])

    def in_locale(self, locale):
        return {"LC_ALL": locale, "LOCPATH": self.locales}

    def properties(self, window, *names, locale="C.UTF-8"):
        """{name: (type, text)} as xprop decodes them in `locale`."""
        out = self.desktop.run(["xprop", "-id", window, *names],
                               env=self.in_locale(locale)).stdout.decode(TOOL_LOCALES[locale])
        found = {}
        for line in out.splitlines():
            m = re.fullmatch(r'(\w+)\((\w+)\) = "(.*)"', line)
            if m:
                found[m.group(1)] = (m.group(2), m.group(3))
        return found

    def test_every_name_reads_as_the_caption_in_any_locale(self):
        for game_locale, locale_name in GAME_LOCALES.items():
            with self.subTest(game_locale=game_locale):
                game = Game(self.desktop, BINARY,
                            env={"LANG": game_locale, "LC_ALL": "", "LOCPATH": self.locales})
                names = self.properties(game.window, "WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME",
                                        "_NET_WM_ICON_NAME", "WM_LOCALE_NAME")
                for name in ("WM_NAME", "WM_ICON_NAME"):
                    self.assertIn(names.get(name, ("missing",))[0],
                                  ("COMPOUND_TEXT", "UTF8_STRING"), name)
                for name in ("WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"):
                    self.assertEqual(names.get(name, (None, None))[1], CAPTION, name)
                self.assertEqual(names.get("WM_LOCALE_NAME"), ("STRING", locale_name))
                # A tool in a Japanese locale of the older kind reads the legacy names too.
                legacy = self.properties(game.window, "WM_NAME", "WM_ICON_NAME", locale=EUC_JP)
                for name in ("WM_NAME", "WM_ICON_NAME"):
                    self.assertEqual(legacy.get(name, (None, None))[1], CAPTION,
                                     f"{name} read in {EUC_JP}")
                # Tools that match the legacy name (xdotool takes the pattern
                # in UTF-8 in any locale), whatever their own locale.
                for tool_locale in ("C.UTF-8", "C"):
                    found = self.desktop.run(["xdotool", "search", "--name", "丸太割"],
                                             env=self.in_locale(tool_locale), check=False)
                    self.assertIn(game.window, found.stdout.decode().split(),
                                  f"xdotool search --name in {tool_locale}")
                game.click_at(20, 20, button=3)
                self.assertEqual(game.exit_status(), 0)


class SecondScreen(unittest.TestCase):
    def setUp(self):
        # The window manager and everything else run on screen 1; screen 0
        # (800 x 600) has nothing on it.
        self.desktop = Desktop(screen=1)
        self.addCleanup(self.desktop.close)

    def screens_showing_the_game(self):
        base = self.desktop.display.rsplit(".", 1)[0]
        return [number for number in (0, 1) if "marutawari" in self.desktop.run(
            ["xwininfo", "-root", "-tree"], env={"DISPLAY": f"{base}.{number}"}).stdout.decode()]

    def test_the_window_opens_framed_and_centred_on_the_screen_display_names(self):
        try:
            game = Game(self.desktop, BINARY)
        except TimedOut as e:
            self.fail(f"{e}; the window is on screen(s) {self.screens_showing_the_game()}")
        self.assertEqual(self.screens_showing_the_game(), [1])
        frame = self.desktop.run(["xprop", "-id", game.window, "_NET_FRAME_EXTENTS"]).stdout
        self.assertIn(b" = ", frame, "framed by the window manager")
        self.assertEqual(game.client, ((1024 - 276) // 2, (768 - 232) // 2), "centred")
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK, timeout=5)
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)


# Modes the screen can switch to, as xrandr --newmode takes them. Xvfb keeps
# its first screen size as the largest and takes any mode within it.
MODES = {"640x480": "25.175 640 656 752 800 480 490 492 525 -hsync -vsync",
         "800x600": "40 800 840 968 1056 600 601 605 628 +hsync +vsync"}


class ScreenMode(unittest.TestCase):
    def test_a_smaller_mode_mid_round_leaves_a_round_a_player_fells(self):
        # (mode, whether the window still fits where it stands)
        for mode, fits in (("800x600", True), ("640x480", False)):
            with self.subTest(mode):
                desktop = Desktop()
                self.addCleanup(desktop.close)
                for name, timings in MODES.items():
                    desktop.run(["xrandr", "--newmode", name, *timings.split()])
                    desktop.run(["xrandr", "--addmode", "screen", name])
                game = Game(desktop, BINARY)
                placed = game.client
                game.click_at(*IDEAL)
                wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
                desktop.run(["xrandr", "--output", "screen", "--mode", mode])
                desktop.__dict__.pop("_size")  # read anew
                width, height = map(int, mode.split("x"))
                self.assertEqual(desktop.screen_size(), (width, height))
                if not fits:
                    where = ((width - 276) // 2, (height - 232) // 2)
                    wait_for("the window centred on the smaller screen",
                             lambda: game.client_position()[:2] == where, timeout=5)
                    game.moved()
                shot = game.hold_on(*IDEAL, until=game.result_shown, timeout=40)
                self.assertGreaterEqual(len(game.throws), 11,
                                        "every hit but the felling one threw the real pointer")
                self.assertIn(LIGHT_YELLOW, game.colours_in(shot, 40, 108, 108, 119),
                              "the round paid")
                if fits:
                    self.assertEqual(game.client_position()[:2], placed, "the window stayed")
                game.click_at(20, 20, button=3)
                self.assertEqual(game.exit_status(), 0)


if __name__ == "__main__":
    unittest.main()
