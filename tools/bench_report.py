#!/usr/bin/env python3
"""Runs crease-bench with repetitions and prints each ratio beside its goal.

Usage: tools/bench_report.py build/crease-bench [REPETITIONS]
Exits 1 when a figure misses its goal, so that a slower runtime is seen at once.
"""
import json
import subprocess
import sys

# (figure, numerator, denominator or None for an absolute time in ms, goal); a figure whose name
# ends in "ms" with a denominator is the difference of the two times.
GOALS = [
    ("runtime frame / plain loop", "BM_RuntimeFrame/1000", "BM_PlainLoop/1000", 1.5),
    ("physics scene / bare Box2D", "BM_PhysicsScene/200", "BM_BareBox2D/200", 1.2),
    ("render scene / bare SDL", "BM_RenderScene", "BM_BareSDLDraw", 1.2),
    ("first fold frame / stage frame", "BM_FoldFirstFrame", "BM_StageFrame", 1.3),
    # Baseline: the fold's later frames, which draw the same turning picture without taking it.
    ("first fold frame / fold frame", "BM_FoldFirstFrame", "BM_FoldFrame", 1.3),
    ("first fold frame - stage frame, ms", "BM_FoldFirstFrame", "BM_StageFrame", 2.0),
    # Baseline: one opaque full-screen copy, which a frame drawn from the cached layer of what
    # does not move still makes before it draws what moves and the interface. Before the layer
    # the stage frame measured about 17 times the copy.
    ("stage frame / full-screen copy", "BM_StageFrame", "BM_FullScreenCopy", 2.0),
    # Baseline: the same doodle's shadow and line as blended triangles on the software renderer
    # (a shadow's on a white texture, for its gradient; a line's untextured, in one colour).
    ("doodle shadow, mask / triangles", "BM_DoodleShadow/1", "BM_DoodleShadow/0", 0.5),
    # The mask's line is anti-aliased and at its full width, where the triangles lose about a
    # pixel across it and their steps crawl as the outline wobbles: it may cost a little more.
    ("doodle line, mask / triangles", "BM_DoodleLine/1", "BM_DoodleLine/0", 1.5),
    ("cold stage load, ms", "BM_StageLoad/0", None, 8.0),
    ("undo of the last fold, ms", "BM_UndoLastFold", None, 50.0),
]


def medians(bench, repetitions):
    out = subprocess.run(
        [bench, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"].split("/iterations:")[0].split("/repeats:")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        result[name] = b["real_time"] * scale
    return result


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/crease-bench"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    m = medians(bench, repetitions)
    missed = 0
    for figure, num, den, goal in GOALS:
        if num not in m or (den and den not in m):
            print(f"{figure:34} not measured")
            missed += 1
            continue
        if den is None:
            value = m[num]
        elif figure.endswith("ms"):
            value = m[num] - m[den]
        else:
            value = m[num] / m[den]
        ok = value <= goal
        missed += not ok
        print(f"{figure:34} {value:8.3f}   goal <= {goal:<5} {'ok' if ok else 'MISSED'}")
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
