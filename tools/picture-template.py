#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Compiles the pictures' template into the core: picture-template.py TEMPLATE OUT.cpp

The template (pictures/pictures.txt) goes in as one string, without its comments and its
lines' indentation, which the core's reader skips anyway: on the web every byte of it is in
the program."""

import sys

DELIMITER = "pictures"


def compact(text):
    kept, in_part = [], False
    for line in text.split("\n"):
        s = line.strip()
        if in_part:
            kept.append(s)
            in_part = s != "end"
        elif s and not s.startswith("#"):
            kept.append(s)
            in_part = s.startswith("part ")
    return "\n".join(kept) + "\n"


def main(template, out):
    with open(template, encoding="utf-8") as f:
        text = compact(f.read())
    assert f'){DELIMITER}"' not in text
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Written by tools/picture-template.py from pictures/pictures.txt.\n"
                "#include <string_view>\n\n"
                "namespace pictures {\n"
                f'extern const std::string_view kTemplate = R"{DELIMITER}({text}){DELIMITER}";\n'
                "} // namespace pictures\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
