#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""The desktop edition as a screen reader meets it: the built program under an Xvfb of its
own and a session bus of the test's own, with the AT-SPI bus and registry a desktop starts
for its screen reader; the program's tree read through AT-SPI (pyatspi, Debian's
python3-pyatspi), judged by the table the web edition's tree is judged by
(accessible_tree.py), on the table's four screens of a lesson played with the mouse.
What the lesson says is heard as the screen reader hears it: as notifications that show,
named with the sentence, on the bus. In Japanese, or in a language of LANGUAGES.

    atspi_e2e.py PROGRAM [LANGUAGE]"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import accessible_tree
import lesson_e2e as e2e
from xsession import DEADLINE, App, Failure, log, run_one, stop_all

# The AT-SPI role names of the table's roles.
ATSPI_ROLES = {atspi: role for role, (_, atspi) in accessible_tree.ROLES.items() if atspi}
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# Each language the program is started in: its environment and arguments, as a teacher
# starts it (the system's language English; the pseudo language by the command line).
LANGUAGES = {"ja": ({}, ()), "en": ({"LANGUAGE": "en"}, ()), "en-XA": ({}, ("--lang", "en-XA"))}
CASE_NAMES = {"ja": "accessibility-tree", "en": "accessibility-tree-in-english",
              "en-XA": "accessibility-tree-in-en-XA"}


class Buses:
    """A session bus of the test's own, and on it the accessibility bus as a desktop
    session has it: at-spi-bus-launcher, which starts the registry when it is first asked."""

    def __init__(self, server, tmp):
        for tool in ("dbus-daemon", LAUNCHER):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (dbus, at-spi2-core)")
        self.procs = []
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.procs.append(daemon)
        self.address = daemon.stdout.readline().decode().strip()
        if not self.address:
            self.close()
            raise Failure("dbus-daemon did not start")
        self.env = dict(server.env, DBUS_SESSION_BUS_ADDRESS=self.address, XDG_RUNTIME_DIR=tmp)
        self.procs.append(subprocess.Popen([LAUNCHER, "--launch-immediately"], env=self.env,
                                           stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        # pyatspi finds the accessibility bus through the session bus named here; it must be
        # set before pyatspi is first imported.
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=self.address, XDG_RUNTIME_DIR=tmp,
                          DISPLAY=server.display)

    def close(self):
        stop_all(self.procs)


def find_application(pyatspi, app):
    end = time.monotonic() + DEADLINE
    while True:
        app.check_alive()
        desktop = pyatspi.Registry.getDesktop(0)
        for a in desktop:
            if a is not None and a.name == "tent-lesson":
                return a
        if time.monotonic() > end:
            raise Failure("tent-lesson is not on the accessibility bus")
        time.sleep(0.1)


def showing(pyatspi, application, roles, inside=lambda role: True):
    """The nodes of the application that show and have one of `roles` (AT-SPI's role name:
    the table's), each with its role and states, in the tree's order; below a node only
    where `inside(role)` (None for a node of no such role)."""
    def walk(node, depth):
        if node is None or depth > 12:
            return
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        role = roles.get(node.getRoleName())
        if role:
            yield node, role, states
        if inside(role):
            for child in node:
                yield from walk(child, depth + 1)

    for window in application:
        yield from walk(window, 0)


def read_tree(pyatspi, application):
    """The nodes that show, of the table's roles, as the judge takes them."""
    return [{"role": role, "name": node.name, "description": node.description,
             "states": frozenset(
                 mark for mark, on in (("disabled", not states.contains(pyatspi.STATE_ENABLED)),
                                       ("checked", states.contains(pyatspi.STATE_CHECKED)))
                 if on)}
            for node, role, states in showing(pyatspi, application, ATSPI_ROLES)]


def case_tree(server, program, language="ja"):
    env, args = LANGUAGES[language]
    tmp = tempfile.mkdtemp(prefix="tent-atspi-")
    buses = Buses(server, tmp)
    app = None
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        import pyatspi
        heard, shown = [], []

        def showing(event):
            if event.source is None:
                return
            role = event.source.getRoleName()
            if role == "image":
                shown.append((event.source.name, event.detail1))
            # What the lesson says: a notification shown with the sentence as its name.
            elif role == "notification" and event.detail1:
                heard.append(event.source.name)

        showings = Atspi.EventListener.new(showing)
        showings.register("object:state-changed:showing")
        app = App(server, program, CASE_NAMES[language], args=args, named="T.+ss.+l",
                  env_overrides={**buses.env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                 "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": "0", **env})
        application = find_application(pyatspi, app)

        def tree():
            # Events heard meanwhile are taken in while the tree is read.
            while GLib.MainContext.default().iteration(False):
                pass
            # Every question goes to the program: a tree cached on this side could show a
            # state the window has left.
            application.clear_cache()
            return read_tree(pyatspi, application)

        steps = accessible_tree.walk_screens(app, "desktop", tree, log, DEADLINE,
                                             language=language)
        shown_said = accessible_tree.SAID_SHOWN(language)
        ends = accessible_tree.SAID_THREE[-1](language)
        # The run's sentences reach the bus as notifications that show.
        end = time.monotonic() + DEADLINE
        while ends not in heard and time.monotonic() < end:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.05)
        # One notification for each of the 7 texts (the scene's coming, then the run's
        # start, its four tents and its end), each named as it was said: the bus carries no
        # name with the event, and it is read when the event is taken in, before the next
        # notification but fifteen takes it over.
        log(f"  heard on the bus: {len(heard)} notifications, the last {heard[-1:]}")
        if len(heard) != 7 or heard[-1] != ends or heard[0] != shown_said:
            raise Failure(f"the notifications heard on the bus: {heard}")
        # A picture that goes is told as it goes: the children, once all are in the tents.
        log(f"  pictures shown and hidden on the bus: {shown}")
        if (accessible_tree.CHILDREN(language), 0) not in shown:
            raise Failure(f"the children's picture was not told hidden: {shown}")
        showings.deregister("object:state-changed:showing")
        e2e.quit(app)
        log(f"  screens read: {', '.join(steps)}")
    finally:
        if app:
            app.close()
        buses.close()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    # atspi_e2e.py PROGRAM [LANGUAGE]: Japanese unless a language of LANGUAGES is named.
    language = sys.argv.pop(2) if len(sys.argv) == 3 else "ja"
    raise SystemExit(run_one(CASE_NAMES[language],
                             lambda server, program: case_tree(server, program, language)))
