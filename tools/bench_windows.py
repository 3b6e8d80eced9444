#!/usr/bin/env python3
"""Pacing and CPU of the Windows build under wine, on the benchmark's X
desktop (Xvfb and openbox). Prints figures; asserts nothing.

benchmark.py calls figures(desktop, build_dir) with the Linux build; the
Windows build is build/windows beside it. wine runs in that build's own
prefix (build/windows/wine, made when missing), never in the user's.

    tools/bench_windows.py [BUILD_DIR]     runs it on a desktop of its own
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "harness"))
from bench_process import cpu_seconds  # noqa: E402
from bench_report import run_alone  # noqa: E402
from desktop import wait_for  # noqa: E402
from wine_game import WINE_ENV, WineGame, stop_wine  # noqa: E402


def windows_build(build_dir):
    """The Windows build beside a Linux one (build/ci -> build/windows)."""
    if os.path.exists(os.path.join(build_dir, "pacing_probe.exe")):
        return build_dir
    return os.path.join(os.path.dirname(os.path.abspath(build_dir)), "windows")


def available(build_dir):
    return os.path.exists(os.path.join(windows_build(build_dir), "pacing_probe.exe"))


def wine_env(build):
    """wine inside the build tree: its prefix, and a HOME it may write to."""
    home = os.path.abspath(os.path.join(build, "wine"))
    env = dict(WINE_ENV, HOME=home, WINEPREFIX=os.path.join(home, "prefix"))
    if not os.path.isdir(env["WINEPREFIX"]):
        os.makedirs(home, exist_ok=True)
        subprocess.run(["wineboot", "-i"], env=dict(os.environ, **env),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    return env


def wineserver_pid(prefix):
    """The wineserver of the prefix: it runs the window system's half of
    every wine call, so its CPU counts as the game's."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv0 = f.read().split(b"\0")[0]
            if not os.path.basename(argv0).startswith(b"wineserver"):
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if b"WINEPREFIX=" + prefix.encode() in f.read().split(b"\0"):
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


def probe(desktop, build, env, steps, flood_batches=0):
    """The pacing probe's figures; with flood_batches, that many batches of
    100 clicks (about 0.12 s each) come once its round is under way. They
    must end before the probe does: wineserver keeps a button pressed in a
    window that went away as pressed, and the next program's first click
    then does nothing."""
    run = desktop.start(["wine", os.path.join(build, "pacing_probe.exe"), str(steps)], env=env,
                        stdout=subprocess.PIPE)
    flooding = None
    if flood_batches:
        time.sleep(3.0)  # wine's start, then the round is under way
        flooding = desktop.start(["sh", "-c", f"for i in $(seq {flood_batches}); do "
                                  "xdotool mousemove --sync 400 300 click --repeat 50 --delay 1 1 "
                                  "mousemove 600 450 click --repeat 50 --delay 1 2; done"])
    out, _ = run.communicate(timeout=120)
    if flooding:
        flooding.wait(timeout=60)
    return dict(line.split() for line in out.decode().splitlines() if len(line.split()) == 2)


def pacing_rows(title, values):
    return [(f"wine{title}: step period mean (goal 50 +- 0.05 ms)", values["step_mean_ms"] + " ms"),
            (f"wine{title}: step deviation median / p99 / max",
             f"{values['step_median_deviation_ms']} / {values['step_p99_deviation_ms']} / "
             f"{values['step_max_deviation_ms']} ms")]


def figures(desktop, build_dir, seconds=5.0, steps=400, flood_steps=300, flood_batches=40):
    build = windows_build(build_dir)
    env = wine_env(build)
    run_env = dict(os.environ, **env)
    stop_wine(run_env)  # a wine of another display would refuse this one's windows
    try:
        probe(desktop, build, env, 40)  # warms wine and the page cache
        found = pacing_rows("", probe(desktop, build, env, steps))
        found += pacing_rows(", under a click flood",
                             probe(desktop, build, env, flood_steps, flood_batches))

        game = WineGame(desktop, exe=os.path.join(build, "marutawari.exe"), env=env)
        pid = int(desktop.run(["xdotool", "getwindowpid", game.window]).stdout)
        server = wineserver_pid(env["WINEPREFIX"])
        pids = [pid] + ([server] if server else [])
        time.sleep(0.5)
        title = load(pids, seconds)
        game.click_at(20, 20)  # every stroke misses: the round goes on
        wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
        desktop.move_pointer(5, 5)
        playing = load(pids, seconds)
        game.click_at(20, 20, button=3)
        wait_for("the window to go", game.window_gone, timeout=5)
    finally:
        stop_wine(run_env)

    def shares(values):
        text = f"{values[0] * 100:.2f} % of one core"
        return text + (f" (+ wineserver {values[1] * 100:.2f} %)" if len(values) > 1 else "")

    found.append((f"wine: CPU on the title screen over {seconds:.0f} s", shares(title)))
    found.append((f"wine: CPU during a round over {seconds:.0f} s", shares(playing)))
    return found


if __name__ == "__main__":
    run_alone(figures)
