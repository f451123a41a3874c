"""A small Standard MIDI File writer and the notation the compositions are written in.

Times are in beats (quarter notes). A Song holds parts; each part is one instrument on one
channel and a list of notes (start, length, pitch, velocity).

Melody notation: space-separated tokens DEGREE[:BEATS], where DEGREE is 1..7 in the song's
scale, followed by ' (octave up) or , (octave down) as often as needed and # or b; "r" rests
and "-" holds the previous note longer. BEATS defaults to the previous token's.
"""
import struct

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}
CHORD_SHAPES = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
    "sus4": [0, 5, 7], "sus2": [0, 2, 7], "dim": [0, 3, 6], "add9": [0, 4, 7, 14], "6": [0, 4, 7, 9],
}
TICKS = 480  # per beat


def pitch_class(name):
    pc = NOTE_NAMES[name[0]]
    for c in name[1:]:
        pc += {"#": 1, "b": -1}[c]
    return pc % 12


def chord(name):
    """(root pitch class, intervals) of a chord name such as "F", "Dm", "Bbmaj7", "G/B"."""
    name, _, over = name.partition("/")
    root = name[0] + "".join(c for c in name[1:3] if c in "#b")
    quality = name[len(root):]
    bass = pitch_class(over) if over else pitch_class(root)
    return pitch_class(root), CHORD_SHAPES[quality], bass


class Part:
    def __init__(self, program, channel, volume=100, pan=64, reverb=60, chorus=0):
        self.program, self.channel = program, channel
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []

    def note(self, start, length, pitch, velocity):
        self.notes.append((start, length, int(pitch), max(1, min(127, int(velocity)))))


class Song:
    def __init__(self, tempo, key, scale="major", beats_per_bar=4):
        self.tempo, self.beats_per_bar = tempo, beats_per_bar
        self.tonic = pitch_class(key)
        self.scale = SCALES[scale]
        self.parts = []

    def part(self, *args, **kwargs):
        p = Part(*args, **kwargs)
        self.parts.append(p)
        return p

    def degree(self, token, octave):
        """MIDI pitch of a degree token like 5, 3', 7,# in the song's key around `octave`."""
        step = int(token[0]) - 1
        pitch = 12 * (octave + 1) + self.tonic + self.scale[step]
        for c in token[1:]:
            pitch += {"'": 12, ",": -12, "#": 1, "b": -1}[c]
        return pitch

    def melody(self, part, start, text, octave=5, velocity=90, accent=None):
        """Writes a melody; returns the beat after its last note."""
        t, beats, last = start, 1.0, None
        for token in text.split():
            sym, _, length = token.partition(":")
            if length:
                beats = float(length)
            if sym == "-":
                if last is not None:
                    s, l, p, v = part.notes[last]
                    part.notes[last] = (s, l + beats, p, v)
            elif sym != "r":
                on_beat = abs(t - round(t)) < 1e-6
                v = velocity + (6 if on_beat else -4)
                if accent:
                    v += accent(t)
                part.note(t, beats, self.degree(sym, octave), v)
                last = len(part.notes) - 1
            t += beats
        return t

    def beat_seconds(self):
        """A beat's length as the file states it: whole microseconds."""
        return round(60_000_000 / self.tempo) / 1_000_000

    def length_beats(self):
        return max((s + l for p in self.parts for s, l, _, _ in p.notes), default=0)

    def write(self, path, repeats=1, loop_beats=None, tail_beats=8):
        """A type-1 file holding the song `repeats` times in a row, every `loop_beats` beats."""
        loop_beats = loop_beats or self.length_beats()
        tracks = [self._tempo_track(repeats * loop_beats + tail_beats)]
        for p in self.parts:
            events = [(0, 0, bytes([0xC0 | p.channel, p.program]))]
            for number, value in ((7, p.volume), (10, p.pan), (91, p.reverb), (93, p.chorus)):
                events.append((0, 0, bytes([0xB0 | p.channel, number, value])))
            for r in range(repeats):
                for s, l, pitch, vel in p.notes:
                    on = round((s + r * loop_beats) * TICKS)
                    off = round((s + l + r * loop_beats) * TICKS) - 1
                    # Note-offs sort before note-ons at the same tick, so repeated notes restrike.
                    events.append((on, 1, bytes([0x90 | p.channel, pitch, vel])))
                    events.append((off, 0, bytes([0x80 | p.channel, pitch, 0])))
            events.sort(key=lambda e: (e[0], e[1]))
            tracks.append(self._track(events, round((repeats * loop_beats + tail_beats) * TICKS)))
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS))
            for t in tracks:
                f.write(b"MTrk" + struct.pack(">I", len(t)) + t)

    def _tempo_track(self, total_beats):
        us = round(self.beat_seconds() * 1_000_000)
        meta = bytes([0xFF, 0x51, 3]) + us.to_bytes(3, "big")
        sig = bytes([0xFF, 0x58, 4, self.beats_per_bar, 2, 24, 8])
        return self._track([(0, 0, meta), (0, 0, sig)], round(total_beats * TICKS))

    @staticmethod
    def _track(events, end_tick):
        out, now = bytearray(), 0
        for tick, _, data in events + [(end_tick, 2, bytes([0xFF, 0x2F, 0]))]:
            out += _varlen(max(0, tick - now)) + data
            now = max(now, tick)
        return bytes(out)


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))
