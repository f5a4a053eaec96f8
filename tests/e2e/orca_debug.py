#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Debian's Orca, with its --debug-file written line by line: Orca opens that file with
Python's default buffering and flushes it only when a later event fills the buffer or Orca
ends, so a test that reads what Orca said would read it late or not at all.

    orca_debug.py --debug-file FILE [ORCA OPTIONS...]"""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"

debug_file = sys.argv[sys.argv.index("--debug-file") + 1] if "--debug-file" in sys.argv else None
plain_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if debug_file is not None and file == debug_file and "w" in mode and not args \
            and "buffering" not in kwargs:
        kwargs.setdefault("encoding", "utf-8")
        return plain_open(file, mode, buffering=1, **kwargs)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv[0] = ORCA
runpy.run_path(ORCA, run_name="__main__")
