#!/usr/bin/env python3
"""scripts/check-layers over a small tree that has the real layers file."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(CHECKOUT, "scripts", "check-layers")
FOLDERS = ["src/platform/widgets", "src/foundation/core", "src/foundation/records", "src/foundation/requests",
           "src/foundation/ui", "src/mainscreen/calendar", "src/editors", "src/app", "devservice/lib", "tests/support"]


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(os.path.join(CHECKOUT, "scripts", "layers.txt"), os.path.join(self.root, "scripts"))
        for folder in FOLDERS:
            os.makedirs(os.path.join(self.root, folder))
        # A folder the builds make, present as after a build.
        os.makedirs(os.path.join(self.root, "build-asan", "tests"))
        self.write(".gitignore", "/build*/\n/.run/\n*.user\n")

    def write(self, path, text):
        with open(os.path.join(self.root, path), "a", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        done = subprocess.run([sys.executable, SCRIPT, self.root], capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_includes(self):
        rows = [
            # (file, include, allowed)
            ("src/foundation/ui/a.h", "platform/widgets/w.h", True),
            ("src/foundation/core/a.h", "platform/widgets/w.h", False),  # links no widgets
            ("src/foundation/requests/a.h", "foundation/records/r.h", True),
            ("src/foundation/records/a.h", "foundation/requests/q.h", False),  # a later part
            ("src/mainscreen/calendar/a.h", "mainscreen/m.h", True),
            ("src/mainscreen/a.h", "editors/e.h", False),  # another screen
            ("src/editors/a.h", "app/p.h", False),
            ("src/app/a.h", "editors/e.h", True),
            ("src/editors/a.h", "e.h", False),  # named without its folder
            ("devservice/lib/a.h", "foundation/records/r.h", True),
            ("devservice/lib/a.h", "foundation/requests/q.h", False),  # not the stand-in's
            ("devservice/lib/a.h", "devservice/lib/b.h", True),
        ]
        for file, include, ok in rows:
            with self.subTest(file=file, include=include):
                self.setUp()
                self.write(file, f'#include "{include}"\n')
                code, out = self.run_check()
                self.assertEqual(code, 0 if ok else 1, out)
                if not ok:
                    self.assertIn(f'{file}:1: may not include "{include}"', out)

    def test_named_folders(self):
        rows = [
            # (doc, text, exists)
            ("README.md", "`src/mainscreen/calendar/`", True),
            ("README.md", "in `calendar/` and `lib/`", True),  # the end of a folder's path
            ("README.md", "`tests/support/`", True),
            ("README.md", "`boarding/`", False),
            ("README.md", "`src/boarding/`", False),
            ("README.md", "`mainscreen/pension/`", False),
            ("README.md", "`endar/`", False),  # only whole folder names count
            ("ARCHITECTURE.md", "- `waitinglist/` — the list", False),
            ("ARCHITECTURE.md", "`build-asan/` and `.run/mail/`", True),  # made by the scripts
            ("ARCHITECTURE.md", "`foundation/records/clientinfo.h`, `~/.cache/ccache/`", True),  # no folder of the tree
            ("ARCHITECTURE.md", "`brevane-devservice --port N --data pets/`", False),
        ]
        for doc, text, ok in rows:
            with self.subTest(doc=doc, text=text):
                self.setUp()
                self.write(doc, "# Title\n\n" + text + "\n")
                code, out = self.run_check()
                self.assertEqual(code, 0 if ok else 1, out)
                if not ok:
                    self.assertIn(f"{doc}:3: names", out)

    def test_unknown_mark_is_refused(self):
        self.write("scripts/layers.txt", "extra/ widgetless\n")
        code, out = self.run_check()
        self.assertEqual(code, 1)
        self.assertIn("scripts/layers.txt:", out)


if __name__ == "__main__":
    unittest.main()
