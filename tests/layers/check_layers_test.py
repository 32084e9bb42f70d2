#!/usr/bin/env python3
"""The layer check over a small tree: each rule it holds, broken once and kept
once, and the exact faults it reports.

  tests/layers/check_layers_test.py     exit 0 when every case holds
"""
import importlib.util
import os
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")
spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

HEADERS = [
    "platform/Unicode.h",
    "colour/engine/VEKEngineApi.h",
    "foundation/TextCatalogue.h",
    "core/PressModel.h",
    "colour/VEKLinker.h",
    "printers/Printer.h",
    "Win/forms/JobRow.h",
    "Win/layer/Dialog.h",
    "Win/views/CMainFrame.h",
]

# Each source of the tree with what it includes; the faults the check must
# report, exactly.
SOURCES = {
    # The engine stands on its interface and the platform, nothing else.
    "engines/vek/VekEngine.cpp": ["colour/engine/VEKEngineApi.h", "platform/Unicode.h",
                                  "colour/VEKLinker.h"],
    # The server's link includes the interface from above.
    "RIPApp/Src/colour/VEKLinker.cpp": ["colour/engine/VEKEngineApi.h"],
    # The forms stand below the windows, the dialogs above them.
    "RIPApp/Src/Win/forms/SummarySheet.cpp": ["printers/Printer.h", "Win/views/CMainFrame.h"],
    "RIPApp/Src/Win/dialogs/CPageAlignmentDlg.cpp": ["Win/forms/JobRow.h", "Win/views/CMainFrame.h"],
    "RIPApp/Src/Win/views/CMainFrame.cpp": ["Win/forms/JobRow.h", "Win/layer/Dialog.h"],
    # A folder of the window side no row names.
    "RIPApp/Src/Win/extra/Thing.cpp": [],
    # The installer: the platform, and for its window the window layer.
    "installer/FileMoves.cpp": ["platform/Unicode.h", "foundation/TextCatalogue.h"],
    "installer/window/InstallDialog.cpp": ["Win/layer/Dialog.h", "platform/Unicode.h",
                                           "Win/views/CMainFrame.h"],
    # The tools: the catalogue compiler the platform; the profile maker the core too.
    "tools/catalogue_compiler/main.cpp": ["platform/Unicode.h", "core/PressModel.h"],
    "tools/profile_maker/main.cpp": ["core/PressModel.h", "foundation/TextCatalogue.h",
                                     "printers/Printer.h"],
    # The tests reach anything; a build tree is not looked at.
    "tests/Win/AnyTest.cpp": ["Win/views/CMainFrame.h"],
    "build/ci/generated.cpp": ["Win/views/CMainFrame.h"],
    # A new folder of sources with no rule.
    "gadgets/Gadget.cpp": ["platform/Unicode.h"],
}

EXPECTED = sorted([
    "engines/vek/VekEngine.cpp:3: engines/ may not include colour/VEKLinker.h",
    "RIPApp/Src/Win/forms/SummarySheet.cpp:2: Win/forms includes Win/views/CMainFrame.h, "
    "which lies above it in Win/views",
    "RIPApp/Src/Win/extra/Thing.cpp: its folder has no place in the layer order "
    "(add it to scripts/check-layers.py and RIPApp/Src/README.md)",
    "installer/FileMoves.cpp:2: installer/ may not include foundation/TextCatalogue.h",
    "installer/window/InstallDialog.cpp:3: installer/window/ may not include Win/views/CMainFrame.h",
    "tools/catalogue_compiler/main.cpp:2: tools/ may not include core/PressModel.h",
    "tools/profile_maker/main.cpp:3: tools/profile_maker/ may not include printers/Printer.h",
    "gadgets/: its sources have no rule in the layer check "
    "(add it to OUTSIDE or FREE in scripts/check-layers.py)",
])


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class CheckLayersTest(unittest.TestCase):
    maxDiff = None

    def test_faults_of_a_small_tree(self):
        with tempfile.TemporaryDirectory() as root:
            for header in HEADERS:
                write(os.path.join(root, "RIPApp", "Src", header), "#pragma once\n")
            for source, included in SOURCES.items():
                write(os.path.join(root, source), "".join(f'#include "{i}"\n' for i in included))
            self.assertEqual(sorted(check_layers.check(root)), EXPECTED)


if __name__ == "__main__":
    unittest.main()
