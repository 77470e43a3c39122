#!/usr/bin/env python3
"""The include check on small trees: each has one kind of include it must catch, or none."""
import pathlib
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE.parent.parent / "scripts" / "include-graph.py"

# fixture tree, exit status of --check, the line the report must hold
CASES = [
    ("clean", 0, "upward or sideways includes: 0"),
    ("wiring_upward", 1, "  app/System.cpp -> app/Demo.h"),
    ("folder_upward", 1, "  core/Log.cpp -> sync/Bpm.h"),
    ("sideways", 1, "  sync/Bpm.cpp -> audio/Sound.h"),
    ("unplaced", 1, "  app/Helper.cpp"),
    ("loose", 1, "  Stray.cpp"),
]


class IncludeGraphTest(unittest.TestCase):
    def test_cases(self):
        for tree, status, line in CASES:
            with self.subTest(tree=tree):
                run = subprocess.run(
                    [sys.executable, str(SCRIPT), "--check", "--root", str(HERE / "fixtures" / tree)],
                    capture_output=True, text=True, check=False)
                self.assertEqual(run.returncode, status, run.stdout)
                self.assertIn(line, run.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
