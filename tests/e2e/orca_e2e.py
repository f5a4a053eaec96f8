#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""What a pupil with a screen reader hears of the desktop edition: Debian's Orca, with
speech-dispatcher's dummy module (which speaks nothing aloud), under an Xvfb, a session bus
and an AT-SPI bus of the test's own, with the program's AT-SPI bridge on. Orca's debug log
(written line by line, orca_debug.py) holds every utterance as "SPEECH OUTPUT: '…'"; the
lesson is played by the keyboard and the mouse, and each step's utterances are judged
against a table: the lesson's sentences each exactly once, and never a "bad content" line
(what Orca logs when a program's event gives it something other than text to speak).

Orca's own words (a role such as "push button") are English here: the machine has no
Japanese locale. Only the program's words are judged, exactly.

    orca_e2e.py PROGRAM"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import accessible_tree
import lesson_e2e as e2e
from atspi_e2e import Buses
from xsession import DEADLINE, App, Failure, XServer, log

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:\{[^\n]*\})?$", re.MULTILINE)
BAD = "bad content sent to speak"

SHOWN = accessible_tree.SHOWN
RESTARTED = "子どもたちが元の場所に戻りました。"
THREE = ["子どもたちが一人ずつテントに入ります。", "1つ目のテントに3人が入りました。",
         "2つ目のテントに3人が入りました。", "3つ目のテント（・・・）に3人が入りました。",
         "4つ目のテントに3人が入りました。", accessible_tree.THREE_ENDS]
FIVE_END = ("4つ目のテントは3人で、2人分があいています。テントは4つ、2人分の場所があまりました。"
            "子どもは18人。3×4+6で18人、5×4−2で18人。")
FIVE = ["子どもたちが一人ずつテントに入ります。", "1つ目のテントに5人が入りました。",
        "2つ目のテントに5人が入りました。", "3つ目のテント（・・・）に5人が入りました。", FIVE_END]


class Orca:
    """speech-dispatcher with its dummy module, and Orca, for one session."""

    def __init__(self, buses, tmp):
        for tool in ("speech-dispatcher", "/usr/bin/orca"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed (orca, speech-dispatcher)")
        home = os.path.join(tmp, "home")
        config = os.path.join(home, ".config")
        os.makedirs(os.path.join(config, "speech-dispatcher"), exist_ok=True)
        self.env = dict(buses.env, HOME=home, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"), LANG="C.UTF-8",
                        LC_ALL="C.UTF-8")
        os.chmod(buses.env["XDG_RUNTIME_DIR"], 0o700)
        # The user's configuration replaces the system's: the dummy module alone, with an
        # audio method that needs no sound server (with the default, the module cannot start
        # and speech-dispatcher never opens its socket).
        with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
            f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                    'AudioOutputMethod "libao"\n')
        # Orca will not start while another Orca of the same user runs (its own check): one
        # of another suite's case (ctest's lock keeps a suite's own cases apart) is waited
        # for, a screen reader of the user's own desktop is said to be in the way.
        def others():
            return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                  capture_output=True, text=True).stdout.split()
        end = time.monotonic() + DEADLINE
        while others():
            if time.monotonic() > end:
                raise Failure(f"another Orca of this user runs (pid {', '.join(others())}), "
                              "and Orca starts once a user")
            time.sleep(0.5)
        self.procs = []
        self.log_path = os.path.join(tmp, "orca.log")
        try:
            self.procs.append(subprocess.Popen(["speech-dispatcher", "-s", "-t", "0"],
                                               env=self.env, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
            socket = os.path.join(buses.env["XDG_RUNTIME_DIR"], "speech-dispatcher",
                                  "speechd.sock")
            self.until("speech-dispatcher's socket", lambda: os.path.exists(socket))
            # What Orca prints of itself (why it would not start) is kept for the report.
            self.output_path = os.path.join(tmp, "orca.out")
            with open(self.output_path, "w") as output:
                self.procs.append(subprocess.Popen(
                    [SYSTEM_PYTHON, os.path.join(HERE, "orca_debug.py"), "--debug-file",
                     self.log_path], env=self.env, stdout=output, stderr=subprocess.STDOUT))
            # Orca is ready once it listens for windows that become active.
            self.until("Orca", lambda: "registering listener for: window:activate" in self.text())
        except BaseException:
            self.close()
            raise

    def until(self, what, test, deadline=DEADLINE):
        end = time.monotonic() + deadline
        while not test():
            for p in self.procs:
                if p.poll() is not None:
                    said = ""
                    if "orca_debug.py" in " ".join(map(str, p.args)):
                        with open(self.output_path, errors="replace") as f:
                            said = ": " + " / ".join(f.read().strip().splitlines()[-5:])
                    raise Failure(f"{' '.join(map(str, p.args[:2]))} ended with status "
                                  f"{p.returncode}{said}")
            if time.monotonic() > end:
                raise Failure(f"{what}: not within {deadline:.0f} s")
            time.sleep(0.05)

    def text(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def spoken(self):
        """Every utterance so far, in order."""
        return [m.group(1) for m in SPOKEN.finditer(self.text())]

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def hear(orca, what, since, expected, last):
    """Waits until `last` has been spoken since utterance `since`, then judges the
    utterances since then: each of `expected` exactly once, in its order. Returns the
    number of utterances so far."""
    try:
        orca.until(what, lambda: last in orca.spoken()[since:])
    except Failure as e:
        raise Failure(f"{e}; heard {orca.spoken()[since:]}") from None
    heard = orca.spoken()[since:]
    log(f"  {what}: " + " | ".join(heard))
    ours = [u for u in heard if u in expected]
    if ours != expected:
        raise Failure(f"{what}: heard {heard}, not each of {expected} once")
    return since + len(heard)


def choose_speed(app, keys, want):
    """Moves the speed box through its list by the arrow keys, as a pupil who cannot see
    the list does, and checks that it holds `want`."""
    app.click(*e2e.SPEED_FIELD)
    for k in keys:
        e2e.key(app, k)
    got = e2e.read_speed(app)
    if got != want:
        raise Failure(f"{' '.join(keys)} in the speed box gave {got!r}, not {want!r}")


def case_orca(server, program):
    tmp = tempfile.mkdtemp(prefix="tent-orca-")
    buses = Buses(server, tmp)
    orca = app = None
    try:
        orca = Orca(buses, tmp)
        app = App(server, program, "orca", env_overrides={
            **orca.env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
            "NO_AT_BRIDGE": "0"})
        app.keys_to_window = False
        # The window comes with the focus on スタート, which Orca says.
        orca.until("the start button said", lambda: any("スタート" in u for u in orca.spoken()))
        at = len(orca.spoken())
        e2e.key(app, "space")
        at = hear(orca, "スタート by Space", at, [SHOWN], SHOWN)

        choose_speed(app, ["Up", "Up"], " 1")  # from "10"
        at = len(orca.spoken())
        e2e.press(app, "three")
        at = hear(orca, "a three-per-tent run at ' 1'", at, THREE, THREE[-1])

        # 入り直し has the focus back after the run.
        e2e.key(app, "space")
        at = hear(orca, "入り直し by Space", at, [RESTARTED], RESTARTED)

        # Held, stepped and resumed at "10".
        choose_speed(app, ["Down", "Down"], "10")
        at = len(orca.spoken())
        e2e.press(app, "three")
        orca.until("the run's start", lambda: THREE[0] in orca.spoken()[at:])
        e2e.key(app, "F8")
        orca.until("the hold", lambda: any(u.startswith("一時停止中。") for u in orca.spoken()[at:]))
        for _ in range(3):
            e2e.key(app, "F9")
        e2e.key(app, "p")
        orca.until("the resume", lambda: "再開。" in orca.spoken()[at:])
        orca.until("the run's end", lambda: THREE[-1] in orca.spoken()[at:])
        heard = orca.spoken()[at:]
        log("  a run at '10', held, stepped three times and resumed: " + " | ".join(heard))
        holds = [u for u in heard if u.startswith("一時停止中。")]
        ours = [u for u in heard if u in THREE + ["再開。"]]
        if len(holds) != 1 or sorted(ours) != sorted(THREE + ["再開。"]):
            raise Failure(f"the held run: heard {heard}")
        at += len(heard)

        e2e.key(app, "space")
        at = hear(orca, "入り直し again", at, [RESTARTED], RESTARTED)
        choose_speed(app, ["Up", "Up"], " 1")
        at = len(orca.spoken())
        e2e.press(app, "five")
        at = hear(orca, "a five-per-tent run at ' 1'", at, FIVE, FIVE[-1])

        e2e.quit(app)
        bad = [line for line in orca.text().splitlines() if BAD in line]
        if bad:
            raise Failure("Orca was given something other than text to speak: " +
                          "; ".join(bad[:3]))
    finally:
        if app:
            app.close()
        if orca:
            orca.close()
        buses.close()
        if os.environ.get("TENT_ORCA_KEEP"):
            log(f"  kept {tmp}")
        else:
            shutil.rmtree(tmp, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} PROGRAM", file=sys.stderr)
        return 2
    started = time.monotonic()
    try:
        with XServer() as server:
            case_orca(server, sys.argv[1])
    except Failure as e:
        log(f"FAIL orca: {e}")
        return 1
    log(f"PASS orca ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
