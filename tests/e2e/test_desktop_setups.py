"""Desktops set up in other usual ways: the user's locale and the tools that
find a window by its name."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from desktop import Desktop, Game  # noqa: E402

BINARY = os.environ.get("MARUTAWARI_BINARY", "build/ci/marutawari")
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


if __name__ == "__main__":
    unittest.main()
