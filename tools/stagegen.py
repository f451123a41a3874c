#!/usr/bin/env python3
"""Writes the stage scenes of assets/scenes/ from the compact layouts in tools/stages/*.py.

A layout is a dict: name, title, slime (x, y), goal (x, y), and pieces, a list of
  ("block", x, y, w, h[, rotation])             ground the slime rolls on
  ("counter", x, y, w, h, folds[, rotation])    ground that lasts `folds` folds
  ("spike", x, y[, rotation])                   kills the slime
  ("star", x, y)
  ("template", file, x, y[, options])          a mechanism or any other template; options may
                                                hold "name", "rotation" and, by component
                                                type, fields to set on the template's components
Every stage holds exactly three stars. Every piece is a direct child of the sheet, so folds
mirror it. The goal is a piece too unless "goalFixed" is set; the slime never is. "fixed" lists
further pieces that stay out of the sheet, so folds leave them where they are ("/Name" finds
them; sheet pieces are "/Sheet/Name").
"goalScript" holds fields for the goal's GoalScript; "next": a scene name is the short form for
a result screen that loads that scene instead of the next one by build index.
Run: python3 tools/stagegen.py
"""
import importlib.util
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The result screen, the HUD and the chapter cards all count three stars a stage.
STARS_PER_STAGE = 3


def rectangle(w, h):
    return [[-w / 2, -h / 2], [-w / 2, h / 2], [w / 2, h / 2], [w / 2, -h / 2]]


def block(name, x, y, w, h, rotation=0, shape="shapes/ground.json"):
    return {"name": name, "position": [x, y], "rotation": rotation, "components": [
        {"type": "BoxCollider", "size": [w, h], "friction": 0.8},
        {"type": "SpriteShapeController", "spriteShape": shape, "closed": True, "points": rectangle(w, h), "sortingOrder": 1}]}


def piece(index, p):
    kind = p[0]
    if kind == "block":
        return block(f"Block {index}", *p[1:])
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
    pieces = [piece(i, p) for i, p in enumerate(layout["pieces"])]
    goal = {"name": "Goal", "template": "templates/goal.json", "position": list(layout["goal"])}
    goal_script = dict(layout.get("goalScript", {}))
    if layout.get("next"):
        goal_script.update({"useThisName": True, "nextStageName": layout["next"], "requirementStars": 0})
    if goal_script:
        goal["components"] = [{"type": "GoalScript", **goal_script}]
    if not layout.get("goalFixed"):
        pieces.append(goal)
    objects = [{"template": "templates/stage_frame.json"},
               {"name": "Sheet", "components": [{"type": "FoldingScript"}], "children": pieces},
               {"name": "Slime", "template": "templates/slime.json", "position": list(layout["slime"])},
               {"name": "Title", "components": [{"type": "Canvas", "sortingOrder": 55}], "children": [
                   {"name": "Text", "position": [40, -30], "components": [
                       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [900, 60]},
                       {"type": "Text", "fontSize": 36, "color": "#5a5148", "text": layout["title"]}]},
                   {"template": "templates/star_counter.json"}]}]
    if layout.get("goalFixed"):
        objects.append(goal)
    offset = len(layout["pieces"])
    objects += [piece(offset + i, p) for i, p in enumerate(layout.get("fixed", []))]
    return {"objects": objects}


def main():
    for source in sorted((ROOT / "tools" / "stages").glob("*.py")):
        found = importlib.util.spec_from_file_location(source.stem, source)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        for layout in module.STAGES:
            out = ROOT / "assets" / "scenes" / f"{layout['name']}.json"
            out.write_text(json.dumps(scene(layout), indent=1) + "\n")
            print(out.relative_to(ROOT))


if __name__ == "__main__":
    main()
