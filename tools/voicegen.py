#!/usr/bin/env python3
"""Writes the story's voice clips from the scripts: assets/story/<Scene>.<lang>.txt gives
assets/audio/voices/<Scene>/<lang>/NN.ogg, one clip for every T the story plays, numbered
from 01 in the order the interpreter reaches them.

The voice is the slime's babble: one gooey blip per syllable of the line, its vowel coloured by
the letters (so Spanish lines babble with Spanish vowels), its pitch fixed by the syllable (the
same word always sounds the same), rising for questions and lifted for exclamations. A line
babbles for a few seconds at most, however long it is, so it never talks over the next tap.

manifest.json beside the clips holds each clip's line and a hash of the line and the voice;
only clips whose hash changed are written again.

Run: python3 tools/voicegen.py            write what changed (needs oggenc)
     python3 tools/voicegen.py --all      write every clip again
     python3 tools/voicegen.py --check    report clips missing, stale or stray; writes nothing
"""
import argparse
import hashlib
import json
import math
import pathlib
import random
import re
import sys
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import audiofile  # noqa: E402

ROOT = audiofile.ROOT
STORY = ROOT / "assets" / "story"
VOICES = ROOT / "assets" / "audio" / "voices"
SCRIPT_NAME = re.compile(r"^(?P<scene>[A-Za-z0-9_]+)\.(?P<lang>[a-z]{2})\.txt$")
CLIP_NAME = re.compile(r"^\d{2,}\.ogg$")

# Changing how the voice sounds changes this, so that every clip is written again.
VOICE = "babble-1"
RATE = 22050
QUALITY = 0
MAX_SECONDS = 3.2

WHITESPACE = " \t\n\v\f\r"


class ScriptError(Exception):
    pass


def spoken_lines(text, where):
    """The argument of every T the interpreter runs, in order: statements cut at ';' once line
    feeds are gone, tokens cut at '-', command words compared trimmed, a word holding '#' making
    the rest of its statement a comment and running the next statement in its place; nothing
    after OUT runs."""
    statements = text.replace("\n", "").split(";")
    lines = []
    pointer = 0

    def next_statement():
        nonlocal pointer
        if pointer >= len(statements):
            return "END"
        pointer += 1
        return statements[pointer - 1]

    while pointer < len(statements):
        tokens = next_statement().split("-")
        number = pointer
        i = 0
        ended = False
        while i < len(tokens):
            word = tokens[i].strip(WHITESPACE)
            if "#" in word:
                tokens = next_statement().split("-")
                number = pointer
                i = 0
                continue
            used = 1
            if word in ("T", "SWIPE", "DELAYER"):
                if i + 1 >= len(tokens):
                    raise ScriptError(f"{where}: statement {number}: {word} has no argument")
                if word == "T":
                    lines.append(tokens[i + 1])
                used = 2
            elif word == "OUT":
                ended = True
            i += used
        if ended:
            break
    return lines


def line_hash(line, lang):
    return hashlib.sha256(f"{VOICE}\0{lang}\0{line}".encode()).hexdigest()[:16]


def scripts():
    """(scene, lang, path) of every story script."""
    found = []
    for path in sorted(STORY.glob("*.txt")):
        m = SCRIPT_NAME.match(path.name)
        if m is None:
            raise ScriptError(f"{path.relative_to(ROOT)}: not named <Scene>.<lang>.txt")
        found.append((m["scene"], m["lang"], path))
    return found


def expected_clips():
    """{folder: [(file name, line, hash)]} for every script."""
    clips = {}
    for scene, lang, path in scripts():
        where = path.relative_to(ROOT).as_posix()
        lines = spoken_lines(path.read_text(encoding="utf-8"), where)
        clips[VOICES / scene / lang] = [(f"{n:02d}.ogg", line, line_hash(line, lang))
                                        for n, line in enumerate(lines, 1)]
    return clips


def read_manifest(folder):
    try:
        data = json.loads((folder / "manifest.json").read_text(encoding="utf-8"))
        return {c["file"]: c["hash"] for c in data["clips"]}
    except (OSError, ValueError, KeyError, TypeError):
        return {}


def write_manifest(folder, clips):
    data = {"voice": VOICE, "clips": [{"file": f, "line": line, "hash": h} for f, line, h in clips]}
    (folder / "manifest.json").write_text(json.dumps(data, ensure_ascii=False, indent=1) + "\n",
                                          encoding="utf-8")


def problems():
    """Every way the committed clips differ from the scripts."""
    found = []
    clips = expected_clips()
    for folder, wanted in clips.items():
        rel = folder.relative_to(ROOT).as_posix()
        manifest = read_manifest(folder)
        present = {p.name for p in folder.glob("*.ogg")} if folder.is_dir() else set()
        for name, line, h in wanted:
            if name not in present:
                found.append(f"{rel}/{name}: missing (line '{line}')")
            elif manifest.get(name) != h:
                found.append(f"{rel}/{name}: made for another line than '{line}'")
        names = {name for name, _, _ in wanted}
        found += [f"{rel}/{name}: no T line for it" for name in sorted(present - names)]
        found += [f"{rel}/manifest.json: lists {name}, which no T line has"
                  for name in sorted(set(manifest) - names)]
    if VOICES.is_dir():
        for folder in sorted(p for p in VOICES.glob("*/*") if p.is_dir()):
            if folder not in clips:
                found.append(f"{folder.relative_to(ROOT).as_posix()}: no script for this folder")
        for p in sorted(VOICES.rglob("*")):
            if p.is_file() and p.parent not in clips:
                found.append(f"{p.relative_to(ROOT).as_posix()}: outside any script's folder")
    return found


# --- the babble -------------------------------------------------------------------------

VOWELS = "aeiouy"
# Formants (Hz) of a small voice: higher than a person's, as a slime's mouth is small.
FORMANTS = {"a": (900, 1500), "e": (600, 2200), "i": (380, 2700), "o": (580, 1050),
            "u": (420, 900), "y": (400, 2500)}
PLOSIVES = set("pbtdkgqc")
FRICATIVES = set("sfzxhjv")
BASE_HZ = 300.0


def plain_letters(line):
    """Lower case without accents; the line breaks of the box read as spaces."""
    text = line.replace("\\n", " ").lower()
    return "".join(c for c in unicodedata.normalize("NFD", text) if not unicodedata.combining(c))


def syllables(line):
    """(onset consonants, vowels, pause after) for each syllable of the line. The pause is in
    seconds: short inside a word, longer between words and at punctuation."""
    out = []
    for word, gap in re.findall(r"([a-z]+)([^a-z]*)", plain_letters(line)):
        parts = re.findall(r"[^aeiouy]*[aeiouy]+|[^aeiouy]+$", word)
        if len(parts) > 1 and not re.search(r"[aeiouy]", parts[-1]):
            # A word's last consonants close its last syllable.
            tail = parts.pop()
            parts[-1] += tail
        for k, part in enumerate(parts):
            onset = re.match(r"[^aeiouy]*", part).group()
            vowels = re.search(r"[aeiouy]+", part)
            pause = 0.012
            if k == len(parts) - 1:
                pause = 0.05
                if re.search(r"[.!?]", gap):
                    pause = 0.24
                elif re.search(r"[,:;]", gap):
                    pause = 0.15
            out.append((onset, vowels.group() if vowels else "u", pause, gap if k == len(parts) - 1 else ""))
    return out


def wavetable(f0, vowel, size=1024):
    """One period of a voiced tone whose harmonics follow the vowel's formants."""
    f1, f2 = FORMANTS[vowel[0]]
    table = [0.0] * size
    k = 1
    while k * f0 < min(5000.0, RATE / 2.2):
        f = k * f0
        gain = (1.0 / (1 + ((f - f1) / 160) ** 2) + 0.6 / (1 + ((f - f2) / 260) ** 2) + 0.03) / k ** 0.5
        for n in range(size):
            table[n] += gain * math.sin(2 * math.pi * k * n / size)
        k += 1
    peak = max(abs(v) for v in table)
    return [v / peak for v in table]


def babble(line, lang):
    rng = random.Random(line_hash(line, lang))
    sylls = syllables(line)
    if not sylls:
        return [0.0] * int(0.1 * RATE)
    # The sentence's shape: questions rise at their end, exclamations sit higher and louder.
    final = "".join(s[3] for s in sylls)
    lift = 2.0 if "!" in final else 0.0
    samples = []
    tables = {}
    for index, (onset, vowels, pause, gap) in enumerate(sylls):
        if len(samples) / RATE > MAX_SECONDS - 0.3:
            break
        last = index == len(sylls) - 1 or (len(samples) / RATE > MAX_SECONDS - 0.6)
        key = onset + vowels
        semis = int(hashlib.md5(key.encode()).digest()[0]) % 6 - 2 + lift
        semis -= 1.5 * index / max(1, len(sylls))  # phrases drift down
        if "?" in gap:
            semis += 4
        elif "!" in gap or "." in gap or last:
            semis -= 1.5
        f0 = BASE_HZ * 2 ** (semis / 12)
        table = tables.setdefault((round(f0), vowels[0]), wavetable(round(f0), vowels))
        loud = 1.0 if "!" not in gap else 1.15
        # Consonants: a short click for stops, a breath of noise for hisses, nothing for the rest.
        first = onset[:1]
        if first in PLOSIVES or first in FRICATIVES:
            length = 0.012 if first in PLOSIVES else 0.03
            lp = 0.0
            bright = 0.6 if first in "sxz" else 0.25
            for n in range(int(length * RATE)):
                white = rng.uniform(-1, 1)
                lp += bright * (white - lp)
                fade = 1 - n / (length * RATE)
                samples.append((white - lp if first in "sxz" else lp) * 0.22 * fade)
        duration = 0.07 + 0.012 * (len(vowels) - 1)
        count = int(duration * RATE)
        phase = rng.random()
        for n in range(count):
            t = n / count
            # A bubble's "blub": a quick rise into the note, then a soft sag.
            bend = -3.0 * max(0.0, 1 - t / 0.2) ** 2 + 0.8 - 1.3 * t
            phase = (phase + f0 * 2 ** (bend / 12) / RATE) % 1.0
            pos = phase * len(table)
            i = int(pos)
            v = table[i] + (table[(i + 1) % len(table)] - table[i]) * (pos - i)
            env = min(1.0, n / (0.01 * RATE)) * min(1.0, (count - n) / (0.025 * RATE))
            samples.append(v * env * 0.55 * loud)
        samples.extend([0.0] * int(pause * RATE))
        if last:
            break
    # Trailing silence beyond a short tail only makes the file longer.
    while len(samples) > int(0.05 * RATE) and samples[-1] == 0.0:
        samples.pop()
    samples.extend([0.0] * int(0.05 * RATE))
    # A soft low-pass keeps the clicks paper-soft.
    out, lp = [], 0.0
    for v in samples:
        lp += 0.55 * (v - lp)
        out.append(lp)
    peak = max(abs(v) for v in out) or 1.0
    return [v * 0.7 / peak for v in out]


def generate(everything):
    written = 0
    for folder, wanted in expected_clips().items():
        manifest = {} if everything else read_manifest(folder)
        folder.mkdir(parents=True, exist_ok=True)
        lang = folder.name
        for name, line, h in wanted:
            if manifest.get(name) == h and (folder / name).is_file():
                continue
            audiofile.write_ogg(folder / name, babble(line, lang), RATE, QUALITY)
            written += 1
        names = {name for name, _, _ in wanted}
        for stray in folder.glob("*.ogg"):
            if stray.name not in names:
                stray.unlink()
        write_manifest(folder, wanted)
    known = set(expected_clips())
    for folder in sorted(p for p in VOICES.glob("*/*") if p.is_dir()):
        if folder not in known:
            for f in folder.iterdir():
                f.unlink()
            folder.rmdir()
            if not any(folder.parent.iterdir()):
                folder.parent.rmdir()
    print(f"voices: {written} clip(s) written")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="report differences, write nothing")
    parser.add_argument("--all", action="store_true", help="write every clip again")
    args = parser.parse_args()
    try:
        if args.check:
            found = problems()
            for p in found:
                print(p, file=sys.stderr)
            return 1 if found else 0
        generate(args.all)
    except ScriptError as e:
        print(e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
