#!/usr/bin/env python3
"""The voice tool finds the spoken lines the way the story interpreter plays them, and its check
reports committed clips that no longer fit the scripts. Runs without any synthesizer."""
import pathlib
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import voicegen  # noqa: E402


class SpokenLines(unittest.TestCase):
    def test_lines_in_play_order(self):
        cases = [
            # (script, lines spoken)
            ("T-Hello;T-Bye;", ["Hello", "Bye"]),
            ("T-one\nline;", ["oneline"]),  # line feeds go before the cut
            ("T-a\r\n;", ["a\r"]),  # carriage returns stay in the text
            ("  T  -as it stands ;", ["as it stands "]),  # word trimmed, argument not
            ("T-a-T-b;", ["a", "b"]),  # two in one statement
            ("T-well-known;", ["well"]),  # a dash cuts the text
            ("SWIPE-T;T-x;", ["x"]),  # an argument is never a command
            ("note #;T-after;", ["after"]),  # the comment's statement runs the next
            ("T-a-x#-T-gone;T-b;", ["a", "b"]),  # the rest after '#' is skipped
            ("T-a;OUT;T-never;", ["a"]),
            ("T-a-OUT-T-same statement;T-never;", ["a", "same statement"]),
            ("t-lower;TT-x;", []),  # unknown words are harmless
            ("END;T-after end;", ["after end"]),  # a statement "END" pauses, the next tap goes on
            ("", []),
        ]
        for script, lines in cases:
            with self.subTest(script=script):
                self.assertEqual(voicegen.spoken_lines(script, "s"), lines)

    def test_missing_argument_names_statement(self):
        for script, number in [("T-a;T;", 2), ("# c;DELAYER;", 2), ("SWIPE", 1)]:
            with self.subTest(script=script):
                with self.assertRaisesRegex(voicegen.ScriptError, f"statement {number}:"):
                    voicegen.spoken_lines(script, "s")


def setattr_all(saved):
    voicegen.ROOT, voicegen.STORY, voicegen.VOICES, voicegen.VOICE = saved


class Check(unittest.TestCase):
    """A scratch repository with one scene in one language."""

    def setUp(self):
        saved = voicegen.ROOT, voicegen.STORY, voicegen.VOICES, voicegen.VOICE
        self.addCleanup(lambda: setattr_all(saved))
        self.make_repository()

    def make_repository(self):
        root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, root)
        voicegen.ROOT, voicegen.STORY, voicegen.VOICES = root, root / "story", root / "voices"
        voicegen.STORY.mkdir()
        self.script = voicegen.STORY / "Intro.en.txt"
        self.script.write_text("T-Hi;T-There;", encoding="utf-8")
        self.clips = voicegen.VOICES / "Intro" / "en"
        self.clips.mkdir(parents=True)
        wanted = voicegen.expected_clips()[self.clips]
        for name, _, _ in wanted:
            (self.clips / name).write_bytes(b"")
        voicegen.write_manifest(self.clips, wanted)

    def test_reports_each_mismatch(self):
        self.assertEqual(voicegen.problems(), [])
        cases = [
            (lambda: self.script.write_text("T-Hi;T-Here;", encoding="utf-8"), "02.ogg: made for another line"),
            (lambda: self.script.write_text("T-Hi;T-There;T-Again;", encoding="utf-8"), "03.ogg: missing"),
            (lambda: self.script.write_text("T-Hi;", encoding="utf-8"), "02.ogg: no T line"),
            (lambda: (self.clips / "01.ogg").unlink(), "01.ogg: missing"),
            (lambda: (voicegen.VOICES / "Old" / "es").mkdir(parents=True), "Old/es: no script"),
            (lambda: (voicegen.VOICES / "stray.ogg").write_bytes(b""), "stray.ogg: outside"),
        ]
        for change, report in cases:
            with self.subTest(report=report):
                self.make_repository()
                change()
                found = voicegen.problems()
                self.assertTrue(any(report in p for p in found), found)

    def test_voice_change_makes_every_clip_stale(self):
        voicegen.VOICE = "another voice"
        self.assertEqual(len(voicegen.problems()), 2)


if __name__ == "__main__":
    unittest.main()
