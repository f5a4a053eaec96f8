#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""End-to-end cases of tent-lesson: the built program under Xvfb, driven with xdotool,
judged by pixel probes of window screenshots.

    lesson_e2e.py PROGRAM CASE

Positions are in window pixels. The description gives them in twips (15 to a pixel);
elements of the scene box are relative to its corner at window pixel (16, 56)."""

import glob
import os
import subprocess
import time

from xsession import (Failure, App, XServer, log, main, colour_name, is_red, is_white,
                      is_green_back, send_wm_delete, fake_click, TITLE, DEADLINE)


def px(twips):
    # Rounds halves away from zero, as the program does.
    return int(twips / 15 + 0.5)


def sx(twips):
    return 16 + px(twips)


def sy(twips):
    return 56 + px(twips)


# ---------------------------------------------------------------------------------------
# Where things are

BUTTONS = {  # left, top, width, height
    "start": (280, 8, 89, 33),
    "three": (408, 8, 81, 33),
    "five": (576, 8, 81, 33),
    "quit": (800, 8, 41, 33),
}
CHECKS = {  # left, top of the check box
    "Check1(0)": (px(7440), px(120)),
    "Check1(1)": (px(7600), px(360)),
    "Check2(0)": (px(9960), px(120)),
    "Check2(1)": (px(10120), px(360)),
}
SPEED_BOX = (744, 24, 41, 20)
SPEED_FIELD = (755, 34)  # inside the text field, left of the drop-down arrow

# Shape1(k): the berths, 375 twips (25 px) across, a blue ring 3 px wide.
BERTHS = [(600, 700), (1010, 700), (1410, 700), (1800, 720), (2200, 720), (2600, 720),
          (5400, 705), (5800, 720), (6200, 700),
          (600, 3480), (1010, 3480), (1410, 3480), (1820, 3480), (2220, 3480), (2640, 3480),
          (3060, 3480), (3470, 3480), (3880, 3480), (4300, 3480),
          (7760, 3480), (8190, 3480), (8600, 3480), (9010, 3480), (9420, 3480)]
UPPER_BERTHS = range(0, 9)
LOWER_FILLED = range(9, 22)
# Shape2(k): the red leftover markers of the three-per-tent run.
MARKERS = [(6625 + 400 * k, 720) for k in range(6)]
# Image2(k): the tents.
TENTS = [(600, 360, 1200, 720), (1800, 360, 1200, 720), (5400, 360, 1200, 720),
         (600, 2640, 2085, 1245), (2640, 2640, 2085, 1245), (7740, 2640, 2085, 1245)]
# Where the eighteen children stand before a run, above the last large tent.
CROWD = (sx(9600), sy(0), 841 - sx(9600), px(2640))

# Number lines: blue end ticks and count bar, red progress tick and progress bar. The
# progress marks of a finished run stand at 9000 twips in both rows.
LINES = {
    "upper": {"left end": (sx(600), sy(1980)), "right end": (sx(6600), sy(1980)),
              "count bar": (sx(3600), sy(1800)), "bar": (sx(5760), sy(1750)),
              "stub": (sx(630), sy(1750)), "tick at 9000": (sx(9000), sy(1980))},
    "lower": {"left end": (sx(600), sy(4620)), "right end": (sx(9840), sy(4620)),
              "count bar": (sx(4500), sy(4440)), "bar": (sx(5760), sy(4400)),
              "stub": (sx(630), sy(4400)), "tick at 9000": (sx(9000), sy(4620))},
}
ROW_OF = {"Check1": "upper", "Check2": "lower"}

# What each number line shows, probe by probe.
LINE_LOOKS = {
    # nothing ticked: only the red stub of the progress bar
    "plain": {"left end": "white", "right end": "white", "count bar": "white",
              "bar": "white", "stub": "red", "tick at 9000": "white"},
    # "数直線" ticked
    "number line": {"left end": "blue", "right end": "blue", "count bar": "blue",
                    "bar": "white", "stub": "red", "tick at 9000": "white"},
    # "数直線" and "移動" ticked before a run: the red tick covers the left end
    "moving": {"left end": "red", "right end": "blue", "count bar": "blue",
               "bar": "white", "stub": "red", "tick at 9000": "white"},
    # the same after a run: tick and bar at 9000
    "moved": {"left end": "blue", "right end": "blue", "count bar": "blue",
              "bar": "red", "stub": "red", "tick at 9000": "red"},
    # "移動" unticked once: the progress bar is gone for good
    "number line, no bar": {"left end": "blue", "right end": "blue", "count bar": "blue",
                            "bar": "white", "stub": "white", "tick at 9000": "white"},
    "moving, no bar": {"left end": "red", "right end": "blue", "count bar": "blue",
                       "bar": "white", "stub": "white", "tick at 9000": "white"},
    "nothing": {"left end": "white", "right end": "white", "count bar": "white",
                "bar": "white", "stub": "white", "tick at 9000": "white"},
}


# ---------------------------------------------------------------------------------------
# Reading a screenshot


def button_look(shot, name):
    x, y, w, h = BUTTONS[name]
    inner = shot.region(x + 3, y + 3, w - 6, h - 6)
    if all(is_green_back(c) for c in inner):
        return "hidden"
    darkest = min(sum(c) for c in inner)
    if darkest < 150:
        return "enabled"
    if darkest > 450:
        return "disabled"
    return f"unclear (darkest {darkest})"


def button_ink(shot, name):
    """The caption's dark pixels, to tell one caption from another."""
    x, y, w, h = BUTTONS[name]
    return frozenset((i, j) for j in range(y + 3, y + h - 3) for i in range(x + 3, x + w - 3)
                     if sum(shot.at(i, j)) < 300)


def check_look(shot, name):
    """'ticked'/'clear', 'enabled'/'disabled' of a check box, from its indicator."""
    x, y = CHECKS[name]
    inner = shot.region(x + 1, y + 3, 12, 11)
    if all(is_green_back(c) for c in inner):
        return "hidden"
    # The tick is near black when enabled, grey (158) when disabled; the face white or 239.
    dark = sum(1 for c in inner if sum(c) < 600)
    light = [c for c in inner if sum(c) >= 690]
    face = max(set(light), key=light.count) if light else (0, 0, 0)
    tick = "ticked" if dark >= 6 else "clear" if dark == 0 else f"unclear ({dark} dark)"
    able = "enabled" if min(face) >= 250 else "disabled" if min(face) >= 200 else "unclear"
    return f"{tick}, {able}"


def berth_look(shot, k):
    left, top = BERTHS[k]
    x, y = sx(left), sy(top)
    ring = [shot.at(x + 1, y + 12), shot.at(x + 23, y + 12), shot.at(x + 12, y + 1),
            shot.at(x + 12, y + 23)]
    if sum(1 for c in ring if colour_name(c) == "blue") < 3:
        return "no ring"
    centre = shot.region(x + 11, y + 11, 3, 3)
    red = sum(1 for c in centre if is_red(c))
    return "filled" if red == 9 else "empty" if red == 0 else "half"


def marker_look(shot, k):
    left, top = MARKERS[k]
    centre = shot.region(sx(left) + 10, sy(top) + 10, 5, 5)
    if all(is_red(c) for c in centre):
        return "shown"
    if all(is_white(c) for c in centre):
        return "hidden"
    return "other"


def crowd_look(shot):
    x, y, w, h = CROWD
    coloured = sum(1 for j in range(y, y + h, 2) for i in range(x, x + w, 2)
                   if not is_white(shot.at(i, j)))
    return "there" if coloured > 1000 else "gone" if coloured == 0 else f"partly ({coloured})"


class Scaled:
    """A screenshot of the window at a display scale, probed at the window pixels of 100 %."""

    def __init__(self, shot, scale):
        self.shot, self.scale = shot, scale

    def at(self, x, y):
        return self.shot.at(int(x * self.scale), int(y * self.scale))

    def region(self, x0, y0, w, h):
        return [self.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]


def scene_state(shot):
    s = {"scene box": "shown" if is_white(shot.at(20, 60)) and is_white(shot.at(838, 430))
         else "hidden" if is_green_back(shot.at(20, 60)) and is_green_back(shot.at(838, 430))
         else "other"}
    for name in BUTTONS:
        s[name] = button_look(shot, name)
    for name in CHECKS:
        s[name] = check_look(shot, name)
    if s["scene box"] != "shown":
        return s
    for k in range(len(BERTHS)):
        s[f"berth {k}"] = berth_look(shot, k)
    for k in range(len(MARKERS)):
        s[f"marker {k}"] = marker_look(shot, k)
    s["crowd"] = crowd_look(shot)
    for row, probes in LINES.items():
        for probe, (x, y) in probes.items():
            s[f"{row} {probe}"] = colour_name(shot.at(x, y))
    return s


def mismatches(state, expected):
    return [f"{k} is {state.get(k)!r}, not {v!r}" for k, v in expected.items()
            if state.get(k) != v]


def judge(expected):
    return lambda shot: mismatches(scene_state(shot), expected)


def scene(filled=(), markers=False, crowd="there", upper="plain", lower="plain"):
    """The expected look of the scene box."""
    e = {"scene box": "shown", "crowd": crowd}
    for k in range(len(BERTHS)):
        e[f"berth {k}"] = "filled" if k in filled else "empty"
    for k in range(len(MARKERS)):
        e[f"marker {k}"] = "shown" if markers else "hidden"
    for row, look in (("upper", upper), ("lower", lower)):
        for probe, colour in LINE_LOOKS[look].items():
            e[f"{row} {probe}"] = colour
    return e


def controls(start, run, checks):
    """The expected look of the buttons and the check boxes."""
    e = {"start": start, "three": run, "five": run, "quit": "enabled"}
    e.update({name: checks.get(name, checks.get("*")) for name in CHECKS})
    return e


IDLE_CHECKS = {"*": "clear, enabled"}
BUSY_CHECKS = {"*": "clear, disabled"}


def ticks(names, able):
    c = {name: f"clear, {able}" for name in CHECKS}
    c.update({name: f"ticked, {able}" for name in names})
    return c


# ---------------------------------------------------------------------------------------
# Steps shared by the cases


def launch(server, program, case):
    app = App(server, program, case)
    title = server.xdotool("getwindowname", app.window)
    if title != TITLE:
        app.close()
        raise Failure(f"window title is {title!r}, not {TITLE!r}")
    return app


def press_start(app, expected):
    x, y, w, h = BUTTONS["start"]
    app.click(x + w // 2, y + h // 2)
    return app.wait_for("scene after スタート", judge(expected))


def press(app, name):
    x, y, w, h = BUTTONS[name]
    app.click(x + w // 2, y + h // 2)


def tick(app, name):
    x, y = CHECKS[name]
    app.click(x + 7, y + 9)


def set_speed(app, text):
    app.type_into(*SPEED_FIELD, text)


def press_quit(app, scale=1.0):
    """Clicks "終了" of a window shown at `scale`; returns the moment the click reached the
    X server."""
    x, y, w, h = BUTTONS["quit"]
    app.server.xdotool("mousemove", "--window", app.window, int((x + w / 2) * scale),
                       int((y + h / 2) * scale))
    return fake_click(app.server.display)


def quit(app, scale=1.0):
    return app.quit(lambda: press_quit(app, scale))


def fresh_scene(app):
    return press_start(app, {**scene(), **controls("enabled", "enabled", IDLE_CHECKS)})


# ---------------------------------------------------------------------------------------
# Cases


def case_title(server, program, case):
    app = launch(server, program, case)
    try:
        geometry = server.xdotool("getwindowgeometry", app.window)
        if "858x441" not in geometry:
            raise Failure(f"window geometry {geometry!r}, not 858x441")

        def title_screen(shot):
            wrong = []
            s = scene_state(shot)
            wrong += mismatches(s, {"scene box": "hidden", "start": "enabled",
                                    "quit": "enabled", "three": "hidden", "five": "hidden",
                                    **{name: "hidden" for name in CHECKS}})
            for where in ((2, 2), (855, 438), (20, 200), (400, 50), (700, 30)):
                if not is_green_back(shot.at(*where)):
                    wrong.append(f"background at {where} is {shot.at(*where)}")
            if shot.at(17, 9) != (0, 255, 255):
                wrong.append(f"title label at (17,9) is {shot.at(17, 9)}, not cyan")
            picture = set(shot.region(32, 56, 798, 372)[::97])
            if len(picture) < 100 or any(is_green_back(c) for c in
                                         (shot.at(33, 57), shot.at(829, 427))):
                wrong.append(f"title picture has {len(picture)} colours")
            label = shot.region(744, 8, 26, 14)
            if not any(is_white(c) for c in label):
                wrong.append("no white text of 速度")
            x, y, w, h = SPEED_BOX
            field = shot.region(x + 3, y + 3, 20, h - 6)
            if sum(1 for c in field if is_white(c)) < 40:
                wrong.append("the speed box is not there")
            return wrong

        app.save(app.wait_for("title screen", title_screen), "title")
        quit(app)
    finally:
        app.close()


def case_start(server, program, case):
    app = launch(server, program, case)
    try:
        before = app.wait_for("title screen", judge({"start": "enabled"}))
        shot = fresh_scene(app)
        app.save(shot, "start")
        if button_ink(before, "start") == button_ink(shot, "start"):
            raise Failure("the start button's caption did not change to 入り直し")
        for k, (left, top, w, h) in enumerate(TENTS):
            coloured = sum(1 for c in shot.region(sx(left), sy(top), px(w), px(h))
                           if not is_white(c))
            if coloured < px(w) * px(h) // 3:
                raise Failure(f"tent {k} is not drawn ({coloured} coloured pixels)")
        if not all(is_white(c) for c in shot.region(32, 400, 600, 20)):
            raise Failure("the title picture still shows under the scene box")
        quit(app)
    finally:
        app.close()


# Each group's check boxes, clicked in turn; what the number line shows after each click.
TOGGLE_STEPS = [
    ("move box alone unticks itself", "(1)", "clear", "clear", "plain"),
    ("number line", "(0)", "ticked", "clear", "number line"),
    ("move", "(1)", "ticked", "ticked", "moving"),
    ("move off hides the bar", "(1)", "ticked", "clear", "number line, no bar"),
    ("move again: tick only", "(1)", "ticked", "ticked", "moving, no bar"),
    ("number line off clears move", "(0)", "clear", "clear", "nothing"),
    ("number line again", "(0)", "ticked", "clear", "number line, no bar"),
]


def case_toggles(server, program, case):
    app = launch(server, program, case)
    try:
        fresh_scene(app)
        for group in ("Check1", "Check2"):
            row = ROW_OF[group]
            other = "lower" if row == "upper" else "upper"
            for what, index, number_line, move, look in TOGGLE_STEPS:
                tick(app, group + index)
                expected = {f"{group}(0)": f"{number_line}, enabled",
                            f"{group}(1)": f"{move}, enabled"}
                expected.update({f"{row} {p}": c for p, c in LINE_LOOKS[look].items()})
                if group == "Check2":  # the upper line stays as the first group left it
                    expected.update({f"{other} {p}": c
                                     for p, c in LINE_LOOKS["number line, no bar"].items()})
                else:
                    expected.update({f"{other} {p}": c for p, c in LINE_LOOKS["plain"].items()})
                shot = app.wait_for(f"{group}: {what}", judge(expected))
                log(f"  {group}: {what}: {look}")
                app.save(shot, f"{group}-{what.replace(' ', '-')}")
        quit(app)
    finally:
        app.close()


# The two runs: the button, the row of its number line, its check boxes, and the scene it
# leaves. The tick and bar positions of the moving number line are read while it plays.
RUNS = {
    "three": {"row": "upper", "group": "Check1",
              "after": dict(filled=set(UPPER_BERTHS), markers=True, crowd="gone")},
    "five": {"row": "lower", "group": "Check2",
             "after": dict(filled=set(LOWER_FILLED), markers=False, crowd="gone")},
}


def progress_marks(shot, row):
    """x of the red progress tick's middle in the row, or None; and whether the red
    progress bar reaches from the left end to the tick without a gap."""
    _, y = LINES[row]["left end"]
    _, bar_y = LINES[row]["bar"]
    xs = range(sx(600) - 2, sx(9840) + 3)
    red = [x for x in xs if is_red(shot.at(x, y))]
    if not red:
        return None, False
    first = red[0]
    last = first
    while last + 1 in red:
        last += 1
    middle = (first + last) // 2
    bar = all(is_red(shot.at(x, bar_y)) for x in range(sx(600), middle + 1))
    return middle, bar


def play(app, run, move, speed=" 1", during=None, label=None):
    """Runs one lesson from a fresh scene; returns the state after it and the restart."""
    spec = RUNS[run]
    row, group = spec["row"], spec["group"]
    label = label or f"{run}{'-move' if move else ''}"
    set_speed(app, speed)
    looks = {"upper": "plain", "lower": "plain"}
    ticked = []
    if move:
        tick(app, group + "(0)")
        tick(app, group + "(1)")
        ticked = [group + "(0)", group + "(1)"]
        looks[row] = "moving"
        app.wait_for("move boxes ticked", judge({**scene(upper=looks["upper"],
                                                         lower=looks["lower"]),
                                                 **controls("enabled", "enabled",
                                                            ticks(ticked, "enabled"))}))
    press(app, run)
    busy = controls("disabled", "disabled", ticks(ticked, "disabled"))
    shot = app.wait_for("controls during the run", judge(busy))
    app.save(shot, f"{label}-running")

    after = dict(spec["after"])
    if move:
        looks[row] = "moved"
    final = {**scene(**after, upper=looks["upper"], lower=looks["lower"]),
             **controls("enabled", "disabled", ticks(ticked, "enabled"))}
    seen = []
    end = time.monotonic() + DEADLINE
    while True:
        app.check_alive()
        shot = app.shot()
        state = scene_state(shot)
        if during:
            during(state)
        if move:
            x, bar = progress_marks(shot, row)
            if x is not None and (not seen or seen[-1] != x):
                seen.append(x)
                if x > sx(600) and not bar:
                    app.save(shot, f"{label}-bar-behind")
                    raise Failure(f"the progress bar does not reach the tick at x = {x}")
        wrong = mismatches(state, final)
        if not wrong:
            break
        # While it plays, only quit and the speed box are live.
        if state["quit"] != "enabled" or (state["start"] == "enabled" and
                                          state["crowd"] != "gone"):
            app.save(shot, f"{label}-unexpected")
            raise Failure("controls live during the run: " + str(
                {k: state[k] for k in ("start", "three", "five", "quit")}))
        if time.monotonic() > end:
            app.save(shot, f"{label}-timeout")
            raise Failure(f"run {label} did not end as expected: " + "; ".join(wrong))
        # A shot costs more than this wait: a run of a few seconds is seen ten times a
        # second, often enough for the progress tick's places and the clicks' bursts.
        time.sleep(0.1)
    app.save(shot, f"{label}-after")
    if move:
        log(f"  progress tick seen at x = {seen}")
        # One place per child at most, each right of the one before, the last at 9000.
        if (seen != sorted(set(seen)) or seen[-1] != sx(9000) or len(seen) < 2
                or len(seen) > 19):
            raise Failure(f"the progress tick did not advance in order to 9000 twips: {seen}")
    return state


def restart(app, run, move):
    spec = RUNS[run]
    row, group = spec["row"], spec["group"]
    ticked = [group + "(0)", group + "(1)"] if move else []
    looks = {"upper": "plain", "lower": "plain"}
    kept = {}
    if move:  # filled berths and markers stay for comparison with the next run
        looks[row] = "moved"
        kept = {k: v for k, v in spec["after"].items() if k != "crowd"}
    expected = {**scene(**kept, upper=looks["upper"], lower=looks["lower"]),
                **controls("enabled", "enabled", ticks(ticked, "enabled"))}
    shot = press_start(app, expected)
    app.save(shot, f"{run}{'-move' if move else ''}-restart")


def run_case(run, move):
    def case(server, program, case_name):
        app = launch(server, program, case_name)
        try:
            fresh_scene(app)
            play(app, run, move)
            restart(app, run, move)
            if not move:  # after the restart, the same run ends the same way again
                play(app, run, False, label=f"{run}-again")
            quit(app)
        finally:
            app.close()
    return case


def stepped_from(before):
    return lambda shot: [] if not shot.same_region(before, 16, 56, 825, 377) else [
        "the scene has not changed"]


def start_slow_run(app):
    """Starts a three-per-tent run at "100" from a fresh scene; returns once the first child
    has stepped out of the crowd and is in a one-second step pause."""
    fresh_scene(app)
    set_speed(app, "100")
    before = app.shot()
    press(app, "three")
    return app.wait_for("first step", stepped_from(before))


def quit_mid_walk(how):
    def case(server, program, case_name):
        app = launch(server, program, case_name)
        try:
            moved = start_slow_run(app)
            app.save(moved, "in-step-pause")
            if how == "button":
                took = quit(app)
            else:
                took = app.quit(lambda: send_wm_delete(server.display, app.window))
            log(f"  {how} in a step pause: exit status 0, {took:.3f} s after the request "
                f"reached the X server (target 0.3 s)")
        finally:
            app.close()
    return case


def case_disabled_clicks(server, program, case):
    """Bursts of clicks on every disabled control during each run change nothing."""
    # Clicks stop well before the run's end: one that arrived after it would meet enabled
    # controls and rightly restart the scene.
    early = {"three": "berth 4", "five": "berth 13"}
    bursts = {}

    def burst_while(run):
        def burst(state):
            if state[early[run]] == "filled":
                return
            bursts[run] = bursts.get(run, 0) + 1
            for name in ("three", "five", "start", "three", "five"):
                x, y, w, h = BUTTONS[name]
                app.click(x + w // 2, y + h // 2, repeat=3)
            for name in CHECKS:
                x, y = CHECKS[name]
                app.click(x + 7, y + 9, repeat=2)
        return burst

    results = {}
    for clicking in (False, True):
        app = launch(server, program, f"{case}-{'clicks' if clicking else 'plain'}")
        try:
            fresh_scene(app)
            for run in ("three", "five"):
                label = f"{run}-{'clicks' if clicking else 'plain'}"
                state = play(app, run, False, speed=" 5",
                             during=burst_while(run) if clicking else None, label=label)
                results.setdefault(run, []).append(state)
                restart(app, run, False)
            quit(app)
        finally:
            app.close()
    for run, (plain, clicked) in results.items():
        if not bursts.get(run):
            raise Failure(f"{run}: no burst of clicks went out during the run")
        differ = [k for k in plain if plain[k] != clicked[k]]
        if differ:
            raise Failure(f"{run}: the clicks changed {', '.join(differ)}")
        log(f"  {run}: {bursts[run]} bursts of 23 clicks; {len(plain)} probes alike with "
            "and without them")


# Texts typed into the speed box during a run at speed 100, and what the run does next:
# "ends" (a delay of 0 or less: it plays out at once), "stays" (a clamped, very long pause),
# "goes on" (a delay of 100 ms: the children keep walking).
BAD_SPEEDS = [
    ("letters", "abc", "ends"),
    ("negative", "-5", "ends"),
    ("lone plus", "+", "ends"),
    ("lone minus", "-", "ends"),
    ("lone e", "e", "ends"),
    ("empty", "", "ends"),
    ("huge exponent", "1e400", "stays"),
    ("forty digits", "1234567890" * 4, "stays"),
    ("full-width ten", "１０", "goes on"),
]


def run_goes_on_as(app, text, next_):
    """Judges what a slow run does after the speed box was given `text`: it ends, stays in
    a clamped pause, or goes on stepping."""
    final = {**scene(**RUNS["three"]["after"]), **controls("enabled", "disabled", IDLE_CHECKS)}
    what = repr(text) if len(text) < 40 else f"a text of {len(text)} characters"
    if next_ == "ends":
        app.save(app.wait_for(f"run ends after {what}", judge(final)), "ended")
        return
    typed = app.shot()
    # Bounds, not speeds: a pause of 24 days cannot end in 3 s, and 162 steps of 100 ms
    # cannot all be taken in that time either.
    time.sleep(3)
    later = app.shot()
    app.save(later, "later")
    if not mismatches(scene_state(later), final):
        raise Failure(f"after {what} the run ended at once")
    moving = not later.same_region(typed, 16, 56, 825, 377)
    if next_ == "goes on" and not moving:
        app.wait_for(f"a step after {what}", lambda s: [] if not s.same_region(
            typed, 16, 56, 825, 377) else ["scene unchanged"])


def case_bad_speeds(server, program, case):
    for name, text, next_ in BAD_SPEEDS:
        app = launch(server, program, f"{case}-{name.replace(' ', '-')}")
        try:
            start_slow_run(app)
            set_speed(app, text)
            run_goes_on_as(app, text, next_)
            try:
                took = quit(app)
            except Failure as e:
                raise Failure(f"after {text!r}: {e}") from None
            log(f"  {name} {text!r}: the run {next_}; quit ended it in {took:.3f} s")
        finally:
            app.close()


# Hostile texts pasted into the speed box, what the box then holds (at most 32,767 UTF-16
# units, a paste keeping its first units that fit), and what a run at "100" does next, as
# for BAD_SPEEDS. Texts with a lone surrogate cannot go through an X clipboard, which
# carries UTF-8: only the page takes those from here (the desktop's widget test types them).
SPEED_TEXT_MAX = 32767
TEN_MIB = 10 << 20
HOSTILE_SPEEDS = [
    ("ten MiB of digits", "7" * TEN_MIB, "7" * SPEED_TEXT_MAX, "stays"),
    ("ten, then ten MiB of letters", "10" + "x" * TEN_MIB, "10" + "x" * (SPEED_TEXT_MAX - 2),
     "goes on"),
    ("a pair cut at the limit", "1" * (SPEED_TEXT_MAX - 1) + "\U0001F600",
     "1" * (SPEED_TEXT_MAX - 1) + "\ud83d", "stays"),
    ("NUL after ten", "10\x005", "10\x005", "goes on"),
    ("NUL before ten", "\x0010", "\x0010", "ends"),
    ("right-to-left mark before ten", "\u200f10", "\u200f10", "ends"),
    ("right-to-left override after ten", "10\u202e", "10\u202e", "goes on"),
    # Not first: an X clipboard's conversion drops a byte order mark there.
    ("byte order mark after ten", "10\ufeff", "10\ufeff", "goes on"),
    ("zero-width space inside ten", "1\u200b0", "1\u200b0", "ends"),
    ("lone high surrogate before five", "\ud8005", "\ud8005", "ends"),
    ("lone low surrogate after ten", "10\udc00", "10\udc00", "goes on"),
]


def has_lone_surrogate(text):
    try:
        text.encode("utf-8")
        return False
    except UnicodeEncodeError:
        return True


def case_hostile_speeds(server, program, case):
    """Hostile texts pasted into the speed box: the box holds them as pasted, up to its
    limit; the run reads them as the reader says; "終了" ends the program with such a text
    in the box, before a run and during one."""
    pasteable = getattr(launch, "pastes_any_text", False)
    for name, text, held, next_ in HOSTILE_SPEEDS:
        if has_lone_surrogate(text) and not pasteable:
            continue
        label = f"{case}-{'-'.join(name.replace(',', '').split())}"
        long_text = len(text) > 1000
        # A long text before any run, then 終了.
        for during in ((False, True) if long_text else (True,)):
            app = launch(server, program, label + ("" if during else "-before"))
            try:
                if during:
                    start_slow_run(app)
                else:
                    fresh_scene(app)
                app.paste_into(*SPEED_FIELD, text, held)
                if during:
                    run_goes_on_as(app, held, next_)
                try:
                    took = quit(app)
                except Failure as e:
                    raise Failure(f"{name}: {e}") from None
                log(f"  {name}: held as pasted ({len(held)} units); "
                    + (f"the run {next_}; " if during else "before a run; ")
                    + f"quit ended it in {took:.3f} s")
            finally:
                app.close()


def case_typed_speed(server, program, case):
    """A typed "5" stays "5": the first child walks in steps of 50 ms, about 0.55 s, where
    a box that completed it to "50" would take 5.5 s."""
    app = launch(server, program, case)
    try:
        fresh_scene(app)
        set_speed(app, "5")  # read back through the clipboard: exactly "5"
        started = time.monotonic()
        press(app, "three")
        shot = app.wait_for("first child in its berth",
                            lambda s: [] if berth_look(s, 0) == "filled" else ["berth 0 empty"])
        took = time.monotonic() - started
        app.save(shot, "first-berth")
        log(f"  first walk at '5': berth filled {took:.2f} s after the click (11 steps of 50 ms)")
        # Bounds, not speeds: eleven pauses of 50 ms cannot end in less than 0.55 s, and
        # eleven of 500 ms cannot end in less than 5.5 s.
        if not 0.55 <= took < 5.5:
            raise Failure(f"the first walk took {took:.2f} s, not about 0.55 s")
        quit(app)
    finally:
        app.close()


def key(app, *names):
    app.keys(*names)


def read_speed(app):
    """The speed box's text, copied through the clipboard."""
    return app.read_field(*SPEED_FIELD)


def sized(w, h):
    def look(shot):
        return [] if (shot.width, shot.height) == (w, h) else [
            f"window is {shot.width}x{shot.height}, not {w}x{h}"]
    return look


def case_keys_during_run(server, program, case):
    """A presenter remote's Space and a stray digit during a run at "100" leave the speed as
    it was: the run's button gives the focus to the scene box, which takes no keys."""
    app = launch(server, program, case)
    try:
        start_slow_run(app)
        key(app, "space")
        key(app, "5")
        key(app, "Return")
        got = read_speed(app)
        if got != "100":
            raise Failure(f"keys during the run changed the speed to {got!r}")
        quit(app)
    finally:
        app.close()


# The held badge: the view's own, white on red. The page shows it over the scene's top
# right corner; the desktop where nothing of the scene ever is, the core's place
# (lesson::heldBadgePlace(), 669, 329, 150 × 42 pixels in the scene box at 100 %).
SCENE = (16, 56, 825, 377)
# In the held badge's red, left of its text, where both editions show it.
BADGE_PROBE = (16 + 669 + 2 + 3, 56 + 329 + 2 + 3)


def badge_shown(shot, at=BADGE_PROBE):
    r, g, b = shot.at(*at)
    return r > 150 and g < 80 and b < 80


def held_look(want, at=BADGE_PROBE):
    return lambda shot: [] if badge_shown(shot, at) == want else [
        "no held badge" if want else "the held badge still shows"]


def stepped_and_held(before, at=BADGE_PROBE):
    """One pass moved, and the run is held again."""
    return lambda shot: stepped_from(before)(shot) + held_look(True, at)(shot)


def still_for(app, seconds, held):
    """A bound on what can be seen, not a speed: for `seconds` no pixel of the scene moves,
    and, where the write log can be read (a page), the program writes nothing."""
    log_of = getattr(app, "writes", None)
    before = log_of() if log_of else None
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        shot = app.shot()
        if not shot.same_region(held, *SCENE):
            app.save(shot, "moved-while-held")
            wrote = f"; the program wrote {log_of()[len(before):]}" if log_of else ""
            raise Failure("the scene moved while the run was held" + wrote)
        time.sleep(0.05)
    if log_of and len(log_of()) != len(before):
        raise Failure(f"the program wrote {log_of()[len(before):]} while the run was held")


def settled(app, shot, what, at=BADGE_PROBE):
    """The held scene once its picture has come to rest. An engine may show the badge a
    frame or more before the scene's last pass (WebKit on a loaded machine: the write log
    shows nothing written after the hold); two shots 150 ms apart, more than a pass at
    "10", must agree, which a run that went on would never give."""
    end = time.monotonic() + DEADLINE
    while True:
        time.sleep(0.15)
        later = app.shot()
        if later.same_region(shot, *SCENE) and badge_shown(later, at):
            return later
        if time.monotonic() > end:
            app.save(later, "not-at-rest")
            raise Failure(f"{what}: the held scene did not come to rest")
        shot = later


def hold_case(how):
    def case(server, program, case_name):
        """Hold and step from the keyboard during a run at "10": F8 holds at once (the badge
        shows, nothing moves), F9 and Right each play one pass and hold again, P resumes;
        typed into the speed box P is a letter; F8 and Pause work there too. The program
        then ends while held."""
        at = BADGE_PROBE
        app = launch(server, program, case_name)
        try:
            fresh_scene(app)
            set_speed(app, "10")
            before = app.shot()
            press(app, "three")
            app.wait_for("first step", stepped_from(before))
            key(app, "F8")
            held = settled(app, app.wait_for("held by F8", held_look(True, at)), "held by F8", at)
            app.save(held, "held")
            still_for(app, 1.0, held)
            for name in ["F9", "Right"]:
                key(app, name)
                stepped = app.wait_for(f"one pass by {name}", stepped_and_held(held, at))
                held = settled(app, stepped, f"one pass by {name}", at)
                still_for(app, 0.5, held)
            app.save(held, "stepped")
            key(app, "p")
            going = app.wait_for("resumed by P", held_look(False, at))
            app.wait_for("the run goes on", stepped_from(going))

            app.click(*SPEED_FIELD)
            key(app, "End", "p")
            going = app.shot()
            app.wait_for("the run goes on after a typed P", stepped_from(going))
            if badge_shown(app.shot(), at):
                raise Failure("P typed into the speed box held the run")
            key(app, "F8")
            app.wait_for("held by F8 in the speed box", held_look(True, at))
            key(app, "Pause")
            going = app.wait_for("resumed by Pause", held_look(False, at))
            app.wait_for("the run goes on after Pause", stepped_from(going))
            got = read_speed(app)
            if got != "10p":
                raise Failure(f"the speed box holds {got!r}, not '10p'")

            key(app, "F8")
            app.save(app.wait_for("held before the end", held_look(True, at)), "held-at-end")
            if how == "button":
                took = quit(app)
            else:
                took = app.quit(lambda: send_wm_delete(server.display, app.window))
            log(f"  {how} while held: exit status 0, {took:.3f} s after the request")
        finally:
            app.close()
    return case


def case_keyboard_lesson(server, program, case):
    """Return on スタート starts the lesson; after a run the focus is on 入り直し, so that
    Space brings the crowd back."""
    app = launch(server, program, case)
    try:
        app.wait_for("title screen", judge({"start": "enabled"}))
        key(app, "Return")
        app.wait_for("scene after Return", judge({**scene(), **controls("enabled", "enabled",
                                                                         IDLE_CHECKS)}))
        set_speed(app, " 1")
        press(app, "three")
        app.wait_for("the run's end", judge({**scene(**RUNS["three"]["after"]),
                                             **controls("enabled", "disabled", IDLE_CHECKS)}))
        key(app, "space")
        app.save(app.wait_for("the crowd back after Space",
                              judge({**scene(), **controls("enabled", "enabled", IDLE_CHECKS)})),
                 "restarted")
        quit(app)
    finally:
        app.close()


def case_zoom_fits(server, program, case):
    """The zoom never puts 終了 off the screen, in a window or in full screen, on a
    1280 × 800 and a 1920 × 1200 screen; Escape leaves full screen."""
    # The largest step that fits each screen: 858 × 441 at 125 % is 1073 × 551, at 200 %
    # 1716 × 882.
    below = {"1280x800": (858, 441), "1920x1200": (1502, 772)}  # 100 % and 175 %
    for size, largest in (("1280x800", (1073, 551)), ("1920x1200", (1716, 882))):
        with XServer(size) as screen:
            app = launch(screen, program, f"{case}-{size}")
            try:
                app.wait_for("title screen", judge({"start": "enabled"}))
                for _ in range(8):
                    key(app, "ctrl+equal")
                app.wait_for(f"the window at the largest step on {size}", sized(*largest))
                # Keys are taken in order: Ctrl+Minus after the eight shows one step below the
                # largest only once all eight are taken, and only if none went beyond it.
                key(app, "ctrl+minus")
                app.wait_for("one step below it after Ctrl+Minus", sized(*below[size]))
                key(app, "ctrl+equal")
                app.wait_for("the largest step again", sized(*largest))
                where = screen.xdotool("getwindowgeometry", app.window)
                x, y = (int(v) for v in where.split("Position: ")[1].split()[0].split(","))
                if x < 0 or y < 0 or x + largest[0] > screen.width or y + largest[1] > screen.height:
                    raise Failure(f"the window reaches off the {size} screen: {where!r}")

                key(app, "F11")

                def inside(shot):
                    wrong = sized(screen.width, screen.height)(shot)
                    if wrong:
                        return wrong
                    w, h = shot.width, shot.height
                    edges = (shot.region(0, 1, w, 1) + shot.region(0, h - 2, w, 1) +
                             shot.region(1, 0, 1, h) + shot.region(w - 2, 0, 1, h))
                    touching = sum(1 for c in edges if not is_green_back(c))
                    return [f"{touching} pixels of the lesson on the screen's edges"] if touching else []

                app.save(app.wait_for("full screen", inside), "full-screen")
                for _ in range(3):
                    key(app, "ctrl+equal")
                # Escape is taken after the three keys: the window it gives back is still at
                # the largest step, so none of them went beyond the screen.
                app.save(app.wait_for("full screen after Ctrl+=", inside), "full-screen-zoomed")
                key(app, "Escape")
                app.wait_for("the window after Escape", sized(*largest))
                quit(app, largest[0] / 858)
            finally:
                app.close()


def case_fractional_scale(server, program, case):
    """At a display scale of 150 % the walking children leave nothing behind: after a run
    the scene is what a repaint from scratch draws."""
    with XServer("1920x1200") as screen:
        app = App(screen, program, case, env_overrides={"QT_SCALE_FACTOR": "1.5"})
        try:
            def at(x, y):
                return int(x * 1.5), int(y * 1.5)

            app.wait_for("the window at 150 %", sized(1287, 662))
            x, y, w, h = BUTTONS["start"]
            app.click(*at(x + w / 2, y + h / 2))
            app.type_into(*at(*SPEED_FIELD), " 1")
            before = app.shot()
            x, y, w, h = BUTTONS["three"]
            app.click(*at(x + w / 2, y + h / 2))
            app.wait_for("first step", lambda s: [] if not s.same_region(
                before, 24, 84, 1237, 565) else ["the scene has not changed"])
            # The run is over when スタート is live again and the run buttons are not.
            after = app.wait_for("the run's end at 150 %", lambda s: mismatches(
                {name: button_look(Scaled(s, 1.5), name) for name in ("start", "three", "five")},
                {"start": "enabled", "three": "disabled", "five": "disabled"}))
            app.save(after, "after-run")
            # Ctrl+= and Ctrl+0 have every element drawn anew.
            key(app, "ctrl+equal")
            app.wait_for("125 % of 150 %", lambda s: [] if s.width > 1500 else [
                f"window is {s.width} wide"])
            key(app, "ctrl+0")
            fresh = app.wait_for("150 % again", sized(1287, 662))
            app.save(fresh, "repainted")
            # Pure white where the repaint is, not merely light: the residue is a faint grey.
            left = [(i, j) for j in range(84, 84 + 565) for i in range(24, 24 + 1237)
                    if fresh.at(i, j) == (255, 255, 255) and after.at(i, j) != (255, 255, 255)]
            if left:
                raise Failure(f"{len(left)} pixels left behind in the scene, e.g. {left[:5]}")
            quit(app, 1.5)
        finally:
            app.close()


def case_no_display(server, program, case):
    """Without a display the program says so in one line, in the system's language, and
    ends with status 1."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LANGUAGE", "LANG")}
    env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    said = {  # the system's language: the line's beginning, unset and wrong
        "ja": ({}, "tent-lesson: ディスプレイを開けません（DISPLAY が設定されていません）",
               "tent-lesson: ディスプレイ「:1999」を開けません"),
        "en": ({"LANGUAGE": "en"}, "tent-lesson: cannot open the display (DISPLAY is not set)",
               'tent-lesson: cannot open the display ":1999"'),
    }
    for language, (extra, unset, wrong) in said.items():
        for name, display, want in (("unset", None, unset), ("wrong", ":1999", wrong)):
            run_env = dict(env, **extra, **({"DISPLAY": display} if display else {}))
            r = subprocess.run([program], env=run_env, capture_output=True, timeout=60)
            lines = r.stderr.decode(errors="replace").strip().splitlines()
            log(f"  {language}, DISPLAY {name}: status {r.returncode}, {lines}")
            if r.returncode != 1:
                raise Failure(f"{language}, DISPLAY {name}: status {r.returncode}, not 1")
            if len(lines) != 1 or not lines[0].startswith(want):
                raise Failure(f"{language}, DISPLAY {name}: printed {lines}, not {want!r}…")


def case_platform_missing(server, program, case):
    """A platform whose Qt plugin is not installed is not a missing display: the program
    passes on Qt's own reason, naming the platform, and ends with status 1."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # In English, whose line for a missing display the case looks for.
    env.update(LC_ALL="C.UTF-8", LANGUAGE="en", DISPLAY=server.env["DISPLAY"])
    # Wayland's plugin is in qt6-wayland, which the program only recommends; a made-up
    # platform has none anywhere.
    names = ["no-such-platform"]
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        names.append("wayland")
    for name in names:
        r = subprocess.run([program], env=dict(env, QT_QPA_PLATFORM=name), capture_output=True,
                           timeout=60)
        out = r.stderr.decode(errors="replace")
        log(f"  QT_QPA_PLATFORM={name}: status {r.returncode}, {out.splitlines()[:2]}")
        if r.returncode != 1:
            raise Failure(f"QT_QPA_PLATFORM={name}: status {r.returncode}, not 1")
        if not out.startswith("tent-lesson: Qt cannot start the window:\n"):
            raise Failure(f"QT_QPA_PLATFORM={name}: began otherwise: {out}")
        if "cannot open the display" in out:
            raise Failure(f"QT_QPA_PLATFORM={name}: blamed the display: {out}")
        if f'Could not find the Qt platform plugin "{name}"' not in out:
            raise Failure(f"QT_QPA_PLATFORM={name}: Qt's reason is missing: {out}")


def case_command_line(server, program, case):
    """Qt's own options change nothing: -reverse leaves every check square on the left."""
    app = App(server, program, case, args=("-reverse",))
    try:
        app.save(fresh_scene(app), "started")
        quit(app)
    finally:
        app.close()


def case_zoom(server, program, case):
    """The projector keys scale the whole window and bring it back exactly; F11 fills the
    screen, centred on green. The lesson goes on as at 100 %."""
    app = launch(server, program, case)
    try:
        before = fresh_scene(app)

        def key(*names):
            server.xdotool("key", "--window", app.window, *names)

        def sized(w, h):
            def look(shot):
                return [] if (shot.width, shot.height) == (w, h) else [
                    f"window is {shot.width}x{shot.height}, not {w}x{h}"]
            return look

        key("ctrl+equal")  # 125 %: 858 × 441 becomes 1073 × 551

        def zoomed(shot):
            wrong = sized(1073, 551)(shot)
            if wrong:
                return wrong
            if not is_white(shot.at(25, 75)):  # the scene box, now from (20, 70)
                wrong.append(f"scene box at (25, 75) is {shot.at(25, 75)}")
            if is_green_back(shot.at(405, 31)):  # the start button's middle, scaled
                wrong.append("no start button at its scaled place")
            if not is_green_back(shot.at(1070, 548)):
                wrong.append(f"the corner (1070, 548) is {shot.at(1070, 548)}, not green")
            return wrong

        app.save(app.wait_for("the window at 125 %", zoomed), "zoomed")

        key("ctrl+0")
        app.wait_for("the window at 100 %, as before", lambda shot: sized(858, 441)(shot) or (
            [] if shot.same_region(before, 16, 56, 825, 377) else ["the scene differs"]))

        key("F11")
        # 125 % is the largest step that fits 1280 × 800: the window's area is centred.
        x0, y0 = (1280 - 1073) // 2, (800 - 551) // 2

        def full_screen(shot):
            wrong = sized(1280, 800)(shot)
            if wrong:
                return wrong
            wrong = [f"{where} is {shot.at(*where)}, not green" for where in
                     ((2, 2), (1277, 797), (x0 - 3, y0 + 100)) if not is_green_back(shot.at(*where))]
            if not is_white(shot.at(x0 + 25, y0 + 75)):
                wrong.append(f"scene box at {(x0 + 25, y0 + 75)} is {shot.at(x0 + 25, y0 + 75)}")
            return wrong

        app.save(app.wait_for("full screen", full_screen), "full-screen")
        key("F11")
        app.wait_for("the window again", sized(858, 441))

        # A run started at 125 % and zoomed back while it plays ends as at 100 %.
        set_speed(app, " 1")
        key("ctrl+plus")
        app.wait_for("the window at 125 % again", sized(1073, 551))
        x, y, w, h = BUTTONS["three"]
        app.click(int((x + w / 2) * 1.25), int((y + h / 2) * 1.25))
        key("ctrl+0")
        app.wait_for("the run's end", judge({**scene(**RUNS["three"]["after"]),
                                             **controls("enabled", "disabled", IDLE_CHECKS)}))
        quit(app)
    finally:
        app.close()


# What the program says of a --problem that cannot be played, as the core words it.
NOT_PLAYED = "指定された問題は使えないので、はじめの問題にしました：テントの数が整数になりません。"
DIALOG_TITLE = "問題の設定"


def shown_windows(app):
    """The program's windows that show, by id, with their names: the lesson, a menu, a
    dialog."""
    r = app.server.run("xdotool", "search", "--onlyvisible", "--pid", str(app.proc.pid),
                       check=False)
    return {int(w): app.server.run("xdotool", "getwindowname", w, check=False)
            .stdout.decode().strip() for w in r.stdout.decode().split()}


def wait_for_window(app, what, found):
    """Polls the program's windows until found(windows) gives one's id."""
    end = time.monotonic() + DEADLINE
    while True:
        app.check_alive()
        window = found(shown_windows(app))
        if window:
            return window
        if time.monotonic() > end:
            raise Failure(f"{what} did not show: {shown_windows(app)}")
        time.sleep(0.05)


def wait_for_focus(app, window):
    """Waits until the program has given the window the keyboard, as it does a dialog it
    opens: keys typed before would go to the window beneath."""
    end = time.monotonic() + DEADLINE
    while int(app.server.xdotool("getwindowfocus")) != window:
        app.check_alive()
        if time.monotonic() > end:
            raise Failure(f"window {window} did not take the keyboard")
        time.sleep(0.05)


def titled(name, but=()):
    return lambda windows: next((w for w, n in windows.items() if n == name and w not in but),
                                None)


def save_window(app, window, state):
    """A screenshot of another window of the program, saved with the case's."""
    app.shot()  # the case's grabber, made by its first shot
    shot = app.server.grabber.grab(window)
    if shot is None:
        raise Failure(f"window {window} could not be grabbed")
    return app.save(shot, state)


def window_place(app, window):
    out = app.server.xdotool("getwindowgeometry", window)
    return out.split("Position: ")[1].split(" ")[0]


STARTED = {"scene box": "shown", **controls("enabled", "enabled", IDLE_CHECKS)}


def upper_row_disks(shot):
    """The red disks across the upper row, through their middles: a filled place shows red
    inside its blue ring (19 px across there), a leftover marker all red (25 px)."""
    widths, start = [], None
    for x in range(16, 842):
        red = x < 841 and is_red(shot.at(x, 116))
        if red and start is None:
            start = x
        elif not red and start is not None:
            widths.append(x - start)
            start = None
    return (sum(1 for w in widths if 15 <= w < 22), sum(1 for w in widths if w >= 22))


def run_captions(shot):
    return button_ink(shot, "three"), button_ink(shot, "five")


def started_captions(app, label):
    """Presses スタート on the title screen; the run buttons' captions as they show."""
    app.wait_for("the title screen", judge({"start": "enabled", "three": "hidden"}))
    press(app, "start")
    shot = app.wait_for("the scene after スタート", judge(STARTED))
    app.save(shot, label)
    return run_captions(shot)


def case_problem_setting(server, program, case):
    """The problem set in the window and on the command line. A right-click opens the menu
    and its first item 「問題の設定」; 4, 3, 6, −1 typed key by key and Enter play that
    problem in a fresh window where the last one was, whose upper run (４人ずつ) plays to its
    end. `--problem 4,3,6,-1` opens with the same captions; `--problem 3,6,5,-1`, which
    cannot be played, with the default's, the core's notice on standard error and over the
    window."""
    app = launch(server, program, case)
    try:
        default = started_captions(app, "default-started")
        server.xdotool("windowmove", app.window, 120, 90)
        place = window_place(app, app.window)
        server.xdotool("mousemove", "--window", app.window, 400, 300, "click", 3)
        menu = wait_for_window(app, "the menu", lambda ws: next(
            (w for w, n in ws.items() if w != app.window and n != DIALOG_TITLE), None))
        save_window(app, menu, "menu")
        # Its first item, 問題の設定…, a line of text below the menu's top edge. A click
        # goes where the pointer is, whether or not the menu has taken the keyboard yet.
        server.xdotool("mousemove", "--window", menu, 40, 12, "click", 1)
        dialog = wait_for_window(app, "the dialog", titled(DIALOG_TITLE))
        wait_for_focus(app, dialog)
        save_window(app, dialog, "dialog-opened")
        # The first number is selected as the dialog opens; Tab selects each next one.
        for number in ("4", "3", "6", "-1"):
            if number != "4":
                server.xdotool("key", "Tab")
            app.type(number)
        save_window(app, dialog, "dialog-typed")
        last = app.window
        server.xdotool("key", "Return")  # この問題にする
        app.window = wait_for_window(app, "the new problem's window", titled(TITLE, but=(last,)))
        if last in shown_windows(app):
            raise Failure("the last problem's window is still there")
        if window_place(app, app.window) != place:
            raise Failure(f"the new window is at {window_place(app, app.window)}, not {place}")
        chosen = started_captions(app, "chosen-started")
        if chosen[0] == default[0] or chosen[1] == default[1]:
            raise Failure("the run buttons' captions did not change with the problem")

        set_speed(app, " 1")
        before = app.shot()
        press(app, "three")
        app.save(app.wait_for("the run under way", judge(
            controls("disabled", "disabled", BUSY_CHECKS))), "chosen-running")
        # Four to a tent fill the two small tents' eight places and leave three in red.
        ended = judge(controls("enabled", "disabled", IDLE_CHECKS))
        after = app.wait_for("the run's end", lambda shot: ended(shot) or (
            [] if upper_row_disks(shot) == (8, 3) else
            [f"the upper row shows {upper_row_disks(shot)} filled places and markers"]))
        app.save(after, "chosen-after-run")
        if upper_row_disks(before) != (0, 0):
            raise Failure(f"before the run the upper row showed {upper_row_disks(before)}")
        # The Menu key opens the same menu, from the keyboard, and Escape closes it.
        app.keys("Menu")
        menu = wait_for_window(app, "the menu from the Menu key", lambda ws: next(
            (w for w, n in ws.items() if w != app.window), None))
        save_window(app, menu, "menu-by-key")
        # The menu's window goes with the key's press: its release finds no window.
        server.run("xdotool", "key", "--window", str(menu), "Escape", check=False)
        wait_for_window(app, "the menu closing", lambda ws: None if menu in ws else app.window)
        quit(app)
    finally:
        app.close()

    app = App(server, program, case, args=("--problem", "4,3,6,-1"))
    try:
        if started_captions(app, "option-started") != chosen:
            raise Failure("--problem 4,3,6,-1 does not caption the runs as the dialog's did")
        quit(app)
    finally:
        app.close()

    app = App(server, program, case, args=("--problem", "3,6,5,-1"))
    try:
        if NOT_PLAYED not in app.stderr_text():
            raise Failure("no notice on standard error" + app.stderr_tail())
        notice = wait_for_window(app, "the notice", titled(DIALOG_TITLE))
        save_window(app, notice, "notice")
        # With no window manager here, the keyboard is the lesson window's, which the case
        # focused as it came; a teacher's click on the box gives it the box.
        server.xdotool("windowfocus", "--sync", notice)
        server.xdotool("key", "Return")  # OK
        wait_for_window(app, "the notice closing",
                        lambda ws: None if notice in ws else app.window)
        if started_captions(app, "notice-started") != default:
            raise Failure("the default problem was not opened")
        quit(app)
    finally:
        app.close()


# ---------------------------------------------------------------------------------------
# The lesson in another language, as a teacher of an international school has it: the
# system's language English, or the pseudo language en-XA (every English text accented and
# 40 % longer) by the command line. The controls are found on the accessibility bus, by
# their names and boxes; their captions are judged on the window's pixels.


def pseudo_text(english):
    """The pseudo language's text of an English one, made as the build makes its
    catalogue (tools/pseudo-text.py)."""
    import importlib.util
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                        "pseudo-text.py")
    spec = importlib.util.spec_from_file_location("pseudo_text", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.pseudo(english)


# Each case: what the program is started with, and the language's text of an English one.
LANGUAGES = {
    "lesson-in-english": ({"LANGUAGE": "en"}, (), lambda english: english),
    "lesson-in-en-XA": ({}, ("--lang", "en-XA"), pseudo_text),
}
# The English texts of po/en.po; {1} is a row's number of children to a tent.
ENGLISH = {
    "title": "Using Linear Equations (Tessol)",
    "start": "Start",
    "start again": "Start again",
    "run": "{1} per tent",
    "quit": "Quit",
    "speed": "Speed",
    "scene": "Tent scene",
    "number line": "Number line, {1} per tent",
    "move": "Move, {1} per tent",
    "no catalogue": "The lesson has no language \"{1}\"",
}
ROW_NUMBERS = {"Check1": 3, "Check2": 5}
TREE_ROLES = {"push button": "button", "check box": "check box", "combo box": "combo box",
              "panel": "scene"}


def language_names(tr, started):
    """The accessible name of each control that shows, in the language: a button's is its
    caption, a check box's its caption and its row's."""
    def of(key, n=None):
        return tr(ENGLISH[key]).replace("{1}", str(n))
    names = {"start": of("start again" if started else "start"), "quit": of("quit"),
             "speed": of("speed")}
    if started:
        names.update({"three": of("run", 3), "five": of("run", 5), "scene": of("scene")})
        for group, n in ROW_NUMBERS.items():
            names.update({f"{group}(0)": of("number line", n), f"{group}(1)": of("move", n)})
    return names


def read_controls(pyatspi, application):
    """The controls that show, as AT-SPI gives them: role, name, box in window pixels,
    enabled and focused (not the parts of a combo box)."""
    from atspi_e2e import showing
    found = []
    for node, role, states in showing(pyatspi, application, TREE_ROLES,
                                      inside=lambda role: role != "combo box"):
        e = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        found.append({"role": role, "name": node.name, "box": (e.x, e.y, e.width, e.height),
                      "enabled": states.contains(pyatspi.STATE_ENABLED),
                      "focused": states.contains(pyatspi.STATE_FOCUSED), "node": node})
    return found


def name_controls(found, names):
    """The controls by the keys of `names`, and what does not match."""
    by_key, wrong = {}, []
    for key, name in names.items():
        hits = [c for c in found if c["name"] == name]
        if len(hits) != 1:
            wrong.append(f"{len(hits)} controls named {name!r} ({key})")
        else:
            by_key[key] = hits[0]
    for c in found:
        if c["name"] not in names.values() and c["role"] != "scene":
            wrong.append(f"a {c['role']} named {c['name']!r}")
    return by_key, wrong


def ink_box(shot, x0, y0, x1, y1, is_ink):
    """The smallest box (left, top, right, bottom, inclusive) holding every ink pixel of
    the rectangle, or None."""
    box = None
    for y in range(y0, y1):
        xs = [x for x in range(x0, x1) if is_ink(shot.at(x, y))]
        if xs:
            box = (min(xs), y, max(xs), y) if box is None else (
                min(box[0], xs[0]), box[1], max(box[2], xs[-1]), y)
    return box


def overlaps(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3]
            and b[1] < a[1] + a[3])


# A button's frame is 3 pixels each side (the core's fit leaves its caption the rest); the
# text, black or the grey of a disabled button, is well below its light face. A check box's
# caption starts right of its square, in white on the green.
BUTTON_FRAME = 3
CHECK_SQUARE = 14
def caption_faults(shot, controls):
    """What is wrong with the captions as the window shows them, by what is wrong: a
    caption missing, cut off at its box's edge or past it, or two boxes over each other; the
    title's text and its cyan box and 速度's text held the same way."""
    wrong = []
    boxes = {k: c["box"] for k, c in controls.items() if c["role"] != "scene"}
    for key, (x, y, w, h) in boxes.items():
        role = controls[key]["role"]
        if role == "button":
            # Inside the outline and its rounded corners. Qt cuts a caption too wide for its
            # box off 2 pixels inside the edge, in the band the core's fit leaves clear.
            ink = ink_box(shot, x + 2, y + 2, x + w - 2, y + h - 2, lambda c: sum(c) < 660)
            inside = (x + BUTTON_FRAME, y + BUTTON_FRAME, x + w - 1 - BUTTON_FRAME,
                      y + h - 1 - BUTTON_FRAME)
        elif role == "check box":
            # A few pixels on, short of the next box of the row: a caption drawn past its box
            # shows there.
            reach = min([bx for k, (bx, by, bw, bh) in boxes.items()
                         if k != key and bx > x and by < y + h and y < by + bh]
                        + [x + w + 3, shot.width])
            ink = ink_box(shot, x + CHECK_SQUARE, y, reach, y + h,
                          lambda c: not is_green_back(c))
            # A caption cut off at the box's edge ends in its last column.
            inside = (x + CHECK_SQUARE, y, x + w - 2, y + h - 1)
        else:
            continue
        if ink is None:
            wrong.append((key, f"{key}: no caption in its box {x, y, w, h}"))
        elif not (inside[0] <= ink[0] and inside[1] <= ink[1] and ink[2] <= inside[2]
                  and ink[3] <= inside[3]):
            wrong.append((key, f"{key}: caption {ink} not inside {inside}"))
    keys = sorted(boxes)
    for i, a in enumerate(keys):
        for b in keys[i + 1:]:
            if overlaps(boxes[a], boxes[b]):
                wrong.append((a, f"{a} {boxes[a]} overlaps {b} {boxes[b]}"))
    # The title: its text inside its cyan box, which ends before the start button.
    cyan = [x for x in range(shot.width) if shot.at(x, 9) == (0, 255, 255)]
    start = boxes["start"]
    if not cyan:
        wrong.append(("title", "no title label"))
    else:
        left, right = cyan[0], cyan[-1]
        if right >= start[0]:
            wrong.append(("title", f"the title's box ends at {right}, over the start button"))
        rows = [y for y in range(0, 56) if shot.at(left, y) == (0, 255, 255)]
        # Its blue, not the faint edge of a letter's smoothing.
        text = ink_box(shot, left, rows[0], right + 1, rows[-1] + 1, lambda c: c[1] < 192)
        # A descender may end in the box's last row, as the Japanese title's do.
        if text is None or not (left < text[0] and text[2] < right and rows[0] < text[1]
                                and text[3] <= rows[-1]):
            wrong.append(("title", f"the title's text {text} is not inside its box, "
                          f"{left, rows[0]} to {right, rows[-1]}: its edge is cut off"))
    # 速度: white text above the speed box, clear of the check boxes and of 終了.
    sx0, sy0, _, _ = boxes["speed"]
    left = max([bx + bw for k, (bx, by, bw, bh) in boxes.items() if bx + bw <= sx0] + [0])
    speed = ink_box(shot, left, 0, boxes["quit"][0], sy0, lambda c: min(c) > 160)
    if speed is None:
        wrong.append(("speed", "no caption above the speed box"))
    return wrong


def case_other_language(server, program, case):
    """The lesson in the case's language, played once by the mouse and once by the keyboard
    alone: both runs, each from a fresh scene. Every control named in the language, its
    caption inside its box and no box over another, at the start and after each run."""
    env, args, tr = LANGUAGES[case]
    import shutil
    import tempfile
    from atspi_e2e import Buses
    tmp = tempfile.mkdtemp(prefix="tent-language-")
    buses = Buses(server, tmp)
    try:
        import pyatspi
        for how in ("mouse", "keyboard"):
            app = App(server, program, f"{case}-{how}", args=args, named="T.+ss.+l",
                      env_overrides={**buses.env, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                                     "QT_ACCESSIBILITY": "1", "NO_AT_BRIDGE": "0", **env})
            try:
                play_in_language(app, pyatspi, tr, how, case)
            finally:
                app.close()
    finally:
        buses.close()
        shutil.rmtree(tmp, ignore_errors=True)


def application_of(pyatspi, app):
    """The program's application on the accessibility bus, by its process."""
    end = time.monotonic() + DEADLINE
    while True:
        app.check_alive()
        for a in pyatspi.Registry.getDesktop(0):
            try:
                if a is not None and a.get_process_id() == app.proc.pid:
                    return a
            except Exception:  # one that ended meanwhile
                continue
        if time.monotonic() > end:
            raise Failure("the program is not on the accessibility bus")
        time.sleep(0.1)


def play_in_language(app, pyatspi, tr, how, case):
    """Plays both runs by `how`."""
    notice = tr(ENGLISH["no catalogue"]).split("{1}")[0]
    application = application_of(pyatspi, app)
    title = app.server.xdotool("getwindowname", app.window)
    if title != tr(ENGLISH["title"]):
        raise Failure(f"the window's title is {title!r}, not {tr(ENGLISH['title'])!r}"
                      + app.stderr_tail())

    def controls_when(what, started, enabled=None, focused=None):
        """Polls the tree until the names are the screen's, and the states as asked: the
        keys of `enabled` enabled or not, the focus on `focused`."""
        names = language_names(tr, started)
        end = time.monotonic() + DEADLINE
        while True:
            app.check_alive()
            application.clear_cache()
            by_key, wrong = name_controls(read_controls(pyatspi, application), names)
            wrong += [f"{k} is {'enabled' if by_key[k]['enabled'] else 'disabled'}"
                      for k, want in (enabled or {}).items()
                      if k in by_key and by_key[k]["enabled"] != want]
            if focused and not wrong and not by_key[focused]["focused"]:
                wrong.append(f"the focus is on {[k for k, c in by_key.items() if c['focused']]}, "
                             f"not {focused}")
            if not wrong:
                return by_key
            if time.monotonic() > end:
                app.save(app.shot(), "timeout-" + what.replace(" ", "-"))
                raise Failure(f"{what}: the accessibility tree: " + "; ".join(wrong))
            time.sleep(0.1)

    def seen(what, label, controls, expected):
        """The window once it shows `expected` with every caption whole; saved."""
        def faults(shot):
            return mismatches(scene_state(shot), expected) + [
                m for _, m in caption_faults(shot, controls)]
        shot = app.wait_for(what, faults)
        app.save(shot, label)
        return shot

    def centre(key, controls):
        x, y, w, h = controls[key]["box"]
        return x + w // 2, y + h // 2

    idle = {"start": True, "three": True, "five": True, "quit": True}
    ended = {"start": True, "three": False, "five": False, "quit": True}
    controls = controls_when("the title screen", False, focused="start")
    seen("the title screen", "title", controls, {"scene box": "hidden"})
    if how == "mouse":
        app.click(*centre("start", controls))
    else:
        app.keys_to_window = False  # typed through the server, as a keyboard does
        app.keys("space")
    controls = controls_when("the scene", True, enabled=idle, focused="start")
    seen("the scene", "started", controls, scene())
    if how == "mouse":
        app.type_into(*centre("speed", controls), " 1")
    else:
        app.keys("shift+Tab")  # back from the first control to the last, the speed box
        controls_when("the speed box with the focus", True, focused="speed")
        app.keys("ctrl+a")
        app.type(" 1")
        app.keys("Tab")  # on to the first control again
        controls_when("the start button with the focus again", True, focused="start")
        text = controls["speed"]["node"][0].queryText()
        if text.getText(0, -1) != " 1":
            raise Failure(f"the speed box holds {text.getText(0, -1)!r}, not ' 1'")
    # By the focus order: 入り直し, 終了, the scene box, then the upper row's button and
    # check boxes, then the lower row's.
    order = ["start", "quit", "scene", "three", "Check1(0)", "Check1(1)", "five"]
    for run in ("three", "five"):
        if run == "five":  # from a fresh scene
            if how == "mouse":
                app.click(*centre("start", controls))
            else:
                app.keys("space")
            controls = controls_when("the scene again", True, enabled=idle, focused="start")
            app.wait_for("the children back", judge(scene()))
        if how == "mouse":
            app.click(*centre(run, controls))
        else:
            for key in order[1:order.index(run) + 1]:
                app.keys("Tab")
                controls_when(f"Tab on to {key}", True, focused=key)
            app.keys("space")
        # The focus comes back to 入り直し once the run has ended.
        controls = controls_when(f"the {run} run's end", True, enabled=ended, focused="start")
        seen(f"the {run} run's end", f"{run}-after", controls, scene(**RUNS[run]["after"]))
    if how == "mouse":
        x, y = centre("quit", controls)
        app.quit(lambda: (app.server.xdotool("mousemove", "--window", app.window, x, y),
                          fake_click(app.server.display))[1])
    else:
        app.keys("Tab")
        controls_when("終了 with the focus", True, focused="quit")
        app.quit(lambda: (app.keys("space"), time.monotonic())[1])
    if notice in app.stderr_text():
        raise Failure("the program has no catalogue of the language" + app.stderr_tail())


CASES = {
    "title": case_title,
    "start": case_start,
    "toggles": case_toggles,
    "run-three": run_case("three", False),
    "run-three-move": run_case("three", True),
    "run-five": run_case("five", False),
    "run-five-move": run_case("five", True),
    "quit-button-mid-walk": quit_mid_walk("button"),
    "close-request-mid-walk": quit_mid_walk("close request"),
    "disabled-clicks": case_disabled_clicks,
    "bad-speed-texts": case_bad_speeds,
    "hostile-speed-texts": case_hostile_speeds,
    "zoom": case_zoom,
    "typed-speed": case_typed_speed,
    "keys-during-run": case_keys_during_run,
    "keyboard-lesson": case_keyboard_lesson,
    "hold-and-step": hold_case("button"),
    "close-request-while-held": hold_case("close request"),
    "zoom-fits": case_zoom_fits,
    "fractional-scale": case_fractional_scale,
    "no-display": case_no_display,
    "platform-missing": case_platform_missing,
    "command-line": case_command_line,
    "problem-setting": case_problem_setting,
    "lesson-in-english": case_other_language,
    "lesson-in-en-XA": case_other_language,
}

if __name__ == "__main__":
    raise SystemExit(main(CASES))
