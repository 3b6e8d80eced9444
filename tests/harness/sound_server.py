"""A sound server of the test's own for end-to-end tests: PulseAudio with one
null sink in the game's own format (22050 Hz, mono, 16 bits), so what the game
sends reaches the sink's monitor unchanged and can be recorded sample for
sample. Every wait is bounded; the server ends with the object."""

import os
import shutil
import subprocess
import tempfile
import threading
import time

from desktop import TimedOut, wait_for
from required import started_or_skipped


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
        # For a client that keeps a HOME of its own (wine, a browser).
        self.client_env = {"PULSE_SERVER": "unix:" + socket,
                           "PULSE_COOKIE": os.path.join(home, ".config", "pulse", "cookie")}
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

    RATE = 22050  # samples a second, one channel of 16 bits

    def record(self):
        """Starts recording what the sink plays; stop_recording() returns it.
        While it records, `arrivals` holds (end offset in bytes, time.time())
        for each piece as it came: played_at() turns an offset into the wall
        time it was played, to within a piece (about 10 ms)."""
        self.recorded = bytearray()
        self.arrivals = []
        self.recorder = subprocess.Popen(
            ["parec", "-d", "game.monitor", "--format=s16le", f"--rate={self.RATE}",
             "--channels=1", "--raw", "--latency-msec=10"],
            env=dict(os.environ, **self.env), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        # The recorder is connected before anything plays.
        wait_for("the recorder's first samples", lambda: self.arrivals, timeout=10)

    def _read(self):
        out = self.recorder.stdout
        while True:
            data = os.read(out.fileno(), 1 << 16)
            if not data:
                return
            self.recorded += data
            self.arrivals.append((len(self.recorded), time.time()))

    def played_at(self, offset):
        """The wall time (time.time()) at which byte `offset` of the recording
        was played: the time its piece arrived, less what came after it."""
        for end, t in self.arrivals:
            if offset < end:
                return t - (end - offset) / 2 / self.RATE
        return None

    def stop_recording(self):
        time.sleep(0.3)  # what the sink played last reaches the recorder
        self.recorder.terminate()
        self.recorder.wait(timeout=10)
        self.reader.join(timeout=10)
        self.recorder.stdout.close()
        self.recorder = None
        return bytes(self.recorded)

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


def sound_server_for(test):
    """A sound server for `test`, closed after it. The test is skipped where
    none can start, unless MARUTAWARI_REQUIRE_SOUND_SERVER says it must run."""
    return started_or_skipped(test, SoundServer, SoundServerUnavailable,
                              "MARUTAWARI_REQUIRE_SOUND_SERVER", "no sound server here")
