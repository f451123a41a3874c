"""Accompaniment from a chord progression: held pads, arpeggios, bass lines and drum patterns.

A progression is a list of (chord name, beats) in play order from beat 0.
"""
import random

from midi import chord

DRUM_CHANNEL = 9
DRUMS = {"kick": 36, "snare": 38, "rim": 37, "hat": 42, "openhat": 46, "crash": 49, "ride": 51,
         "shaker": 70, "tom": 45, "lowtom": 41, "clap": 39, "tambourine": 54}


def spans(progression):
    """(start, beats, root, intervals, bass) for each chord."""
    t = 0.0
    for name, beats in progression:
        root, shape, bass = chord(name)
        yield t, beats, root, shape, bass
        t += beats


def near(pc, center):
    """The pitch of class pc closest to center, ties going down."""
    p = center - ((center - pc) % 12)
    return p + 12 if center - p > 6 else p


def voicing(root, shape, center):
    return sorted(near((root + i) % 12, center) for i in shape)


def humanise(seed):
    rng = random.Random(seed)
    return lambda v: v + rng.randint(-4, 4)


def pad(part, progression, center=62, velocity=60, seed=1):
    h = humanise(seed)
    for start, beats, root, shape, _ in spans(progression):
        for p in voicing(root, shape, center):
            part.note(start, beats, p, h(velocity))


def arpeggio(part, progression, pattern, step, center=57, velocity=70, seed=2, hold=1.0):
    """Chord tones by index in `pattern` (0 the lowest; past the chord's size, an octave up),
    one every `step` beats, repeated through each chord."""
    h = humanise(seed)
    for start, beats, root, shape, _ in spans(progression):
        tones = voicing(root, shape[:3], center)
        n = 0
        while n * step < beats - 1e-6:
            i = pattern[n % len(pattern)]
            if i is not None:
                p = tones[i % len(tones)] + 12 * (i // len(tones))
                accent = 8 if (n * step) % 1 == 0 else 0
                part.note(start + n * step, step * hold, p, h(velocity + accent))
            n += 1


def bass(part, progression, pattern, octave=2, velocity=85, seed=3):
    """pattern: (offset, interval from the bass note in semitones, length) repeated per chord,
    cut at the chord's end."""
    h = humanise(seed)
    for start, beats, root, shape, low in spans(progression):
        base = 12 * (octave + 1) + low
        for offset, interval, length in pattern:
            if offset >= beats - 1e-6:
                continue
            part.note(start + offset, min(length, beats - offset), base + interval,
                      h(velocity + (6 if offset == 0 else 0)))


def drums(part, bars, beats_per_bar, patterns, step=0.5, velocity=80, seed=4):
    """patterns: {instrument: "x.o." ...} one character per step, x loud, o soft; a list of
    such dicts plays one per bar in turn."""
    h = humanise(seed)
    for bar in range(bars):
        pattern = patterns[bar % len(patterns)] if isinstance(patterns, list) else patterns
        for name, hits in pattern.items():
            for k, c in enumerate(hits):
                if c in "xo" and k * step < beats_per_bar:
                    v = velocity if c == "x" else velocity * 0.6
                    part.note(bar * beats_per_bar + k * step, step, DRUMS[name], h(v))


def progression(text, beats_per_bar):
    """A progression from "F C/E | Dm | ..." text: each bar split evenly among its chords."""
    out = []
    for bar in text.split("|"):
        names = bar.split()
        out += [(name, beats_per_bar / len(names)) for name in names]
    return out
