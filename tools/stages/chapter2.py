# Chapter 2: the mechanisms, each first on its own and then together with the fold.
# The last chapter: the ending story comes before the chapters again.
CHAPTER = {"number": 2, "title": "Across the crease", "titleEs": "Tras el pliegue", "after": "EndingStory"}
LAUNCHER = "templates/mechanisms/launcher.json"

STAGES = [
    {"name": "Stage2-1", "title": "2-1  Aim and let go", "titleEs": "2-1  Apunta y suelta",
     "slime": (-3.5, 1.52), "goal": (6.5, -3.05),
     "pieces": [("block", -7.2, 0.9, 1.4, 0.4),
                ("template", LAUNCHER, -7.2, 1.7, {"name": "Launcher"}),
                ("block", -3.8, 0.9, 2.6, 0.4),
                ("block", 1.5, -2.3, 9, 0.4, -8),
                ("block", 6.5, -3.85, 3, 0.4),
                ("star", -1.7, 0.7),
                ("star", -0.6, -1.25),
                ("star", 3.6, -1.9)],
     "directions": "",
     "foldFree": True},
]

STAGES.append(
    {"name": "Stage2-2", "title": "2-2  Fold, then fire", "titleEs": "2-2  Dobla y dispara",
     "slime": (2.3, 2.22), "goal": (-7.4, -2.2),
     "pieces": [("block", -4.4, -1.6, 5, 0.4, -8),
                ("block", -7.4, -3.0, 2.2, 0.4),
                ("star", -5.6, -0.8),
                ("star", -5.0, 0.3)],
     "fixed": [("block", -1.0, 1.6, 1.4, 0.4),
               ("template", LAUNCHER, -1.0, 2.4, {"name": "Launcher"}),
               ("block", 2.5, 1.6, 2.6, 0.4),
               ("star", 4.7, 1.4)],
     "directions": "r"})

PICKING_MOLE = "templates/mechanisms/picking_mole.json"

STAGES.append(
    {"name": "Stage2-3", "title": "2-3  Hold to lift", "titleEs": "2-3  Mantén para subir",
     "slime": (-4.9, -1.88), "goal": (7.2, -2.45),
     "pieces": [("block", -5.2, -2.5, 3.8, 0.4),
                ("block", -7.3, -1.3, 0.4, 2.8),
                ("block", -3.5, -1.6, 0.4, 1.4),
                ("template", PICKING_MOLE, -3.5, -0.35, {"name": "Mole"}),
                ("block", 1.5, -1.6, 9.6, 0.4, -8),
                ("block", 7.2, -3.4, 2.4, 0.4),
                ("star", -4.9, 0.0),
                ("star", -2.4, -0.1),
                ("star", 3.0, -1.3)],
     "directions": "",
     "foldFree": True})

JUMPING_MOLE = "templates/mechanisms/jumping_mole.json"

STAGES.append(
    {"name": "Stage2-4", "title": "2-4  Space to hop", "titleEs": "2-4  Espacio para saltar",
     "slime": (-3.45, 1.2), "goal": (7.5, -0.95),
     "pieces": [("block", -2, 0, 10, 0.4, -18),
                ("block", -2.85, 0.5, 1.7, 0.4, -9),
                ("template", JUMPING_MOLE, -2.55, 1.2, {"name": "Mole", "JumpMole": {"Force": 1800}}),
                ("block", 5.8, -1.75, 6, 0.4),
                ("star", -0.74, 0.64),
                ("star", 2.11, -0.29),
                ("star", 5.0, -1.1)],
     "directions": "",
     "foldFree": True})

STAGES.append(
    {"name": "Stage2-5", "title": "2-5  Bring the mole over", "titleEs": "2-5  Trae al topo",
     "slime": (-4.9, -1.88), "goal": (7.2, -3.0),
     "pieces": [("block", -5.2, -2.5, 3.8, 0.4),
                ("block", -7.3, -1.3, 0.4, 2.8),
                ("block", -3.5, -1.6, 0.4, 1.4),
                ("star", -4.9, 0.0),
                ("block", 3.5, -1.6, 0.4, 1.4),
                ("template", PICKING_MOLE, 3.5, -0.35, {"name": "Mole"}),
                ("star", 2.4, -0.1)],
     "goalFixed": True,
     "fixed": [("block", -0.4, -1.25, 5.8, 0.4, -8),
               ("block", 5.6, -3.8, 5, 0.4),
               ("star", 5.2, -3.2)],
     "directions": "l"})

SWITCH = "templates/mechanisms/switch.json"
CONVEYOR = "templates/mechanisms/conveyor.json"

STAGES.append(
    {"name": "Stage2-6", "title": "2-6  Fold a switch under it", "titleEs": "2-6  Dobla un interruptor debajo",
     "slime": (-3.0, 0.72), "goal": (7.0, -1.7),
     "pieces": [("template", CONVEYOR, -4.0, 0, {"name": "Conveyor"}),
                ("template", SWITCH, 3.0, 0.3, {"name": "Switch", "SwitchActivator": {"activator": ["/Sheet/Conveyor"]}}),
                ("star", 2.6, 1.2)],
     "goalFixed": True,
     "fixed": [("block", 3.0, -2.2, 10.6, 0.4, -4),
               ("star", 0.6, -1.4),
               ("star", 4.0, -1.4)],
     "directions": "l"})

PATROLLING_PLATFORM = "templates/mechanisms/patrolling_platform.json"

STAGES.append(
    {"name": "Stage2-7", "title": "2-7  Catch a ride", "titleEs": "2-7  Súbete y viaja",
     "slime": (-5.5, 2.12), "goal": (3.5, 0.35),
     "pieces": [("block", -5.5, 1.5, 1.6, 0.4),
                ("star", 2.6, -0.1)],
     "fixed": [("template", PATROLLING_PLATFORM, -3.5, -0.8, {"name": "Platform"}),
               ("star", -5.5, 0.9),
               ("star", -2.4, -0.15)],
     "directions": "rl"})

FOLD_LIFT = "templates/mechanisms/fold_lift.json"

STAGES.append(
    {"name": "Stage2-8", "title": "2-8  Every fold moves it", "titleEs": "2-8  Cada pliegue la mueve",
     "slime": (-6.0, 2.62), "goal": (6.6, -0.95),
     "pieces": [("block", -6.0, 2.0, 1.6, 0.4),
                ("star", 4.5, 0.0)],
     "goalFixed": True,
     "fixed": [("block", -4.6, -0.69, 5.4, 0.4, -12),
               ("template", FOLD_LIFT, -1.0, 1.85, {"name": "Lift"}),
               ("block", 3.65, -1.51, 7.5, 0.4, -4),
               ("star", -1.0, -0.5),
               ("star", 2.6, -0.75)],
     "directions": "ld"})

WARP_PLATFORM = "templates/mechanisms/warp_platform.json"

STAGES.append(
    {"name": "Stage2-9", "title": "2-9  Mind the timer", "titleEs": "2-9  Ojo con el tiempo",
     "slime": (-6.8, 2.22), "goal": (6.9, -0.4),
     "pieces": [("block", -6.8, 1.6, 1.6, 0.4)],
     "goalFixed": True,
     "fixed": [("block", -5.9, -0.84, 3.5, 0.4, -12),
               ("block", 0, -1.2, 3.6, 0.4),
               ("block", 5.9, -1.2, 3.4, 0.4),
               ("template", WARP_PLATFORM, 3.0, -1.21, {"name": "Warp", "PlatformTimerWarp": {"Timer": 2.2, "pattern": "lr"}}),
               ("block", -3.0, -3.4, 2.4, 0.4),
               ("spike", -3.55, -3.02),
               ("spike", -2.45, -3.02),
               ("block", 3.0, -3.4, 2.4, 0.4),
               ("spike", 2.45, -3.02),
               ("spike", 3.55, -3.02),
               ("star", -3.0, -0.55),
               ("star", 0.0, -0.55),
               ("star", 3.0, -0.55)],
     "directions": "r"})

STAGES.append(
    {"name": "Stage2-10", "title": "2-10  Fold, wait, roll", "titleEs": "2-10  Dobla, espera, rueda",
     "slime": (-6.8, 2.22), "goal": (6.9, -0.4),
     "pieces": [("block", -6.8, 1.6, 1.6, 0.4)],
     "goalFixed": True,
     "fixed": [("block", -5.9, -0.84, 3.5, 0.4, -12),
               ("template", FOLD_LIFT, -3.0, 1.9, {"name": "Lift"}),
               ("block", 0.4, -1.2, 4.4, 0.4),
               ("template", WARP_PLATFORM, 3.8, -1.21, {"name": "Warp", "PlatformTimerWarp": {"Timer": 2.2, "pattern": "ud"}}),
               ("block", 6.3, -1.2, 2.6, 0.4),
               ("block", 3.8, -3.4, 2.4, 0.4),
               ("spike", 3.25, -3.02),
               ("spike", 4.35, -3.02),
               ("star", -3.0, -0.55),
               ("star", 0.4, -0.55),
               ("star", 3.8, -0.55)],
     "directions": "ld"})
