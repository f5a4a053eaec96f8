#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""The installed program's window and its desktop entry match, as a dock on X11 or
XWayland matches them: the window's WM_CLASS (instance and class) is the entry's
StartupWMClass, and the window carries an icon at the launcher's small sizes.

    window_class.py INSTALLED_PROGRAM window-class

The desktop entry is the one installed beside the program (PREFIX/share/applications).
Exits 77 (skipped) when the X tools are not installed."""

import glob
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xsession import App, DEADLINE, Failure, log, main, skip  # noqa: E402
from lesson_e2e import quit  # noqa: E402


def desktop_entry(program):
    prefix = os.path.dirname(os.path.dirname(os.path.abspath(program)))
    entries = glob.glob(os.path.join(prefix, "share", "applications", "*.desktop"))
    if len(entries) != 1:
        raise Failure(f"not one desktop entry under {prefix}/share/applications: {entries}")
    fields = {}
    with open(entries[0], encoding="utf-8") as f:
        for line in f:
            key, sep, value = line.rstrip("\n").partition("=")
            if sep and key not in fields:
                fields[key] = value
    return entries[0], fields


def window_icon_sizes(app):
    """The sizes in the window's _NET_WM_ICON: width, height, then width × height pixels,
    for each picture in turn."""
    out = app.server.run("xprop", "-id", str(app.window), "-notype", "-f", "_NET_WM_ICON",
                         "32c", "_NET_WM_ICON").stdout.decode()
    if "=" not in out:
        return []
    numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
    sizes = []
    while len(numbers) >= 2:
        w, h = numbers[0], numbers[1]
        sizes.append((w, h))
        numbers = numbers[2 + w * h:]
    return sizes


def case_window_class(server, program, case):
    path, entry = desktop_entry(program)
    wanted = entry.get("StartupWMClass")
    if not wanted:
        raise Failure(f"{path} has no StartupWMClass")
    if os.path.basename(program) != entry.get("Exec"):
        raise Failure(f"{path} starts '{entry.get('Exec')}', not {os.path.basename(program)}")

    app = App(server, program, case)
    try:
        out = server.run("xprop", "-id", str(app.window), "WM_CLASS").stdout.decode()
        match = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', out)
        if not match:
            raise Failure(f"the window has no WM_CLASS: {out.strip()}")
        instance, cls = match.groups()
        log(f"WM_CLASS: instance {instance!r}, class {cls!r}; StartupWMClass {wanted!r}")
        if cls != wanted or instance != wanted:
            raise Failure(f"WM_CLASS is {instance!r}, {cls!r}, but the desktop entry's "
                          f"StartupWMClass is {wanted!r}")

        # The icon is drawn off the first paint's way and arrives a moment after the window.
        end = time.monotonic() + DEADLINE
        while not (sizes := window_icon_sizes(app)) and time.monotonic() < end:
            time.sleep(0.05)
        log(f"window icon sizes: {sizes}")
        for size in (16, 32):
            if (size, size) not in sizes:
                raise Failure(f"the window's icon has no {size}×{size} picture: {sizes}")
        quit(app)
    finally:
        app.close()


if __name__ == "__main__":
    for tool in ("Xvfb", "xdotool", "xprop", "xwininfo", "import", "xclip"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed; the window was not checked")
    raise SystemExit(main({"window-class": case_window_class}))
