"""What a recording of the game's output holds: which of its sounds played,
from which sample, and for how long, told apart by their samples. Works on
16-bit mono recordings at the sounds' own rate, whether the samples came
through unchanged or were resampled and mixed on the way (a browser), so a
sound is matched by correlation, not byte for byte."""

import array
import math
import struct
from dataclasses import dataclass

QUIET = 16      # |sample| at or below this is silence
WINDOW = 441    # 20 ms at 22050 Hz: the stretch matched to tell the sounds apart
FOLLOW = 110    # 5 ms: the stretch by which a sound is followed while it plays
ALIKE = 0.8     # correlation from which two stretches are the same sound
MAX_HEAD = 441  # 20 ms: the most of a sound's beginning a player may lose


SMOOTH = 8      # samples averaged: what a resampler on the way keeps of both sounds


def smoothed(values):
    """A moving average: only the frequencies that every way to the sink keeps."""
    out, total = [], 0
    for i, v in enumerate(values):
        total += v - (values[i - SMOOTH] if i >= SMOOTH else 0)
        out.append(total / SMOOTH)
    return out


def samples(raw):
    values = array.array("h")
    values.frombytes(raw[:len(raw) // 2 * 2])
    return values


@dataclass
class Sound:
    name: str       # the reference it matched, or None for something else
    start: int      # first sample
    length: int     # samples heard
    whole: bool     # heard to its end, not cut off
    head: int       # samples of its beginning that were never heard


def correlation(a, b):
    ab = sum(x * y for x, y in zip(a, b))
    aa = sum(x * x for x in a)
    bb = sum(y * y for y in b)
    return ab / math.sqrt(aa * bb) if aa and bb else 0.0


def energy(a):
    return sum(x * x for x in a) / max(1, len(a))


class Listener:
    def __init__(self, references):
        """references: {name: samples} of the sounds that may play."""
        self.references = {name: smoothed(ref) for name, ref in references.items()}
        # Where each sound first rises above silence: its onset is found there.
        self.lead = {name: next((i for i, v in enumerate(ref) if abs(v) > QUIET), 0)
                     for name, ref in references.items()}

    def align(self, x, at, low, high):
        """(correlation, name, begin) of the sound that, begun at a sample
        `begin` in [low, high], best matches the samples from `at` on. A
        player may lose the start of a sound (wine loses about 5 ms), so it
        may be heard only from later than its beginning."""
        best = (0.0, None, low)
        heard = x[at:at + WINDOW]
        for name, ref in self.references.items():
            for begin in range(max(0, low, at - len(ref) + WINDOW), min(high, at) + 1):
                c = correlation(heard, ref[at - begin:at - begin + WINDOW])
                if c > best[0]:
                    best = (c, name, begin)
        return best

    def switch(self, x, old, old_begin, new, new_begin, low, high):
        """The first sample in [low, high) from which the new sound fits the
        recording better than the old one: where one cut the other off."""
        def misfit(ref, begin, t):
            return sum(abs(x[u] - ref[u - begin]) if 0 <= u - begin < len(ref) else abs(x[u])
                       for u in range(t, t + 16))
        for t in range(low, high):
            if misfit(new, new_begin, t) < misfit(old, old_begin, t):
                return t
        return high

    def still_playing(self, x, start, ref, k):
        """Whether samples k.. of the sound started at `start` still follow its reference."""
        heard = x[start + k:start + k + FOLLOW]
        wanted = ref[k:k + FOLLOW]
        if len(heard) < len(wanted):
            return False
        e_heard, e_wanted = energy(heard), energy(wanted)
        if e_wanted < (4 * QUIET) ** 2:  # the sound is all but silent here
            return e_heard < (16 * QUIET) ** 2
        return (correlation(heard, wanted) >= ALIKE and
                0.25 < e_heard / e_wanted < 4)

    @staticmethod
    def silence_after(x, p):
        """The start of the first 5 ms of silence from sample p."""
        while p < len(x) and any(abs(v) > QUIET for v in x[p:p + FOLLOW]):
            p += FOLLOW
        return min(p, len(x))

    @staticmethod
    def joined(found):
        """Where a cut was placed a little early, a sliver of the new sound
        shows as a sound of its own: it is the start of the next one."""
        out = []
        for s in found:
            if (out and not out[-1].whole and out[-1].length < MAX_HEAD and out[-1].name == s.name
                    and s.start - out[-1].start < MAX_HEAD):
                sliver = out.pop()
                s = Sound(s.name, sliver.start, s.length + sliver.length, s.whole, s.head)
            out.append(s)
        return out

    def sounds(self, raw):
        """Every sound in the recording, in order; anything loud that is not
        one of the references is a Sound named None, so it is not missed."""
        loud = samples(raw)
        x = smoothed(loud)
        found = []
        i = 0
        longest_lead = max(self.lead.values())
        while True:
            p = next((j for j in range(i, len(loud)) if abs(loud[j]) > QUIET), None)
            if p is None:
                return self.joined(found)
            # After silence a sound is heard from its first loud sample on.
            c, name, begin = self.align(x, p, p - longest_lead - MAX_HEAD, p)
            start = p
            while True:
                if c < ALIKE:
                    # Something else: it lasts until the next silence.
                    end = self.silence_after(x, p)
                    found.append(Sound(None, p, end - p, True, 0))
                    i = end
                    break
                ref = self.references[name]
                head = max(0, start - begin)
                k = head
                while k < len(ref) and self.still_playing(x, begin, ref, k):
                    k += FOLLOW
                if k >= len(ref):
                    found.append(Sound(name, start, len(ref) - head, True, head))
                    i = begin + len(ref)
                    break
                # It stopped early: cut off by a new sound, or by nothing.
                cut = begin + k
                # Matched on a stretch wholly inside the new sound: the first
                # of a few after the cut that lies past the sound's lost head.
                c2, name2, begin2 = max(
                    self.align(x, cut + j * FOLLOW, cut - FOLLOW - MAX_HEAD, cut + j * FOLLOW)
                    for j in range(1, 5))
                if c2 >= ALIKE and begin2 > begin:
                    start2 = self.switch(x, ref, begin, self.references[name2], begin2,
                                         max(start + 1, cut - FOLLOW, begin2), cut + 4 * FOLLOW)
                    if name2 == name and start2 - start < MAX_HEAD:
                        # The same sound, only placed better: it began at begin2.
                        c, begin = c2, begin2
                        continue
                    found.append(Sound(name, start, start2 - start, False, head))
                    c, name, begin, start = c2, name2, begin2, start2
                    continue
                # Its last few milliseconds fade into silence: then it was heard whole.
                end = self.silence_after(x, cut)
                found.append(Sound(name, start, end - start, k >= len(ref) - 4 * FOLLOW, head))
                i = end
                break

def write_wav(path, values, rate=22050):
    """A 16-bit mono WAV file of `values`."""
    data = array.array("h", values).tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) +
                b"data" + struct.pack("<I", len(data)) + data)


def lengthened(values, seconds, rate=22050):
    """A sound that begins as `values` and goes on as a steady fading tone
    until `seconds`: long enough that the next stroke cuts it off."""
    out = array.array("h", values)
    tail = int(seconds * rate) - len(out)
    for i in range(tail):
        fade = 1 - i / tail
        out.append(int(6000 * fade * math.sin(2 * math.pi * 523.25 * i / rate)))
    return out


def check_recorded_round(test, server, references, outcomes, frames, started, tolerance=0.030):
    """Stops the server's recording and checks it against the rules: exactly
    one sound per stroke, each the one its outcome plays (`outcomes`, 'hit'
    or 'miss'), each heard from within `tolerance` seconds of its stroke's
    frame (`frames`, wall times; `tolerance` may also give one per stroke),
    cut off exactly when the next stroke comes before it is over, and
    nothing at all before the round `started` (the title) or after the last
    sound (the fall and the result screen).
    Returns each sound's onset less its frame, in seconds."""
    recorded = server.stop_recording()
    sounds = Listener(references).sounds(recorded)
    onsets = [server.played_at(2 * s.start) for s in sounds]
    heard = [(s.name, round(t - started, 3), s.length, s.whole, s.head)
             for s, t in zip(sounds, onsets)]
    test.assertEqual([s.name for s in sounds], list(outcomes),
                     f"the sounds heard (name, onset after the round started in s, samples "
                     f"heard, whole, samples of its beginning lost): {heard}")
    test.assertGreater(onsets[0], started, "a sound on the title")
    late = [t - f for t, f in zip(onsets, frames)]
    bounds = list(tolerance) if isinstance(tolerance, (list, tuple)) else [tolerance] * len(late)
    test.assertTrue(all(abs(d) <= bound for d, bound in zip(late, bounds)),
                    f"onsets after their strokes' frames, ms: {[round(d * 1000, 1) for d in late]}")
    for k, s in enumerate(sounds):
        following = sounds[k + 1].start - (s.start - s.head) if k + 1 < len(sounds) else None
        cut = following is not None and following < len(references[s.name])
        test.assertEqual(s.whole, not cut, f"sound {k} ({s.name}) of {heard}: "
                         f"{'not ' if cut else ''}cut off by the next")
    return late
