# Chapter 1: folding on both axes, counter pieces, stars and spikes.
STAGES = [
    {"name": "Stage1-1", "title": "1-1  First fold",
     "slime": (-5, 1.6), "goal": (6.5, -3.05),
     "pieces": [("block", -5, 0.9, 2.2, 0.4),
                ("block", 0, -2.3, 13, 0.4, -8),
                ("block", 6.5, -3.85, 3, 0.4),
                ("star", 0, -1.3)]},
]
