"""A hostile machine gets a clear result, never a crash."""

import os
import resource
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BARK_BROWN, BLACK, Desktop, Game, wait_for  # noqa: E402
from game_facts import BINARY, IDEAL, SOUNDS, refusal_lines, wav_samples  # noqa: E402


def wav_file(path, samples, rate=22050, bits=16):
    """A mono PCM WAV file holding `samples` (bytes)."""
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVEfmt ")
        f.write(struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * bits // 8, bits // 8, bits))
        f.write(b"data" + struct.pack("<I", len(samples)) + samples)


def empty_font_config(folder):
    """A fontconfig setup that knows no face at all and keeps its cache in
    `folder`."""
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w") as f:
        f.write(f'<?xml version="1.0"?>\n<fontconfig><cachedir>{folder}/font-cache</cachedir>'
                '</fontconfig>\n')
    return path


def golden_title():
    """The title's surface pixels as the unit tests' golden image holds them."""
    with open(os.path.join(os.path.dirname(__file__), "..", "golden", "title.ppm"), "rb") as f:
        magic, size, depth, data = f.read().split(b"\n", 3)
    assert (magic, size, depth) == (b"P6", b"256 212", b"255")
    return [tuple(data[i:i + 3]) for i in range(0, 256 * 212 * 3, 3)]


def processes_in_group(group):
    """Processes, other than zombies, whose process group is `group`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[0] != "Z" and int(fields[2]) == group:
            found.append(int(pid))
    return found


class NoDisplay(unittest.TestCase):
    def without_display(self, **extra):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(extra)
        return subprocess.run([BINARY], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=20)

    def test_says_so_in_one_sentence_and_fails(self):
        # Only standard error speaks: no helper program is looked for on the
        # PATH to show a box.
        with tempfile.TemporaryDirectory(prefix="marutawari-e2e-") as folder:
            marker = os.path.join(folder, "helper-ran")
            for name in ("zenity", "kdialog", "xmessage"):
                helper = os.path.join(folder, name)
                with open(helper, "w") as f:
                    f.write(f"#!/bin/sh\ntouch {marker}\n")
                os.chmod(helper, 0o755)
            done = self.without_display(PATH=folder + os.pathsep + os.environ["PATH"])
            self.assertEqual(done.returncode, 1, "a plain non-zero status, not a signal")
            lines = refusal_lines(done.stderr.decode())
            self.assertEqual(len(lines), 1, done.stderr)
            self.assertIn("cannot open a window", lines[0])
            self.assertFalse(os.path.exists(marker), "a helper found on the PATH was run")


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
                    for name in SOUNDS:
                        with open(os.path.join(folder, name), "wb") as f:
                            f.write(b"RIFF\x10\x00\x00\x00WAVEjunk" + os.urandom(300))
                game = Game(self.desktop, binary, env={"SDL_AUDIODRIVER": "dummy"})
                self.first_hit_lands(game)
                game.click_at(20, 20, button=3)
                self.assertEqual(game.exit_status(), 0)


def audio_threads(pid):
    """SDL's playback threads of the process: one while a device is open."""
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                names.append(f.read().strip())
        except OSError:
            pass
    return [n for n in names if n.startswith("SDLAudioP")]


class SoundDevice(OnADesktop):
    def test_open_only_while_a_round_can_sound(self):
        record = os.path.join(self.desktop.tmp.name, "audio.raw")
        game = Game(self.desktop, BINARY,
                    env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": record})
        time.sleep(0.5)
        self.assertEqual(audio_threads(game.process.pid), [], "no device on the title")
        self.assertFalse(os.path.exists(record))
        game.click_at(*IDEAL)
        wait_for("the device, once the round starts", lambda: audio_threads(game.process.pid))
        game.hold_on(*IDEAL, until=game.result_shown, timeout=40)
        wait_for("the device to close after the fall",
                 lambda: not audio_threads(game.process.pid), timeout=10)
        with open(record, "rb") as f:
            recorded = f.read()
        hit = wav_samples(os.path.join(os.path.dirname(BINARY), SOUNDS[0]))
        self.assertEqual(recorded.count(hit[:4000]), 12, "every hit, the felling one in full")
        self.assertTrue(hit in recorded, "the felling hit played out")
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)

    def test_a_sound_server_that_never_answers_leaves_the_game_playing(self):
        path = os.path.join(self.desktop.tmp.name, "pulse-socket")
        server = socket.socket(socket.AF_UNIX)
        server.bind(path)
        server.listen(8)
        accepted = []

        def accept():
            while True:
                try:
                    accepted.append(server.accept()[0])
                except OSError:
                    return

        threading.Thread(target=accept, daemon=True).start()
        self.addCleanup(lambda: [c.close() for c in accepted + [server]])
        game = Game(self.desktop, BINARY,
                    env={"SDL_AUDIODRIVER": "", "PULSE_SERVER": "unix:" + path})
        self.first_hit_lands(game)
        wait_for("the line giving up on the device", lambda: "did not open within 3 s"
                 in game.stderr_text(), timeout=20)
        self.assertTrue(accepted, "the game did ask the server")
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(timeout=10), 0)

    def test_files_that_are_not_plain_small_sounds_are_refused_without_waiting(self):
        cases = {
            "a FIFO": ("is not a regular file", lambda path: os.mkfifo(path)),
            "a file over 16 MiB": ("larger than 16 MiB",
                                   lambda path: wav_file(path, bytes(17 << 20))),
            "over a minute of sound": ("longer than a minute",
                                       lambda path: wav_file(path, bytes(8000 * 70), 8000, 8)),
        }
        for name, (said, make) in cases.items():
            with self.subTest(name):
                folder = os.path.join(self.desktop.tmp.name, name.replace(" ", "-"))
                os.makedirs(folder)
                binary = shutil.copy(BINARY, folder)
                shutil.copy(os.path.join(os.path.dirname(BINARY), SOUNDS[1]), folder)
                make(os.path.join(folder, SOUNDS[0]))
                game = Game(self.desktop, binary)
                self.first_hit_lands(game)
                lines = refusal_lines(game.stderr_text())
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(SOUNDS[0], lines[0])
                self.assertIn(said, lines[0])
                game.click_at(20, 20, button=3)
                self.assertEqual(game.exit_status(), 0)

    def test_standard_streams_closed_at_start(self):
        # As a desktop launcher may start it, with the default audio driver,
        # whose library prints when there is no sound card.
        game = Game(self.desktop, BINARY, env={"SDL_AUDIODRIVER": ""},
                    argv=["sh", "-c", 'exec "$0" <&- >&- 2>&-', BINARY])
        self.first_hit_lands(game)
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(timeout=10), 0)

    def test_without_the_program_directory_it_plays_silently(self):
        # No /proc: the executable cannot be found. Sounds in the working
        # directory must not be played instead.
        if subprocess.run(["unshare", "--mount", "true"], stderr=subprocess.DEVNULL).returncode:
            self.skipTest("needs mount namespaces (root)")
        folder = os.path.join(self.desktop.tmp.name, "elsewhere")
        os.makedirs(folder)
        decoy = bytes([0x00, 0x40, 0x00, 0xC0]) * 20000
        for name in SOUNDS:
            wav_file(os.path.join(folder, name), decoy)
        record = os.path.join(self.desktop.tmp.name, "audio.raw")
        game = Game(self.desktop, BINARY, cwd=folder,
                    env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": record},
                    argv=["unshare", "--mount", "sh", "-c",
                          'mount -t tmpfs none /proc && exec "$0"', os.path.abspath(BINARY)])
        self.first_hit_lands(game)
        time.sleep(0.3)
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)
        with open(record, "rb") as f:
            recorded = f.read()
        self.assertFalse(decoy[:400] in recorded, "a sound from the working directory played")


class StartUp(OnADesktop):
    def test_no_session_bus_starts_nothing_and_writes_nothing(self):
        self.assertTrue(shutil.which("dbus-launch"), "dbus-x11 shows the fault (install-deps)")
        home = os.path.join(self.desktop.tmp.name, "home")
        os.makedirs(home)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",
                     "XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            self.desktop.env.pop(name, None)
        game = Game(self.desktop, BINARY, env={"HOME": home})
        self.first_hit_lands(game)
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)
        left = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if b"HOME=" + home.encode() + b"\0" in f.read():
                        left.append(int(pid))
            except OSError:
                pass
        for pid in left:  # started on the game's behalf: end them here
            os.kill(pid, signal.SIGTERM)
        self.assertEqual(left, [], "processes outlived the game")
        self.assertEqual(os.listdir(home), [], "written into HOME")

    def test_draws_its_title_with_no_font_on_the_machine(self):
        # Its glyphs were drawn when it was built: no font is looked up.
        game = Game(self.desktop, BINARY,
                    env={"FONTCONFIG_FILE": empty_font_config(self.desktop.tmp.name)})
        shot = self.desktop.screenshot()
        title = [game.surface_pixel(shot, x, y) for y in range(212) for x in range(256)]
        self.assertTrue(title == golden_title(), "the title differs from the golden one")
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)
        self.assertEqual(game.stderr_text(), "")

    def test_a_start_failure_says_its_cause_in_one_line_and_leaves_no_process_behind(self):
        # The game runs in a process group of its own: whatever it starts
        # (a message box is a child process) stays in that group.
        no_server = ":" + str(os.getpid() % 1000 + 5000)
        wayland_only = {"DISPLAY": "", "WAYLAND_DISPLAY": "wayland-0"}
        # case: (environment, stop the window manager, descriptor limit, the line says)
        cases = {
            "a video driver without windows": ({"SDL_VIDEODRIVER": "dummy"}, False, None,
                                               "SDL_VIDEODRIVER=dummy shows no window"),
            "a video driver for no X server": ({"SDL_VIDEODRIVER": "KMSDRM"}, False, None,
                                               "SDL_VIDEODRIVER=KMSDRM is not the X11 driver"),
            "a video driver SDL does not have": ({"SDL_VIDEODRIVER": "nosuch"}, False, None,
                                                 "SDL has no video driver named nosuch"),
            "a list of drivers without x11, quoted as set": (
                {"SDL_VIDEODRIVER": "wayland,KMSDRM"}, False, None,
                "SDL_VIDEODRIVER=wayland,KMSDRM is not the X11 driver"),
            "no X server": ({"DISPLAY": no_server}, False, None,
                            f"no X server answers at DISPLAY={no_server}"),
            "a screen the server does not have": (
                {"DISPLAY": self.desktop.display + ".5"}, False, None,
                f"the X server at DISPLAY={self.desktop.display}.5 has no screen 5"),
            "a Wayland session without Xwayland": (wayland_only, False, None,
                                                   "has no Xwayland"),
            "the same with SDL_VIDEODRIVER=x11,wayland": (
                dict(wayland_only, SDL_VIDEODRIVER="x11,wayland"), False, None,
                "has no Xwayland"),
            "too few file descriptors": ({}, False, 4,
                                         "too few file descriptors (ulimit -n is 4)"),
            "a stopped window manager": ({}, True, None, "did not show the window"),
        }
        for case, (env, stop_manager, descriptors, says) in cases.items():
            with self.subTest(case):
                def limit(n=descriptors):
                    if n:
                        resource.setrlimit(resource.RLIMIT_NOFILE, (n, n))

                stopped = self.desktop.stop_window_manager() if stop_manager else None
                try:
                    p = self.desktop.start([BINARY], env=env, start_new_session=True,
                                           stderr=subprocess.PIPE, preexec_fn=limit)
                    self.assertEqual(p.wait(timeout=20), 1)
                finally:
                    if stopped:
                        stopped.send_signal(signal.SIGCONT)
                said = p.stderr.read().decode()
                p.stderr.close()
                # Nothing else: no line of a library's beside it.
                self.assertEqual(len(said.splitlines()), 1, said)
                self.assertEqual(len(refusal_lines(said)), 1, said)
                self.assertIn(says, said)
                time.sleep(0.3)  # a child forked at the end has started by now
                left = processes_in_group(p.pid)
                for pid in left:
                    os.kill(pid, signal.SIGKILL)
                self.assertEqual(left, [], "processes outlived the game")

    def test_a_video_driver_that_shows_no_window_is_refused(self):
        for driver in ("dummy", "offscreen"):
            with self.subTest(driver):
                try:
                    done = subprocess.run([BINARY], env=dict(self.desktop.env,
                                                             SDL_VIDEODRIVER=driver),
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          timeout=15)
                except subprocess.TimeoutExpired:
                    self.fail("the game ran on without a window")
                self.assertEqual(done.returncode, 1)
                lines = refusal_lines(done.stderr.decode())
                self.assertEqual(len(lines), 1, done.stderr)
                self.assertIn("SDL_VIDEODRIVER=" + driver, lines[0])

    def test_a_list_of_video_drivers_that_names_x11_plays_on_x11(self):
        game = Game(self.desktop, BINARY, env={"SDL_VIDEODRIVER": "wayland,x11"})
        game.click_at(20, 20, button=3)
        self.assertEqual(game.exit_status(), 0)
        self.assertEqual(game.stderr_text(), "")

    def test_the_window_carries_both_icon_sizes(self):
        game = Game(self.desktop, BINARY)
        out = self.desktop.run(["xprop", "-id", game.window, "-notype", "-f", "_NET_WM_ICON",
                                "32c", "_NET_WM_ICON"]).stdout.decode()
        values = [int(v) for v in out.split("=", 1)[1].replace(",", " ").split()]
        images = {}
        while values:
            w, h = values[0], values[1]
            images[(w, h)] = values[2:2 + w * h]
            values = values[2 + w * h:]
        self.assertEqual(sorted(images), [(16, 16), (32, 32)])
        for size in (16, 32):
            png = os.path.join(os.path.dirname(BINARY), "assets", f"marutawari-{size}.png")
            rgba = self.desktop.run(["convert", png, "-depth", "8", "rgba:-"]).stdout
            expected = [(rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2])
                        if rgba[i + 3] else 0 for i in range(0, len(rgba), 4)]
            self.assertEqual(images[(size, size)], expected, f"the {size} px image")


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
