"""The stage maps: the Tiled project offers what the converter reads, and a bad map fails with its
file, the object's name and the property, never with a scene that plays wrong."""
import copy
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import tiledmap  # noqa: E402


def objects(data, layer):
    return next(l for l in data["layers"] if l["name"] == layer)["objects"]


def named(data, name):
    return next(o for l in data["layers"] for o in l.get("objects", []) if o["name"] == name)


class StageMaps(unittest.TestCase):
    def setUp(self):
        # A stage with a switch driving a conveyor on the folding half, and a launcher.
        self.map = json.loads((tiledmap.STAGES / "Stage2-6.tmj").read_text())

    def test_the_committed_project_is_the_classes_table(self):
        project, types = tiledmap.project_files()
        self.assertEqual((tiledmap.STAGES / "crease.tiled-project").read_text(), project,
                         "run python3 tools/tiledmap.py project")
        self.assertEqual((tiledmap.STAGES / "objecttypes.json").read_text(), types)

    def test_every_chapter_stage_has_a_map_and_every_map_a_chapter(self):
        listed = [s for c in json.loads((tiledmap.STAGES / "chapters.json").read_text())["chapters"]
                  for s in c["stages"]]
        self.assertEqual(sorted(listed), sorted(p.stem for p in tiledmap.STAGES.glob("*.tmj")))

    def test_references_and_layers_come_through(self):
        layout = tiledmap.layout_from_map(self.map, "Stage2-6.tmj")
        switch = next(p for p in layout["pieces"] if p[0] == "template" and p[4]["name"] == "Switch")
        self.assertEqual(switch[4]["SwitchActivator"]["activator"], ["/Sheet/Conveyor"])
        self.assertTrue(layout["goalFixed"])
        self.assertEqual(layout["slime"], (-3, 0.72))

    def test_rotated_rectangles_keep_their_centre(self):
        for angle in (0, -8, 12, 90, 137.5):
            layout = {"name": "T", "title": "t", "slime": (0, 0), "goal": (1, 1),
                      "pieces": [("block", 2.35, -1.2, 3.3, 0.4, angle)]}
            back = tiledmap.layout_from_map(tiledmap.map_from_layout(layout), "T.tmj")
            self.assertEqual(back["pieces"][0], ("block", 2.35, -1.2, 3.3, 0.4, angle))

    @unittest.skipUnless(shutil.which("tiled"), "Tiled is not installed")
    def test_tiled_reads_and_writes_every_map_unchanged(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        with tempfile.TemporaryDirectory() as out:
            for path in sorted(tiledmap.STAGES.glob("*.tmj")):
                saved = pathlib.Path(out) / path.name
                subprocess.run(["tiled", "--export-map", "json", str(path), str(saved)], env=env, check=True,
                               capture_output=True)
                self.assertEqual(tiledmap.read_map(saved), tiledmap.read_map(path), path.name)

    def test_bad_maps_name_the_file_the_object_and_the_property(self):
        def set_class(m):
            named(m, "Block 3")["type"] = "bolck"

        def wrong_type(m):
            warp = named(m, "Switch")
            warp["properties"] = [{"name": "SwitchActivator.value", "type": "string", "value": "one"}]

        def wrong_value(m):
            named(m, "Switch")["properties"] = [{"name": "SwitchActivator.value", "type": "int", "value": 1.5}]

        def unknown_property(m):
            named(m, "Switch")["properties"] = [{"name": "SwitchActivator.valeu", "type": "int", "value": 1}]

        def outside(m):
            named(m, "Star 2")["x"] = 1400

        def dangling(m):
            named(m, "Switch")["properties"] = [{"name": "SwitchActivator.activator", "type": "object", "value": 999}]

        def point_block(m):
            named(m, "Block 3")["point"] = True

        def no_slime(m):
            fixed = objects(m, "Fixed")
            fixed.remove(named(m, "Slime"))

        def map_typo(m):
            m["properties"].append({"name": "tilte", "type": "string", "value": "x"})

        cases = [(set_class, "object 'Block 3'", "unknown class 'bolck'"),
                 (wrong_type, "object 'Switch': property 'SwitchActivator.value'", "wants an int"),
                 (wrong_value, "object 'Switch': property 'SwitchActivator.value'", "not an int"),
                 (unknown_property, "property 'SwitchActivator.valeu'", "no such property"),
                 (outside, "object 'Star 2'", "outside the sheet"),
                 (dangling, "property 'SwitchActivator.activator'", "refers to object 999"),
                 (point_block, "object 'Block 3'", "must be a rectangle"),
                 (no_slime, "Stage2-6.tmj", "no slime"),
                 (map_typo, "map property 'tilte'", "no such property")]
        for change, where, why in cases:
            with self.subTest(change.__name__):
                m = copy.deepcopy(self.map)
                change(m)
                with self.assertRaises(tiledmap.MapError) as caught:
                    tiledmap.layout_from_map(m, "Stage2-6.tmj")
                message = str(caught.exception)
                self.assertTrue(message.startswith("Stage2-6.tmj"), message)
                self.assertIn(where, message)
                self.assertIn(why, message)


if __name__ == "__main__":
    unittest.main()
