#!/usr/bin/env python3
"""scripts/check-cycles over small trees of its own."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(CHECKOUT, "scripts", "check-cycles")


class CheckCycles(unittest.TestCase):
    def check(self, files):
        """Exit code and output over a tree of {path under src/: [included paths]}."""
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, includes in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write("".join(f'#include "{i}"\n' for i in includes))
                f.write("#include <QString>\n")
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_trees(self):
        rows = [
            # (what, tree, found)
            ("a chain without a ring", {"a/x.h": ["b/y.h"], "b/y.h": []}, None),
            ("a ring inside one folder", {"a/x.h": ["a/y.h"], "a/y.h": ["a/x.h"]}, None),
            ("a ring across two folders", {"a/x.h": ["b/y.h"], "b/y.h": ["a/x.h"]}, "include cycle across a, b"),
            # The source includes what its header does not: still one file.
            ("a header and its source as one", {"a/x.h": [], "a/x.cpp": ["a/x.h", "b/y.h"], "b/y.h": ["a/x.h"]},
             "include cycle across a, b"),
            ("an include of a file the tree lacks", {"a/x.h": ["b/gone.h"]}, None),
            ("an area that includes the screen",
             {"mainscreen/maincalendar.h": [], "mainscreen/tabs/listactions.cpp": ["mainscreen/maincalendar.h"]},
             'src/mainscreen/tabs/listactions: an area includes "mainscreen/maincalendar.h"'),
            ("the screen including an area",
             {"mainscreen/maincalendar.cpp": ["mainscreen/tabs/listactions.h"], "mainscreen/tabs/listactions.h": []},
             None),
        ]
        for what, tree, found in rows:
            with self.subTest(what):
                code, out = self.check(tree)
                if found is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1)
                    self.assertIn(found, out)


if __name__ == "__main__":
    unittest.main()
