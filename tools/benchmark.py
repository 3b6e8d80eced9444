#!/usr/bin/env python3
"""Pacing and cost of the real game on the real platform, under Xvfb and
openbox, each figure beside the floor of our own stack (bare SDL2 programs
measured in the same run, interleaved with the game) and the ratio of the
medians. Prints figures; asserts nothing and never fails the test run.

    tools/benchmark.py [--short] BUILD_DIR

A full run takes about four minutes; run it when you change timing or
start-up. --short takes a few samples of each figure, in well under a
minute: the test command runs it to see that every module still measures,
and its figures are rough.

Each concern has its own module in tools/ with a `figures(desktop, build_dir)`
function returning (name, value) pairs. The other builds' modules are called
when they are there: bench_floods.py (input floods), bench_sound.py (a stroke
to its sound: the disk driver, and heard through a sound server from Linux,
wine and Chromium), bench_windows.py (the Windows build under wine); such a
module may offer `available(build_dir)` to say its build is missing.
"""

import importlib
import os
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "harness"))
from bench_report import print_figures  # noqa: E402
from desktop import Desktop  # noqa: E402

LINUX = ["bench_startup", "bench_costs", "bench_pacing"]
OTHERS = ["bench_floods", "bench_sound", "bench_windows"]
FLOORS = ["floor_first_frame", "floor_frame_loop"]
# The samples each module takes in a short run.
SHORT = {
    "bench_startup": {"runs": 2},
    "bench_costs": {"runs": 1, "title_seconds": 1.0, "round_seconds": 1.0},
    "bench_pacing": {"runs": 1, "steps": 40, "flood_steps": 40},
    "bench_floods": {"quiet_steps": 20, "burst_clicks": 1000, "burst_steps": 40,
                     "rates": (6400,), "flood_seconds": 1.0, "flood_steps": 80},
    "bench_sound": {"rounds": 1, "strokes": 2, "server_runs": 1, "server_seconds": 1.0, "heard": 1},
    "bench_windows": {"seconds": 1.0, "steps": 40, "flood_steps": 100, "flood_batches": 4},
}


def section(title, module_name, desktop, build_dir, samples):
    started = time.monotonic()
    try:
        module = importlib.import_module(module_name)
        if hasattr(module, "available") and not module.available(build_dir):
            return [(title, "not built")]
        rows = list(module.figures(desktop, build_dir, **samples))
    except Exception as e:  # a figure that cannot be measured must not stop the others
        traceback.print_exc(file=sys.stderr)
        rows = [(title, f"could not be measured: {e}")]
    return rows + [(f"({title} took {time.monotonic() - started:.0f} s)", "")]


def main():
    args = sys.argv[1:]
    short = "--short" in args
    args = [a for a in args if a != "--short"]
    build = args[0] if args else "build/ci"
    # The floors are part of the build; make sure this build has them.
    subprocess.run(["cmake", "--build", build, "--target", *FLOORS, "pacing_probe"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    modules = [(name, name) for name in LINUX]
    modules += [(name, name) for name in OTHERS if os.path.exists(os.path.join(HERE, name + ".py"))]
    rows = [("a short run: a few samples of each figure, so they are rough", "")] if short else []
    with Desktop() as desktop:
        for title, name in modules:
            rows += section(title, name, desktop, build, SHORT.get(name, {}) if short else {})
    print_figures(rows)


if __name__ == "__main__":
    try:
        main()
    except Exception:
        traceback.print_exc()
        print("benchmark: could not run")
    sys.exit(0)
