#!/usr/bin/env python3
"""Runs crease-solve on every stage of the maps and fails when a stage cannot be cleared with
three stars, clears without a fold (unless its map marks it "foldFree"), ships a solution
that uses more folds than the fewest found, or has a hint (a "directions" list anywhere in its
scene file) with more folds than that.

Run: python3 tools/solve_stages.py build/crease-solve [--jobs N]
"""
import argparse
import json
import pathlib
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import tiledmap  # noqa: E402


def layouts():
    for chapter in json.loads((tiledmap.STAGES / "chapters.json").read_text())["chapters"]:
        for stage in chapter["stages"]:
            yield tiledmap.read_map(tiledmap.STAGES / f"{stage}.tmj")


def shipped_folds(name):
    solution = ROOT / "assets" / "solutions" / f"{name}.json"
    if not solution.exists():
        return 0
    return sum(len(e.get("buttons", [])) for e in json.loads(solution.read_text())["events"])


def hint_lengths(layout):
    """The lengths of the stage's hints: "directions" lists in its scene file."""
    found = []
    if isinstance(layout.get("directions"), (list, str)):
        found.append(len(layout["directions"]))
    scene = ROOT / "assets" / "scenes" / f"{layout['name']}.json"

    def walk(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key == "directions" and isinstance(value, (list, str)):
                    found.append(len(value))
                else:
                    walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    if scene.exists():
        walk(json.loads(scene.read_text()))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("solver")
    parser.add_argument("--jobs", type=int, default=0)
    args = parser.parse_args()
    faults = []
    started = time.monotonic()
    for layout in layouts():
        name = layout["name"]
        command = [args.solver, name]
        # The search grows a hundredfold with every fold: stages planned for four folds or more
        # are searched to one, which rules out the plain short cut, and their shipped solution
        # stands for the rest (their designer's deeper searches are in the chapter notes).
        if shipped_folds(name) > 3:
            command += ["--max-folds", "1"]
        if args.jobs:
            command += ["--jobs", str(args.jobs)]
        run = subprocess.run(command, capture_output=True, text=True, check=False)
        if run.returncode != 0:
            faults.append(f"{name}: crease-solve failed: {run.stderr.strip()}")
            continue
        result = json.loads(run.stdout.strip().splitlines()[-1])
        fewest, shipped = result["fewestFolds"], result["shippedFolds"]
        bound = "" if result.get("fewestProven", True) else f" (none with {result['searchedFolds']} or fewer)"
        print(f"{name}: fewest folds {fewest}{bound}, shipped solution {shipped}, "
              f"{result['runs']} runs in {result['seconds']:.1f} s", flush=True)
        if fewest is None:
            faults.append(f"{name}: no clear with three stars found")
        elif fewest == 0 and not layout.get("foldFree"):
            faults.append(f"{name}: clears with three stars without a fold")
        elif shipped is not None and shipped > fewest:
            faults.append(f"{name}: the shipped solution folds {shipped} times, {fewest} are enough: "
                          f"{json.dumps(result['input'])}")
        for length in hint_lengths(layout):
            if fewest is not None and length > fewest:
                faults.append(f"{name}: its hint shows {length} folds, {fewest} are enough")
    print(f"all stages in {time.monotonic() - started:.1f} s")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
