#!/usr/bin/env python3
"""Time from a stroke to its sound, on the real binaries. Prints figures;
asserts nothing.

    tools/bench_sound.py BUILD_DIR

Through SDL's disk audio driver: the driver writes the game's output buffers
into a FIFO read here, each buffer as it is written
(tools/flush_each_write.cpp is preloaded), and the sound's time is when the
buffer holding its first samples arrives, seen up to one look at the FIFO
late (printed). The stroke's time is the moment the game asks for the
sound, noted by the same preload. (It used to be the throw that follows the
request, seen by polling the pointer: read after the stroke's drawing and up
to a poll late, it made the figure come out below zero.)

Through a PulseAudio server of our own (Linux, wine, Chromium): its sink is
recorded, each piece of the recording stamped as it arrives, and a stroke's
sound is found in it by its samples (tests/harness/heard.py); the stroke's time
is the throw for the game, the frame the page presents after starting the
sound for the browser. The recorder's pieces make these good to a few ms.

The first stroke of a round is reported apart: the device opens when the
round starts.
"""

import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "harness"))
import bench_windows  # noqa: E402
from bench_report import run_alone  # noqa: E402
from bench_process import Sample  # noqa: E402
from desktop import Game, wait_for  # noqa: E402
from heard import Listener, samples  # noqa: E402
from pointer_watch import Pointer, ThrowWatch  # noqa: E402
from sound_server import SoundServer, SoundServerUnavailable  # noqa: E402
from game_facts import HIT_SOUND, wav_samples  # noqa: E402
from wine_game import WineGame, stop_wine  # noqa: E402

EARLY = 0.005
ROWS = (40, 60, 80, 100, 120, 140, 160, 180)  # fewer than 12 hits a row: no felling


def one_round(desktop, build_dir, run, strokes):
    """Latencies in ms of the first `strokes` hits of one round, how many of
    those hits were silent, and how late at most an arrival was seen (ms)."""
    fifo = os.path.join(desktop.tmp.name, f"audio-{run}.fifo")
    requests_file = os.path.join(desktop.tmp.name, f"requests-{run}.txt")
    os.mkfifo(fifo)
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    keeper = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)  # no end of file before the game
    pointer = Pointer(desktop.display)
    try:
        game = Game(desktop, os.path.join(build_dir, "marutawari"),
                    env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": fifo,
                         "LD_PRELOAD": os.path.join(build_dir, "flush_each_write.so"),
                         "MARUTAWARI_SOUND_REQUESTS": requests_file})
        target = game.screen_of(180, ROWS[0])
        pointer.move(target)
        game.desktop.click(1)  # starts the round; the first stroke comes 0.75 s later
        jumps, arrivals, stream = 0, [], bytearray()
        move_at = None  # the hand follows a throw a player's reaction after it
        deadline = time.monotonic() + 30
        looked = time.monotonic()
        blind = 0.0  # the longest time between two looks at the FIFO
        while jumps < strokes and time.monotonic() < deadline:
            asked = time.monotonic()
            if move_at is None and pointer.read() != target:
                jumps += 1
                target = game.screen_of(180, ROWS[jumps % len(ROWS)])
                move_at = asked + Game.REACTION
            elif move_at is not None and asked >= move_at:
                pointer.move(target)
                move_at = None
            ready = select.select([reader], [], [], 0.0005)[0]
            now = time.monotonic()
            blind, looked = max(blind, now - looked), now
            if ready:
                data = os.read(reader, 1 << 16)
                arrivals.append((len(stream), len(stream) + len(data), now))
                stream += data
        settle = time.monotonic() + 0.3  # the last hit's buffers
        while time.monotonic() < settle:
            if select.select([reader], [], [], 0.01)[0]:
                data = os.read(reader, 1 << 16)
                arrivals.append((len(stream), len(stream) + len(data), time.monotonic()))
                stream += data
        ended = time.monotonic()  # the game lets the device go once more as it ends
        game.click_at(20, 20, button=3)
        game.exit_status(timeout=10)
    finally:
        pointer.close()
        os.close(keeper)
        os.close(reader)
    with open(requests_file) as f:
        requests = [t for t in (int(line) / 1e9 for line in f if line.strip()) if t < ended]

    # When each hit sound's first samples arrived, in the order they played.
    hit = bytes(wav_samples(os.path.join(build_dir, HIT_SOUND))[:256])
    heard, at = [], stream.find(hit)
    while at >= 0:
        heard.append(next(t for offset, end, t in arrivals if offset <= at < end))
        at = stream.find(hit, at + 1)
    # Each request's sound is the first to arrive after it and before the next.
    latencies, silent = [], 0
    for k, asked in enumerate(requests[:strokes]):
        following = requests[k + 1] if k + 1 < len(requests) else float("inf")
        mine = [t for t in heard if asked <= t < following]
        if mine:
            latencies.append((mine[0] - asked) * 1000)
        else:
            silent += 1
    return latencies, silent, blind * 1000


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


def heard_rounds(desktop, build_dir, rounds, strokes):
    """Stroke to onset heard through a sound server of our own: (name, value)
    rows for the Linux build, the Windows build under wine and the browser
    build in Chromium, each first stroke and later ones."""
    try:
        server = SoundServer()
    except SoundServerUnavailable as e:
        return [("sound server: stroke to onset heard", f"not measured: {e}")]
    rows = []
    try:
        players = [("Linux, PulseAudio", lambda: heard_linux(desktop, build_dir, server, strokes))]
        if bench_windows.available(build_dir):
            players.append(("wine, PulseAudio driver",
                            lambda: heard_wine(desktop, build_dir, server, strokes)))
        else:
            rows.append(("wine: stroke to onset heard", "Windows build not built"))
        site = os.path.join(os.path.dirname(os.path.abspath(build_dir)), "web")
        if os.path.exists(os.path.join(site, "index.html")) and shutil.which("chromium"):
            players.append(("Chromium, headed", lambda: heard_browser(desktop, site, server)))
        else:
            rows.append(("Chromium: stroke to onset heard", "browser build or Chromium missing"))
        for name, play in players:
            first, later, lost = [], [], 0
            PIECES.clear()
            try:
                for _ in range(rounds):
                    late, missing = play()
                    lost += missing
                    if late:
                        first.append(late[0])
                        later += late[1:]
            except Exception as e:  # one player that cannot be measured does not stop the others
                rows.append((f"{name}: stroke to onset heard", f"could not be measured: {e}"))
                continue
            # A piece's samples are stamped with its arrival: good to about a piece.
            piece = f"; to within a piece of {statistics.median(PIECES):.0f} ms" if PIECES else ""
            rows += [(f"{name}: stroke to onset heard, first stroke of a round",
                      spread(first) + piece),
                     (f"{name}: stroke to onset heard, later strokes", spread(later) + piece)]
            if lost:
                rows.append((f"{name}: strokes whose sound was not heard", str(lost)))
    finally:
        server.close()
    return rows


PIECES = []  # ms of sound in each piece the recorder was given


def heard_lateness(server, references, frames):
    """Each stroke's onset less its frame, in ms, and how many strokes had
    no sound of their own: a sound belongs to the last frame before it."""
    sounds = Listener(references).sounds(server.stop_recording())
    ends = [end for end, _ in server.arrivals]
    PIECES.extend((b - a) / 2 / server.RATE * 1000 for a, b in zip(ends, ends[1:]))
    onsets = [server.played_at(2 * s.start) for s in sounds if s.name]
    late, missing = [], 0
    for k, frame in enumerate(frames):
        following = frames[k + 1] - EARLY if k + 1 < len(frames) else float("inf")
        mine = [t for t in onsets if frame - EARLY <= t < following]
        if mine:
            late.append((mine[0] - frame) * 1000)
        else:
            missing += 1
    return late, missing


def hits_watched(game, desktop, strokes):
    """Holds the cursor on the trunk for `strokes` hits from the click that
    starts the round; the wall times of the throws."""
    watch = ThrowWatch(desktop.display, game.screen_of(180, 155))
    try:
        game.click_at(180, 155)
        game.hold_on(180, 155, until=lambda _: len(watch.throws) >= strokes, timeout=30)
    finally:
        throws = watch.stop()
    time.sleep(0.3)  # the last sound is heard
    return throws[:strokes]


def references(folder):
    return {"hit": samples(wav_samples(os.path.join(folder, "tobaru-hit.wav"))),
            "miss": samples(wav_samples(os.path.join(folder, "tobaru-suka.wav")))}


def heard_linux(desktop, build_dir, server, strokes):
    server.record()
    game = Game(desktop, os.path.join(build_dir, "marutawari"), env=server.env)
    throws = hits_watched(game, desktop, strokes)
    game.click_at(20, 20, button=3)
    game.exit_status(timeout=10)
    return heard_lateness(server, references(build_dir), throws)


def heard_wine(desktop, build_dir, server, strokes):
    build = bench_windows.windows_build(build_dir)
    env = dict(bench_windows.wine_env(build), **server.client_env)
    saved = {k: os.environ.get(k) for k in env}
    os.environ.update(env)  # for wineserver too
    try:
        server.record()
        game = WineGame(desktop, exe=os.path.join(build, "marutawari.exe"), env=env)
        throws = hits_watched(game, desktop, strokes)
        game.click_at(20, 20, button=3)
        wait_for("the window to go", game.window_gone, timeout=10)
        return heard_lateness(server, references(build), throws)
    finally:
        stop_wine()
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v


def heard_browser(desktop, site, server):
    """Three strokes in headed Chromium, timed from the frames the page presented."""
    server.record()
    done = subprocess.run(
        ["node", os.path.join(HERE, "..", "tests", "web", "sound_round.mjs"), site, "chromium",
         "first"], env=dict(os.environ, DISPLAY=desktop.display, **server.client_env),
        capture_output=True, timeout=180)
    if done.returncode != 0:
        server.stop_recording()
        raise RuntimeError(done.stderr.decode(errors="replace")[-300:])
    played = json.loads(done.stdout.decode().strip().splitlines()[-1])
    return heard_lateness(server, references(site), [s["frame"] / 1000 for s in played["strokes"]])


def figures(desktop, build_dir, rounds=3, strokes=5, server_runs=3, server_seconds=4.0,
            heard=2):
    first, later, silent, blind = [], [], 0, 0.0
    for run in range(rounds):
        latencies, missing, late_seen = one_round(desktop, build_dir, run, strokes)
        silent += missing
        blind = max(blind, late_seen)
        if latencies:
            first.append(latencies[0])
            later += latencies[1:]
    resolution = f"; each seen up to {blind:.1f} ms late"
    return [
        ("disk audio: stroke to first samples, first stroke of a round", spread(first) + resolution),
        ("disk audio: stroke to first samples, later strokes", spread(later) + resolution),
        ("disk audio: strokes that played nothing", str(silent)),
    ] + heard_rounds(desktop, build_dir, heard, strokes) + through_a_server(
        desktop, build_dir, server_runs, server_seconds)


if __name__ == "__main__":
    run_alone(figures)
