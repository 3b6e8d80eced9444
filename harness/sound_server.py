"""A sound server of the test's own for end-to-end tests: PulseAudio with one
null sink in the game's own format (22050 Hz, mono, 16 bits), so what the game
sends reaches the sink's monitor unchanged and can be recorded sample for
sample. Every wait is bounded; the server ends with the object."""

import os
import shutil
import subprocess
import tempfile
import time

from desktop import TimedOut, wait_for


class SoundServerUnavailable(Exception):
    """PulseAudio is not installed or cannot start here."""


class SoundServer:
    def __init__(self):
        if shutil.which("pulseaudio") is None or shutil.which("parec") is None:
            raise SoundServerUnavailable("pulseaudio or parec is not installed "
                                         "(scripts/install-deps installs them)")
        self.tmp = tempfile.TemporaryDirectory(prefix="marutawari-sound-")
        runtime = os.path.join(self.tmp.name, "runtime")
        home = os.path.join(self.tmp.name, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        # The game, the server and the recorder meet here, nowhere else.
        socket = os.path.join(runtime, "pulse", "native")
        self.env = {"XDG_RUNTIME_DIR": runtime, "HOME": home, "PULSE_SERVER": "unix:" + socket,
                    "SDL_AUDIODRIVER": "pulseaudio"}
        self.log_path = os.path.join(self.tmp.name, "pulseaudio.log")
        self.log = open(self.log_path, "wb")
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-target=stderr",
             "-L", "module-native-protocol-unix",
             "-L", "module-null-sink sink_name=game rate=22050 channels=1 format=s16le"],
            env=dict(os.environ, **self.env), stdout=self.log, stderr=self.log)
        self.recorder = None
        try:
            wait_for("the sound server", lambda: self._ready(socket), timeout=10)
        except TimedOut as e:
            self.close()
            raise SoundServerUnavailable(f"{e}: {self.server_log()[-600:]}")

    def _ready(self, socket):
        if self.server.poll() is not None:
            raise SoundServerUnavailable(f"pulseaudio ended with status "
                                         f"{self.server.returncode}: {self.server_log()[-600:]}")
        return os.path.exists(socket) and subprocess.run(
            ["pactl", "info"], env=dict(os.environ, **self.env), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, timeout=10).returncode == 0

    def server_log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def record(self):
        """Starts recording what the sink plays; stop_recording() returns it."""
        self.recording = os.path.join(self.tmp.name, "recorded.raw")
        out = open(self.recording, "wb")
        self.recorder = subprocess.Popen(
            ["parec", "-d", "game.monitor", "--format=s16le", "--rate=22050", "--channels=1",
             "--raw", "--latency-msec=10"],
            env=dict(os.environ, **self.env), stdout=out, stderr=subprocess.DEVNULL)
        out.close()
        time.sleep(0.3)  # the recorder is connected before anything plays

    def stop_recording(self):
        time.sleep(0.3)  # what the sink played last reaches the recorder
        self.recorder.terminate()
        self.recorder.wait(timeout=10)
        self.recorder = None
        with open(self.recording, "rb") as f:
            return f.read()

    def close(self):
        for p in (self.recorder, self.server):
            if p is not None and p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.log.close()
        self.tmp.cleanup()
