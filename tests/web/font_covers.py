#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""The page's font holds every character the lesson can show, and the cutter that makes it
refuses a text with a character the original font lacks.

    font_covers.py BUILT_FONT"""

import glob
import importlib.util
import os
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TOOL = os.path.join(ROOT, "web", "tools", "subset-font.py")
IPA = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
COPYRIGHT = "/usr/share/doc/fonts-ipafont-gothic/copyright"

# What a teacher sees or types that the scene description does not hold: the caption the
# start button takes, and what a Japanese input method gives the speed box.
MUST = "入り直し" + "０１２３４５６７８９＋－．Ｅｅ\u3000"


def main(built):
    spec = importlib.util.spec_from_file_location("subset_font", TOOL)
    tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tool)
    # The texts the build cut the font for, listed beside it.
    with open(built.replace(".woff2", "-sources.txt"), encoding="utf-8") as f:
        sources = [line for line in f.read().splitlines() if line]
    wanted = tool.used_characters(sources)
    have = TTFont(built).getBestCmap()
    missing = [f"U+{ord(c):04X} {c!r} ({where})" for c, where in sorted(wanted.items())
               if ord(c) not in have]
    missing += [f"U+{ord(c):04X} {c!r}" for c in MUST if ord(c) not in have]
    if missing:
        print(f"FAIL the page's font lacks: {', '.join(missing)}")
        return 1
    print(f"the page's font has all {len(wanted)} characters of the lesson's texts")

    with tempfile.TemporaryDirectory() as tmp:
        extra = os.path.join(tmp, "extra.cpp")
        with open(extra, "w", encoding="utf-8") as f:
            f.write('form.Command1.setCaption("入り直し\U0001F3D5");\n')
        r = subprocess.run([sys.executable, TOOL, IPA, COPYRIGHT, os.path.join(tmp, "f.woff2"),
                            os.path.join(tmp, "l.txt"), *sources, extra],
                           capture_output=True, text=True)
        if r.returncode == 0 or "U+1F3D5" not in r.stderr or "extra.cpp" not in r.stderr:
            print(f"FAIL a caption the font cannot draw passed the cutter: {r.returncode} "
                  f"{r.stderr.strip()}")
            return 1
        print("refused as it should be: " + r.stderr.strip())
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    raise SystemExit(main(sys.argv[1]))
