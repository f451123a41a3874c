"""Pictures of the story pages, drawn like the game's paper: a lined notebook sheet, ink outlines,
soft pencil colours. `python3 tools/storygen.py` writes them with the story scenes."""

INK = "#2b2b2b"
SLIME = "#9fd8a4"


def sheet(inner, tint="#fbf8ef", edge="#ece4d0"):
    lines = "".join(f'<line x1="0" y1="{y}" x2="1280" y2="{y}" stroke="#b9c7d6" stroke-opacity="0.45" stroke-width="1.5"/>'
                    for y in range(96, 720, 40))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="720" viewBox="0 0 1280 720">'
            f'<defs><radialGradient id="shade" cx="50%" cy="45%" r="75%"><stop offset="0%" stop-color="{tint}"/>'
            f'<stop offset="100%" stop-color="{edge}"/></radialGradient></defs>'
            f'<rect width="1280" height="720" fill="url(#shade)"/>{lines}'
            f'<line x1="120" y1="0" x2="120" y2="720" stroke="#e08a8a" stroke-opacity="0.55" stroke-width="2"/>'
            f'{inner}</svg>\n')


def slime(x, y, s=1.0, mood="smile", colour=SLIME):
    """The hero: `mood` is smile, happy, sad or calm."""
    eyes = {"sad": '<path d="M30 50 L44 44 M70 50 L56 44" stroke="#2b2b2b" stroke-width="3.5" stroke-linecap="round"/>'
                   '<ellipse cx="38" cy="55" rx="5" ry="6" fill="#2b2b2b"/><ellipse cx="62" cy="55" rx="5" ry="6" fill="#2b2b2b"/>',
            "happy": '<path d="M31 50 Q38 40 45 50 M55 50 Q62 40 69 50" fill="none" stroke="#2b2b2b" stroke-width="4" stroke-linecap="round"/>'}
    mouth = {"sad": '<path d="M41 70 Q50 63 59 70" fill="none" stroke="#2b2b2b" stroke-width="3.5" stroke-linecap="round"/>',
             "happy": '<path d="M38 62 Q50 78 62 62 Z" fill="#2b2b2b"/>',
             "calm": '<path d="M43 66 L57 66" stroke="#2b2b2b" stroke-width="3.5" stroke-linecap="round"/>'}
    default_eyes = '<ellipse cx="38" cy="48" rx="6" ry="8" fill="#2b2b2b"/><ellipse cx="62" cy="48" rx="6" ry="8" fill="#2b2b2b"/>'
    default_mouth = '<path d="M42 64 Q50 71 58 64" fill="none" stroke="#2b2b2b" stroke-width="3.5" stroke-linecap="round"/>'
    tear = '<path d="M66 60 Q70 70 66 74 Q62 70 66 60 Z" fill="#8fc3ea" stroke="#2b2b2b" stroke-width="1.5"/>' if mood == "sad" else ""
    return (f'<g transform="translate({x} {y}) scale({s}) translate(-50 -80)">'
            f'<ellipse cx="50" cy="84" rx="40" ry="6" fill="#000" fill-opacity="0.12"/>'
            f'<path d="M8 78 C2 50 22 8 50 8 C78 8 98 50 92 78 C88 86 12 86 8 78 Z" fill="{colour}" stroke="#2b2b2b" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M24 34 C30 22 40 17 48 16" fill="none" stroke="#fff" stroke-opacity="0.8" stroke-width="5" stroke-linecap="round"/>'
            f'{eyes.get(mood, default_eyes)}{mouth.get(mood, default_mouth)}{tear}</g>')


def star(x, y, r=30, fill="#ffd45c", rot=0):
    import math
    pts = []
    for i in range(10):
        a = math.radians(rot - 90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="#2b2b2b" stroke-width="3" stroke-linejoin="round"/>'


def spikes(x0, x1, y, h=40, fill="#3a3a46"):
    n = max(1, int((x1 - x0) / (h * 0.9)))
    w = (x1 - x0) / n
    d = f"M{x0} {y} " + " ".join(f"L{x0 + w * (i + 0.5):.0f} {y - h} L{x0 + w * (i + 1):.0f} {y}" for i in range(n)) + " Z"
    return f'<path d="{d}" fill="{fill}" stroke="#2b2b2b" stroke-width="3" stroke-linejoin="round"/>'


def hills(y=560, fill="#c8e3b4"):
    return (f'<path d="M0 {y} C200 {y - 60} 380 {y - 40} 560 {y - 10} C760 {y + 20} 980 {y - 70} 1280 {y - 30} L1280 720 L0 720 Z" '
            f'fill="{fill}" stroke="#2b2b2b" stroke-width="4"/>')


def window(x, y, w, h, sky="#cfe6f5", sun=True, night=False):
    sky = "#34406b" if night else sky
    glow = ('<circle cx="{0}" cy="{1}" r="46" fill="#fff2a8" stroke="#2b2b2b" stroke-width="3"/>'.format(x + w * 0.72, y + h * 0.3)
            if sun and not night else
            '<path d="M{0} {1} a40 40 0 1 0 30 60 a32 32 0 1 1 -30 -60 Z" fill="#f3ecc4" stroke="#2b2b2b" stroke-width="3"/>'.format(x + w * 0.7, y + h * 0.15)
            if night else "")
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{sky}" stroke="#2b2b2b" stroke-width="5"/>{glow}'
            f'<line x1="{x + w / 2}" y1="{y}" x2="{x + w / 2}" y2="{y + h}" stroke="#8a6a4a" stroke-width="10"/>'
            f'<line x1="{x}" y1="{y + h / 2}" x2="{x + w}" y2="{y + h / 2}" stroke="#8a6a4a" stroke-width="10"/>'
            f'<rect x="{x - 30}" y="{y + h}" width="{w + 60}" height="26" fill="#b08a62" stroke="#2b2b2b" stroke-width="4"/>')


def notebook(x, y, w=360, h=240, cover="#7fa7d9", open_=False):
    if open_:
        return (f'<path d="M{x} {y + 20} Q{x + w / 4} {y} {x + w / 2} {y + 20} Q{x + 3 * w / 4} {y} {x + w} {y + 20} '
                f'L{x + w} {y + h} Q{x + 3 * w / 4} {y + h - 20} {x + w / 2} {y + h} Q{x + w / 4} {y + h - 20} {x} {y + h} Z" '
                f'fill="#fffaf0" stroke="#2b2b2b" stroke-width="4"/>'
                f'<line x1="{x + w / 2}" y1="{y + 20}" x2="{x + w / 2}" y2="{y + h}" stroke="#2b2b2b" stroke-width="3"/>')
    rings = "".join(f'<circle cx="{x + 18}" cy="{y + 24 + i * (h - 48) / 5:.0f}" r="8" fill="none" stroke="#2b2b2b" stroke-width="3"/>'
                    for i in range(6))
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="{cover}" stroke="#2b2b2b" stroke-width="5"/>'
            f'<rect x="{x + 60}" y="{y + 50}" width="{w - 120}" height="60" rx="8" fill="#fbf8ef" stroke="#2b2b2b" stroke-width="3"/>{rings}')


def crease(x0, y0, x1, y1):
    return (f'<path d="M{x0} {y0} L{x1} {y1} L{x1} {y0} Z" fill="#e6dcc4" stroke="#2b2b2b" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{x0} {y0} L{x1} {y1}" stroke="#2b2b2b" stroke-width="2" stroke-dasharray="10 8"/>')


def motion(x, y, n=3, length=70):
    return "".join(f'<path d="M{x - 20 * i} {y + 18 * i} l{-length} 0" stroke="#2b2b2b" stroke-width="3" stroke-linecap="round" opacity="0.6"/>'
                   for i in range(n))


def ink_blot(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M-90 0 C-110 -60 -40 -110 10 -90 C70 -120 120 -50 95 0 '
            f'C130 40 60 90 0 70 C-60 100 -130 50 -90 0 Z" fill="#23232e" stroke="#2b2b2b" stroke-width="4"/>'
            f'<circle cx="130" cy="40" r="14" fill="#23232e"/><circle cx="-130" cy="-30" r="10" fill="#23232e"/></g>')


def inkpot(x, y, tipped=True):
    rot = 70 if tipped else 0
    return (f'<g transform="translate({x} {y}) rotate({rot})"><rect x="-45" y="-60" width="90" height="90" rx="16" fill="#5b6b8a" '
            f'stroke="#2b2b2b" stroke-width="4"/><rect x="-22" y="-84" width="44" height="26" rx="6" fill="#3a3a46" stroke="#2b2b2b" stroke-width="4"/></g>')


def mole(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M-50 30 C-50 -40 50 -40 50 30 Z" fill="#a78466" stroke="#2b2b2b" stroke-width="4"/>'
            f'<circle cx="-16" cy="-6" r="5" fill="#2b2b2b"/><circle cx="16" cy="-6" r="5" fill="#2b2b2b"/>'
            f'<ellipse cx="0" cy="8" rx="10" ry="7" fill="#e9a0a0" stroke="#2b2b2b" stroke-width="3"/></g>')


def platform(x, y, w=200):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="28" rx="6" fill="#c9b6e4" stroke="#2b2b2b" stroke-width="4"/>'
            f'<path d="M{x + w / 2} {y + 40} l0 50 M{x + w / 2 - 14} {y + 76} l14 14 l14 -14" fill="none" stroke="#2b2b2b" stroke-width="3"/>')


def switch(x, y):
    return (f'<rect x="{x - 40}" y="{y}" width="80" height="24" rx="4" fill="#8fa0b8" stroke="#2b2b2b" stroke-width="4"/>'
            f'<path d="M{x} {y} L{x + 26} {y - 50}" stroke="#2b2b2b" stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="{x + 26}" cy="{y - 50}" r="12" fill="#d9534f" stroke="#2b2b2b" stroke-width="4"/>')


def girl(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M-70 260 C-70 150 70 150 70 260 Z" fill="#f2a65a" stroke="#2b2b2b" stroke-width="5"/>'
            f'<circle cx="0" cy="90" r="70" fill="#f6d2b3" stroke="#2b2b2b" stroke-width="5"/>'
            f'<path d="M-72 84 C-70 10 70 10 72 84 C50 50 -40 40 -72 84 Z" fill="#6b4a34" stroke="#2b2b2b" stroke-width="4"/>'
            f'<circle cx="-24" cy="96" r="6" fill="#2b2b2b"/><circle cx="24" cy="96" r="6" fill="#2b2b2b"/>'
            f'<path d="M-18 122 Q0 138 18 122" fill="none" stroke="#2b2b2b" stroke-width="4" stroke-linecap="round"/>'
            f'<circle cx="-42" cy="116" r="9" fill="#f29a9a" opacity="0.6"/><circle cx="42" cy="116" r="9" fill="#f29a9a" opacity="0.6"/></g>')


def pencil(x, y, rot=-35):
    return (f'<g transform="translate({x} {y}) rotate({rot})"><rect x="0" y="-14" width="220" height="28" fill="#ffd45c" stroke="#2b2b2b" stroke-width="4"/>'
            f'<path d="M0 -14 L-40 0 L0 14 Z" fill="#f6d2b3" stroke="#2b2b2b" stroke-width="4"/><path d="M-30 -4 L-40 0 L-30 4 Z" fill="#2b2b2b"/>'
            f'<rect x="220" y="-14" width="30" height="28" fill="#e08a8a" stroke="#2b2b2b" stroke-width="4"/></g>')


def house(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><rect x="-110" y="-120" width="220" height="150" fill="#f5e6c8" stroke="#2b2b2b" stroke-width="5"/>'
            f'<path d="M-140 -115 L0 -230 L140 -115 Z" fill="#e08a8a" stroke="#2b2b2b" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M-40 30 L-40 -30 A40 40 0 0 1 40 -30 L40 30 Z" fill="#9fd8a4" stroke="#2b2b2b" stroke-width="4"/>'
            f'<rect x="50" y="-95" width="44" height="44" fill="#cfe6f5" stroke="#2b2b2b" stroke-width="4"/></g>')


def rain(x0, y0, x1, y1, n=18):
    import random
    rng = random.Random(f"{x0},{y0}")
    return "".join(f'<path d="M{rng.uniform(x0, x1):.0f} {rng.uniform(y0, y1 - 40):.0f} l-12 36" stroke="#8fb3d9" '
                   f'stroke-width="4" stroke-linecap="round"/>' for _ in range(n))


def drawer(x, y, w, h):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="#8a6a4a" stroke="#2b2b2b" stroke-width="5"/>'
            f'<rect x="{x + 20}" y="{y + 20}" width="{w - 40}" height="{h - 40}" rx="6" fill="#3b2f27" stroke="#2b2b2b" stroke-width="3"/>'
            f'<rect x="{x + w / 2 - 40}" y="{y + h + 10}" width="80" height="18" rx="9" fill="#c9a66b" stroke="#2b2b2b" stroke-width="4"/>')


def caption(text, x=640, y=90, size=40):
    return f'<text x="{x}" y="{y}" font-family="DejaVu Sans, sans-serif" font-size="{size}" fill="#5a5148" text-anchor="middle">{text}</text>'


def pages():
    """Every story picture by its file name under art/story/."""
    p = {}
    # Chapter 1: the notebook wakes up.
    p["ch1_1"] = sheet(window(420, 110, 440, 300) + notebook(480, 440, 320, 170))
    p["ch1_2"] = sheet(notebook(220, 160, 840, 460, open_=True) + slime(800, 470, 1.2, "calm") +
                       '<path d="M300 300 q40 -30 80 0 t80 0" fill="none" stroke="#2b2b2b" stroke-width="2" opacity="0.4"/>')
    p["ch1_4"] = sheet('<rect x="0" y="600" width="1280" height="120" fill="#e8efd9"/>' + slime(500, 600, 1.5, "sad") +
                       '<path d="M720 520 l40 -70 l40 70" fill="none" stroke="#2b2b2b" stroke-width="4"/>'
                       '<text x="840" y="460" font-family="DejaVu Sans, sans-serif" font-size="80" fill="#5a5148">?</text>')
    p["ch1_5"] = sheet(crease(760, 0, 1280, 520) + motion(560, 420) + slime(700, 460, 1.4, "happy") +
                       '<path d="M200 200 q60 -40 120 0 t120 0" fill="none" stroke="#7fa7d9" stroke-width="5" stroke-linecap="round"/>')
    p["ch1_6"] = sheet(hills(580) + slime(260, 560, 1.2, "happy") + star(980, 220, 50) + star(760, 300, 30, rot=12) +
                       star(1120, 420, 28, rot=-10) + '<path d="M320 520 C500 420 700 480 920 300" fill="none" stroke="#2b2b2b" stroke-width="3" stroke-dasharray="12 10"/>')
    # Chapter 2: the spilled inkpot.
    p["ch2_1"] = sheet(window(140, 90, 360, 260, night=True) + inkpot(760, 300) + ink_blot(860, 480, 1.4), "#e9e4d8", "#cfc6b2")
    p["ch2_2"] = sheet(spikes(160, 1120, 640, 70) + spikes(300, 620, 420, 50) + ink_blot(1050, 220, 0.8) +
                       slime(820, 420, 1.2, "sad"), "#efe9dc", "#d6ccb6")
    p["ch2_4"] = sheet('<rect x="0" y="0" width="170" height="720" fill="#e6dcc4" opacity="0.6"/>' + slime(640, 480, 1.0, "calm") +
                       '<path d="M150 300 l30 -20 M150 340 l36 0 M150 380 l30 20" stroke="#2b2b2b" stroke-width="4" stroke-linecap="round"/>'
                       + mole(80, 360, 0.8), "#f3eee2", "#ddd3bd")
    p["ch2_5"] = sheet(mole(300, 560) + platform(540, 300, 240) + switch(980, 560) + slime(660, 280, 1.0, "smile") + hills(640, "#d7e7c6"))
    p["ch2_6"] = sheet(hills(600) + slime(640, 560, 2.0, "happy") + star(420, 220, 36) + star(860, 200, 40, rot=15) +
                       spikes(980, 1240, 620, 40))
    # Chapter 3: the doodles work together.
    p["ch3_1"] = sheet(window(140, 90, 360, 260, sky="#d9f0d2") + notebook(560, 230, 560, 360, open_=True) +
                       motion(560, 300) + motion(1180, 260, 2, 50) + slime(900, 520, 1.0, "happy"))
    p["ch3_2"] = sheet(platform(180, 200, 220) + mole(980, 300) + switch(420, 560) + platform(820, 560, 260) +
                       slime(640, 400, 1.0, "calm") + '<text x="700" y="300" font-family="DejaVu Sans, sans-serif" '
                       'font-size="70" fill="#5a5148">?</text>')
    p["ch3_3"] = sheet(mole(240, 560, 0.9) + switch(1040, 600) + platform(520, 180, 240) + slime(640, 500, 1.2, "sad") +
                       '<path d="M300 470 l20 -30 M1060 520 l20 -30" stroke="#2b2b2b" stroke-width="4" stroke-linecap="round"/>',
                       "#f3eee2", "#ddd3bd")
    p["ch3_4"] = sheet(crease(640, 0, 1280, 640) + mole(380, 540) + switch(900, 560) + slime(640, 560, 1.1, "smile") +
                       '<path d="M430 500 C520 420 760 420 860 500" fill="none" stroke="#2b2b2b" stroke-width="3" stroke-dasharray="12 10"/>')
    p["ch3_5"] = sheet(hills(600) + mole(300, 580) + platform(470, 420, 200) + switch(980, 590) + slime(640, 560, 1.5, "happy") +
                       star(560, 240, 34) + star(760, 200, 40, rot=15))
    # Chapter 4: the notebook in the drawer.
    p["ch4_1"] = sheet(window(140, 90, 360, 260, night=True) + rain(150, 100, 490, 340) + drawer(620, 260, 520, 300) +
                       notebook(720, 330, 300, 150), "#e9e4d8", "#cfc6b2")
    p["ch4_2"] = sheet('<rect x="120" y="0" width="1160" height="720" fill="#3b3f52" opacity="0.85"/>' +
                       slime(640, 520, 1.2, "sad") + '<text x="760" y="380" font-family="DejaVu Sans, sans-serif" '
                       'font-size="80" fill="#f3ecc4">?</text>')
    p["ch4_3"] = sheet(slime(640, 600, 1.2, "calm") + crease(200, 0, 520, 320) +
                       '<path d="M640 80 L640 460 M240 260 L1040 260" stroke="#2b2b2b" stroke-width="3" stroke-dasharray="14 12"/>'
                       + caption("1 · 2 · 3", 640, 200, 44), "#f3eee2", "#ddd3bd")
    p["ch4_4"] = sheet('<rect x="120" y="0" width="1160" height="720" fill="#3b3f52" opacity="0.6"/>' + mole(300, 560) +
                       switch(1000, 580) + slime(640, 560, 1.2, "smile") + star(420, 220, 34, fill="#fff2a8") +
                       star(640, 160, 40, fill="#fff2a8") + star(860, 220, 34, fill="#fff2a8"))
    p["ch4_5"] = sheet(hills(600) + slime(240, 560, 1.1, "happy") + notebook(860, 200, 300, 200, open_=True) + star(1010, 170, 36) +
                       '<path d="M300 520 C420 380 520 560 640 420 S820 300 880 320" fill="none" stroke="#2b2b2b" stroke-width="3" stroke-dasharray="12 10"/>')
    # The ending.
    p["end_2"] = sheet('<rect x="120" y="0" width="1160" height="720" fill="#2f3a66" opacity="0.92"/>' +
                       "".join(star(240 + 160 * i, 140 + 90 * (i % 3), 30 + 6 * (i % 2), rot=11 * i) for i in range(7)) +
                       slime(640, 640, 1.0, "happy"))
    p["end_3"] = sheet(window(420, 90, 440, 280) + notebook(470, 420, 340, 180) +
                       '<path d="M420 400 q-40 20 -20 60 M880 400 q40 20 20 60" fill="none" stroke="#ffd45c" stroke-width="6" stroke-linecap="round"/>')
    p["end_4"] = sheet(girl(360, 180, 1.3) + notebook(700, 300, 460, 320, open_=True) + slime(1040, 540, 0.9, "happy"))
    p["end_5"] = sheet(house(640, 540, 1.5) + slime(640, 600, 0.9, "happy") + pencil(980, 260))
    p["end_6"] = sheet(window(420, 110, 440, 300, sky="#f6c89a") + notebook(480, 440, 320, 170, cover="#9fd8a4") +
                       caption("~", 640, 660, 60))
    p["page_end"] = sheet("")
    # The story character beside the dialogue box: one picture per emotion.
    for mood in ("smile", "happy", "sad", "calm"):
        p[f"slime_{mood}"] = (f'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">'
                              f'{slime(100, 170, 1.8, mood)}</svg>\n')
    return p
