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

    orca_e2e.py PROGRAM [LANGUAGE]"""

import os
import re
import shutil
import subprocess
import tempfile
import time

import accessible_tree
import lesson_e2e as e2e
from atspi_e2e import Buses
from xsession import DEADLINE, App, Failure, log, run_one, stop_all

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
            for _ in range(5):
                with open(self.output_path, "w") as output:
                    orca = subprocess.Popen(
                        [SYSTEM_PYTHON, os.path.join(HERE, "orca_debug.py"), "--debug-file",
                         self.log_path], env=self.env, stdout=output, stderr=subprocess.STDOUT)
                self.procs.append(orca)
                # Ready once it listens for windows that become active; or gone at once,
                # when another suite's Orca started between the look above and this one.
                ready = "registering listener for: window:activate"
                self.until("Orca", lambda: ready in self.text() or orca.poll() is not None,
                           check=False)
                with open(self.output_path, errors="replace") as f:
                    crowded = orca.poll() is not None and "Another screen reader" in f.read()
                if not crowded:
                    break
                self.procs.remove(orca)
                while others():
                    time.sleep(0.5)
            self.until("Orca", lambda: ready in self.text())
        except BaseException:
            self.close()
            raise

    def until(self, what, test, deadline=DEADLINE, check=True, heard_since=None):
        """Waits until test() holds; with `check`, fails at once if a process ended. A
        failure tells what was heard from utterance `heard_since` on, where given."""
        end = time.monotonic() + deadline
        while not test():
            for p in self.procs if check else ():
                if p.poll() is not None:
                    said = ""
                    if "orca_debug.py" in " ".join(map(str, p.args)):
                        with open(self.output_path, errors="replace") as f:
                            said = ": " + " / ".join(f.read().strip().splitlines()[-5:])
                    raise Failure(f"{' '.join(map(str, p.args[:2]))} ended with status "
                                  f"{p.returncode}{said}")
            if time.monotonic() > end:
                heard = "" if heard_since is None else f"; heard {self.spoken()[heard_since:]}"
                raise Failure(f"{what}: not within {deadline:.0f} s{heard}")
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
        stop_all(self.procs)


def hear(orca, what, since, expected, last, ordered=True):
    """Waits until `last` has been spoken since utterance `since`, then judges the
    utterances since then: each of `expected` exactly once, in its order where `ordered`.
    Returns the number of utterances so far."""
    try:
        orca.until(what, lambda: last in orca.spoken()[since:])
    except Failure as e:
        raise Failure(f"{e}; heard {orca.spoken()[since:]}") from None
    heard = orca.spoken()[since:]
    log(f"  {what}: " + " | ".join(heard))
    # A step that puts a child in its place says so before what that shows.
    ours = [u.removeprefix(STEPPED) for u in heard if u.removeprefix(STEPPED) in expected]
    if (ours if ordered else sorted(ours)) != (expected if ordered else sorted(expected)):
        raise Failure(f"{what}: heard {heard}, not each of {expected} once")
    return since + len(heard)


# The lesson as a pupil with Orca meets it, step by step: what is done, and the lesson's
# sentences that must then be heard, each exactly once (Orca's own words, and the names and
# descriptions of the controls the focus comes to, between them). The run at "10" is held
# by F8 as it starts, stepped on by F9 and resumed by P.
LESSON = [
    ("start", None, [SHOWN]),
    ("speed", " 1", []),
    ("run", "three", THREE),
    ("key", "space", [RESTARTED]),  # 入り直し has the focus back after the run
    ("speed", "10", []),
    ("held run", "three", THREE[:1] + ["再開。"] + THREE[1:]),
    ("key", "space", [RESTARTED]),
    ("speed", " 1", []),
    ("run", "five", FIVE),
]
# The help's guide names its parts (they differ with the edition) and the keys.
GUIDE = "の順に書いてあります。上下の矢印キーで一行ずつ読めます。Escape で閉じます。"
HELP_PARTS = "「この授業について」、「授業での使い方」、「キー操作」、「バージョン」、「ライセンス」"
HELP_TEXT = "「１次方程式の利用」は、中学校の数学で、１次方程式を使って文章題を解く"
HOLD = "一時停止中。"
STEPPED = "1歩進めました。"

# The same lesson's start and upper run in English, as po/en.po words the sentences: what
# a teacher of an international school hears with LANGUAGE=en.
SHOWN_EN = 'Here are the tents and 18 children. The button now says "Start again".'
THREE_EN = ["The children go into the tents one by one.", "Tent 1 is full: 3 children.",
            "Tent 2 is full: 3 children.", "Tent 3 (...) is full: 3 children.",
            "Tent 4 is full: 3 children.",
            "4 tents, and 6 children left over. 18 children: 3 × 4 + 6 = 18."]
LESSON_EN = [
    ("start", None, [SHOWN_EN]),
    ("speed", " 1", []),
    ("run", "three", THREE_EN),
]
# Each language heard: the program's environment, the start button's caption Orca says
# first, the lesson played, and whether the help is read after it.
LANGUAGES = {
    "ja": ({}, "スタート", LESSON, True),
    "en": ({"LANGUAGE": "en"}, "Start", LESSON_EN, False),
}


def play_heard(orca, edition, lesson=LESSON, read_help=True):
    """Plays `lesson` on an edition (start(), speed(text), run(name), key(name), help(),
    quit()), opens the help and reads its first line, where `read_help`, and judges what
    Orca said; then, that Orca was never given anything but text to speak."""
    at = len(orca.spoken())
    for what, arg, expected in lesson:
        if what == "start":
            edition.start()
        elif what == "speed":
            edition.speed(arg)
        elif what == "key":
            edition.key(arg)
        elif what == "run":
            edition.run(arg)
        elif what == "held run":
            edition.run(arg)
            orca.until("the run's start", lambda: expected[0] in orca.spoken()[at:])
            edition.key("F8")
            orca.until("the hold", lambda: any(u.startswith(HOLD) for u in orca.spoken()[at:]))
            # Every child walks in eleven passes, so twelve steps put one in its place, which
            # the step says.
            for _ in range(12):
                edition.key("F9")
            edition.key("p")
        if expected:
            since = at
            # A held run's steps may fill a tent before the resume is said.
            at = hear(orca, f"{what} {arg or ''}".strip(), at, expected, expected[-1],
                      ordered=what != "held run")
            heard = orca.spoken()[since:at]
            holds = [u for u in heard if u.startswith(HOLD)]
            if len(holds) != (what == "held run"):
                raise Failure(f"{what}: the hold said {len(holds)} times: {holds}")
            if what == "held run" and not any(u.startswith(STEPPED) for u in heard):
                raise Failure(f"{what}: no step was said: {heard}")
        else:
            at = len(orca.spoken())
    if read_help:
        read_the_help(orca, edition)
    edition.quit()
    bad = [line for line in orca.text().splitlines() if BAD in line]
    if bad:
        raise Failure("Orca was given something other than text to speak: " + "; ".join(bad[:3]))


def read_the_help(orca, edition):
    # The help, as it opens: what it holds and how to read it, once; the arrow key reads on.
    at = len(orca.spoken())
    edition.help()
    # ↓ once Orca has said the focus is on the help's text (it reads on from there).
    orca.until("the help's text with the focus",
               lambda: any(GUIDE in u for u in orca.spoken()[at:])
               and (not edition.HELP_FOCUS or edition.HELP_FOCUS in orca.spoken()[at:]),
               heard_since=at)
    edition.key("Down")
    orca.until("the help's first line",
               lambda: any(u.startswith(HELP_TEXT) for u in orca.spoken()[at:]), heard_since=at)
    heard = orca.spoken()[at:]
    log("  help: " + " | ".join(heard))
    guides = [u for u in heard if GUIDE in u]
    if len(guides) != 1 or HELP_PARTS not in guides[0]:
        raise Failure(f"help: heard {heard}, not the guide once, from {HELP_PARTS}")
    edition.key("Escape")


class Desktop:
    """The desktop's window, played by typed keys and the mouse."""

    def __init__(self, app):
        self.app = app
        app.keys_to_window = False

    def start(self):
        e2e.key(self.app, "space")  # the window comes with the focus on スタート

    def speed(self, text):
        # By the arrow keys through the speed box's list, as a pupil who cannot see the list
        # moves in it: " 1" is two entries above "10" (the box's first text).
        keys = {" 1": ["Up", "Up"], "10": ["Down", "Down"]}[text]
        self.app.click(*e2e.SPEED_FIELD)
        for k in keys:
            e2e.key(self.app, k)
        got = e2e.read_speed(self.app)
        if got != text:
            raise Failure(f"{' '.join(keys)} in the speed box gave {got!r}, not {text!r}")

    def run(self, name):
        e2e.press(self.app, name)

    def key(self, name):
        e2e.key(self.app, name)

    # What Orca says as the help's text takes the focus, after the dialog and its guide.
    HELP_FOCUS = "ヘルプ label."

    def help(self):
        e2e.key(self.app, "F1")

    def quit(self):
        e2e.quit(self.app)


def hear_desktop(server, program, orca, language="ja"):
    env, start, lesson, read_help = LANGUAGES[language]
    app = App(server, program, "orca" if language == "ja" else f"orca-{language}",
              env_overrides={**orca.env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                             "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": "0", **env})
    try:
        orca.until("the start button said", lambda: any(start in u for u in orca.spoken()))
        play_heard(orca, Desktop(app), lesson, read_help)
    finally:
        app.close()


def case_orca(server, program, language="ja"):
    tmp = tempfile.mkdtemp(prefix="tent-orca-")
    buses = Buses(server, tmp)
    orca = None
    try:
        orca = Orca(buses, tmp)
        hear_desktop(server, program, orca, language)
    finally:
        if orca:
            orca.close()
        buses.close()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    # orca_e2e.py PROGRAM [LANGUAGE]: Japanese unless a language of LANGUAGES is named.
    import sys
    language = sys.argv.pop(2) if len(sys.argv) == 3 else "ja"
    raise SystemExit(run_one("orca" if language == "ja" else f"orca-{language}",
                             lambda server, program: case_orca(server, program, language)))
