"""What the end-to-end tests and the benchmarks know of the game itself:
where its binary is, the stroke that hits the ideal row, its sounds' files
and how it says it refuses something."""

import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")

# The game as built by the ci preset, unless the test runner names another.
BINARY = os.environ.get("MARUTAWARI_BINARY", "build/ci/marutawari")

# Surface coordinates of a stroke on the trunk at the ideal row.
IDEAL = (180, 155)


def _sound_files():
    with open(os.path.join(ROOT, "assets", "sound_files.txt"), encoding="utf-8") as f:
        return tuple(line.strip() for line in f if line.strip() and not line.startswith("#"))


# The sounds' file names beside the game: the hit's, then the miss's.
SOUNDS = _sound_files()
HIT_SOUND, MISS_SOUND = SOUNDS


def refusal_lines(text):
    """The game's own lines in what it wrote to standard error."""
    return [line for line in text.splitlines() if line.startswith("marutawari:")]


def wav_samples(path):
    """The sample bytes of a WAV file's data chunk."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.index(b"data")
    size = struct.unpack("<I", data[at + 4:at + 8])[0]
    return data[at + 8:at + 8 + size]
