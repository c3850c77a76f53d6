"""The layer check finds an upward include, a sideways one between front ends,
an engine-internal header used outside the engine, and a cycle; a clean tree passes."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import check_layers  # noqa: E402


def tree(test, files):
    root = tempfile.mkdtemp()
    test.addCleanup(shutil.rmtree, root)
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
    return root


class LayerCheck(unittest.TestCase):
    def test_downward_includes_pass(self):
        root = tree(self, {"base/Numbers.h": "", "engine/vapcore.h": "",
                     "app/model/Model.cpp": '#include "Numbers.h"\n#include "vapcore.h"\n'})
        self.assertEqual(check_layers.check(root), [])

    def test_faults_are_named(self):
        cases = [
            ({"base/Numbers.h": '#include "Model.h"\n', "app/model/Model.h": ""},
             "which base/ may not use"),
            ({"app/cli/Tool.cpp": '#include "Main.h"\n', "app/window/Main.h": ""},
             "which app/cli/ may not use"),
            ({"app/model/Model.cpp": '#include "SteppingSearch.h"\n', "engine/SteppingSearch.h": ""},
             "internal header"),
            ({"platform/ui/Forms.h": '#include "system/WinDef.h"\n',
              "platform/system/WinDef.h": '#include "ui/Forms.h"\n'},
             "cycle"),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                faults = check_layers.check(tree(self, files))
                self.assertTrue(any(expected in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
