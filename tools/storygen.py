#!/usr/bin/env python3
"""Writes the story scenes, their pictures and animations from the table below and the scripts in
assets/story/. Run it after changing a story's pages or staging; the tests compare a fresh copy
with the shipped files."""

import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import storyart  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Emotion numbers of the story character.
SERIOUS, SMILE, HAPPY, SAD = 0, 1, 2, 3

STORIES = [
    {"scene": "Chapter1Story", "chapter": 1, "next": "StageSelection",
     "pages": ["ch1_1", "ch1_2", "ch1_4", "ch1_5", "ch1_6"], "moods": [SERIOUS, SMILE, SAD, HAPPY, HAPPY],
     "music": ["story_morning", "story_hope"],
     "heading": ("Chapter 1 · The first fold", "Capítulo 1 · El primer pliegue")},
    {"scene": "Chapter2Story", "chapter": 2, "next": "StageSelection",
     "pages": ["ch2_1", "ch2_2", "ch2_4", "ch2_5", "ch2_6"], "moods": [SERIOUS, SAD, SAD, SMILE, HAPPY],
     "music": ["story_trouble", "story_hope"],
     "heading": ("Chapter 2 · Ink and thorns", "Capítulo 2 · Tinta y espinas")},
    {"scene": "Chapter3Story", "chapter": 3, "next": "StageSelection",
     "pages": ["ch3_1", "ch3_2", "ch3_3", "ch3_4", "ch3_5"], "moods": [HAPPY, SERIOUS, SAD, SMILE, HAPPY],
     "music": ["story_morning", "story_hope"],
     "heading": ("Chapter 3 · Two at once", "Capítulo 3 · Dos a la vez")},
    {"scene": "Chapter4Story", "chapter": 4, "next": "StageSelection",
     "pages": ["ch4_1", "ch4_2", "ch4_3", "ch4_4", "ch4_5"], "moods": [SERIOUS, SAD, SERIOUS, SMILE, HAPPY],
     "music": ["story_trouble", "story_hope"],
     "heading": ("Chapter 4 · Think ahead", "Capítulo 4 · Piensa antes")},
    {"scene": "EndingStory", "chapter": 0, "next": "StageSelection",
     "pages": ["end_2", "end_3", "end_4", "end_5", "end_6"], "moods": [SMILE, SMILE, HAPPY, HAPPY, HAPPY],
     "music": ["story_hope", "ending"],
     "heading": ("The last page", "La última página")},
]
TURN_SECONDS = 0.9


def rect(anchor_min, anchor_max, size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def full():
    return rect((0, 0), (1, 1))


def label(name, eng, esp, size, position=(0, 0), box=(0, 0, 1, 1), align="MiddleCenter", colour="#2b2b2b", extra=()):
    return {"name": name, "position": list(position), "components": [
        rect(box[:2], box[2:]), {"type": "Text", "fontSize": size, "alignment": align, "color": colour, "text": eng,
                                 "raycastTarget": False},
        {"type": "TextChangerLanguage", "Eng": eng, "Esp": esp}, *extra]}


def music_clip(track):
    ogg = f"audio/music/{track}.ogg"
    return ogg if (ROOT / "assets" / ogg).exists() else "audio/menu_tune.json"


def voices(scene, lang):
    folder = ROOT / "assets" / "audio" / "voices" / scene / lang
    return [f"audio/voices/{scene}/{lang}/{p.name}" for p in sorted(folder.glob("*.ogg"))]


def build_index(name):
    scenes = json.loads((ROOT / "assets" / "build.json").read_text())["scenes"]
    return next(i for i, s in enumerate(scenes) if s["name"] == name)


def staging(story):
    """The character's emotion on each page: the page turns set "Scenary" to the page on top."""
    states = [{"name": f"Page{k}", "clip": {"length": 0.1, "tracks": [], "events": [
        {"time": 0, "function": "ChangeEmotion", "argument": f"Slime, {mood}"}]}} for k, mood in enumerate(story["moods"])]
    transitions = [{"from": f"Page{k - 1}", "to": f"Page{k}", "conditions": [{"parameter": "Scenary", "mode": "Equals", "threshold": k}]}
                   for k in range(1, len(states))]
    return {"parameters": [{"name": "Scenary", "type": "int"}], "defaultState": "Page0", "states": states,
            "transitions": transitions}


def paper(turns):
    """The page turns, counted so that the staging knows which page is on top; a turn past the last
    page only unlocks the story again."""
    states = [{"name": "Idle0", "clip": {"length": 0.1, "tracks": []}}]
    transitions = []
    for k in range(1, turns + 2):
        last = k == turns + 1
        events = [{"time": TURN_SECONDS, "function": "InputUnlock"}]
        if not last:
            events.append({"time": TURN_SECONDS, "function": "SetScenario", "argument": k})
        states.append({"name": f"Turn{k}", "clip": {"length": TURN_SECONDS, "tracks": [], "events": events}})
        rest = f"Idle{min(k, turns)}"
        if not last:
            states.append({"name": rest, "clip": {"length": 0.1, "tracks": []}})
        transitions.append({"from": f"Idle{k - 1 if not last else turns}", "to": f"Turn{k}",
                            "conditions": [{"parameter": "ConsumeInput", "mode": "If"}]})
        transitions.append({"from": f"Turn{k}", "to": rest, "hasExitTime": True, "exitTime": 1})
    return {"parameters": [{"name": "Direction", "type": "int"}, {"name": "ConsumeInput", "type": "trigger"}],
            "defaultState": "Idle0", "states": states, "transitions": transitions}


def arrow():
    """The prompt points the way to drag and nudges that way."""
    poses = {"Left": (1, 0, (-1, 0)), "Right": (-1, 180, (1, 0)), "Down": (2, 90, (0, -1)), "Up": (-2, -90, (0, 1))}
    states, transitions = [], []
    for name, (value, rotation, (dx, dy)) in poses.items():
        states.append({"name": name, "clip": {"loop": True, "length": 1.0, "tracks": [
            {"property": "rotation", "keys": [[0, rotation]]},
            {"property": "position", "keys": [[0, [0, 40, 0]], [0.5, [36 * dx, 40 + 36 * dy, 0]], [1, [0, 40, 0]]]},
            {"property": "alpha", "keys": [[0, 1], [0.5, 0.55], [1, 1]]}]}})
        transitions.append({"from": "Any", "to": name, "conditions": [{"parameter": "direction", "mode": "Equals", "threshold": value}]})
    return {"parameters": [{"name": "direction", "type": "int"}], "defaultState": "Left", "states": states,
            "transitions": transitions}


def scene(story):
    name = story["scene"]
    pages = [f"art/story/{p}.svg" for p in story["pages"]] + ["art/story/page_end.svg"]
    turns = len(story["pages"]) - 1
    heading_en, heading_es = story["heading"]
    story_components = [
        {"type": "StageManager"},
        {"type": "VNManager", "_TextFile": ["/Reader"], "story": ".", "BGM": "/Music", "_TextBoxTransform": "/UI/Box",
         "_TextBoxText": "/UI/Box/Text", "_CharactersPrefabs": ["/UI/Character"], "_CharactersNames": ["Slime"],
         "_TextBoxNameText": "/UI/Box/Name/Label"},
        {"type": "Animator", "controller": f"animations/story/{name}_staging.json"},
        {"type": "StoryProgression", "Illustrations": pages, "paperAnim": "/UI/Pages", "FrontImage": "/UI/Pages/Front",
         "BackImage": "/UI/Pages/Back", "NextImage": "/UI/Pages/Next", "DirectionArrow": "/UI/Arrow", "Sound": "/Voice",
         "vn": ".", "actionDistance": 20, "fade": "/Fade/Black"},
        {"type": "StoryExit", "story": ".", "chapter": story["chapter"]},
    ]
    if story["chapter"]:
        story_components.insert(0, {"type": "ChapterWatched", "chapter": story["chapter"]})
    character = {"name": "Character", "position": [150, 250], "components": [
        rect((0, 0), (0, 0), (200, 200)),
        {"type": "VNCharacter", "_Serious": "art/story/slime_calm.svg", "_Smile": "art/story/slime_smile.svg",
         "_Happy": "art/story/slime_happy.svg", "_Sad": "art/story/slime_sad.svg"}],
        "children": [{"name": "_Sprite", "components": [full(), {"type": "Image", "sprite": "art/story/slime_calm.svg",
                                                                   "raycastTarget": False}]}]}
    box = {"name": "Box", "position": [0, 30], "components": [
        rect((0.5, 0), (0.5, 0), (1000, 200), (0.5, 0)), {"type": "Image", "sprite": "art/page_card.svg", "raycastTarget": False}],
        "children": [
            {"name": "Name", "position": [-380, 90], "components": [
                rect((0.5, 1), (0.5, 1), (240, 56)), {"type": "Image", "sprite": "art/button.svg", "raycastTarget": False}],
             "children": [label("Label", "The notebook", "El cuaderno", 28)]},
            {"name": "Text", "position": [0, -10], "components": [
                rect((0, 0), (1, 1), (-90, -60)),
                {"type": "RichTextLabel", "fontSize": 32, "alignment": "MiddleLeft", "color": "#2b2b2b", "text": "",
                 "raycastTarget": False},
                {"type": "AudioSource", "clip": "audio/typing.ogg", "volume": 0.5},
                {"type": "VNTextLecture", "FadeSpeed": 10, "RolloverCharacterSpread": 10, "source": ".",
                 "followTextSpeed": True}]}]}
    skip = {"name": "Skip", "position": [-30, -30], "components": [
        rect((1, 1), (1, 1), (180, 70), (1, 1)), {"type": "Image", "sprite": "art/button.svg"},
        {"type": "Button", "onClick": [{"target": "/Story", "type": "StoryExit", "operation": "Skip"}]}],
        "children": [label("Label", "Skip", "Saltar", 32)]}
    heading = label("Heading", heading_en, heading_es, 40, (0, -20), (0.5, 1, 0.5, 1), "UpperCenter", "#5a5148")
    heading["components"][0]["sizeDelta"] = [900, 60]
    heading["components"][0]["pivot"] = [0.5, 1]
    arrow_object = {"name": "Arrow", "active": False, "position": [0, 40], "components": [
        rect((0.5, 0.5), (0.5, 0.5), (160, 160)), {"type": "Image", "sprite": "art/arrow.svg", "raycastTarget": False},
        {"type": "Animator", "controller": "animations/story/arrow.json"}]}
    page_objects = {"name": "Pages", "components": [
        full(), {"type": "Animator", "controller": f"animations/story/{name}_paper.json"},
        {"type": "PageTurn", "front": "Front", "lift": "Lift", "back": "Back", "shadow": "Shadow", "turnTime": TURN_SECONDS},
        {"type": "StoryInputLocker", "story": "/Story"},
        {"type": "SceneryAnimation", "anim": "/Story"}],
        "children": [
            {"name": "Next", "components": [full(), {"type": "RawImage", "raycastTarget": False}]},
            {"name": "Front", "components": [full(), {"type": "RawImage", "raycastTarget": False}]},
            {"name": "Shadow", "active": False, "components": [full(), {"type": "Image", "color": "#00000000", "raycastTarget": False}]},
            {"name": "Lift", "active": False, "components": [full(), {"type": "RawImage", "raycastTarget": False}]},
            {"name": "Back", "active": False, "components": [full(), {"type": "RawImage", "raycastTarget": False}]}]}
    fade = {"name": "Fade", "components": [{"type": "Canvas", "sortingOrder": 90}], "children": [
        {"name": "Black", "components": [full(), {"type": "Image", "color": "#1d1b19", "raycastTarget": False},
                                         {"type": "BlackFade", "StageToLoad": build_index(story["next"])}]}]}
    return {"objects": [
        {"template": "templates/save_manager.json",
         "comment": "First: the language and the progress are loaded before the story reads them."},
        {"name": "Story", "comment": f"Written by tools/storygen.py from assets/story/{name}.*.txt.", "components": story_components},
        {"name": "Reader", "components": [{"type": "VNTextReader", "_TextFile": f"story/{name}.en.txt",
                                           "_TextFileENG": f"story/{name}.en.txt", "_TextFileESP": f"story/{name}.es.txt"}]},
        {"name": "Voice", "components": [{"type": "AudioSource"}, {"type": "StorySound", "SoundClips": voices(name, "en"),
                                                                   "SoundClipsENG": voices(name, "en"),
                                                                   "SoundClipsESP": voices(name, "es")}]},
        {"name": "Music", "components": [{"type": "AudioSource", "loop": True},
                                         {"type": "StoryBGM", "bgm": [music_clip(t) for t in story["music"]], "speedFade": 1}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#f5f0e1"}]},
        {"name": "UI", "components": [{"type": "Canvas"}],
         "children": [page_objects, heading, character, box, arrow_object, skip]},
        fade]}


def statements(script):
    """The script's statements as the reader cuts them, each as its command word and argument."""
    out = []
    for statement in script.replace("\n", "").split(";"):
        tokens = statement.split("-")
        word = tokens[0].strip()
        if "#" in word or not word:
            continue
        out.append((word, tokens[1] if len(tokens) > 1 else ""))
    return out


def solution(story):
    """An input file that reads the story to its end: a tap for each text once it is up, a drag the
    way each arrow asks, with time for the turns, delays and the closing fade."""
    text_wait, turn_frames = 45, int(TURN_SECONDS * 60) + 40
    drags = {"L": (-160, 0), "R": (160, 0), "D": (0, -160), "U": (0, 160)}
    script = (ROOT / "assets" / "story" / f"{story['scene']}.en.txt").read_text(encoding="utf-8")
    frame, events = 60, []
    for word, argument in statements(script):
        if word == "SHOWTEXT":
            frame += 6
        elif word == "T":
            frame += text_wait
            events.append({"frame": frame, "tap": [640, 420]})
        elif word == "DELAYER":
            frame += int(float(argument) * 60) + 2
        elif word == "SWIPE":
            frame += 20
            dx, dy = drags[argument]
            events.append({"frame": frame, "drag": {"from": [640, 400], "to": [640 + dx, 400 + dy], "frames": 12}})
            frame += 12 + turn_frames
        elif word == "OUT":
            frame += 1
    return {"comment": f"Written by tools/storygen.py: reads {story['scene']} to its end.", "events": events}


def main():
    parser = argparse.ArgumentParser(description="Writes the story scenes, pictures and animations.")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets",
                        help="the assets folder to write into (the tests compare a fresh copy with the shipped one)")
    out = parser.parse_args().out
    files = {f"art/story/{k}.svg": v for k, v in storyart.pages().items()}
    files["animations/story/arrow.json"] = json.dumps(arrow(), indent=1) + "\n"
    for story in STORIES:
        name = story["scene"]
        files[f"animations/story/{name}_staging.json"] = json.dumps(staging(story), indent=1) + "\n"
        files[f"animations/story/{name}_paper.json"] = json.dumps(paper(len(story["pages"]) - 1), indent=1) + "\n"
        files[f"scenes/{name}.json"] = json.dumps(scene(story), indent=1, ensure_ascii=False) + "\n"
        files[f"solutions/{name}.json"] = json.dumps(solution(story), indent=1) + "\n"
    for path, text in files.items():
        target = out / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")
        print(target)


if __name__ == "__main__":
    main()
