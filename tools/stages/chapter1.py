# Chapter 1: folding on both axes, counter pieces, stars and spikes.
CHAPTER = {"number": 1, "title": "The first fold"}
STAGES = [
    {"name": "Stage1-1", "title": "1-1  First fold",
     "slime": (-5, 1.52), "goal": (6.5, -3.05),
     "pieces": [("block", -5, 0.9, 2.2, 0.4),
                ("block", 0, -2.3, 13, 0.4, -8),
                ("block", 6.5, -3.85, 3, 0.4),
                ("star", 0, -1.3)]},
]
STAGES += [
    {"name": "Stage1-2", "title": "1-2  Fold down",
     "slime": (0, 3.02), "goal": (6.2, -2.4),
     "pieces": [("block", 0, 2.4, 2.4, 0.4),
                ("block", 0.5, -1.0, 9, 0.4, -10),
                ("block", 6.2, -3.2, 3.2, 0.4),
                ("block", 7.9, -2.6, 0.4, 1.6),
                ("star", 2.0, -0.6)]},
]
STAGES += [
    {"name": "Stage1-3", "title": "1-3  Two folds",
     "slime": (-6, 2.62), "goal": (-0.8, -0.4),
     "pieces": [("block", -6, 2.0, 2.2, 0.4),
                ("block", 4.05, 0.5, 5.1, 0.4, -10),
                ("star", 3.5, 0.1),
                ("block", -0.9, -1.2, 1.6, 0.4),
                ("block", -0.1, -0.4, 0.4, 1.2)]},
]
STAGES += [
    {"name": "Stage1-4", "title": "1-4  Counting folds",
     "slime": (-6, 2.82), "goal": (7.6, -0.8),
     "pieces": [("block", -6, 2.2, 2.0, 0.4),
                ("block", 0, 0, 14, 0.4, -8),
                ("counter", 4.5, -0.05, 0.6, 1.0, 2),
                ("star", -1.5, 0.8),
                ("block", 7.6, -1.6, 2.2, 0.4),
                ("block", 8.5, -1.0, 0.4, 1.2)]},
]
STAGES += [
    {"name": "Stage1-5", "title": "1-5  Sharp",
     "slime": (-5.5, 2.62), "goal": (7.6, -0.8),
     "pieces": [("block", -5.5, 2.0, 2.0, 0.4),
                ("block", 0, 0, 14, 0.4, -8),
                ("spike", -2.5, 0.72, -8),
                ("star", 3.5, -0.05),
                ("star", 5.8, -0.4),
                ("block", 7.6, -1.6, 2.2, 0.4),
                ("block", 8.5, -1.0, 0.4, 1.2)]},
]
STAGES += [
    {"name": "Stage1-6", "title": "1-6  The long way",
     "slime": (-6, 2.62), "goal": (-0.6, -1.4),
     "pieces": [("block", -6, 2.0, 2.0, 0.4),
                ("block", -3.9, -0.9, 5.6, 0.4, -12),
                ("block", -0.6, -2.2, 1.6, 0.4),
                ("block", 0, -1.5, 0.4, 1.0),
                ("star", 4.5, -0.15),
                ("star", 2.5, 0.58),
                ("star", 1.6, -0.85)]},
]
STAGES += [
    {"name": "Stage1-7", "title": "1-7  Last fold",
     "slime": (-5, 2.62), "goal": (-0.7, 0.0),
     "pieces": [("counter", -5, 2.0, 2.0, 0.4, 2),
                ("block", 4.2, 0.8, 4.4, 0.4, -10),
                ("star", 3.5, 1.35),
                ("star", -1.3, 0.6),
                ("block", -0.7, -0.8, 1.6, 0.4),
                ("block", 0, -0.2, 0.4, 0.8),
                ("block", -5, -3.8, 3.0, 0.4),
                ("spike", -5.6, -3.42),
                ("spike", -4.4, -3.42)]},
]
STAGES += [
    {"name": "Stage1-8", "title": "1-8  Paper trail",
     "slime": (-6, 2.62), "goal": (-0.55, -0.8),
     "pieces": [("block", -6, 2.0, 2.0, 0.4),
                ("spike", -6, 1.6, 180),
                ("block", 4.05, 0.5, 5.1, 0.4, -10),
                ("star", 3.5, 0.1),
                ("star", 2.3, 0.2),
                ("star", 4.7, 0.0),
                ("block", -1.4, -1.6, 2.6, 0.4),
                ("counter", -1.3, -0.6, 0.4, 1.6, 3),
                ("block", 0, -1.0, 0.4, 1.2)]},
]
