#!/usr/bin/env python3
"""Pacing and cost of the real game on the real platform, under Xvfb and
openbox. Prints figures; asserts nothing.

    tools/benchmark.py BUILD_DIR
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from desktop import Desktop, Game, wait_for  # noqa: E402


def cpu_seconds(pid):
    """On-CPU time of every thread of the process, in seconds (ns precision)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def load(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - c0) / (time.monotonic() - t0)


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/ci"
    binary = os.path.join(build, "marutawari")
    probe = os.path.join(build, "pacing_probe")
    seconds = float(os.environ.get("BENCH_SECONDS", "10"))
    figures = []

    with Desktop() as desktop:
        # Pacing and start-up, through the probe (the same game and platform).
        for run in range(3):
            started = time.monotonic_ns()
            done = desktop.run([probe, "400"], env={"SDL_AUDIODRIVER": "dummy"})
            values = dict(line.split() for line in done.stdout.decode().splitlines())
            if run == 0:
                continue  # the first run warms the caches
            first = (int(values["first_title_frame_ns"]) - started) / 1e6
            figures.append((f"run {run}: steps", values["steps"]))
            figures.append((f"run {run}: step period mean (goal 50 +- 0.05 ms)",
                            values["step_mean_ms"] + " ms"))
            figures.append((f"run {run}: step deviation median / p99 (goal p99 <= 1.1 ms)",
                            values["step_median_deviation_ms"] + " / " +
                            values["step_p99_deviation_ms"] + " ms"))
            figures.append((f"run {run}: exec to first title frame (goal < 60 ms)",
                            f"{first:.1f} ms"))
            main = (int(values["main_entered_ns"]) - started) / 1e6
            figures.append((f"run {run}: exec to main / window system and font / placement / "
                            "glyphs and title",
                            f"{main:.1f} / " + values["window_system_and_font_ms"] + " / " +
                            values["window_placement_ms"] + " / " +
                            values["glyphs_and_title_ms"] + " ms"))

        # The same under a flood of clicks and pointer moves over the window.
        started = time.monotonic_ns()
        probe_run = desktop.start([probe, "300"], env={"SDL_AUDIODRIVER": "dummy"},
                                  stdout=subprocess.PIPE)
        time.sleep(1.0)
        flood = desktop.start(["sh", "-c", "for i in $(seq 40); do "
                               "xdotool mousemove --sync 400 300 click --repeat 50 --delay 1 1 "
                               "mousemove 600 450 click --repeat 50 --delay 1 2; done"])
        out, _ = probe_run.communicate(timeout=60)
        flood.kill()
        values = dict(line.split() for line in out.decode().splitlines())
        figures.append(("under a click flood: step period mean",
                        values["step_mean_ms"] + " ms"))
        figures.append(("under a click flood: step deviation median / p99",
                        values["step_median_deviation_ms"] + " / " +
                        values["step_p99_deviation_ms"] + " ms"))

        # CPU and memory of the real binary.
        game = Game(desktop, binary)
        time.sleep(0.5)
        title = load(game.process.pid, seconds)
        game.click_at(20, 20)  # every stroke misses: the round goes on
        wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
        game.desktop.move_pointer(5, 5)
        playing = load(game.process.pid, seconds)
        rss = peak_rss_mb(game.process.pid)
        game.click_at(20, 20, button=3)
        game.exit_status()
        figures.append((f"CPU on the title screen over {seconds:.0f} s (goal < 0.5 %)",
                        f"{title * 100:.2f} % of one core"))
        figures.append((f"CPU during a round over {seconds:.0f} s (goal < 3 %)",
                        f"{playing * 100:.2f} % of one core"))
        figures.append(("peak resident memory (goal < 25 MB)", f"{rss:.1f} MB"))

    width = max(len(name) for name, _ in figures)
    for name, value in figures:
        print(f"{name.ljust(width)}  {value}")


if __name__ == "__main__":
    main()
