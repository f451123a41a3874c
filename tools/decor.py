"""Dresses a stage layout: ledges grow flowers and grass, flat decks become bridges with
railings, and wobbling doodles and a pinwheel fill the empty paper. Nothing here carries a
collider the slime can meet, so a dressed stage plays as its bare layout does.

Placement is drawn from a random generator seeded with the stage's name: regenerating writes
the same scenes.
"""
import math
import random

# Where the title and the buttons sit, and the sheet's edges, in world units.
FREE_X = (-7.6, 7.6)
FREE_Y = (-4.2, 3.2)
BRIDGE_WIDTH = (2.5, 7.0)


def is_bridge(w, h, rotation):
    return BRIDGE_WIDTH[0] <= w <= BRIDGE_WIDTH[1] and h <= 0.45 and abs(rotation) <= 2


def bridge_look(w, h):
    """The deck drawn as planks in place of the ground shape, and its railing."""
    return ([{"type": "SpriteRenderer", "sprite": {"file": "art/decor/plank.svg", "pixelsPerUnit": 100},
              "size": [w, h], "sortingOrder": 1}],
            [{"template": "templates/decor/railing.json", "position": [0, h / 2 - 0.03]}])


def ledge_dressing(rng, w, h, rotation):
    """Flowers and grass along the top of a block, in its own space (so folds carry them)."""
    if abs(rotation) > 15 or w < 1.4 or h > 1.2:
        return []
    top = h / 2 - 0.04
    out = []
    slots = int((w - 0.5) / 0.7)
    for i in range(slots):
        if rng.random() < 0.45:
            continue
        x = -w / 2 + 0.4 + (i + rng.uniform(0.1, 0.9)) * (w - 0.8) / max(slots, 1)
        kind = rng.choice(["flower_pink", "flower_blue", "grass", "grass_blades"])
        out.append({"template": f"templates/decor/{kind}.json", "position": [round(x, 3), round(top, 3)]})
    return out[:4]


def cloud(rng, size):
    """A closed pencil outline of a small cloud, bumps on top."""
    points = []
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        bump = 1 + (0.18 if math.sin(a) > 0 and i % 2 == 0 else 0) + rng.uniform(-0.05, 0.05)
        points.append([round(math.cos(a) * size * 1.5 * bump, 3), round(math.sin(a) * size * 0.8 * bump, 3)])
    return points


def covers(p, x, y, margin):
    kind = p[0]
    if kind in ("block", "counter"):
        bx, by, w, h = p[1:5]
        rotation = p[6] if kind == "counter" and len(p) > 6 else (p[5] if kind == "block" and len(p) > 5 else 0)
        a = math.radians(rotation)
        dx, dy = x - bx, y - by
        lx, ly = dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)
        return abs(lx) < w / 2 + margin and abs(ly) < h / 2 + margin
    px, py = (p[2], p[3]) if kind == "template" else (p[1], p[2])
    reach = 2.0 if kind == "template" else 1.0
    return math.hypot(x - px, y - py) < reach + margin


def blocked(x, y, layout, margin):
    """A spot is blocked where a piece is, and where a fold may bring a piece of the sheet: the
    sheet folds about its middle lines, so a sheet piece may come to lie at any of its mirror
    images, and a pinwheel left there would poke through it."""
    images = [(x, y), (-x, y), (x, -y), (-x, -y)]
    if any(covers(p, ix, iy, margin) for p in layout["pieces"] for ix, iy in images):
        return True
    if any(covers(p, x, y, margin) for p in layout.get("fixed", [])):
        return True
    goal_images = [(x, y)] if layout.get("goalFixed") else images
    if any(math.hypot(ix - layout["goal"][0], iy - layout["goal"][1]) < 1.2 + margin for ix, iy in goal_images):
        return True
    return math.hypot(x - layout["slime"][0], y - layout["slime"][1]) < 1.2 + margin


def free_spots(rng, layout, count, margin, ys=FREE_Y):
    spots = []
    for _ in range(400):
        if len(spots) == count:
            break
        x, y = rng.uniform(*FREE_X), rng.uniform(*ys)
        # Doodles are on the sheet too: a fold may bring one onto another.
        images = [(x, y), (-x, y), (x, -y), (-x, -y)]
        if blocked(x, y, layout, margin) or any(
                math.hypot(ix - s[0], iy - s[1]) < 3 for s in spots for ix, iy in images):
            continue
        spots.append((round(x, 2), round(y, 2)))
    return spots


def scenery(rng, layout):
    """Doodles and a pinwheel on the sheet, away from every piece and the slime's start."""
    out = []
    for i, (x, y) in enumerate(free_spots(rng, layout, 2, 0.9)):
        out.append(doodle(f"Doodle {i}", x, y, rng))
    for x, y in free_spots(rng, layout, 1, 0.8, (-4.0, 0.5)):
        out.append({"name": "Pinwheel", "template": "templates/decor/pinwheel.json", "position": [x, y + 0.45]})
    return out


def slime_shadow(radius=0.42):
    circle = [[round(radius * math.cos(2 * math.pi * i / 12), 3), round(radius * math.sin(2 * math.pi * i / 12), 3)]
              for i in range(12)]
    return {"type": "ShadowCaster2D", "height": 0.18, "sortingOrder": 0, "shape": circle}


def doodle(name, x, y, rng):
    path = cloud(rng, rng.uniform(0.28, 0.4))
    return {"name": name, "template": "templates/decor/doodle.json", "position": [x, y],
            "components": [{"type": "PolygonCollider", "paths": [path]},
                           {"type": "LineRenderer", "positions": [p + [0] for p in path]}]}


def screen_dressing(name, curl_corner, pinwheel, doodles, plants, glow=None):
    """The lamp, the lifting page corner ("left" or "right" at the bottom), a pinwheel, doodles
    and plants of a menu screen, placed by hand as its layout leaves room; `glow`, a warm point
    light hung over that spot."""
    rng = random.Random(name)
    out = [{"template": "templates/decor/desk_lamp.json"}]
    if glow:
        out.append({"name": "Glow", "position": list(glow), "components": [
            {"type": "Light2D", "kind": "Point", "color": "#ffd98a", "intensity": 0.8, "lightHeight": 2.2,
             "range": 4.5, "glow": True, "glowRadius": 2.2, "sortingOrder": -90}]})
    curl = {"template": "templates/decor/page_curl.json"}
    if curl_corner == "right":
        # The rig works up and to the right of its corner; mirrored, it lifts the right corner.
        curl.update({"scale": [-1, 1], "components": [{"type": "CurlEf", "_Pos": [8.889, -5, 0]}]})
    out.append(curl)
    out.append({"name": "Pinwheel", "template": "templates/decor/pinwheel.json", "position": list(pinwheel)})
    out += [doodle(f"Doodle {i}", x, y, rng) for i, (x, y) in enumerate(doodles)]
    out += [{"template": f"templates/decor/{kind}.json", "position": [x, y]} for kind, x, y in plants]
    return out
