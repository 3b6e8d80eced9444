"""What the game costs while it runs, against the bare SDL2 programs, runs
interleaved: CPU during a round (against a loop presenting every 50 ms),
wake-ups on the title (against a window sleeping on events) and peak memory
(against the presenting loop)."""

import os
import statistics
import time

from bench_process import Sample, peak_rss_mb, ratio, spread, start_printing
from desktop import Game, wait_for

SETTLE = 0.5


def _floor(desktop, build_dir, name, seconds):
    p, _, _ = start_printing(desktop, [os.path.join(build_dir, name)])
    time.sleep(SETTLE)
    sample = Sample(p.pid, seconds)
    rss = peak_rss_mb(p.pid)
    p.terminate()
    p.wait(timeout=10)
    p.stdout.close()
    return sample, rss


def _game(desktop, binary, title_seconds, round_seconds):
    game = Game(desktop, binary)
    time.sleep(SETTLE)
    title = Sample(game.process.pid, title_seconds)
    game.click_at(20, 20)  # every stroke misses: the round goes on
    wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
    desktop.move_pointer(5, 5)
    time.sleep(SETTLE)
    playing = Sample(game.process.pid, round_seconds)
    rss = peak_rss_mb(game.process.pid)
    game.click_at(20, 20, button=3)
    game.exit_status()
    return title, playing, rss


def figures(desktop, build_dir, runs=3, title_seconds=3.0, round_seconds=4.0):
    binary = os.path.join(build_dir, "marutawari")
    cpu, cpu_floor, wake, wake_floor, rss, rss_floor = [], [], [], [], [], []
    cpu_main, wake_main = [], []
    by_thread, cpu_by_thread = {}, {}
    for _ in range(runs):
        title, playing, peak = _game(desktop, binary, title_seconds, round_seconds)
        cpu.append(playing.cpu * 100)
        cpu_main.append(playing.cpu_by_thread.get("main thread", 0.0) * 100)
        wake.append(title.wakeups)
        wake_main.append(title.wakeups_by_thread.get("main thread", 0.0))
        rss.append(peak)
        for name, rate in title.wakeups_by_thread.items():
            by_thread.setdefault(name, []).append(rate)
        for name, share in playing.cpu_by_thread.items():
            cpu_by_thread.setdefault(name, []).append(share * 100)
        still, _ = _floor(desktop, build_dir, "floor_first_frame", title_seconds)
        wake_floor.append(still.wakeups)
        loop, peak = _floor(desktop, build_dir, "floor_frame_loop", round_seconds)
        cpu_floor.append(loop.cpu * 100)
        rss_floor.append(peak)
    threads = ", ".join(f"{name} {statistics.median(v):.1f}" for name, v in by_thread.items()
                        if statistics.median(v) > 0) or "none"
    cpu_threads = ", ".join(f"{name} {statistics.median(v):.2f} %"
                            for name, v in cpu_by_thread.items() if statistics.median(v) > 0)
    return [
        (f"CPU during a round ({round_seconds:.0f} s): game", spread(cpu, "% of a core", 2)),
        ("CPU: bare SDL2 loop presenting every 50 ms", spread(cpu_floor, "% of a core", 2)),
        ("CPU during a round: ratio", ratio(cpu, cpu_floor, 1.5)),
        ("CPU during a round, by thread (medians)", cpu_threads or "none"),
        ("CPU during a round: ratio of the main thread alone", ratio(cpu_main, cpu_floor, 1.5)),
        (f"wake-ups per second on the title ({title_seconds:.0f} s): game (goal 0)",
         spread(wake, "/s")),
        ("wake-ups on the title, by thread (medians)", threads),
        ("wake-ups on the title: the main thread alone", spread(wake_main, "/s")),
        ("wake-ups: bare SDL2 window sleeping on events", spread(wake_floor, "/s")),
        ("peak resident memory after a round's start: game", spread(rss, "MB")),
        ("peak resident memory: bare SDL2 loop", spread(rss_floor, "MB")),
        ("peak resident memory: ratio", ratio(rss, rss_floor, 1.3)),
    ]
