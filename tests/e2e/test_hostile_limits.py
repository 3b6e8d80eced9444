"""Limits an administrator or a user sets on the game's process: the game
plays on, in silence where the sound cannot be had, and says so once."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "harness"))
sys.path.insert(0, os.path.dirname(__file__))
from desktop import BLACK, Desktop, Game, wait_for  # noqa: E402

from game_facts import BINARY, IDEAL, refusal_lines  # noqa: E402


def unused_uid():
    """A user id that owns no process now, so a process limit counts only
    the game's own threads."""
    used = set()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            used.add(os.stat(f"/proc/{pid}").st_uid)
        except OSError:
            pass
    return next(uid for uid in range(47000, 48000) if uid not in used)


class ProcessLimit:
    """RLIMIT_NPROC (`ulimit -u`, systemd's LimitNPROC). It does not bind
    root, so the game runs as a user of its own."""

    name = "a process limit (RLIMIT_NPROC)"

    def __init__(self, desktop, tasks):
        if os.geteuid() != 0:
            raise unittest.SkipTest("the limit counts every process of the user running the "
                                    "tests; it needs root to run the game as a user of its own")
        for tool in ("setpriv", "prlimit"):
            if subprocess.run(["which", tool], stdout=subprocess.DEVNULL).returncode:
                raise unittest.SkipTest(f"{tool} (util-linux) is not installed")
        uid = str(unused_uid())
        self.argv = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups",
                     "prlimit", f"--nproc={tasks}", os.path.abspath(BINARY)]

    def close(self):
        pass


class PidsCgroup:
    """A cgroup's pids.max (systemd's TasksMax), which binds root as well."""

    name = "a cgroup's pids.max (TasksMax)"
    made = 0

    def __init__(self, desktop, tasks):
        self.path = None
        unified = "/sys/fs/cgroup/cgroup.controllers"
        if os.path.exists(unified):
            with open(unified) as f:
                parent = "/sys/fs/cgroup" if "pids" in f.read().split() else None
        else:
            parent = "/sys/fs/cgroup/pids" if os.path.isdir("/sys/fs/cgroup/pids") else None
        if parent is None:
            raise unittest.SkipTest("no pids controller is mounted")
        PidsCgroup.made += 1
        path = os.path.join(parent, f"marutawari-e2e-{os.getpid()}-{PidsCgroup.made}")
        try:
            os.mkdir(path)
            self.path = path
            with open(os.path.join(path, "pids.max"), "w") as f:
                f.write(str(tasks))
        except OSError as e:
            self.close()
            raise unittest.SkipTest(f"cannot make a cgroup with pids.max here: {e}")
        # The shell moves itself into the cgroup, then becomes the game.
        self.argv = ["sh", "-c", 'echo $$ > "$1/cgroup.procs" && exec "$0"',
                     os.path.abspath(BINARY), path]

    def close(self):
        if self.path:
            try:
                os.rmdir(self.path)
            except OSError:
                pass


class AddressSpace:
    """RLIMIT_AS (`ulimit -v 30000`): a thread's stack cannot be mapped."""

    name = "an address-space limit (ulimit -v 30000)"

    def __init__(self, desktop, tasks):
        self.argv = ["prlimit", f"--as={30000 * 1024}", os.path.abspath(BINARY)]

    def close(self):
        pass


class ThreadLimits(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def play_a_round_under(self, limit_kind, tasks):
        """Starts the game under the limit, plays to the first hit and ends
        it; returns what it said on standard error."""
        limit = limit_kind(self.desktop, tasks)
        started_before = len(self.desktop.processes)
        try:
            game = Game(self.desktop, BINARY, argv=limit.argv)
            game.click_at(*IDEAL)
            wait_for("the play field", lambda: game.play_field_shown(self.desktop.screenshot()))
            game.hold_on(*IDEAL, until=lambda s: game.surface_pixel(s, 168, 155) == BLACK,
                         timeout=5)
            self.assertIsNone(game.process.poll(), "the game plays on")
            game.click_at(20, 20, button=3)
            self.assertEqual(game.exit_status(timeout=10), 0, game.stderr_text())
            return game.stderr_text()
        finally:
            # The limit goes only with the last of the game's processes.
            for process in self.desktop.processes[started_before:]:
                if process.poll() is None:
                    process.kill()
                    process.wait()
            limit.close()

    def assert_said_once(self, said):
        lines = refusal_lines(said)
        self.assertEqual(len(lines), 1, said)
        self.assertIn("thread", lines[0])
        self.assertIn("plays in silence", lines[0])

    def test_no_thread_for_the_sound_leaves_a_silent_round(self):
        # The title needs one task; the sound player starts a worker, the
        # worker a thread that opens the device, and SDL one that plays it:
        # each limit stops another of them.
        for limit_kind in (ProcessLimit, PidsCgroup):
            for tasks, stopped in ((1, "the worker"), (2, "the device opener"),
                                   (3, "SDL's audio thread")):
                with self.subTest(f"{limit_kind.name}: {tasks} task(s), {stopped} refused"):
                    self.assert_said_once(self.play_a_round_under(limit_kind, tasks))

    def test_no_address_space_for_a_thread_leaves_a_silent_round(self):
        self.assert_said_once(self.play_a_round_under(AddressSpace, 0))


if __name__ == "__main__":
    unittest.main()
