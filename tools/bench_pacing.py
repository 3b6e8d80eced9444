"""Pacing of the round's 50 ms steps through the pacing probe: quiet, then
under a flood of clicks and pointer moves over the window."""

import os
import subprocess
import time

GOALS = {"step_mean_ms": "goal 50 +- 0.05 ms", "step_p99_deviation_ms": "goal p99 <= 1.1 ms"}


def _values(text):
    return dict(line.split() for line in text.decode().splitlines())


def figures(desktop, build_dir, runs=2, steps=300, flood_steps=300):
    probe = os.path.join(build_dir, "pacing_probe")
    out = []
    for run in range(1, runs + 1):
        values = _values(desktop.run([probe, str(steps)], env={"SDL_AUDIODRIVER": "dummy"}).stdout)
        out.append((f"pacing run {run}: steps", values["steps"]))
        out.append((f"pacing run {run}: step period mean ({GOALS['step_mean_ms']})",
                    values["step_mean_ms"] + " ms"))
        out.append((f"pacing run {run}: step deviation median / p99 "
                    f"({GOALS['step_p99_deviation_ms']})",
                    values["step_median_deviation_ms"] + " / " +
                    values["step_p99_deviation_ms"] + " ms"))

    probe_run = desktop.start([probe, str(flood_steps)], env={"SDL_AUDIODRIVER": "dummy"},
                              stdout=subprocess.PIPE)
    time.sleep(1.0)
    flood = desktop.start(["sh", "-c", "for i in $(seq 40); do "
                           "xdotool mousemove --sync 400 300 click --repeat 50 --delay 1 1 "
                           "mousemove 600 450 click --repeat 50 --delay 1 2; done"])
    text, _ = probe_run.communicate(timeout=60)
    flood.kill()
    flood.wait()
    values = _values(text)
    out.append(("under a click flood: step period mean", values["step_mean_ms"] + " ms"))
    out.append(("under a click flood: step deviation median / p99",
                values["step_median_deviation_ms"] + " / " +
                values["step_p99_deviation_ms"] + " ms"))
    return out
