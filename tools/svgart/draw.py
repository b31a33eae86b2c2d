#!/usr/bin/env python3
"""Writes the drawn pictures' SVG sources into content/art/ (run after editing a picture here):
    python3 tools/svgart/draw.py
Each module's pictures() maps an asset name to a function that returns a Pic."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chapter1  # noqa: E402
import chapter2  # noqa: E402
import chapter3  # noqa: E402
import chapter4  # noqa: E402
import chapter5  # noqa: E402
import ui  # noqa: E402
import svgart  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GROUPS = {  # content/art/<bundle>/<folder>: the module that draws it
    "textures/mission1": chapter1,
    "textures/mission2": chapter2,
    "textures/mission3": chapter3,
    "textures/mission4": chapter4,
    "textures/mission5": chapter5,
    "textures/ui": ui,
}

if __name__ == "__main__":
    for folder, module in GROUPS.items():
        n = svgart.write_all(module.pictures(), os.path.join(ROOT, "content", "art", folder))
        print("content/art/%s: %d pictures" % (folder, n))
