"""The Windows build as a player meets it, under wine on a real X desktop
(Xvfb and openbox) with a real pointer. scripts/test-windows runs these with
a fresh wine prefix inside the build tree (WINEPREFIX and HOME set)."""

import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import (BARK_BROWN, BLACK, CLIENT_H, CLIENT_W, LIGHT_RED, LIGHT_YELLOW, Desktop, Game,  # noqa: E402
                     TimedOut, wait_for)
from heard import check_recorded_round, lengthened, samples, write_wav  # noqa: E402
from pointer_watch import ThrowWatch  # noqa: E402
from sound_server import sound_server_for  # noqa: E402
from game_facts import HIT_SOUND, IDEAL, MISS_SOUND, wav_samples  # noqa: E402
from wine_game import CAPTION, GAME_DIR, WINE_ENV, WineGame, stop_wine, windows_named  # noqa: E402

# What the zip holds, and the installer installs.
GAME_FILES = ["IPA_Font_License.txt", "LICENSE.txt", "README.txt", "marutawari.exe",
              HIT_SOUND, MISS_SOUND]
LINUX_BINARY = os.environ.get("MARUTAWARI_LINUX_BINARY", "build/ci/marutawari")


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


def client_pixels(game, shot):
    return [game.client_pixel(shot, x, y) for y in range(CLIENT_H) for x in range(CLIENT_W)]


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
        for name in ("marutawari.exe", HIT_SOUND, MISS_SOUND):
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
        # The title's note line is red in the gauge's box too: the miss is
        # looked for on the play field.
        self.shot_where("the miss", lambda s: game.play_field_shown(s) and
                        LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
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
        # The title has red in the gauge's box too (its note line): the
        # miss's red counts only in a shot of the play field.
        shot = self.shot_where("the miss", lambda s: game.play_field_shown(s) and
                               LIGHT_RED in game.colours_in(s, 6, 199, 101, 210))
        self.assertEqual(game.surface_pixel(shot, 167, 100), BARK_BROWN,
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


class HeardThroughASoundServer(WindowsTest):
    """What wine really plays, recorded through a sound server of the test's
    own: a round of one miss and twelve hits, with a hit sound long enough
    that each next stroke cuts it off."""

    def setUp(self):
        super().setUp()
        self.server = sound_server_for(self)
        self.folder = os.path.join(self.desktop.tmp.name, "long hit")
        os.makedirs(self.folder)
        for name in ("marutawari.exe", MISS_SOUND):
            shutil.copy(os.path.join(GAME_DIR, name), self.folder)
        self.references = {
            "hit": lengthened(samples(wav_samples(os.path.join(GAME_DIR, HIT_SOUND))), 1.2),
            "miss": samples(wav_samples(os.path.join(GAME_DIR, MISS_SOUND)))}
        write_wav(os.path.join(self.folder, HIT_SOUND), self.references["hit"])

    def test_a_round_sounds_every_stroke_on_time_and_each_cuts_off_the_last(self):
        self.server.record()
        game = WineGame(self.desktop, exe=os.path.join(self.folder, "marutawari.exe"),
                        env=self.server.client_env)
        time.sleep(1.0)  # the title is silent
        title_left = time.time()
        # Every hit but the felling one throws the pointer right after its
        # sound starts: the throw, seen within a millisecond, is its frame.
        # The third stroke misses (the hand goes off the trunk after the
        # second throw and back after the miss); a miss and the felling hit
        # throw nothing and come 16 steps after the stroke before them.
        outcomes = ["hit", "hit", "miss"] + ["hit"] * 10
        watch = ThrowWatch(self.desktop.display, game.screen_of(*IDEAL))
        try:
            game.click_at(*IDEAL)  # starts the round
            seen = 0
            deadline = time.monotonic() + 60
            while not game.result_shown(game.shot()):
                self.assertLess(time.monotonic(), deadline, "the tree did not fall within 60 s")
                if len(watch.throws) > seen:
                    seen = len(watch.throws)
                    time.sleep(Game.REACTION)
                    game.point_at(*((20, 20) if seen == 2 else IDEAL))
                    if seen == 2:
                        time.sleep(1.1)  # the miss comes 0.8 s after the throw
                        game.point_at(*IDEAL)
                time.sleep(0.01)
        finally:
            throws = watch.stop()
        time.sleep(1.0)  # the result screen is silent
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)
        self.assertEqual(len(throws), 11, "the throws seen")
        # A stroke comes 16 steps after a hit, 32 after a miss, as the game's
        # steps run: on a busy machine they run late, and that lateness adds
        # up. The frame of a stroke that throws nothing is reckoned from the
        # throw before it, give or take what the throws themselves show of it.
        after = [0.0] + [0.8 if outcomes[k - 1] == "hit" else 1.6 for k in range(1, len(outcomes))]
        due = list(itertools.accumulate(after))
        throwing = [k for k, outcome in enumerate(outcomes) if outcome == "hit" and k < len(outcomes) - 1]
        drift = max(abs((t1 - t0) - (due[b] - due[a]))
                    for (a, t0), (b, t1) in itertools.pairwise(zip(throwing, throws)))
        frames, bounds, thrown = [], [], iter(throws)
        for k in range(len(outcomes)):
            if k in throwing:
                frames.append(next(thrown))
                bounds.append(0.030)
            else:
                frames.append(frames[-1] + after[k])
                bounds.append(0.030 + drift)
        late = check_recorded_round(self, self.server, self.references, outcomes, frames,
                                    title_left, tolerance=bounds)
        print(f"\nwine: onset after the stroke's frame, ms: {[round(d * 1000, 1) for d in late]} "
              f"(the steps' drift between throws at most {drift * 1000:.1f} ms)", file=sys.stderr)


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


class SmallScreenAtHighDpi(WindowsTest):
    """288 dpi asks for scale 3, whose client area (828 x 696) fits a 900 x 700
    screen only without its caption and frame: the game takes scale 2."""

    def setUp(self):
        stop_wine()
        self.desktop = Desktop(width=900, height=700)
        self.addCleanup(self.desktop.close)
        self.addCleanup(stop_wine)
        set_dpi(288)
        self.addCleanup(set_dpi, 96)

    def test_the_scale_leaves_room_for_the_caption_and_frame(self):
        game = WineGame(self.desktop, scale=2)
        x, y, w, h = game.client_position()
        self.assertEqual((w, h), (2 * CLIENT_W, 2 * CLIENT_H))
        sw, sh = self.desktop.screen_size()
        self.assertLessEqual(abs(y - (sh - h) // 2), 1, "centred down")
        game.click_at(20, 20, button=3)
        game.ends_at_once(self)


INSTALL_RECORD = "marutawari-install.ini"


def held_open(path):
    """Whether a process of this machine (a wine program, or wineserver for
    it) has the file open."""
    path = os.path.realpath(path)
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            fds = os.listdir(f"/proc/{pid}/fd")
            if any(os.readlink(f"/proc/{pid}/fd/{fd}") == path for fd in fds):
                return True
        except OSError:
            continue
    return False


def contents(folder):
    found = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            found[name] = f.read()
    return found


class Installer(WindowsTest):
    """setup.exe and uninstall.exe, silent (/S), in the prefix that
    scripts/test-windows made; each test leaves nothing installed."""

    def setUp(self):
        super().setUp()
        self.setup = os.environ["MARUTAWARI_WINDOWS_SETUP"]
        drive = self.drive = os.path.join(os.environ["WINEPREFIX"], "drive_c")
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
        if left and os.path.exists(os.path.join(self.on_drive(left), "uninstall.exe")):
            self.uninstall(self.on_drive(left))
        # An entry or a shortcut left pointing nowhere.
        self.wine("reg", "delete", UNINSTALL_KEY, "/f")
        if os.path.exists(self.shortcut):
            os.remove(self.shortcut)

    def run_setup(self, *args):
        return self.wine(self.setup, "/S", *args).returncode

    def wine(self, *argv):
        """Runs a wine program to its end. Its output goes to files, not
        pipes: the wine services it starts would hold a pipe open for
        seconds after it ends."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run(["wine", *argv], env=dict(self.desktop.env, **WINE_ENV),
                                  stdout=out, stderr=err, timeout=120)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(done.args, done.returncode, out.read(), err.read())

    def setup_says(self, *args):
        """setup.exe /S's exit status and what it said on standard error."""
        done = self.wine(self.setup, "/S", *args)
        return done.returncode, done.stderr.decode(errors="replace")

    def on_drive(self, windows_path):
        """The Unix path of C:\\..."""
        return os.path.join(self.drive, *windows_path[3:].split("\\"))

    def hold_open(self, windows_path):
        """A wine program holds the file open (as a viewer or a virus scanner
        may) until wine is stopped."""
        self.desktop.start(["wine", "cmd", "/c", f"ping -n 300 127.0.0.1 > nul < {windows_path}"],
                           env=WINE_ENV)
        wait_for(f"{windows_path} held open", lambda: held_open(self.on_drive(windows_path)),
                 timeout=30)

    def uninstall(self, folder):
        """Runs uninstall.exe /S as a player's tools do and waits until it has
        removed the install. uninstall.exe returns once it has started a copy
        of itself that does the work, maybe before that copy is seen to run:
        the install is gone when uninstall.exe is and no copy is at work."""
        uninstaller = os.path.join(folder, "uninstall.exe")
        self.wine(uninstaller, "/S")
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
        programs; None when reg says it is not listed. Any other answer is
        reg's own failure, not the installer's: asked again, then reported."""
        for _ in range(3):
            done = self.wine("reg", "query", UNINSTALL_KEY, "/v", "InstallLocation")
            out, said = (text.decode(errors="replace") for text in (done.stdout, done.stderr))
            found = re.search(r"InstallLocation\s+REG_SZ\s+(.*?)\s*$", out, re.M)
            if done.returncode == 0 and found:
                return found.group(1)
            if done.returncode == 1 and "Unable to find the specified registry" in out + said:
                return None
        self.fail(f"wine's reg query ended with status {done.returncode}: {out} {said}")

    def shortcut_target(self):
        with open(self.shortcut, "rb") as f:
            return re.search(rb"[A-Z]:\\[^\0]*marutawari\.exe", f.read()).group().decode()

    def assert_installed(self, folder, windows_folder):
        self.assertEqual(sorted(os.listdir(folder)),
                         sorted(GAME_FILES + ["uninstall.exe", INSTALL_RECORD]))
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
                         sorted(GAME_FILES + ["uninstall.exe", INSTALL_RECORD, "notes.txt"]))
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
        status = self.wine(os.path.join(self.games, "uninstall.exe"), "/S",
                           r"_?=C:\Games\marutawari").returncode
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

    def test_a_setup_that_cannot_write_its_folder_leaves_the_install_as_it_was(self):
        locked = os.path.join(os.path.dirname(self.games), "read-only")
        os.makedirs(locked)
        # As an access list or a read-only drive would on Windows.
        if subprocess.run(["chattr", "+i", locked], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("chattr +i needs root and a file system that has it")
        self.addCleanup(subprocess.run, ["chattr", "-i", locked])
        self.assertEqual(self.run_setup(), 0)
        status, said = self.setup_says(r"/D=C:\Games\read-only")
        self.assertEqual(status, 5, said)
        self.assertIn(r"could not write C:\Games\read-only", said)
        self.assertEqual(os.listdir(locked), [])
        self.assert_installed(self.program_files, r"C:\Program Files\marutawari")
        # The next setup goes where the game still is.
        self.assertEqual(self.run_setup(), 0)
        self.assert_installed(self.program_files, r"C:\Program Files\marutawari")
        self.uninstall(self.program_files)
        self.assert_nothing_installed()

    def test_a_shortcut_that_cannot_be_written_is_said(self):
        programs = os.path.dirname(self.shortcut)
        os.makedirs(programs, exist_ok=True)
        if subprocess.run(["chattr", "+i", programs], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("chattr +i needs root and a file system that has it")
        self.addCleanup(subprocess.run, ["chattr", "-i", programs])
        status, said = self.setup_says(r"/D=C:\Games\marutawari")
        self.assertEqual(status, 5, said)
        self.assertIn(r"the game is installed in C:\Games\marutawari, but its Start-menu "
                      "shortcut or its entry", said)
        self.assertFalse(os.path.exists(self.shortcut))
        # Listed all the same, so it can be removed as the message says.
        self.assertEqual(self.install_location(), r"C:\Games\marutawari")
        self.uninstall(self.games)
        self.assert_nothing_installed()

    def test_another_programs_files_are_neither_overwritten_nor_removed(self):
        other = os.path.join(os.path.dirname(self.games), "other")
        os.makedirs(other)
        self.addCleanup(shutil.rmtree, self.program_files, ignore_errors=True)
        theirs = {"LICENSE.txt": "their licence\n", "README.txt": "their notes\n",
                  "uninstall.exe": "their uninstaller\n"}
        for name, text in theirs.items():
            with open(os.path.join(other, name), "w") as f:
                f.write(text)
        status, said = self.setup_says(r"/D=C:\Games\other")
        self.assertEqual(status, 4, said)
        self.assertIn("did not install", said)
        self.assertEqual(contents(other), theirs)
        self.assert_nothing_installed()

        # The entry pointed by hand at that folder: it holds no install of
        # the game's, so setup neither removes anything there nor goes there.
        self.assertEqual(self.run_setup(), 0)
        self.wine("reg", "add", UNINSTALL_KEY, "/v", "InstallLocation", "/d", r"C:\Games\other",
                  "/f")
        self.assertEqual(self.run_setup(), 0)
        self.assertEqual(contents(other), theirs)
        self.assert_installed(self.program_files, r"C:\Program Files\marutawari")

        # A file of the game's changed since it was installed is the
        # player's: the uninstaller leaves it.
        with open(os.path.join(self.program_files, "README.txt"), "a") as f:
            f.write("best 950\r\n")
        self.uninstall(self.program_files)
        self.assertEqual(os.listdir(self.program_files), ["README.txt"])
        self.assert_nothing_installed()

    def test_two_setups_at_once_leave_one_install(self):
        folders = {name: os.path.join(os.path.dirname(self.games), name) for name in ("one", "two")}
        said = [tempfile.TemporaryFile() for _ in folders]
        for f in said:
            self.addCleanup(f.close)
        runs = [self.desktop.start(["wine", self.setup, "/S", rf"/D=C:\Games\{name}"], env=WINE_ENV,
                                   stderr=f) for name, f in zip(folders, said)]
        statuses = sorted(run.wait(timeout=60) for run in runs)
        for f in said:
            f.seek(0)
        # The second waits for nothing: it says so (3), unless the first had
        # already finished, and then it moves the game. Started in the same
        # moment, the second can also lose the race for the folder that the
        # installer's own code makes for its plug-ins, which it needs before
        # it can take the lock (it deletes a fresh temporary file and makes a
        # folder of that name): it then ends with status 2 and says nothing.
        # Either way there is one install.
        told = [f.read() for f in said]
        self.assertIn(statuses, ([0, 0], [0, 2], [0, 3]), told)
        installed = {name: sorted(os.listdir(folder)) for name, folder in folders.items()
                     if os.path.exists(folder)}
        self.assertEqual(len(installed), 1, f"installs in {installed}; statuses {statuses}, {told}")
        [name] = installed
        self.assert_installed(folders[name], rf"C:\Games\{name}")
        self.uninstall(folders[name])
        self.assert_nothing_installed()

    def test_the_folder_is_taken_as_windows_takes_it_or_refused(self):
        os.makedirs(os.path.dirname(self.games))
        open(os.path.join(os.path.dirname(self.games), "afile"), "w").close()
        cases = (
            (r"/D=C:/Games/marutawari", 0, r"C:\Games\marutawari"),
            # A space: wine quotes the whole argument, as PowerShell does.
            (r"/D=C:\Games\my game", 0, r"C:\Games\my game"),
            (r"/D=C:\Games\.\x\..\marutawari", 0, r"C:\Games\marutawari"),
            (r"/D=C:\Games\afile", 4, None),
            (r"/D=Games\marutawari", 4, None),
            ("/D=C:\\Games\\" + "x" * 300, 4, None),
            ("/D=C:\\Games\\" + "long name " * 100, 4, None),
        )
        for argument, status, folder in cases:
            with self.subTest(argument=argument[:40]):
                self.assertEqual(self.setup_says(argument)[0], status)
                if folder:
                    self.assert_installed(self.on_drive(folder), folder)
                    self.uninstall(self.on_drive(folder))
                self.assert_nothing_installed()

    def test_a_renamed_install_removes_its_entry_and_the_folders_setup_made(self):
        self.assertEqual(self.run_setup(r"/D=C:\Games\new\deep\marutawari"), 0)
        deep = os.path.join(os.path.dirname(self.games), "new", "deep")
        os.rename(os.path.join(deep, "marutawari"), os.path.join(deep, "renamed"))
        self.uninstall(os.path.join(deep, "renamed"))
        self.assert_nothing_installed()
        self.assertFalse(os.path.exists(os.path.dirname(self.games)), "the folders setup made are left")

    def test_a_file_held_open_by_another_program_is_not_taken_for_the_running_game(self):
        self.assertEqual(self.run_setup(r"/D=C:\Games\marutawari"), 0)
        self.hold_open(r"C:\Games\marutawari\marutawari.exe")
        status, said = self.setup_says()
        self.assertEqual(status, 5, said)
        self.assertNotIn("running", said)
        done = self.wine(os.path.join(self.games, "uninstall.exe"), "/S", r"_?=C:\Games\marutawari")
        self.assertEqual(done.returncode, 5, done.stderr)
        self.assertIn("in use by another program", done.stderr.decode(errors="replace"))
        self.assert_installed(self.games, r"C:\Games\marutawari")
        stop_wine()  # lets the file go
        self.uninstall(self.games)
        self.assert_nothing_installed()


if __name__ == "__main__":
    unittest.main()
