"""Start-up: exec to the first title frame on the screen, the game (through
the pacing probe, which starts as the game starts) against the bare SDL2
program, runs interleaved. The game's usual start finds the glyphs an
earlier start kept; a first start, with none kept, is measured beside it."""

import os
import statistics
import time

from bench_process import ratio, spread, start_printing


def _probe_run(desktop, build_dir, env=None):
    started = time.monotonic_ns()
    done = desktop.run([os.path.join(build_dir, "pacing_probe"), "2"],
                       env=dict({"SDL_AUDIODRIVER": "dummy"}, **(env or {})))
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
    game, floor, parts, floor_parts, first = [], [], {}, {}, []
    _probe_run(desktop, build_dir)  # the first runs warm the caches
    _floor_run(desktop, build_dir)
    for _ in range(runs):
        started, values = _probe_run(desktop, build_dir)
        game.append((int(values["first_title_frame_ns"]) - started) / 1e6)
        parts.setdefault("exec to main", []).append(
            (int(values["main_entered_ns"]) - started) / 1e6)
        for key in ("window_system_and_font_ms", "window_placement_ms", "title_and_glyphs_ms"):
            if key in values:
                parts.setdefault(key[:-3].replace("_", " "), []).append(float(values[key]))
        times = _floor_run(desktop, build_dir)
        floor.append(times["first_frame_ns"])
        # A first start: no glyphs kept from an earlier one.
        nothing_kept = {"XDG_CACHE_HOME": os.path.join(desktop.tmp.name, f"first-{len(first)}")}
        started, values = _probe_run(desktop, build_dir, nothing_kept)
        first.append((int(values["first_title_frame_ns"]) - started) / 1e6)
        floor_parts.setdefault("exec to main", []).append(times["main_entered_ns"])
        floor_parts.setdefault("video initialised", []).append(times["video_initialised_ns"])
    breakdown = " / ".join(f"{statistics.median(v):.1f}" for v in parts.values())
    floor_breakdown = " / ".join(f"{statistics.median(v):.1f}" for v in floor_parts.values())
    return [
        ("exec to first title frame: game", spread(game, "ms")),
        ("exec to first frame: bare SDL2 window", spread(floor, "ms")),
        ("exec to first title frame: ratio", ratio(game, floor, 1.2)),
        ("the same, a first start (no glyphs kept yet): game", spread(first, "ms")),
        ("a first start: ratio", ratio(first, floor, 1.2)),
        ("game's start-up parts, medians: " + " / ".join(parts), breakdown + " ms"),
        ("bare window's, medians: " + " / ".join(floor_parts) + " (from exec)",
         floor_breakdown + " ms"),
    ]
