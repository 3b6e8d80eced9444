"""Start-up: exec to the first title frame on the screen, the game (through
the pacing probe, which starts as the game starts) against the bare SDL2
program, runs interleaved."""

import os
import statistics
import time

from bench_process import ratio, spread, start_printing


def _probe_run(desktop, build_dir):
    started = time.monotonic_ns()
    done = desktop.run([os.path.join(build_dir, "pacing_probe"), "2"],
                       env={"SDL_AUDIODRIVER": "dummy"})
    values = dict(line.split() for line in done.stdout.decode().splitlines())
    return started, values


def _floor_run(desktop, build_dir):
    p, lines, started = start_printing(
        desktop, [os.path.join(build_dir, "floor_first_frame")], "first_frame_ns")
    values = {line[0]: int(line[1]) for line in lines}
    p.terminate()
    p.wait(timeout=10)
    p.stdout.close()
    return {k: (v - started) / 1e6 for k, v in values.items()}


def figures(desktop, build_dir, runs=15):
    game, floor, parts, floor_parts = [], [], {}, {}
    _probe_run(desktop, build_dir)  # the first runs warm the caches
    _floor_run(desktop, build_dir)
    for _ in range(runs):
        started, values = _probe_run(desktop, build_dir)
        game.append((int(values["first_title_frame_ns"]) - started) / 1e6)
        parts.setdefault("exec to main", []).append(
            (int(values["main_entered_ns"]) - started) / 1e6)
        for key in ("window_system_ms", "window_placement_ms", "title_ms"):
            if key in values:
                parts.setdefault(key[:-3].replace("_", " "), []).append(float(values[key]))
        times = _floor_run(desktop, build_dir)
        floor.append(times["first_frame_ns"])
        floor_parts.setdefault("exec to main", []).append(times["main_entered_ns"])
        floor_parts.setdefault("video initialised", []).append(times["video_initialised_ns"])
    breakdown = " / ".join(f"{statistics.median(v):.1f}" for v in parts.values())
    floor_breakdown = " / ".join(f"{statistics.median(v):.1f}" for v in floor_parts.values())
    return [
        ("exec to first title frame: game", spread(game, "ms")),
        ("exec to first frame: bare SDL2 window", spread(floor, "ms")),
        ("exec to first title frame: ratio", ratio(game, floor, 1.2)),
        ("game's start-up parts, medians: " + " / ".join(parts), breakdown + " ms"),
        ("bare window's, medians: " + " / ".join(floor_parts) + " (from exec)",
         floor_breakdown + " ms"),
    ]
