#!/usr/bin/env python3
"""Time from a stroke to its first samples, on the real binary with SDL's disk
audio driver. Prints figures; asserts nothing.

    tools/bench_sound.py BUILD_DIR

The driver writes the game's output buffers into a FIFO read here, each
buffer as it is written (tools/flush_each_write.cpp is preloaded). A hit
throws the cursor right after it starts its sound, so the stroke's time is
when the pointer is seen to jump (polled about every half millisecond, so
figures are good to about a millisecond, and may come out just below zero); the sound's time is when the buffer
holding its first samples arrives. The first stroke of
a round is reported apart: the device opens when the round starts.
"""

import ctypes
import os
import select
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "harness"))
from bench_report import run_alone  # noqa: E402
from bench_process import Sample  # noqa: E402
from desktop import Game, wait_for  # noqa: E402
from sound_server import SoundServer, SoundServerUnavailable  # noqa: E402
from game_facts import HIT_SOUND, wav_samples  # noqa: E402

EARLY = 0.005
ROWS = (40, 60, 80, 100, 120, 140, 160, 180)  # fewer than 12 hits a row: no felling


class Pointer:
    """The X server's pointer, read and moved without a process per call."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        u, i = ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)
        self.xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, u, u, i, i, i, i,
                                            ctypes.POINTER(ctypes.c_uint)]
        self.xlib.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                           ctypes.c_uint, ctypes.c_int, ctypes.c_int]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display.encode())
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def read(self):
        w, c = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy, mask = (ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(),
                              ctypes.c_uint())
        self.xlib.XQueryPointer(self.display, self.root, ctypes.byref(w), ctypes.byref(c),
                                ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx),
                                ctypes.byref(wy), ctypes.byref(mask))
        return x.value, y.value

    def move(self, point):
        self.xlib.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, *point)
        self.xlib.XFlush(self.display)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def one_round(desktop, build_dir, run, strokes):
    """Latencies in ms of the first `strokes` hits of one round, and how many
    of those hits were silent."""
    fifo = os.path.join(desktop.tmp.name, f"audio-{run}.fifo")
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    keeper = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)  # no end of file before the game
    pointer = Pointer(desktop.display)
    try:
        game = Game(desktop, os.path.join(build_dir, "marutawari"),
                    env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": fifo,
                         "LD_PRELOAD": os.path.join(build_dir, "flush_each_write.so")})
        target = game.screen_of(180, ROWS[0])
        pointer.move(target)
        game.desktop.click(1)  # starts the round; the first stroke comes 0.75 s later
        jumps, arrivals, stream = [], [], bytearray()
        move_at = None  # the hand follows a throw a player's reaction after it
        deadline = time.monotonic() + 30
        while len(jumps) < strokes and time.monotonic() < deadline:
            asked = time.monotonic()
            if move_at is None and pointer.read() != target:
                jumps.append(asked)
                target = game.screen_of(180, ROWS[len(jumps) % len(ROWS)])
                move_at = asked + Game.REACTION
            elif move_at is not None and asked >= move_at:
                pointer.move(target)
                move_at = None
            if select.select([reader], [], [], 0.0005)[0]:
                data = os.read(reader, 1 << 16)
                arrivals.append((len(stream), len(stream) + len(data), time.monotonic()))
                stream += data
        settle = time.monotonic() + 0.3  # the last hit's buffers
        while time.monotonic() < settle:
            if select.select([reader], [], [], 0.01)[0]:
                data = os.read(reader, 1 << 16)
                arrivals.append((len(stream), len(stream) + len(data), time.monotonic()))
                stream += data
        game.click_at(20, 20, button=3)
        game.exit_status(timeout=10)
    finally:
        pointer.close()
        os.close(keeper)
        os.close(reader)

    # When each hit sound's first samples arrived, in the order they played.
    hit = bytes(wav_samples(os.path.join(build_dir, HIT_SOUND))[:256])
    heard, at = [], stream.find(hit)
    while at >= 0:
        heard.append(next(t for offset, end, t in arrivals if offset <= at < end))
        at = stream.find(hit, at + 1)
    # The game asks for the sound just before it throws the cursor, and a
    # sound may now arrive before the throw is seen: a hit's sound belongs to
    # the jump it came with if it arrived up to EARLY seconds before it.
    latencies, silent, i = [], 0, 0
    for k, jump in enumerate(jumps):
        following = jumps[k + 1] - EARLY if k + 1 < len(jumps) else float("inf")
        while i < len(heard) and heard[i] < jump - EARLY:
            i += 1
        if i < len(heard) and heard[i] < following:
            latencies.append((heard[i] - jump) * 1000)
            i += 1
        else:
            silent += 1
    return latencies, silent


def spread(values):
    if not values:
        return "none"
    return (f"{min(values):.1f} / {statistics.median(values):.1f} / {max(values):.1f} ms "
            f"(min / median / max of {len(values)})")


def through_a_server(desktop, build_dir, runs=3, seconds=4.0):
    """CPU and wake-ups in a round of misses with the sound going to a real
    sound server: the audio thread wakes only while a stroke's sound plays."""
    try:
        server = SoundServer()
    except SoundServerUnavailable as e:
        return [("sound server: CPU during a round", f"not measured: {e}")]
    cpu, audio, wakes = [], [], []
    try:
        for _ in range(runs):
            game = Game(desktop, os.path.join(build_dir, "marutawari"), env=server.env)
            game.click_at(20, 20)  # every stroke misses and sounds
            wait_for("the play field", lambda: game.play_field_shown(desktop.screenshot()))
            time.sleep(0.5)
            sample = Sample(game.process.pid, seconds)
            cpu.append(sample.cpu * 100)
            audio.append(sample.cpu_by_thread.get("SDLAudioP2", 0.0) * 100)
            wakes.append(sample.wakeups_by_thread.get("SDLAudioP2", 0.0))
            game.click_at(20, 20, button=3)
            game.exit_status()
    finally:
        server.close()
    return [
        ("sound server: CPU during a round of misses, whole game",
         f"{statistics.median(cpu):.2f} % of a core ({min(cpu):.2f} .. {max(cpu):.2f})"),
        ("sound server: of which SDL's audio thread",
         f"{statistics.median(audio):.2f} % of a core, {statistics.median(wakes):.0f} "
         "wake-ups a second (a stroke's sound plays about a quarter of the time)"),
    ]


def figures(desktop, build_dir, rounds=3, strokes=5, server_runs=3, server_seconds=4.0):
    first, later, silent = [], [], 0
    for run in range(rounds):
        latencies, missing = one_round(desktop, build_dir, run, strokes)
        silent += missing
        if latencies:
            first.append(latencies[0])
            later += latencies[1:]
    return [
        ("disk audio: stroke to first samples, first stroke of a round", spread(first)),
        ("disk audio: stroke to first samples, later strokes", spread(later)),
        ("disk audio: strokes that played nothing", str(silent)),
    ] + through_a_server(desktop, build_dir, server_runs, server_seconds)


if __name__ == "__main__":
    run_alone(figures)
