#!/usr/bin/env python3
"""Writes assets/audio/typing.ogg, the tick of a pencil on paper that the dialogue box plays as
its letters appear. It is short enough to start again at every letter even at the fastest text
speed, and soft, as it repeats for every letter of every line; the game varies its pitch.

Run: python3 tools/typing_sound.py   (needs oggenc)
"""
import math
import pathlib
import random
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import audiofile  # noqa: E402

RATE = 44100
SECONDS = 0.045
OUT = audiofile.ROOT / "assets" / "audio" / "typing.ogg"


def tick():
    rng = random.Random(7)
    count = int(SECONDS * RATE)
    out = []
    # Graphite scratch: noise through a band around 3 kHz (two one-pole filters), fading fast.
    low = high = 0.0
    for n in range(count):
        t = n / RATE
        white = rng.uniform(-1, 1)
        high += 0.55 * (white - high)
        low += 0.12 * (high - low)
        scratch = (high - low) * math.exp(-t / 0.006) * min(1.0, t / 0.0008)
        # The pencil's knock on the desk through the sheet: a damped low tone under the scratch.
        knock = math.sin(2 * math.pi * 520 * t) * math.exp(-t / 0.009) * min(1.0, t / 0.001)
        out.append(scratch * 0.9 + knock * 0.35)
    peak = max(abs(v) for v in out)
    # Fade the last milliseconds to silence so no click ends the tick.
    tail = int(0.005 * RATE)
    for k in range(tail):
        out[count - tail + k] *= 1 - k / tail
    return [v * 0.3 / peak for v in out]


def main():
    audiofile.write_ogg(OUT, tick(), RATE, 2)
    peak, _ = audiofile.levels(tick())
    print(f"typing: {OUT.relative_to(audiofile.ROOT)} {SECONDS * 1000:.0f} ms, peak {peak:.1f} dBFS")


if __name__ == "__main__":
    main()
