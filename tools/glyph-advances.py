#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Writes the advance widths of the lesson's face for every character its catalogues use:
glyph-advances.py FONT OUT.cpp FILE.po …

The captions are drawn in ＭＳ Ｐゴシック, which IPAPGothic stands in for with the same
widths; with these the core works out whether a translated caption fits its box, the same
for both editions, before either draws it."""

import sys

from fontTools.ttLib import TTFont


def characters(po_paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in po_paths:
        with open(path, encoding='utf-8') as f:
            for line in f:
                if line.startswith(('msgid', 'msgstr', '"')):
                    chars.update(line)
    return sorted(c for c in chars if ord(c) >= 0x20)


def main(font_path, out, po_paths):
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    hmtx = font['hmtx']
    rows, missing = [], []
    for c in characters(po_paths):
        glyph = cmap.get(ord(c))
        if glyph is not None:
            rows.append((ord(c), hmtx[glyph][0]))
        else:
            missing.append(c)
    if missing:
        # Drawn in another face, at widths the fit cannot know.
        print(f'glyph-advances.py: not in {font_path}: {"".join(missing)}', file=sys.stderr)
    notdef = hmtx['.notdef'][0]
    lines = ['// Written by tools/glyph-advances.py from the lesson\'s face; not edited by hand.',
             '#include "text/measure.h"', '', 'namespace text::data {', '',
             f'const int kUnitsPerEm = {font["head"].unitsPerEm};',
             f'const int kMissingAdvance = {notdef};', '',
             'const Advance kAdvanceTable[] = {']
    lines += [f'    {{0x{c:04X}, {a}}},' for c, a in rows]
    lines += ['};', 'const std::span<const Advance> kAdvances{kAdvanceTable};', '',
              '} // namespace text::data', '']
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit('usage: glyph-advances.py FONT OUT.cpp FILE.po …')
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
