"""The Windows build as a player meets it, under wine on a real X desktop
(Xvfb and openbox) with a real pointer. scripts/test-windows runs these with
a fresh wine prefix inside the build tree (WINEPREFIX and HOME set)."""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import (BARK_BROWN, BLACK, CLIENT_H, CLIENT_W, LIGHT_RED, LIGHT_YELLOW, Desktop, Game,  # noqa: E402
                     TimedOut, wait_for)
from game_facts import IDEAL  # noqa: E402

# The game's folder: the unzipped download, or the build directory.
GAME_DIR = os.environ.get("MARUTAWARI_WINDOWS_GAME_DIR", "build/windows")
EXE = os.path.join(GAME_DIR, "marutawari.exe")
# What the zip holds, and the installer installs.
GAME_FILES = ["IPA_Font_License.txt", "LICENSE.txt", "README.txt", "marutawari.exe",
              "tobaru-hit.wav", "tobaru-suka.wav"]
LINUX_BINARY = os.environ.get("MARUTAWARI_LINUX_BINARY", "build/ci/marutawari")
CAPTION = "ざくろの丸太割"
WINE_ENV = {"WINEDEBUG": "-all",
            # A crash exits (status 5) instead of waiting in the debugger.
            "WINEDLLOVERRIDES": "winedbg.exe=d;mscoree=d;mshtml=d"}


def icon_art():
    """Our icon drawings from assets/icon_art.h, as {size: [ARGB, ...]}."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "icon_art.h")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    inks = {key: (0xFF << 24) | (int(r) << 16) | (int(g) << 8) | int(b) for key, r, g, b in
            re.findall(r"\{'(.)', (\d+), (\d+), (\d+)\}", text)}
    drawings = {}
    for size, body in re.findall(r"pixels_(\d+) = \{(.*?)\};", text, re.S):
        rows = re.findall(r'"([^"]*)"', body)
        drawings[int(size)] = [inks.get(key, 0) for row in rows for key in row]
    return drawings


def windows_named(desktop, name):
    out = desktop.run(["xdotool", "search", "--onlyvisible", "--name", name],
                      check=False).stdout.split()
    return [w.decode() for w in out]


class WineGame(Game):
    """marutawari.exe started through wine. Its X window is the client area."""

    def __init__(self, desktop, exe=EXE, env=None, scale=1):
        self.desktop = desktop
        self.scale = scale
        self.stderr_path = os.path.join(desktop.tmp.name, f"stderr-{time.monotonic_ns()}.txt")
        self.stderr = open(self.stderr_path, "wb")
        desktop.files.append(self.stderr)
        self.process = desktop.start(["wine", exe], env=dict(WINE_ENV, **(env or {})),
                                     stderr=self.stderr)
        self.window = wait_for("the game's window", self._find_window, timeout=30)
        wait_for("the window's final place with the title screen", self._settled, timeout=15)

    def _find_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the game ended with status {self.process.returncode} "
                                 f"before its window showed: {self.stderr_text()}")
        found = windows_named(self.desktop, CAPTION)
        return found[0] if found else None

    def window_gone(self):
        return not windows_named(self.desktop, CAPTION)

    def ends_at_once(self, test):
        """The window goes within a second; wine's process follows later."""
        started = time.monotonic()
        wait_for("the window to go", self.window_gone, timeout=5)
        test.assertLess(time.monotonic() - started, 1.0, "the window went late")
        test.assertEqual(self.exit_status(timeout=15), 0)


def client_pixels(game, shot):
    return [game.client_pixel(shot, x, y) for y in range(CLIENT_H) for x in range(CLIENT_W)]


def stop_wine(env=None):
    """Ends every wine process of the prefix. wine's desktop process keeps the
    X display it was started on, so the next desktop needs a new one."""
    for command in (["wineserver", "-k"], ["wineserver", "-w"]):
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=30)


class WindowsTest(unittest.TestCase):
    def setUp(self):
        stop_wine()  # a wine started elsewhere (the unit tests) has no display
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)
        self.addCleanup(stop_wine)

    def shot_where(self, what, condition, timeout=10):
        return wait_for(what, lambda: (lambda s: s if condition(s) else None)(
            self.desktop.screenshot()), timeout=timeout)


class Window(WindowsTest):
    def test_centred_276_by_232_with_the_linux_title_pixels(self):
        linux = Game(self.desktop, LINUX_BINARY)
        expected = client_pixels(linux, self.desktop.screenshot())
        linux.click_at(20, 20, button=3)
        self.assertEqual(linux.exit_status(), 0)
        wait_for("the Linux window to go", lambda: not windows_named(self.desktop, CAPTION))

        game = WineGame(self.desktop)
        x, y, w, h = game.client_position()
        self.assertEqual((w, h), (CLIENT_W, CLIENT_H))
        sw, sh = self.desktop.screen_size()
        self.assertLessEqual(abs(x - (sw - w) // 2), 1, "centred across")
        self.assertLessEqual(abs(y - (sh - h) // 2), 1, "centred down")
        actual = client_pixels(game, self.desktop.screenshot())
        differing = [i for i, (a, b) in enumerate(zip(actual, expected)) if a != b]
        self.assertEqual(differing[:10], [],
                         f"{len(differing)} client pixels differ from the Linux build's")
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

    def test_the_window_icon_is_our_art_at_16_and_32_pixels(self):
        game = WineGame(self.desktop)
        out = self.desktop.run(["xprop", "-id", game.window, "-f", "_NET_WM_ICON", "32c",
                                " $0+", "_NET_WM_ICON"]).stdout.decode()
        values = [int(v) for v in out.split(None, 1)[1].split(",")]
        shown = {}
        while values:
            w, h = values[0], values[1]
            shown[w] = values[2:2 + w * h]
            values = values[2 + w * h:]
        self.assertEqual(sorted(shown), [16, 32])
        for size, pixels in icon_art().items():
            self.assertEqual(shown[size], pixels, f"the {size}-pixel icon")
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

    def test_runs_from_a_folder_whose_name_is_not_in_the_ansi_code_page(self):
        folder = os.path.join(self.desktop.tmp.name, "丸太 割り")
        os.makedirs(folder)
        for name in ("marutawari.exe", "tobaru-hit.wav", "tobaru-suka.wav"):
            shutil.copy(os.path.join(GAME_DIR, name), folder)
        game = WineGame(self.desktop, exe=os.path.join(folder, "marutawari.exe"))
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

    def test_the_executable_alone_plays_in_silence(self):
        # The glyphs are in the executable: without the files beside it, only
        # the sounds are missing.
        folder = os.path.join(self.desktop.tmp.name, "no sounds")
        os.makedirs(folder)
        shutil.copy(os.path.join(GAME_DIR, "marutawari.exe"), folder)
        game = WineGame(self.desktop, exe=os.path.join(folder, "marutawari.exe"))
        game.click_at(20, 20)  # the first stroke misses: its sound is missing
        self.shot_where("the miss", lambda s: LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                     timeout=10)
        self.assertIsNone(game.process.poll(), "the game plays on")
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

    def test_a_window_moved_from_outside_goes_back(self):
        game = WineGame(self.desktop)
        placed = game.client
        self.desktop.run(["xdotool", "windowmove", game.window, "20", "30"])
        wait_for("the window back in its place",
                 lambda: game.client_position()[:2] == placed, timeout=5)
        game.click_at(*IDEAL)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                     timeout=10)
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)


def set_dpi(dpi):
    """The DPI wine reports for the screen, as Windows' display setting would."""
    for key in (r"HKCU\Control Panel\Desktop", r"HKCU\Software\Wine\Fonts"):
        subprocess.run(["wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"], env=dict(os.environ, **WINE_ENV), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    stop_wine()


class AtScaleTwo(WindowsTest):
    """At 192 dpi every game pixel is a 2 x 2 square, and play is the same."""

    def setUp(self):
        super().setUp()
        set_dpi(192)
        self.addCleanup(set_dpi, 96)

    def test_crisp_double_size_and_the_hit_band_edge(self):
        game = WineGame(self.desktop, scale=2)
        x, y, w, h = game.client_position()
        self.assertEqual((w, h), (2 * CLIENT_W, 2 * CLIENT_H))
        sw, sh = self.desktop.screen_size()
        self.assertLessEqual(abs(x - (sw - w) // 2), 1, "centred across")
        shot = self.desktop.screenshot()
        uneven = [(cx, cy) for cy in range(0, h, 2) for cx in range(0, w, 2)
                  if len({shot.pixel(x + cx + dx, y + cy + dy)
                          for dx in (0, 1) for dy in (0, 1)}) != 1]
        self.assertEqual(uneven[:5], [], f"{len(uneven)} game pixels are not even squares")

        game.click_at(166, 100)  # just left of the band: a miss
        self.shot_where("the miss", lambda s: LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
        self.assertEqual(game.surface_pixel(self.desktop.screenshot(), 167, 100), BARK_BROWN,
                         f"row 100 cut after a stroke aimed one pixel left of the band: the "
                         f"pointer at {self.desktop.pointer()}, aimed at {game.screen_of(166, 100)}, "
                         f"the window at {game.client_position()}, first at {game.client}")
        game.hold_on(167, 100, until=lambda s: game.surface_pixel(s, 167, 100) == BLACK,
                     timeout=10)
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)


class Round(WindowsTest):
    def test_a_miss_then_hits_on_the_ideal_row_pay_950(self):
        game = WineGame(self.desktop)
        legend_before = game.ink_columns(self.desktop.screenshot(), LIGHT_YELLOW, 7, 84, 255, 95)
        # A release on the window's face, off the surface, does nothing.
        self.desktop.move_pointer(game.client[0] + 4, game.client[1] + 4)
        self.desktop.click(1)
        time.sleep(0.5)
        self.assertTrue(game.title_shown(self.desktop.screenshot()), "still the title")
        game.click_at(20, 20)  # starts the round; the first stroke misses
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        self.shot_where("the miss's red follow-through",
                        lambda s: LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))

        game.hold_on(*IDEAL, until=game.result_shown, timeout=60)
        # Every hit but the felling one threw the cursor, at most 200 pixels.
        self.assertGreaterEqual(len(game.throws), 11, "throws seen")
        for dx, dy in game.throws:
            self.assertLessEqual((dx * dx + dy * dy) ** 0.5, 200, f"a throw by {dx}, {dy}")
        game.click_at(*IDEAL)
        shot = self.shot_where("the title again", game.title_shown)
        legend_after = game.ink_columns(shot, LIGHT_YELLOW, 7, 84, 255, 95)
        # 0円 became 950円: two more half-width digits.
        self.assertEqual(legend_after[1] - legend_before[1], 2 * 6, "the legend is 950")
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)


class Ending(WindowsTest):
    def test_right_click_mid_round_ends_it(self):
        game = WineGame(self.desktop)
        game.click_at(20, 20)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

    def test_close_request_ends_it(self):
        game = WineGame(self.desktop)
        game.click_at(20, 20)
        wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
        game.close_request()
        game.ends_at_once(self)


UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\marutawari"


def uninstaller_copies():
    """The uninstallers still at work in this prefix. uninstall.exe hands the
    work to a copy of itself in the temporary folder and returns at once."""
    prefix = os.environ["WINEPREFIX"].encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read()
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if b"~nsu" in args and b"WINEPREFIX=" + prefix in env:
            found.append(pid)
    return found


class Installer(WindowsTest):
    """setup.exe and uninstall.exe, silent (/S), in the prefix that
    scripts/test-windows made; each test leaves nothing installed."""

    def setUp(self):
        super().setUp()
        self.setup = os.environ["MARUTAWARI_WINDOWS_SETUP"]
        drive = os.path.join(os.environ["WINEPREFIX"], "drive_c")
        self.program_files = os.path.join(drive, "Program Files", "marutawari")
        # /D= must come last and unquoted, so this folder's name has no space.
        self.games = os.path.join(drive, "Games", "marutawari")
        self.shortcut = os.path.join(drive, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                     "Programs", "marutawari.lnk")
        self.assertIsNone(self.install_location(), "the game is already installed in this "
                          "prefix; scripts/test-windows makes a fresh one")
        self.addCleanup(shutil.rmtree, os.path.dirname(self.games), ignore_errors=True)
        self.addCleanup(self.remove_what_is_left)

    def remove_what_is_left(self):
        """After a failed test: the next one starts with nothing installed."""
        stop_wine()
        left = self.install_location()
        if left:
            drive = os.path.join(os.environ["WINEPREFIX"], "drive_c")
            self.uninstall(os.path.join(drive, *left[3:].split("\\")))

    def run_setup(self, *args):
        return self.desktop.run(["wine", self.setup, "/S", *args], env=WINE_ENV,
                                check=False).returncode

    def uninstall(self, folder):
        """Runs uninstall.exe /S as a player's tools do and waits until it has
        removed the install. uninstall.exe returns once it has started a copy
        of itself that does the work, maybe before that copy is seen to run:
        the install is gone when uninstall.exe is and no copy is at work."""
        uninstaller = os.path.join(folder, "uninstall.exe")
        self.desktop.run(["wine", uninstaller, "/S"], env=WINE_ENV, check=False)
        try:
            wait_for("the uninstaller to remove the install",
                     lambda: not os.path.exists(uninstaller) and not uninstaller_copies(),
                     timeout=30)
        except TimedOut:
            left = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
            self.fail(f"after 30 s the uninstaller had left {left} in {folder}, "
                      f"with {len(uninstaller_copies())} copies at work")

    def install_location(self):
        """InstallLocation of the game's entry in Windows' list of installed
        programs; None when it is not listed."""
        done = self.desktop.run(["wine", "reg", "query", UNINSTALL_KEY, "/v", "InstallLocation"],
                                env=WINE_ENV, check=False)
        found = re.search(r"InstallLocation\s+REG_SZ\s+(.*?)\s*$", done.stdout.decode(errors="replace"),
                          re.M)
        return found.group(1) if done.returncode == 0 and found else None

    def shortcut_target(self):
        with open(self.shortcut, "rb") as f:
            return re.search(rb"[A-Z]:\\[^\0]*marutawari\.exe", f.read()).group().decode()

    def assert_installed(self, folder, windows_folder):
        self.assertEqual(sorted(os.listdir(folder)), sorted(GAME_FILES + ["uninstall.exe"]))
        self.assertEqual(self.install_location(), windows_folder)
        self.assertEqual(self.shortcut_target(), windows_folder + "\\marutawari.exe")

    def assert_nothing_installed(self):
        self.assertIsNone(self.install_location(), "still listed among the installed programs")
        self.assertFalse(os.path.exists(self.shortcut), "the Start-menu shortcut is left")

    def test_silent_install_start_and_uninstall(self):
        self.assertEqual(self.run_setup(), 0)
        self.assert_installed(self.program_files, r"C:\Program Files\marutawari")
        game = WineGame(self.desktop, exe=os.path.join(self.program_files, "marutawari.exe"))
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)

        self.uninstall(self.program_files)
        self.assertFalse(os.path.exists(self.program_files), "the game's folder is left")
        self.assert_nothing_installed()

    def test_uninstalling_keeps_the_players_own_files_and_their_folder(self):
        os.makedirs(self.games)
        notes = os.path.join(self.games, "notes.txt")
        with open(notes, "w") as f:
            f.write("best 950\n")
        self.assertEqual(self.run_setup(r"/D=C:\Games\marutawari"), 0)
        self.assertEqual(sorted(os.listdir(self.games)),
                         sorted(GAME_FILES + ["uninstall.exe", "notes.txt"]))
        self.uninstall(self.games)
        self.assertEqual(os.listdir(self.games), ["notes.txt"], "only the player's file is left")
        with open(notes) as f:
            self.assertEqual(f.read(), "best 950\n")
        self.assert_nothing_installed()

    def test_while_the_game_runs_neither_uninstall_nor_setup_changes_anything(self):
        self.assertEqual(self.run_setup(r"/D=C:\Games\marutawari"), 0)
        game = WineGame(self.desktop, exe=os.path.join(self.games, "marutawari.exe"))
        # Run where it is, uninstall.exe does the work itself and its exit
        # status says it failed (run as players do, it hands the work to a
        # copy of itself, whose refusal is the same but cannot be waited for).
        status = self.desktop.run(["wine", os.path.join(self.games, "uninstall.exe"), "/S",
                                   r"_?=C:\Games\marutawari"], env=WINE_ENV,
                                  check=False).returncode
        self.assertEqual(status, 2, "the uninstaller's exit status")
        self.assertEqual(self.run_setup(), 2, "setup's exit status")
        self.assert_installed(self.games, r"C:\Games\marutawari")
        self.assertIsNone(game.process.poll(), "the game plays on")

        game.click_at(20, 20, button=3)
        game.ends_at_once(self)
        self.uninstall(self.games)
        self.assertFalse(os.path.exists(self.games), "the game's folder is left")
        self.assert_nothing_installed()

    def test_a_second_setup_replaces_the_first_and_then_stays_in_its_folder(self):
        self.assertEqual(self.run_setup(), 0)
        self.assertEqual(self.run_setup(r"/D=C:\Games\marutawari"), 0)
        self.assertFalse(os.path.exists(self.program_files), "the first install is left")
        self.assert_installed(self.games, r"C:\Games\marutawari")
        # Without /D= the next setup goes where the game is.
        self.assertEqual(self.run_setup(), 0)
        self.assertFalse(os.path.exists(self.program_files), "a second install was made")
        self.assert_installed(self.games, r"C:\Games\marutawari")

        self.uninstall(self.games)
        self.assertFalse(os.path.exists(self.games), "the game's folder is left")
        self.assert_nothing_installed()


if __name__ == "__main__":
    unittest.main()
