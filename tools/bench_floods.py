#!/usr/bin/env python3
"""Steps and memory of the real game under floods of clicks and pointer
moves: a 10,000-click burst and 10 s sustained floods, next to two floors
measured in the same run: the same probe with no flood, and the worst round
trip a bare X client sees during each flood (what the server itself allows).
Prints figures; judges none.

    tools/bench_floods.py BUILD_DIR     (or figures(desktop, build_dir))
"""

import ctypes
import os
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "harness"))
from bench_process import cpu_seconds, status_kb  # noqa: E402
from bench_report import run_alone  # noqa: E402

STEP_MS = 50


class Injector:
    """Clicks and moves through XTest on its own connection, counted."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xlib.XInitThreads()  # the round-trip watch runs beside the flood
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(display.encode())
        self.watcher = self.xlib.XOpenDisplay(display.encode())

    def close(self):
        self.xlib.XCloseDisplay(self.display)
        self.xlib.XCloseDisplay(self.watcher)

    def flood_watched(self, clicks_per_second, seconds, centre):
        """The flood, while a bare client times a round trip every step;
        returns the clicks sent and the worst round trip in ms."""
        worst, done = [0.0], threading.Event()

        def watch():
            while not done.is_set():
                t = time.monotonic()
                self.xlib.XSync(self.watcher, 0)
                worst[0] = max(worst[0], time.monotonic() - t)
                done.wait(STEP_MS / 1000)

        watcher = threading.Thread(target=watch)
        watcher.start()
        try:
            sent = self.flood(clicks_per_second, seconds, centre)
        finally:
            done.set()
            watcher.join()
        return sent, worst[0] * 1000

    def flood(self, clicks_per_second, seconds, centre):
        """Left clicks with a small pointer move before each; returns the clicks sent."""
        d, x, y = self.display, centre[0], centre[1]
        sent, start = 0, time.monotonic()
        while True:
            elapsed = time.monotonic() - start
            if elapsed >= seconds:
                break
            due = int(elapsed * clicks_per_second) + 50
            while sent < due:
                self.xtst.XTestFakeMotionEvent(d, -1, x + sent % 7, y + sent % 5, 0)
                self.xtst.XTestFakeButtonEvent(d, 1, 1, 0)
                self.xtst.XTestFakeButtonEvent(d, 1, 0, 0)
                sent += 1
            # The server takes them at its own pace; a round trip now and
            # then keeps our requests from piling up in its buffers.
            self.xlib.XSync(d, 0)
        return sent


def settle(desktop):
    """Waits (bounded) until the window manager has worked off a flood: until
    then it maps no new window."""
    manager = desktop.processes[1] if len(desktop.processes) > 1 else None
    deadline = time.monotonic() + 120
    while manager and manager.poll() is None and time.monotonic() < deadline:
        c0 = cpu_seconds(manager.pid)
        time.sleep(0.5)
        if cpu_seconds(manager.pid) - c0 < 0.025:
            return


def probe_values(out):
    return dict(line.split() for line in out.decode().splitlines() if len(line.split()) == 2)


def run_probe(desktop, probe, steps, during):
    """Runs the pacing probe; `during(pid)` runs once its round is going."""
    err = open(os.path.join(desktop.tmp.name, "probe-stderr.txt"), "w+b")
    desktop.files.append(err)
    p = desktop.start([probe, str(steps)], env={"SDL_AUDIODRIVER": "dummy"},
                      stdout=subprocess.PIPE, stderr=err)
    time.sleep(1.5)
    extra = during(p.pid) if during else {}
    out, _ = p.communicate(timeout=steps * STEP_MS / 1000 + 60)
    settle(desktop)
    if p.returncode != 0:
        err.seek(0)
        raise RuntimeError(f"the pacing probe ended with status {p.returncode}: "
                           + err.read().decode(errors="replace"))
    return probe_values(out), extra


def figures(desktop, build_dir, quiet_steps=100, burst_clicks=10000, burst_steps=120,
            rates=(6400, 19000), flood_seconds=10.0, flood_steps=300):
    probe = os.path.join(build_dir, "pacing_probe")
    w, h = desktop.screen_size()
    centre = (w // 2, h // 2)  # the game's window is centred
    desktop.move_pointer(*centre)
    injector = Injector(desktop.display)
    result = []
    try:
        quiet, _ = run_probe(desktop, probe, quiet_steps, None)
        result.append(("floods: worst step deviation, no flood (floor)",
                       quiet["step_max_deviation_ms"] + " ms"))

        def burst(pid):
            t = time.monotonic()
            desktop.run(["xdotool", "click", "--repeat", str(burst_clicks), "--delay", "0", "1"])
            return {"rate": burst_clicks / (time.monotonic() - t)}

        values, extra = run_probe(desktop, probe, burst_steps, burst)
        result.append((f"floods: worst step deviation, {burst_clicks:,}-click burst "
                       f"(~{extra['rate']:.0f} clicks/s)",
                       values["step_max_deviation_ms"] + " ms"))

        for target in rates:
            def sustained(pid, target=target):
                rss_before = status_kb(pid, "VmRSS")
                sent, round_trip = injector.flood_watched(target, flood_seconds, centre)
                after = {"sent": sent, "round_trip": round_trip, "rss_before": rss_before,
                         "rss_after": status_kb(pid, "VmRSS"), "hwm": status_kb(pid, "VmHWM")}
                c0, t0 = cpu_seconds(pid), time.monotonic()
                time.sleep(1.0)
                after["cpu_after"] = (cpu_seconds(pid) - c0) / (time.monotonic() - t0)
                return after

            values, extra = run_probe(desktop, probe, flood_steps, sustained)
            name = (f"floods: {flood_seconds:.0f} s of {extra['sent'] / flood_seconds:.0f} "
                    "clicks+moves/s")
            result.append((f"{name}: worst step deviation / a bare client's worst round trip",
                           f"{values['step_max_deviation_ms']} / {extra['round_trip']:.1f} ms"))
            result.append((f"{name}: step period mean", values["step_mean_ms"] + " ms"))
            result.append((f"{name}: resident memory before / right after / peak",
                           f"{extra['rss_before'] / 1024:.1f} / {extra['rss_after'] / 1024:.1f} / "
                           f"{extra['hwm'] / 1024:.1f} MB"))
            result.append((f"{name}: CPU in the second after it",
                           f"{extra['cpu_after'] * 100:.1f} % of one core"))
    finally:
        injector.close()
    return result


if __name__ == "__main__":
    run_alone(figures)
