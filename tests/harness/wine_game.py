"""The Windows build started through wine on an X desktop, as the Windows
end-to-end tests and the benchmark both drive it."""

import os
import subprocess
import time

from desktop import Game, wait_for

# The game's folder: the unzipped download, or the build directory.
GAME_DIR = os.environ.get("MARUTAWARI_WINDOWS_GAME_DIR", "build/windows")
EXE = os.path.join(GAME_DIR, "marutawari.exe")
CAPTION = "ざくろの丸太割"
WINE_ENV = {"WINEDEBUG": "-all",
            # A crash exits (status 5) instead of waiting in the debugger.
            "WINEDLLOVERRIDES": "winedbg.exe=d;mscoree=d;mshtml=d"}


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


def stop_wine(env=None):
    """Ends every wine process of the prefix. wine's desktop process keeps the
    X display it was started on, so the next desktop needs a new one."""
    for command in (["wineserver", "-k"], ["wineserver", "-w"]):
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=30)
