#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""A text of the pseudo language en-XA, made from the English one by msgfilter: every letter
accented and the text lengthened by 40 %, so that a layout that holds it holds the longer
words of real languages. Placeholders ({1}, {}, {version}) stay as they are. Reads stdin,
writes stdout."""

import math
import re
import sys

# Latin-1's accented letters only: the lesson's face has them all, so the text is drawn, and
# measured, in that face.
ACCENTED = dict(zip('aceinouyACEINOUY', 'áçéíñóúýÁÇÉÍÑÓÚÝ'))
PLACEHOLDER = r'\{[0-9a-z_]*\}'


def pseudo(text):
    if not text.strip():
        return text
    parts = re.split(f'({PLACEHOLDER})', text)
    out = ''.join(p if re.fullmatch(PLACEHOLDER, p) else ''.join(ACCENTED.get(c, c) for c in p)
                  for p in parts)
    # The padding goes before a trailing space, which ends a sentence.
    body = out.rstrip(' ')
    tail = out[len(body):]
    return body + '·' * math.ceil(0.4 * len(text.strip())) + tail


if __name__ == '__main__':
    sys.stdout.write(pseudo(sys.stdin.read()))
