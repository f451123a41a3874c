#!/usr/bin/env python3
"""Checks the story scripts in assets/story/ as the game reads them and reports each fault with its
file and statement number (from 1): unknown command words, a SWIPE letter other than D, U, L or R,
a DELAYER without a number of seconds, a T without its text, statements after OUT, a count of
texts that differs from the scene's voice clips, and English and Spanish scripts whose commands
differ. Exits with 1 when it found a fault."""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
COMMANDS = {"T", "SWIPE", "OUT", "SHOWTEXT", "HIDETEXT", "FADEBGM", "PLAYBGM", "DELAYER"}
WITH_ARGUMENT = {"T", "SWIPE", "DELAYER"}
LANGUAGES = ("en", "es")


def statements(text):
    """The statements as the reader cuts them: line feeds deleted, cut at every semicolon."""
    return text.replace("\n", "").split(";")


def is_number(text):
    try:
        float(text.strip())
    except ValueError:
        return False
    return text.strip() != "" and text.strip().lower() not in ("nan", "inf", "-inf", "infinity")


def check_script(path):
    """Returns (faults, commands, texts): the faults as lines, the commands in order, the T count."""
    faults, commands, texts = [], [], 0
    after_out = False
    for number, statement in enumerate(statements(path.read_text(encoding="utf-8")), start=1):
        where = f"{path}:{number}"
        tokens = statement.split("-")
        if all(t.strip() == "" for t in tokens):
            continue
        if after_out and "#" not in tokens[0]:
            faults.append(f"{where}: statement after OUT")
        i = 0
        while i < len(tokens):
            word = tokens[i].strip()
            if "#" in word:
                break
            i += 1
            if word == "":
                continue
            if word not in COMMANDS:
                faults.append(f"{where}: unknown command word '{word}'")
                continue
            commands.append(word)
            if word == "OUT":
                after_out = True
            if word not in WITH_ARGUMENT:
                continue
            if i >= len(tokens):
                faults.append(f"{where}: {word} has no argument")
                break
            argument = tokens[i]
            i += 1
            if word == "T":
                texts += 1
            elif word == "SWIPE" and argument not in ("D", "U", "L", "R"):
                faults.append(f"{where}: SWIPE letter '{argument}' is not D, U, L or R")
            elif word == "DELAYER" and not is_number(argument):
                faults.append(f"{where}: DELAYER argument '{argument}' is not a number of seconds")
            commands[-1] = f"{word}-{argument}" if word == "SWIPE" else word
    return faults, commands, texts


def check(assets):
    faults = []
    scripts = sorted((assets / "story").glob("*.txt"))
    scenes = sorted({p.name.split(".")[0] for p in scripts})
    for scene in scenes:
        sequences = {}
        for lang in LANGUAGES:
            path = assets / "story" / f"{scene}.{lang}.txt"
            if not path.exists():
                faults.append(f"{path}: missing")
                continue
            found, commands, texts = check_script(path)
            faults += found
            sequences[lang] = commands
            clips = len(list((assets / "audio" / "voices" / scene / lang).glob("*.ogg")))
            if clips != texts:
                faults.append(f"{path}: {texts} texts but {clips} voice clips in audio/voices/{scene}/{lang}/")
        if len(sequences) == 2 and sequences["en"] != sequences["es"]:
            en, es = sequences["en"], sequences["es"]
            k = next((i for i in range(min(len(en), len(es))) if en[i] != es[i]), min(len(en), len(es)))
            faults.append(f"{assets / 'story' / scene}: English and Spanish commands differ at command {k + 1}: "
                          f"{en[k] if k < len(en) else 'end'} and {es[k] if k < len(es) else 'end'}")
    return faults


def main():
    parser = argparse.ArgumentParser(description="Checks the story scripts.")
    parser.add_argument("--assets", type=pathlib.Path, default=ROOT / "assets", help="the assets folder to check")
    faults = check(parser.parse_args().assets)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
