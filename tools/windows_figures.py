#!/usr/bin/env python3
"""Pacing and CPU of the Windows build under wine, in Xvfb with openbox.
Prints figures; asserts nothing. wine runs in the prefix WINEPREFIX names,
else in BUILD_DIR/wine/prefix (made when missing), never in the user's own.

    tools/windows_figures.py BUILD_DIR       (e.g. build/windows)

benchmark.py can call figures(build_dir) for the same lines as (name, value)
pairs.
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from desktop import Desktop, wait_for  # noqa: E402
from test_windows import WINE_ENV, WineGame, stop_wine  # noqa: E402


def cpu_seconds(pid):
    """On-CPU time of every thread of the process, in seconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def wineserver_pid():
    """The wineserver of our prefix: it runs the window system's half of
    every wine call, so its CPU counts as the game's."""
    prefix = os.environ.get("WINEPREFIX", "").encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv0 = f.read().split(b"\0")[0]
            if not os.path.basename(argv0).startswith(b"wineserver"):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"WINEPREFIX=" + prefix in f.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    return None


def load(pids, seconds):
    """CPU of the processes over `seconds`, as a share of one core each."""
    before = [cpu_seconds(p) for p in pids]
    t0 = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - t0
    return [(cpu_seconds(p) - b) / elapsed for p, b in zip(pids, before)]


def probe(desktop, build, steps, flood=False):
    run = desktop.start(["wine", os.path.join(build, "pacing_probe.exe"), str(steps)],
                        env=WINE_ENV, stdout=subprocess.PIPE)
    flooding = None
    if flood:
        time.sleep(3.0)  # wine's start, then the round is under way
        flooding = desktop.start(["sh", "-c", "for i in $(seq 40); do "
                                  "xdotool mousemove --sync 400 300 click --repeat 50 --delay 1 1 "
                                  "mousemove 600 450 click --repeat 50 --delay 1 2; done"])
    out, _ = run.communicate(timeout=120)
    if flooding:
        flooding.kill()
        flooding.wait()
    return dict(line.split() for line in out.decode().splitlines() if len(line.split()) == 2)


def use_build_prefix(build):
    """Keeps wine inside the build tree unless a prefix was chosen."""
    if os.environ.get("WINEPREFIX"):
        return
    home = os.path.abspath(os.path.join(build, "wine"))
    os.environ.update(HOME=home, WINEPREFIX=os.path.join(home, "prefix"), **WINE_ENV)
    if not os.path.isdir(os.environ["WINEPREFIX"]):
        os.makedirs(home, exist_ok=True)
        subprocess.run(["wineboot", "-i"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120)
    stop_wine()


def figures(build, seconds=5.0):
    use_build_prefix(build)
    found = []
    with Desktop() as desktop:
        probe(desktop, build, 40)  # warms wine and the page cache
        values = probe(desktop, build, 400)
        found.append(("wine: steps", values["steps"]))
        found.append(("wine: step period mean (goal 50 +- 0.05 ms)", values["step_mean_ms"] + " ms"))
        found.append(("wine: step deviation median / p99 / max",
                      f"{values['step_median_deviation_ms']} / {values['step_p99_deviation_ms']} / "
                      f"{values['step_max_deviation_ms']} ms"))
        values = probe(desktop, build, 300, flood=True)
        found.append(("wine, under a click flood: step period mean", values["step_mean_ms"] + " ms"))
        found.append(("wine, under a click flood: step deviation median / p99 / max",
                      f"{values['step_median_deviation_ms']} / {values['step_p99_deviation_ms']} / "
                      f"{values['step_max_deviation_ms']} ms"))

        game = WineGame(desktop, exe=os.path.join(build, "marutawari.exe"))
        pid = int(desktop.run(["xdotool", "getwindowpid", game.window]).stdout)
        server = wineserver_pid()
        pids = [pid] + ([server] if server else [])
        time.sleep(0.5)
        title = load(pids, seconds)
        game.click_at(20, 20)  # every stroke misses: the round goes on
        wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
        desktop.move_pointer(5, 5)
        playing = load(pids, seconds)
        game.click_at(20, 20, button=3)
        wait_for("the window to go", game.window_gone, timeout=5)
        stop_wine()

        def shares(values):
            text = f"{values[0] * 100:.2f} % of one core"
            return text + (f" (+ wineserver {values[1] * 100:.2f} %)" if len(values) > 1 else "")

        found.append((f"wine: CPU on the title screen over {seconds:.0f} s", shares(title)))
        found.append((f"wine: CPU during a round over {seconds:.0f} s", shares(playing)))
    return found


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/windows"
    found = figures(build, float(os.environ.get("BENCH_SECONDS", "5")))
    width = max(len(name) for name, _ in found)
    for name, value in found:
        print(f"{name.ljust(width)}  {value}")


if __name__ == "__main__":
    main()
