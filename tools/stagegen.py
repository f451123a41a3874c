#!/usr/bin/env python3
"""Writes the stage scenes of assets/scenes/ from the stage maps in assets/stages/ (tools/tiledmap.py
reads a map into a layout; assets/stages/chapters.json gives the chapters and their stages in order).

A layout is a dict: name, title, titleEs (the title in Spanish), slime (x, y), goal (x, y),
and pieces, a list of
  ("block", x, y, w, h[, rotation])             ground the slime rolls on
  ("counter", x, y, w, h, folds[, rotation])    ground that lasts `folds` folds
  ("spike", x, y[, rotation])                   kills the slime
  ("star", x, y)
  ("template", file, x, y[, options])          a mechanism or any other template; options may
                                                hold "name", "rotation" and, by component
                                                type, fields to set on the template's components
"names" maps a piece's index to the name the map gives it. Every stage holds exactly three stars. Every piece is a direct child of the sheet, so folds
mirror it. The goal is a piece too unless "goalFixed" is set; the slime never is. "fixed" lists
further pieces that stay out of the sheet, so folds leave them where they are ("/Name" finds
them; sheet pieces are "/Sheet/Name").
"foldFree": True marks a stage that is cleared without a fold by design (the solver checks
that every other stage needs one).
"directions" is the stage's hint: the folds of its shipped solution in order, one letter each
(u, d, l, r; "" for a stage solved without folds), which a test checks against the solution.
"goalScript" holds fields for the goal's GoalScript; "next": a scene name is the short form for
a result screen that loads that scene instead of the next one by build index.
A chapter (number, title, titleEs) also gives the chapter-complete scene
Chapter<N>Complete, which its last stage's result screen leads to: the chapter's stars and
whether the next chapter is open (its requirement is the one on the selection screen's card).
Every text a scene shows carries its English and Spanish through TextChangerLanguage, and every
scene holds the save manager, which loads the save files when it starts.
Run: python3 tools/stagegen.py [--out FOLDER]   (FOLDER defaults to assets/scenes)
"""
import argparse
import json
import pathlib
import random
import sys

import tiledmap

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import decor  # noqa: E402
# The result screen, the HUD and the chapter cards all count three stars a stage.
STARS_PER_STAGE = 3


SAVE_MANAGER = {"template": "templates/save_manager.json"}


def localized(en, es):
    return {"type": "TextChangerLanguage", "Eng": en, "Esp": es}


def rectangle(w, h):
    return [[-w / 2, -h / 2], [-w / 2, h / 2], [w / 2, h / 2], [w / 2, -h / 2]]


def block(name, x, y, w, h, rotation=0, shape="shapes/ground.json", rng=None):
    """Ground with its shadow; with `rng`, dressed: a bridge's planks and railing, or a ledge's plants."""
    look = [{"type": "SpriteShapeController", "spriteShape": shape, "closed": True, "points": rectangle(w, h), "sortingOrder": 1}]
    dressing = []
    if rng and decor.is_bridge(w, h, rotation):
        look, dressing = decor.bridge_look(w, h)
    elif rng:
        dressing = decor.ledge_dressing(rng, w, h, rotation)
    o = {"name": name, "position": [x, y], "rotation": rotation, "components": [
        {"type": "BoxCollider", "size": [w, h], "friction": 0.8}, *look, {"type": "ShadowCaster2D"}]}
    if dressing:
        o["children"] = dressing
    return o


def piece(index, p, rng=None):
    kind = p[0]
    if kind == "block":
        x, y, w, h = p[1:5]
        return block(f"Block {index}", x, y, w, h, p[5] if len(p) > 5 else 0, rng=rng)
    if kind == "counter":
        x, y, w, h, folds = p[1:6]
        rotation = p[6] if len(p) > 6 else 0
        o = block(f"Counter {index}", x, y, w, h, rotation, "shapes/counter_ground.json")
        o["tag"] = "FoldCounter"
        o["children"] = [{"template": "templates/counter_label.json", "components": [
            {"type": "GroundFoldingCounter", "Counter": folds}, {"type": "Text", "text": str(folds)}]}]
        return o
    if kind == "spike":
        return {"name": f"Spike {index}", "template": "templates/spike.json", "position": [p[1], p[2]],
                "rotation": p[3] if len(p) > 3 else 0}
    if kind == "star":
        return {"name": f"Star {index}", "template": "templates/star.json", "position": [p[1], p[2]]}
    if kind == "template":
        file, x, y = p[1:4]
        options = dict(p[4]) if len(p) > 4 else {}
        o = {"name": options.pop("name", f"Piece {index}"), "template": file, "position": [x, y],
             "rotation": options.pop("rotation", 0)}
        if options:
            o["components"] = [{"type": component, **fields} for component, fields in options.items()]
        return o
    raise ValueError(f"unknown piece {kind}")


def scene(layout):
    stars = sum(1 for p in layout["pieces"] + layout.get("fixed", []) if p[0] == "star")
    if stars != STARS_PER_STAGE:
        raise ValueError(f"{layout['name']} holds {stars} stars, not {STARS_PER_STAGE}")
    names = layout.get("names", {})
    rng = random.Random(layout["name"])

    def named(index, p):
        o = piece(index, p, rng)
        o["name"] = names.get(index, o["name"])
        return o

    pieces = [named(i, p) for i, p in enumerate(layout["pieces"])]
    goal = {"name": "Goal", "template": "templates/goal.json", "position": list(layout["goal"])}
    goal_script = dict(layout.get("goalScript", {}))
    if layout.get("next"):
        goal_script.update({"useThisName": True, "nextStageName": layout["next"], "requirementStars": 0})
    if goal_script:
        goal["components"] = [{"type": "GoalScript", **goal_script}]
    if not layout.get("goalFixed"):
        pieces.append(goal)
    pieces += decor.scenery(rng, layout)
    objects = [SAVE_MANAGER, {"template": "templates/stage_frame.json"},
               {"name": "Sheet", "components": [{"type": "FoldingScript"}], "children": pieces},
               {"name": "Slime", "template": "templates/slime.json", "position": list(layout["slime"])},
               {"name": "Title", "components": [{"type": "Canvas", "sortingOrder": 55}], "children": [
                   {"name": "Text", "position": [40, -30], "components": [
                       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [900, 60]},
                       {"type": "Text", "fontSize": 36, "color": "#5a5148", "text": layout["title"]},
                       localized(layout["title"], layout["titleEs"])]},
                   {"template": "templates/star_counter.json"}]}]
    if layout.get("goalFixed"):
        objects.append(goal)
    add_hint(objects, layout)
    offset = len(layout["pieces"])
    objects += [named(offset + i, p) for i, p in enumerate(layout.get("fixed", []))]
    return {"objects": objects}


def add_hint(objects, layout):
    """The stage's hint row, built hidden, and the hint button's way to it on the stage frame."""
    if not isinstance(layout.get("directions"), str):
        raise ValueError(f"{layout['name']} has no directions string for its hint")
    frame = next(o for o in objects if o.get("template") == "templates/stage_frame.json")
    frame["components"] = [{"type": "HintStages", "hint": "/Hint/Hint Row"}]
    objects.append({"name": "Hint", "components": [{"type": "Canvas", "sortingOrder": 58}], "children": [
        {"template": "templates/hint_row.json",
         "components": [{"type": "HintScript", "directions": layout["directions"]}]}]})


def ui_rect(x, y, w, h):
    return {"position": [x, y], "rect": {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                         "sizeDelta": [w, h]}}


def ui_text(name, text, x, y, w, h, size, color="#2b2b2b", kind="Text", active=True, extra=(), es=None):
    """A label; with `es`, `text` is its English and `es` its Spanish."""
    r = ui_rect(x, y, w, h)
    o = {"name": name, "position": r["position"], "components": [
        r["rect"], {"type": kind, "fontSize": size, "alignment": "MiddleCenter", "color": color, "text": text,
                    "raycastTarget": False}, *([localized(text, es)] if es is not None else []), *extra]}
    if not active:
        o["active"] = False
    return o


def requirement_of(chapter):
    """The stars the selection screen's card of this chapter asks for, or None."""
    selection = json.loads((ROOT / "assets" / "scenes" / "StageSelection.json").read_text())
    pending = list(selection["objects"])
    while pending:
        o = pending.pop()
        pending += o.get("children", [])
        if o.get("name") == f"Chapter {chapter}":
            for c in o.get("components", []):
                if c.get("type") == "UnlockerStage":
                    return c.get("Stars")
    return None


def chapter_complete(chapter, first, last):
    """The screen after a chapter's last stage: its stars, the next chapter's lock, the way on (the
    selection screen, or the scene the chapter names as `after`)."""
    n = chapter["number"]
    card = [ui_text("Title", f"Chapter {n} complete!", 0, 165, 600, 80, 54, es=f"¡Capítulo {n} completado!"),
            ui_text("Name", chapter["title"], 0, 108, 600, 44, 32, "#5a5148", es=chapter["titleEs"]),
            {"name": "Star", **{"position": [-95, 25]}, "components": [
                ui_rect(0, 0, 84, 84)["rect"], {"type": "Image", "sprite": "art/star.svg", "raycastTarget": False}]},
            ui_text("Count", "0/0", 55, 25, 200, 84, 64, kind="RichTextLabel",
                    extra=[{"type": "StarLevelCounter", "start": first, "end": last, "text": "."}])]
    components = [ui_rect(0, 0, 640, 460)["rect"], {"type": "Image", "sprite": "art/stage/panel.svg"}]
    needs = requirement_of(n + 1)
    if needs:
        card += [ui_text("Unlocked", f"Chapter {n + 1} unlocked", 0, -68, 600, 56, 42, "#d9534f", active=False,
                         es=f"Capítulo {n + 1} desbloqueado"),
                 ui_text("Locked", f"Chapter {n + 1} opens at {needs} stars", 0, -68, 600, 56, 32, "#5a5148",
                         active=False, es=f"El capítulo {n + 1} se abre con {needs} estrellas")]
        components.append({"type": "ChapterUnlockNotice", "requirementStars": needs, "unlocked": "Unlocked",
                           "locked": "Locked"})
    r = ui_rect(0, -160, 300, 84)
    card.append({"name": "Chapters", "position": r["position"], "components": [
        r["rect"], {"type": "Image", "sprite": "art/button.svg"},
        {"type": "Button", "onClick": [{"target": "/Scene", "type": "StageManager",
                                        "operation": "LoadSceneByNameNotStatic",
                                        "argument": chapter.get("after", "StageSelection")}]}],
        "children": [ui_text("Label", "Chapters", 0, 0, 300, 84, 40, es="Capítulos")]})
    return {"objects": [
        SAVE_MANAGER,
        {"name": "Scene", "comment": "First in the scene: the star system loads the stars before the counter and the notice read them.",
         "components": [{"type": "StarSystem"}, {"type": "StageManager"}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#f5f0e1"}]},
        {"name": "Paper", "position": [0, 0, 5], "components": [
            {"type": "SpriteRenderer", "sprite": {"file": "art/paper.svg", "pixelsPerUnit": 72}, "exactSize": True,
             "sortingOrder": -100}]},
        *decor.screen_dressing(f"Chapter{n}Complete", "right", (6.6, -0.6), [(-6.5, 2.6), (6.5, 2.9)],
                               [("grass", -7.2, -3.85), ("flower_pink", -5.2, -3.85), ("flower_blue", -4.9, -3.9),
                                ("grass_blades", -5.6, -3.9)], glow=(-4.9, -1.9)),
        {"name": "Slime", "position": [-6.2, -3.1], "scale": 1.4, "components": [
            {"type": "SpriteRenderer", "sprite": {"file": "art/slime.svg", "pixelsPerUnit": 80}, "sortingOrder": 1},
            decor.slime_shadow(0.5)]},
        {"name": "UI", "components": [{"type": "Canvas"}, {"type": "MenuFocus", "first": "Card/Chapters",
                                                            "back": "Card/Chapters"}],
         "children": [{"name": "Card", "components": components, "children": card}]}]}


def main():
    parser = argparse.ArgumentParser(description="Writes the stage scenes from their layouts.")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "scenes",
                        help="folder to write the scenes into (the tests compare a fresh copy with the shipped one)")
    folder = parser.parse_args().out
    folder.mkdir(parents=True, exist_ok=True)
    build = [s["name"] for s in json.loads((ROOT / "assets" / "build.json").read_text())["scenes"]]
    for chapter in json.loads((tiledmap.STAGES / "chapters.json").read_text())["chapters"]:
        stages = chapter["stages"]
        for i, stage in enumerate(stages):
            try:
                layout = tiledmap.read_map(tiledmap.STAGES / f"{stage}.tmj")
            except tiledmap.MapError as e:
                raise SystemExit(f"stagegen: {e}")
            if i == len(stages) - 1:
                layout = dict(layout, next=f"Chapter{chapter['number']}Complete")
            out = folder / f"{layout['name']}.json"
            out.write_text(json.dumps(scene(layout), indent=1) + "\n")
            print(out)
        first, last = build.index(stages[0]), build.index(stages[-1])
        out = folder / f"Chapter{chapter['number']}Complete.json"
        out.write_text(json.dumps(chapter_complete(chapter, first, last), indent=1) + "\n")
        print(out)


if __name__ == "__main__":
    main()
