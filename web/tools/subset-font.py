#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Makes the page's font: IPAPGothic cut down to the characters the lesson shows.

    subset-font.py FONT COPYRIGHT OUT_FONT OUT_LICENCE TEXT_FILE...

The characters are those of the string literals in the given sources (the scene
description, the handlers that write captions, the page and its script, the text between
a page's tags), of the translations in the given catalogues (.po) of every text those
sources hold, every character the speed box's reader takes for part of a number (the
ideographic space and the full-width forms, core/animation/speed.cpp), and printable ASCII
for whatever else is typed into the speed box. A character the font lacks is an error: a
text of the program would be drawn in another face, or as a box.
The IPA Font License lets a derived font be passed on under its own terms: under a name
that is not, and does not contain, the original's; with the licence itself; and with a
way back to the original font (the page asks for an installed IPAPGothic first). So the
subset is renamed, and the licence text is cut from the Debian package's copyright file
and shipped beside it."""

import os
import re
import sys

from fontTools import subset
from fontTools.misc.timeTools import timestampSinceEpoch
from fontTools.ttLib import TTFont

FAMILY = "Tent Lesson Gothic"
POSTSCRIPT = "TentLessonGothic-Regular"


# What the speed box reads as its ASCII forms: U+3000 and U+FF01…U+FF5E.
SPEED_BOX_FORMS = {"\u3000"} | {chr(c) for c in range(0xFF01, 0xFF5F)}


def translated(path, sources):
    """The texts of a catalogue that come from one of the sources, as written and as
    translated: each entry's "#:" lines name the files its text comes from."""
    with open(path, encoding="utf-8") as f:
        entries = f.read().split("\n\n")
    for entry in entries:
        places = [p for line in entry.splitlines() if line.startswith("#: ")
                  for p in line[3:].split()]
        if any(s.endswith("/" + p) for p in places for s in sources):
            yield from re.findall(r'^(?:msgid|msgid_plural|msgstr(?:\[\d\])?)? ?"((?:[^"\\]|\\.)*)"$',
                                  entry, re.M)


def used_characters(paths):
    """Every character to draw, with the first place it comes from."""
    chars = {chr(c): "printable ASCII" for c in range(0x20, 0x7F)}
    chars.update({c: "the speed box's reader" for c in SPEED_BOX_FORMS})
    sources = [p for p in paths if not p.endswith(".po")]
    for path in paths:
        if path.endswith(".po"):
            for run in translated(path, sources):
                for c in run:
                    chars.setdefault(c, path)
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        found = re.findall(r'"((?:[^"\\\n]|\\.)*)"', text)
        found += re.findall(r"'((?:[^'\\\n]|\\.)*)'", text) if path.endswith(".js") else []
        # Text between tags of a page.
        found += re.findall(r">([^<>]+)<", text) if path.endswith(".html") else []
        for run in found:
            for c in run:
                chars.setdefault(c, path)
    return {c: where for c, where in chars.items() if c.isprintable() or c in " \u3000"}


def licence_text(copyright_path):
    with open(copyright_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("License: IPA-1")
                 and i > 0 and not lines[i - 1].startswith("Copyright"))
    out = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        out.append("" if line.strip() == "." else line[1:])
    return "\n".join(out).strip() + "\n"


def main(font, copyright_path, out_font, out_licence, *sources):
    options = subset.Options()
    options.flavor = "woff2" if out_font.endswith(".woff2") else None
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.hinting = True
    f = TTFont(font)
    wanted = used_characters(sources)
    s = subset.Subsetter(options)
    s.populate(text="".join(sorted(wanted)))
    s.subset(f)
    have = f.getBestCmap()
    missing = sorted(c for c in wanted if ord(c) not in have)
    if missing:
        sys.exit(f"{font} lacks characters the lesson shows: " + ", ".join(
            f"U+{ord(c):04X} {c!r} (from {wanted[c]})" for c in missing))
    names = f["name"]
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 21):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = f"{POSTSCRIPT} (subset of IPAPGothic 003.03)"
        elif record.nameID == 6:
            record.string = POSTSCRIPT
        elif record.nameID in (2, 17, 22):
            record.string = "Regular"
    if "CFF " in f:
        f["CFF "].cff.fontNames = [POSTSCRIPT]
    # Saving would stamp the time of the build into head.modified, so that no two builds
    # gave the same font: it is the release's date (SOURCE_DATE_EPOCH) when there is one,
    # else the original font's.
    f.recalcTimestamp = False
    if "SOURCE_DATE_EPOCH" in os.environ:
        f["head"].modified = timestampSinceEpoch(int(os.environ["SOURCE_DATE_EPOCH"]))
    subset.save_font(f, out_font, options)
    with open(out_licence, "w", encoding="utf-8") as out:
        out.write(f"{FAMILY} is a subset of IPAPGothic (IPA P Gothic) 003.03, renamed as\n"
                  "its licence asks, holding only the characters this lesson shows. The\n"
                  "original font is the IPAfont of the Japanese Character Information\n"
                  "Technology Promotion Council (CITPC), available as Debian's\n"
                  "fonts-ipafont-gothic package; where IPAPGothic is installed, the page\n"
                  "uses it instead of this subset. It is passed on under this licence:\n\n")
        out.write(licence_text(copyright_path))


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
