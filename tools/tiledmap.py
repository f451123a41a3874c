"""Stage maps drawn in Tiled (its JSON map format, .tmj) and what the scene writer reads from them.

A stage map is 1280 x 720 pixels, 72 pixels to a world unit, the sheet's centre in the middle of
the map and y growing downwards, as Tiled draws it. Its layers:
  "Guide"  the sheet's bounds and its two fold lines; the game ignores this layer
  "Sheet"  pieces that fold: every object here is mirrored by folds
  "Fixed"  pieces that stay where they are, the slime among them
Objects are told apart by their class (Tiled's object type): "block" and "counter" are
rectangles, every other class is a point. The template classes place a template of
assets/templates; their custom properties are "Component.field" and set that field on the
template's component. Map properties: "title", "titleEs" and any other stage setting.

The classes, their properties, types and defaults live in CLASSES below; `python3 tools/tiledmap.py
project` writes them into the Tiled project (assets/stages/crease.tiled-project and its object
types file), so Tiled's palette and property panel offer exactly what the converter accepts.
`python3 tools/tiledmap.py new Stage3-1` starts a new map.
"""
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
STAGES = ROOT / "assets" / "stages"
PIXELS_PER_UNIT = 72
MAP_WIDTH, MAP_HEIGHT, TILE = 1280, 720, 40
# Half the sheet, in world units: a piece's centre must lie on the sheet.
HALF_WIDTH, HALF_HEIGHT = MAP_WIDTH / PIXELS_PER_UNIT / 2, MAP_HEIGHT / PIXELS_PER_UNIT / 2


def _template(file, *members):
    return {"template": file, "shape": "point", "members": list(members)}


# class -> what it places and the properties a designer may set: (name, Tiled type, default).
CLASSES = {
    "block": {"shape": "rect", "members": []},
    "counter": {"shape": "rect", "members": [("folds", "int", 1)]},
    "spike": {"shape": "point", "members": []},
    "star": {"shape": "point", "members": []},
    "slime": {"shape": "point", "members": []},
    "goal": {"shape": "point", "members": []},
    "launcher": _template("templates/mechanisms/launcher.json", ("SlimeLaunch.Force", "float", 7),
                          ("SlimeLaunch.SlimeGravity", "float", 1), ("SlimeLaunch.canShoot", "bool", True)),
    "conveyor": _template("templates/mechanisms/conveyor.json", ("ConveyorScript.Speed", "float", 5),
                          ("ConveyorScript.direction", "int", 0), ("ConveyorScript.LeftOrRight", "bool", False)),
    "switch": _template("templates/mechanisms/switch.json", ("SwitchActivator.activator", "object", 0),
                        ("SwitchActivator.value", "int", 1)),
    "picking_mole": _template("templates/mechanisms/picking_mole.json", ("MolePick.Speed", "float", 3)),
    "jumping_mole": _template("templates/mechanisms/jumping_mole.json", ("JumpMole.Force", "float", 1000)),
    "fold_lift": _template("templates/mechanisms/fold_lift.json", ("MovingMechanism.speed", "float", 1.5),
                           ("MovingMechanism.curve", "float", 5)),
    "fold_mechanism": _template("templates/mechanisms/fold_mechanism.json", ("MovingMechanism.speed", "float", 1.5),
                                ("MovingMechanism.curve", "float", 5)),
    "fold_mechanism_spikes": _template("templates/mechanisms/fold_mechanism_spikes.json",
                                       ("MovingMechanism.speed", "float", 1.5), ("MovingMechanism.curve", "float", 5)),
    "patrolling_platform": _template("templates/mechanisms/patrolling_platform.json"),
    "warp_platform": _template("templates/mechanisms/warp_platform.json", ("PlatformTimerWarp.Timer", "float", 3),
                               ("PlatformTimerWarp.pattern", "string", "ulrd")),
}
COLORS = {"block": "#8a7f72", "counter": "#c98a3a", "spike": "#d9534f", "star": "#f0c419", "slime": "#5cb85c",
          "goal": "#337ab7"}
# Map properties a stage may carry, with their types; anything else is a typo.
MAP_PROPERTIES = {"title": "string", "titleEs": "string", "directions": "string", "foldFree": "bool"}


class MapError(ValueError):
    pass


def _kind_of_template(file):
    for name, c in CLASSES.items():
        if c.get("template") == file:
            return name
    raise MapError(f"no map class places {file}")


def _px(x, y):
    return round(MAP_WIDTH / 2 + PIXELS_PER_UNIT * x, 3), round(MAP_HEIGHT / 2 - PIXELS_PER_UNIT * y, 3)


def _world(px, py):
    return _tidy((px - MAP_WIDTH / 2) / PIXELS_PER_UNIT), _tidy((MAP_HEIGHT / 2 - py) / PIXELS_PER_UNIT)


def _tidy(v):
    v = round(v, 4)
    return int(v) if v == int(v) else v


def _rotate(x, y, degrees):
    a = math.radians(degrees)
    return x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)


# ---- layouts to maps (the move of the old layouts, and the tests' round trip) ----

def map_from_layout(layout):
    ids = iter(range(1, 10000))
    names = {}

    def obj(kind, name, x, y, rotation=0, size=None, properties=()):
        o = {"id": next(ids), "name": name, "type": kind, "rotation": _tidy(-rotation), "visible": True}
        if size:
            w, h = size
            cx, cy = _rotate(-w / 2, h / 2, rotation)
            o["x"], o["y"] = _px(x + cx, y + cy)
            o["width"], o["height"] = round(w * PIXELS_PER_UNIT, 3), round(h * PIXELS_PER_UNIT, 3)
        else:
            o["x"], o["y"] = _px(x, y)
            o["width"] = o["height"] = 0
            o["point"] = True
        if properties:
            o["properties"] = list(properties)
        return o

    def piece(index, p, layer):
        kind = p[0]
        if kind == "block":
            x, y, w, h = p[1:5]
            return obj("block", f"Block {index}", x, y, p[5] if len(p) > 5 else 0, (w, h))
        if kind == "counter":
            x, y, w, h, folds = p[1:6]
            return obj("counter", f"Counter {index}", x, y, p[6] if len(p) > 6 else 0, (w, h),
                       [{"name": "folds", "type": "int", "value": folds}])
        if kind == "spike":
            return obj("spike", f"Spike {index}", p[1], p[2], p[3] if len(p) > 3 else 0)
        if kind == "star":
            return obj("star", f"Star {index}", p[1], p[2])
        if kind == "template":
            file, x, y = p[1:4]
            options = dict(p[4]) if len(p) > 4 else {}
            name = options.pop("name", f"Piece {index}")
            rotation = options.pop("rotation", 0)
            cls = _kind_of_template(file)
            types = {m[0]: m[1] for m in CLASSES[cls]["members"]}
            props = []
            for component, fields in options.items():
                for field, value in fields.items():
                    key = f"{component}.{field}"
                    if key not in types:
                        raise MapError(f"{layout['name']}: object '{name}': a {cls} has no property '{key}'")
                    props.append({"name": key, "type": types[key], "value": value})  # objects resolved below
            o = obj(cls, name, x, y, rotation, None, props)
            names["/" + ("Sheet/" if layer == "Sheet" else "") + name] = o
            return o
        raise MapError(f"unknown piece {kind}")

    pieces = [piece(i, p, "Sheet") for i, p in enumerate(layout["pieces"])]
    offset = len(layout["pieces"])
    fixed = [piece(offset + i, p, "Fixed") for i, p in enumerate(layout.get("fixed", []))]
    goal = obj("goal", "Goal", *layout["goal"])
    (fixed if layout.get("goalFixed") else pieces).append(goal)
    fixed.insert(0, obj("slime", "Slime", *layout["slime"]))
    for o in pieces + fixed:
        for prop in o.get("properties", []):
            if prop["type"] == "object":
                targets = prop["value"]
                if len(targets) != 1 or targets[0] not in names:
                    raise MapError(f"{layout['name']}: object '{o['name']}': property '{prop['name']}': "
                                   f"{targets} is not one piece of the map")
                prop["value"] = names[targets[0]]["id"]
    props = []
    for key, value in layout.items():
        if key in ("name", "slime", "goal", "pieces", "fixed", "goalFixed"):
            continue
        if key not in MAP_PROPERTIES:
            raise MapError(f"{layout['name']}: the map has no property '{key}'")
        props.append({"name": key, "type": MAP_PROPERTIES[key], "value": value})
    guide = [{"id": next(ids), "name": "Sheet bounds", "type": "", "x": 0, "y": 0, "width": MAP_WIDTH,
              "height": MAP_HEIGHT, "rotation": 0, "visible": True},
             {"id": next(ids), "name": "Vertical fold", "type": "", "x": MAP_WIDTH / 2, "y": 0, "width": 0, "height": 0,
              "rotation": 0, "visible": True, "polyline": [{"x": 0, "y": 0}, {"x": 0, "y": MAP_HEIGHT}]},
             {"id": next(ids), "name": "Horizontal fold", "type": "", "x": 0, "y": MAP_HEIGHT / 2, "width": 0,
              "height": 0, "rotation": 0, "visible": True, "polyline": [{"x": 0, "y": 0}, {"x": MAP_WIDTH, "y": 0}]}]

    def layer(lid, name, objects, color, locked=False):
        return {"id": lid, "name": name, "type": "objectgroup", "draworder": "index", "objects": objects,
                "opacity": 1, "visible": True, "locked": locked, "x": 0, "y": 0, "color": color}

    return {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
            "renderorder": "right-down", "width": MAP_WIDTH // TILE, "height": MAP_HEIGHT // TILE,
            "tilewidth": TILE, "tileheight": TILE, "infinite": False, "backgroundcolor": "#f5f0e1",
            "compressionlevel": -1, "nextlayerid": 4, "nextobjectid": next(ids), "properties": props,
            "tilesets": [], "layers": [layer(1, "Guide", guide, "#9fb8d0", True),
                                       layer(2, "Sheet", pieces, "#5a5148"),
                                       layer(3, "Fixed", fixed, "#337ab7")]}


# ---- maps to layouts (what the scene writer reads) ----

def _check(where, cond, message):
    if not cond:
        raise MapError(f"{where}: {message}")


def _a(kind):
    return ("an " if kind[0] in "aeiou" else "a ") + kind


def _typed(where, prop, expected):
    value, given = prop.get("value"), prop.get("type", "string")
    _check(where, given == expected, f"is {_a(given)}, the class wants {_a(expected)}")
    ok = {"bool": lambda v: isinstance(v, bool), "int": lambda v: isinstance(v, int) and not isinstance(v, bool),
          "float": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
          "string": lambda v: isinstance(v, str), "object": lambda v: isinstance(v, int)}[expected]
    _check(where, ok(value), f"holds {value!r}, not {_a(expected)}")
    return value


def layout_from_map(data, file):
    """The layout of the scene writer for one map; MapError names the file, object and property."""
    name = pathlib.Path(file).stem
    _check(file, isinstance(data, dict) and data.get("type") == "map", "not a Tiled map")
    _check(file, data.get("orientation") == "orthogonal", "the map must be orthogonal")
    _check(file, (data.get("width", 0) * data.get("tilewidth", 0), data.get("height", 0) * data.get("tileheight", 0))
           == (MAP_WIDTH, MAP_HEIGHT), f"the map must be {MAP_WIDTH} x {MAP_HEIGHT} pixels")
    layers = {layer.get("name"): layer for layer in data.get("layers", [])}
    for needed in ("Sheet", "Fixed"):
        _check(file, needed in layers and layers[needed].get("type") == "objectgroup",
               f"no object layer '{needed}'")
    layout = {"name": name}
    for prop in data.get("properties", []):
        key = prop.get("name")
        _check(f"{file}: map property '{key}'", key in MAP_PROPERTIES, "the map has no such property")
        layout[key] = _typed(f"{file}: map property '{key}'", prop, MAP_PROPERTIES[key])
    _check(file, "title" in layout, "the map has no 'title' property")
    by_id = {}
    for layer_name in ("Sheet", "Fixed"):
        for o in layers[layer_name]["objects"]:
            by_id[o.get("id")] = (layer_name, o)

    def path_of(oid, where):
        _check(where, oid in by_id, f"refers to object {oid}, which is not on the Sheet or Fixed layer")
        layer_name, o = by_id[oid]
        return "/" + ("Sheet/" if layer_name == "Sheet" else "") + o.get("name", "")

    layout["pieces"], layout["fixed"], layout["names"] = [], [], {}
    for layer_name in ("Sheet", "Fixed"):
        for o in layers[layer_name]["objects"]:
            oname = o.get("name") or f"object {o.get('id')}"
            where = f"{file}: object '{oname}'"
            kind = o.get("type") or o.get("class") or ""
            _check(where, kind in CLASSES, f"unknown class '{kind}'")
            entry = CLASSES[kind]
            rotation = _tidy(-float(o.get("rotation", 0)))
            if entry["shape"] == "rect":
                _check(where, not o.get("point") and not o.get("ellipse") and "polygon" not in o
                       and "polyline" not in o, f"a {kind} must be a rectangle")
                w, h = _tidy(o["width"] / PIXELS_PER_UNIT), _tidy(o["height"] / PIXELS_PER_UNIT)
                _check(where, w > 0 and h > 0, "a rectangle needs a width and a height")
                cx, cy = _rotate(w / 2, -h / 2, rotation)
                x = _tidy((o["x"] - MAP_WIDTH / 2) / PIXELS_PER_UNIT + cx)
                y = _tidy((MAP_HEIGHT / 2 - o["y"]) / PIXELS_PER_UNIT + cy)
            else:
                _check(where, o.get("point"), f"a {kind} must be a point")
                x, y = _world(o["x"], o["y"])
            _check(where, abs(x) <= HALF_WIDTH and abs(y) <= HALF_HEIGHT, f"lies outside the sheet at ({x}, {y})")
            members = {m[0]: m[1] for m in entry["members"]}
            values = {}
            for prop in o.get("properties", []):
                key = prop.get("name")
                pwhere = f"{where}: property '{key}'"
                _check(pwhere, key in members, f"a {kind} has no such property")
                values[key] = _typed(pwhere, prop, members[key])
            if kind in ("slime", "goal"):
                _check(where, kind not in layout, f"a second {kind}")
                layout[kind] = (x, y)
                if kind == "goal":
                    layout["goalFixed"] = layer_name == "Fixed"
                continue
            _check(where, not (kind == "slime" and layer_name == "Sheet"), "the slime never folds")
            index = len(layout["pieces"]) + len(layout["fixed"])
            if kind == "block":
                p = ("block", x, y, w, h, rotation)
            elif kind == "counter":
                p = ("counter", x, y, w, h, values.get("folds", 1), rotation)
            elif kind in ("spike", "star"):
                p = (kind, x, y, rotation) if kind == "spike" else (kind, x, y)
            else:
                options = {"name": o.get("name") or f"Piece {index}"}
                if rotation:
                    options["rotation"] = rotation
                for key, value in values.items():
                    component, field = key.split(".", 1)
                    if members[key] == "object":
                        value = [path_of(value, f"{where}: property '{key}'")]
                    options.setdefault(component, {})[field] = value
                p = ("template", entry["template"], x, y, options)
            if o.get("name"):
                layout["names"][index] = o["name"]
            layout["pieces" if layer_name == "Sheet" else "fixed"].append(p)
    _check(file, "slime" in layout, "no slime on the Fixed layer")
    _check(file, "goal" in layout, "no goal")
    if not layout["goalFixed"]:
        layout.pop("goalFixed")
    return layout


def read_map(path):
    path = pathlib.Path(path)
    try:
        data = json.loads(path.read_text())
    except (OSError, ValueError) as e:
        raise MapError(f"{path.name}: {e}") from e
    return layout_from_map(data, path.name)


# ---- the Tiled project ----

def project_files():
    """The project file and its object types file (older Tiled) as JSON texts."""
    types, classes = [], []
    for i, (name, entry) in enumerate(CLASSES.items()):
        members = [{"name": m, "type": t, "value": (v if t != "object" else 0)} for m, t, v in entry["members"]]
        color = COLORS.get(name, "#7b5ea7")
        types.append({"name": name, "color": color, "properties": members})
        classes.append({"id": i + 1, "name": name, "type": "class", "color": color, "drawFill": True,
                        "useAs": ["object"], "members": members})
    project = {"automappingRulesFile": "", "commands": [], "extensionsPath": "extensions", "folders": ["."],
               "objectTypesFile": "objecttypes.json", "propertyTypes": classes}
    return json.dumps(project, indent=1) + "\n", json.dumps(types, indent=1) + "\n"


def new_map(name):
    """A starting map: the slime on a ledge, the goal, three stars."""
    return map_from_layout({"name": name, "title": name, "titleEs": name, "slime": (-6, 1.02), "goal": (6, -2.6),
                            "pieces": [("block", -6, 0.4, 2.4, 0.4), ("block", 6, -3.4, 2.4, 0.4),
                                       ("star", -2, 0), ("star", 0, -1), ("star", 2, -2)]})


def main():
    args = sys.argv[1:]
    if args == ["project"]:
        project, types = project_files()
        (STAGES / "crease.tiled-project").write_text(project)
        (STAGES / "objecttypes.json").write_text(types)
    elif len(args) == 2 and args[0] == "new":
        out = STAGES / f"{pathlib.Path(args[1]).name}.tmj"
        if out.exists():
            sys.exit(f"{out} exists already")
        out.write_text(json.dumps(new_map(out.stem), indent=1) + "\n")
        print(f"{out}: add it to a chapter in assets/stages/chapters.json and to assets/build.json")
    else:
        sys.exit("usage: tiledmap.py project | new Stage<N>-<M>")


if __name__ == "__main__":
    main()
