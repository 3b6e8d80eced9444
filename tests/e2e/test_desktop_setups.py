"""Desktops set up in other usual ways: the user's locale and the tools that
find a window by its name, and an X server with more than one screen."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, Desktop, Game, TimedOut, wait_for  # noqa: E402

from game_facts import BINARY, IDEAL  # noqa: E402

CAPTION = "ころぽランド 『ざくろの丸太割』"
LOCALES = ("C.UTF-8", "C")


class WindowNames(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def properties(self, window, *names):
        """{name: (type, text)} as xprop decodes them in a UTF-8 locale."""
        out = self.desktop.run(["xprop", "-id", window, *names],
                               env={"LC_ALL": "C.UTF-8"}).stdout.decode()
        found = {}
        for line in out.splitlines():
            m = re.fullmatch(r'(\w+)\((\w+)\) = "(.*)"', line)
            if m:
                found[m.group(1)] = (m.group(2), m.group(3))
        return found

    def test_every_name_reads_as_the_caption_in_any_locale(self):
        for game_locale in LOCALES:
            with self.subTest(game_locale=game_locale):
                game = Game(self.desktop, BINARY, env={"LANG": game_locale, "LC_ALL": ""})
                names = self.properties(game.window, "WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME",
                                        "_NET_WM_ICON_NAME", "WM_LOCALE_NAME")
                for name in ("WM_NAME", "WM_ICON_NAME"):
                    self.assertIn(names.get(name, ("missing",))[0],
                                  ("COMPOUND_TEXT", "UTF8_STRING"), name)
                for name in ("WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME"):
                    self.assertEqual(names.get(name, (None, None))[1], CAPTION, name)
                self.assertEqual(names.get("WM_LOCALE_NAME"), ("STRING", game_locale))
                # Tools that match the legacy name, whatever their own locale.
                for tool_locale in LOCALES:
                    found = self.desktop.run(["xdotool", "search", "--name", "丸太割"],
                                             env={"LC_ALL": tool_locale}, check=False)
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


if __name__ == "__main__":
    unittest.main()
