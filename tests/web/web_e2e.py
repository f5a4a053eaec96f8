#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""End-to-end cases of the web edition: the page in a browser, clicked and typed into as a
teacher would, judged by pixel probes of page screenshots.

    web_e2e.py [--engine chromium|firefox|webkit] PAGE CASE...

Every case runs in each of the three engines (chromium unless told, or $TENT_BROWSER):
headless chromium and firefox-esr through puppeteer-core, WebKitGTK's MiniBrowser through
WebKitWebDriver. Several cases given at once share one launch of the browser.

PAGE is the one file (tent-lesson.html), or the folder edition (tent-lesson/), which is then
served from the loopback address under a strict Content-Security-Policy.

The desktop's cases, probe tables and judges (tests/e2e/lesson_e2e.py) are used as they
stand: at zoom 1 the page shows the lesson at the window's 858 × 441 pixels, so a page
screenshot is probed where a window screenshot is. Here a page in a browser stands in for
the window on an X server; the cases only the page has follow the shared ones."""

import importlib.util
import json
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
os.environ.setdefault("TENT_E2E_SHOTS", os.path.join(tempfile.gettempdir(), "web-shots"))

import accessible_tree  # noqa: E402
import lesson_e2e as e2e  # noqa: E402
import xsession  # noqa: E402
from lesson_e2e import (BUTTONS, CHECKS, RUNS, controls, fresh_scene, judge,  # noqa: E402
                        mismatches, press, scene, scene_state, set_speed, sx, sy)
from xsession import DEADLINE, TITLE, Failure, is_white, log  # noqa: E402


ENGINES = ("chromium", "firefox", "webkit")


class Browser:
    """A browser behind tests/web/browser.mjs, one JSON line each way."""

    def __init__(self, engine="chromium", env=None):
        self.engine = engine
        self.proc = subprocess.Popen(["node", os.path.join(HERE, "browser.mjs"), engine],
                                     cwd=HERE, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, env=env)

    def do(self, what, **args):
        if self.proc.poll() is not None:
            raise Failure(f"the {self.engine} driver ended with status {self.proc.returncode}")
        self.proc.stdin.write(json.dumps({"do": what, **args}) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise Failure(f"the {self.engine} driver went away")
        answer = json.loads(line)
        if not answer["ok"]:
            raise Failure(f"{what}: {answer['error']}")
        return answer["value"]

    def close(self):
        if self.proc.poll() is None:
            try:
                self.do("close")
            except (Failure, OSError, ValueError):
                pass
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    # The two questions the shared cases ask of the X server, answered from the page.
    def xdotool(self, command, _window=None):
        if command == "getwindowname":
            return self.do("eval", js="document.title")
        if command == "getwindowgeometry":
            w, h = self.do("eval", js="(() => { const l = document.getElementById('lesson');"
                                      " return [l.offsetWidth, l.offsetHeight]; })()")
            return f"Geometry: {w}x{h}"
        raise Failure(f"no page counterpart of xdotool {command}")


# The viewport at which the page fits the lesson at scale 1: its 858 × 441 pixels, and below
# them the margin's row of 44-pixel tools with 6 pixels of green above and below. There the
# lesson lies at the viewport's top left, pixel for pixel as the desktop's window.
UNIT_VIEWPORT = (858, 441 + 6 + 44 + 6)


class Page(xsession.App):
    """The lesson's page, in the place of the program's window: the same seeing, waiting
    and saving, with a browser's mouse and keyboard."""

    def __init__(self, browser, url, case, width=UNIT_VIEWPORT[0], height=UNIT_VIEWPORT[1],
                 scale=1, **options):
        self.server, self.case, self.shots = browser, case, 0
        self.window = None
        self.tmp = tempfile.mkdtemp(prefix="tent-web-")
        self.url = url
        self.loaded = browser.do("open", url=url, width=width, height=height, scale=scale,
                                 **options)
        self.ended = False
        if (width, height) == UNIT_VIEWPORT and "until" not in options:
            fitted = browser.do("eval", js="TentView.layout()")
            if (fitted["scale"], fitted["left"], fitted["top"]) != (1, 0, 0):
                raise Failure(f"at {width}x{height} the lesson is fitted as {fitted}, not at "
                              "scale 1 in the top left corner")

    def shot(self):
        path = os.path.join(self.tmp, "shot.ppm")
        self.server.do("shot", path=path)
        with open(path, "rb") as f:
            return xsession.parse_ppm(f.read())

    def check_alive(self):
        errors = self.server.do("errors")
        if errors:
            raise Failure("the page reported errors: " + "; ".join(errors))
        if self.ended:
            raise Failure("the lesson has ended")

    def click(self, x, y, repeat=1):
        self.server.do("click", x=x, y=y, count=repeat)

    def type_into(self, x, y, text):
        """Clicks the field, selects all of it and types text in its place, key by key;
        the field must then hold exactly what was typed."""
        self.click(x, y)
        self.server.do("shortcut", keys=["Control", "a"])
        if text:
            self.server.do("type", text=text)
        else:
            self.server.do("press", key="Backspace")
        got = self.server.do("eval", js="document.activeElement.value")
        if got != text:
            raise Failure(f"typed {text!r} but the speed box holds {got!r}")
        self.wait_taken(f"typing {text!r}")

    def paste_into(self, x, y, text, held):
        """Clicks the field, selects all of it and pastes text in its place; the field must
        then hold `held`, and the program the same text, a lone surrogate as "?". The
        paste is the page's own event with the text on it, as a clipboard hands it over:
        a browser's real clipboard carries no lone surrogate."""
        self.click(x, y)
        self.server.do("shortcut", keys=["Control", "a"])
        # Firefox keeps a script's data off a paste event it makes; so the event is given it.
        self.server.do("eval", js="""((text) => {
          const data = new DataTransfer();
          data.setData('text/plain', text);
          const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
          Object.defineProperty(paste, 'clipboardData', { value: data });
          document.activeElement.dispatchEvent(paste);
        })(%s)""" % json.dumps(text))
        # Compared in the page: a lone surrogate would not survive the way back.
        wrong = self.server.do("eval", js="""((want) => {
          const v = document.activeElement.value;
          const units = (t) => Array.from(t, (c) => c.charCodeAt(0).toString(16));
          return v === want ? null : `${v.length} units ending ${units(v.slice(-4))}, ` +
            `not ${want.length} ending ${units(want.slice(-4))}`;
        })(%s)""" % json.dumps(held))
        if wrong:
            raise Failure(f"pasted {len(text)} characters, the field holds {wrong}")
        self.wait_taken(f"pasting {len(text)} characters")
        texts = [w for w in self.writes() if w.startswith("Combo1.Text=")]
        # The write log is the page's, kept whole: a NUL stays in it.
        program = "".join("?" if 0xD800 <= ord(c) <= 0xDFFF else c for c in held)
        if not texts or texts[-1] != "Combo1.Text=" + program:
            raise Failure(f"the program got {texts[-1][:60]!r}... for {len(held)} units"
                          if texts else "the program got no text")

    def wait_taken(self, what):
        """Waits until the program has taken all the input queued so far: it takes input
        only while it waits, so its handlers have then run up to their next wait."""
        end = time.monotonic() + DEADLINE
        while self.server.do("eval", js="TentView.pending()"):
            if time.monotonic() > end:
                raise Failure(f"the lesson did not take the input of {what}")
            time.sleep(0.01)

    def writes(self):
        return self.server.do("writes")

    def quit(self, press):
        """Ends the lesson the teacher's way; checks that the page then says so, that no
        control is left, and that nothing more is written."""
        self.check_alive()
        started = time.monotonic()
        press()
        end = started + 5
        while not self.server.do("eval", js="!document.getElementById('ended').hidden"):
            if time.monotonic() > end:
                raise Failure("the page does not say that the lesson has ended")
            time.sleep(0.01)
        took = time.monotonic() - started
        self.ended = True
        left = self.server.do("eval", js="document.querySelectorAll('button, input').length")
        if left:
            raise Failure(f"{left} controls are still on the page after the end")
        count = len(self.writes())
        time.sleep(0.5)
        if len(self.writes()) != count:
            raise Failure("the lesson went on writing after its end")
        errors = self.server.do("errors")
        if errors:
            raise Failure("the page reported errors: " + "; ".join(errors))
        return took

    def close(self):
        import shutil
        shutil.rmtree(self.tmp, ignore_errors=True)


def launch(browser, url, case):
    page = Page(browser, url, case)
    page.check_alive()
    title = browser.xdotool("getwindowname")
    if title != TITLE:
        raise Failure(f"page title is {title!r}, not {TITLE!r}")
    return page


def press_quit(page, scale=1.0):
    x, y, w, h = BUTTONS["quit"]
    page.click(int((x + w / 2) * scale), int((y + h / 2) * scale))
    return time.monotonic()


# The shared cases reach the window through these; here they reach the page.
e2e.launch = launch
launch.pastes_any_text = True
e2e.press_quit = press_quit


# ---------------------------------------------------------------------------------------
# Cases of the page alone


def chromium(browser):
    """Whether the browser is chromium, whose DevTools protocol gives what the others do not
    (forced colours, the faces that draw a node, touch emulation)."""
    return getattr(browser, "engine", "chromium") == "chromium"


def focused(page):
    """The element that has the focus by its name, a tool of the margin as "tool:ID"."""
    return page.server.do("eval", js="(() => { const a = document.activeElement;"
                                     " if (a && a.matches('#tools .tool')) return 'tool:' + a.id;"
                                     " const w = a && a.closest('[data-element]');"
                                     " if (w) return w.dataset.element;"
                                     " return a && a.closest('#credit, #tools') ?"
                                     " a.closest('#credit, #tools').id : null; })()")


def tools(page):
    """The page's own stops of Tab after the lesson's controls, in their order: the
    margin's tools that show, then the credit line's links."""
    return page.server.do("eval", js="[...[...document.querySelectorAll('#tools .tool')]"
                                     ".filter((t) => !t.hidden).map((t) => 'tool:' + t.id),"
                                     " ...[...document.querySelectorAll('#credit a[href]')]"
                                     ".map(() => 'credit')]")


def case_keyboard(browser, url, case):
    """The lesson played with the keyboard alone: the focus order of the description,
    Space on the focused control, the arrow keys stepping through the speed box's list."""
    page = launch(browser, url, case)
    try:
        if focused(page) != "Command1":
            raise Failure(f"the focus starts on {focused(page)}, not Command1")
        # On the title screen only the start button, the quit button and the speed box,
        # then the page's own tools in the margin and the credit line's link.
        if "credit" not in tools(page):
            raise Failure(f"Tab does not reach the credit line's link: {tools(page)}")
        want = ["Command2", "Combo1", *tools(page), "Command1"]
        order = []
        for _ in want:
            page.server.do("press", key="Tab")
            order.append(focused(page))
        if order != want:
            raise Failure(f"focus order on the title screen: {order}, not {want}")
        page.server.do("press", key=" ")
        page.wait_for("scene after Space on スタート",
                      judge({**scene(), **controls("enabled", "enabled", e2e.IDLE_CHECKS)}))
        order = [focused(page)]
        want = ["Command1", "Command2", "gamen", "Command3", "Check1(0)", "Check1(1)",
                "Command4", "Check2(0)", "Check2(1)", "Combo1", *tools(page), "Command1"]
        for _ in want[1:]:
            page.server.do("press", key="Tab")
            order.append(focused(page))
        if order != want:
            raise Failure(f"focus order in the scene: {order}, not {want}")
        # Shift+Tab back over the tools to the speed box; Up from "10" picks " 5", then " 1".
        for _ in range(1 + len(tools(page))):
            page.server.do("shortcut", keys=["Shift", "Tab"])
        if focused(page) != "Combo1":
            raise Failure(f"Shift+Tab from 入り直し goes back to {focused(page)}, not Combo1")
        page.server.do("press", key="ArrowUp")
        page.server.do("press", key="ArrowUp")
        page.wait_taken("two Up keys")
        got = page.server.do("eval", js="document.activeElement.value")
        if got != " 1":
            raise Failure(f"two Up keys from '10' give {got!r}, not ' 1'")
        # Tab round to Check1(0), tick it with Space, then the three-per-tent run by key.
        for _ in range(5 + len(tools(page))):
            page.server.do("press", key="Tab")
        if focused(page) != "Check1(0)":
            raise Failure(f"the focus is on {focused(page)}, not Check1(0)")
        page.server.do("press", key=" ")
        page.server.do("shortcut", keys=["Shift", "Tab"])
        page.server.do("press", key="Enter")
        final = {**scene(**RUNS["three"]["after"], upper="number line"),
                 **controls("enabled", "disabled", e2e.ticks(["Check1(0)"], "enabled"))}
        page.save(page.wait_for("the run started by Enter ends", judge(final)), "by-keyboard")
        # The focus waited on the scene box during the run and is back on 入り直し: Space
        # starts the scene anew.
        if focused(page) != "Command1":
            raise Failure(f"after the run the focus is on {focused(page)}, not Command1")
        page.server.do("press", key=" ")
        page.wait_for("the scene anew after Space on 入り直し", judge(
            {**scene(upper="number line"),
             **controls("enabled", "enabled", e2e.ticks(["Check1(0)"], "enabled"))}))
        e2e.quit(page)
    finally:
        page.close()


def tab_to(page, name, backwards=False):
    """Tab (or Shift+Tab) until the focus is on `name`, as a teacher would; the focus order
    reaches it within one round."""
    for _ in range(20):
        if focused(page) == name:
            return
        if backwards:
            page.server.do("shortcut", keys=["Shift", "Tab"])
        else:
            page.server.do("press", key="Tab")
    raise Failure(f"Tab does not reach {name}: the focus is on {focused(page)}")


def case_focus_after_run(browser, url, case):
    """The focus is never lost to the page when the control that has it goes: the run's
    button, disabled as the run starts, leaves it on the scene box; the hold or step button,
    hidden as the run ends with the focus on it, leaves it on 入り直し, from which Tab goes
    on to 終了 as it always does. All by the keyboard."""
    page = launch(browser, url, case)
    try:
        page.server.do("press", key=" ")
        page.wait_for("scene after Space on スタート",
                      judge({**scene(), **controls("enabled", "enabled", e2e.IDLE_CHECKS)}))
        for run, tool, resume in (("Command3", "tool-hold", " "), ("Command4", "tool-step", "F8")):
            # Slow enough that the run is still playing when it is held; sped up while held,
            # so that it ends soon after it goes on.
            tab_to(page, "Combo1")
            page.server.do("shortcut", keys=["Control", "a"])
            page.server.do("type", text="100")
            page.wait_taken("typing 100")
            tab_to(page, run, backwards=True)
            page.server.do("press", key="Enter")
            wait_js(page, f"the run of {run} playing",
                    "!document.getElementById('tool-hold').hidden")
            if focused(page) != "gamen":
                raise Failure(f"with {run} disabled the focus is on {focused(page)}, not gamen")
            page.server.do("press", key="F8")
            wait_js(page, "the run held", "!document.getElementById('held').hidden")
            tab_to(page, "Combo1")
            page.server.do("shortcut", keys=["Control", "a"])
            page.server.do("type", text=" 1")
            page.wait_taken("typing ' 1'")
            tab_to(page, f"tool:{tool}")
            page.server.do("press", key=resume)
            wait_js(page, f"the run of {run} over", f"!{el_js('Command1')}.disabled && "
                    "document.getElementById('tool-hold').hidden")
            got = page.server.do("eval", js=f"document.activeElement === {el_js('Command1')}")
            if not got:
                raise Failure(f"the run ended with the focus on {tool}, hidden; the focus is "
                              f"then on {focused(page)}, not Command1")
            # Moved there by the page after a key, it shows its ring.
            if not page.server.do("eval", js="document.activeElement.matches(':focus-visible')"):
                raise Failure("入り直し has the focus after the run but shows no focus ring")
            page.save(page.shot(), f"after-{run}-from-{tool}")
            page.server.do("press", key="Tab")
            if focused(page) != "Command2":
                raise Failure(f"Tab from 入り直し after the run goes to {focused(page)}, "
                              "not Command2")
            page.server.do("shortcut", keys=["Shift", "Tab"])
            page.server.do("press", key=" ")
            page.wait_for("the scene anew after Space on 入り直し",
                          judge({**scene(), **controls("enabled", "enabled", e2e.IDLE_CHECKS)}))
        e2e.quit(page)
    finally:
        page.close()


TYPED = ["0.5", " 1", "1 0", "2.5", "12abc", "１０", "1e400", "-5", ""]


def case_typed_speeds(browser, url, case):
    """Every keystroke into the speed box reaches the lesson as the field's whole text, and
    the field keeps exactly what was typed; the drop-down offers the seven entries; a speed
    typed during a walk takes effect."""
    page = launch(browser, url, case)
    try:
        fresh_scene(page)
        x, y = e2e.SPEED_FIELD
        for text in TYPED:
            before = len(page.writes())
            page.type_into(x, y, text)
            texts = [w for w in page.writes()[before:] if w.startswith("Combo1.Text=")]
            if not texts or texts[-1] != "Combo1.Text=" + text:
                raise Failure(f"typing {text!r} wrote {texts}")
        # The drop-down offers the seven entries; a click on one puts it in the field.
        bx, by, bw, bh = e2e.SPEED_BOX
        page.click(bx + bw - 6, by + bh // 2)
        entries = page.server.do("eval", js="""[...document.querySelectorAll('.combo li')]
          .filter((li) => li.offsetParent !== null).map((li) => {
            const r = li.getBoundingClientRect();
            return [li.textContent, Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];
          })""")
        if [e[0] for e in entries] != [" 1", " 5", "10", "20", "50", "80", "100"]:
            raise Failure(f"the drop-down shows {[e[0] for e in entries]}")
        page.save(page.shot(), "drop-down")
        before = len(page.writes())
        page.click(entries[1][1], entries[1][2])
        page.wait_taken("picking ' 5'")
        got = page.server.do("eval", js="document.querySelector('.combo input').value")
        if got != " 5" or page.writes()[before:] != ["Combo1.Text= 5"]:
            raise Failure(f"picking ' 5' gave the field {got!r} and the writes "
                          f"{page.writes()[before:]}")
        # Up and Down step from the text shown, by the same rule as the desktop's box.
        for typed, key, stepped in (("10", "ArrowDown", "20"), ("30", "ArrowDown", "50"),
                                    ("30", "ArrowUp", "20"), ("1 0", "ArrowDown", "20"),
                                    ("abc", "ArrowDown", " 1"), ("100", "ArrowDown", "100"),
                                    (" 1", "ArrowUp", " 1")):
            page.type_into(x, y, typed)
            page.server.do("press", key=key)
            page.wait_taken(f"{key} from {typed!r}")
            got = page.server.do("eval", js="document.querySelector('.combo input').value")
            if got != stepped:
                raise Failure(f"{key} from {typed!r} gives {got!r}, not {stepped!r}")
        set_speed(page, "100")
        before = page.shot()
        press(page, "three")
        page.wait_for("first step", e2e.stepped_from(before))
        set_speed(page, "0.5")
        final = {**scene(**RUNS["three"]["after"]),
                 **controls("enabled", "disabled", e2e.IDLE_CHECKS)}
        page.save(page.wait_for("run sped up by a typed speed", judge(final), deadline=30),
                  "sped-up")
        got = page.server.do("eval", js="document.querySelector('.combo input').value")
        if got != "0.5":
            raise Failure(f"the speed box shows {got!r} after the run, not '0.5'")
        e2e.quit(page)
    finally:
        page.close()


def field_is(page, want):
    """Whether the speed box holds exactly `want`, compared in the page, unit by unit."""
    return page.server.do("eval", js="document.querySelector('.combo input').value === %s"
                          % json.dumps(want))


def case_speed_box_input(browser, url, case):
    """What reaches the speed box stays as it came, and only the program's own texts are
    written into it: text inserted unit by unit, as an input method commits it, a lone
    surrogate included; nothing of an input method's composition (its text, Up, Down and
    Enter) reaches the program before the commit; typing stops at the box's limit."""
    page = launch(browser, url, case)
    try:
        fresh_scene(page)
        x, y = e2e.SPEED_FIELD

        def texts():
            return [w for w in page.writes() if w.startswith("Combo1.Text=")]

        def insert(*parts):
            page.server.do("eval", js="(%s).forEach((t) => document.execCommand("
                                      "'insertText', false, t))" % json.dumps(list(parts)))
            page.wait_taken(f"inserting {parts!r}")

        # A lone surrogate, then a 5: the field keeps both as they came, the program gets
        # "?5", and nothing is written back.
        page.click(x, y)
        page.server.do("shortcut", keys=["Control", "a"])
        insert("\ud800", "5")
        if not field_is(page, "\ud8005") or texts()[-1] != "Combo1.Text=?5":
            units = page.server.do("eval", js="Array.from(document.querySelector("
                                              "'.combo input').value, (c) => c.charCodeAt(0))")
            raise Failure(f"a lone surrogate and 5 became {units} in the field, "
                          f"{texts()[-1]!r} in the program")

        # A composition from "1": its text, Up, Down and Enter are the input method's.
        page.type_into(x, y, "1")
        count = len(texts())
        composed = page.server.do("eval", js="""(() => {
          const f = document.querySelector('.combo input');
          const key = (key, extra = {}) => {
            const e = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true,
                                                     ...extra });
            if (extra.keyCode) Object.defineProperty(e, 'keyCode', { get: () => extra.keyCode });
            f.dispatchEvent(e);
            return e.defaultPrevented;
          };
          f.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
          f.setRangeText('０', f.value.length, f.value.length, 'end');
          f.dispatchEvent(new InputEvent('input', { isComposing: true, data: '０',
                                                    inputType: 'insertCompositionText' }));
          const taken = [key('ArrowDown', { isComposing: true }),
                         key('ArrowUp', { keyCode: 229 }),
                         key('Enter', { isComposing: true })];
          return [TentView.pending(), taken, f.value];
        })()""")
        if composed != [0, [False, False, False], "1０"]:
            raise Failure(f"during a composition: [input queued, keys taken, field] = {composed}")
        if len(texts()) != count:
            raise Failure(f"the composition reached the program: {texts()[count:]}")
        # The commit, told by compositionend and then an input event, reaches it once.
        page.server.do("eval", js="""(() => {
          const f = document.querySelector('.combo input');
          f.dispatchEvent(new CompositionEvent('compositionend', { data: '０' }));
          f.dispatchEvent(new InputEvent('input', { data: '０', inputType: 'insertText' }));
        })()""")
        page.wait_taken("the commit")
        if texts()[count:] != ["Combo1.Text=1０"]:
            raise Failure(f"the commit wrote {texts()[count:]}")
        # Down then steps from "1０", which reads as 10, and the program writes "20" back.
        page.server.do("press", key="ArrowDown")
        page.wait_taken("Down")
        if not field_is(page, "20"):
            raise Failure("Down after the commit did not give 20")

        # A full box takes no more typing.
        full = "9" * e2e.SPEED_TEXT_MAX
        page.paste_into(x, y, full, full)
        page.server.do("press", key="End")
        page.server.do("type", text="5")
        page.wait_taken("typing into a full box")
        if not field_is(page, full) or texts()[-1] != "Combo1.Text=" + full:
            raise Failure("a full box took a typed 5")
        e2e.quit(page)
    finally:
        page.close()


FIT_JS = """(() => {
  const box = (n) => { const r = n.getBoundingClientRect();
                       return [r.left, r.top, r.right, r.bottom]; };
  const shown = (n) => n.offsetParent !== null || getComputedStyle(n).position === 'fixed';
  const margin = [...document.querySelectorAll('#tools .tool, #credit')].filter(shown)
    .map((n) => [n.id || n.className, box(n)]);
  const e = document.scrollingElement;
  return { layout: TentView.layout(), lesson: box(document.getElementById('lesson')), margin,
           viewport: [innerWidth, innerHeight], scroll: [scrollX, scrollY],
           scrollSize: [e.scrollWidth, e.scrollHeight],
           zoom: window.visualViewport ? visualViewport.scale : 1 };
})()"""


def fit_mismatches(page, shot=None, one_row=True):
    """How the page's fit is wrong: the whole lesson within the viewport at the scale it
    claims, the largest the margin as laid out leaves (with one_row),
    nothing scrolled or zoomed out, the tools and the credit inside the viewport and off
    the lesson, and in a screenshot the title label's cyan at its scaled place."""
    f = page.server.do("eval", js=FIT_JS)
    W, H = f["viewport"]
    s, (l, t, r, b) = f["layout"]["scale"], f["lesson"]
    wrong = []
    if not (-0.5 <= l and -0.5 <= t and r <= W + 0.5 and b <= H + 0.5):
        wrong.append(f"the lesson {f['lesson']} is not inside the {W}x{H} viewport")
    if abs((r - l) - 858 * s) > 1 or abs((b - t) - 441 * s) > 1:
        wrong.append(f"the lesson is {r - l:.1f}x{b - t:.1f}, not 858x441 at scale {s}")
    # The margin as laid out, whose room the lesson takes all of but the gaps: below the
    # lesson, the rows of the 44-pixel tools (one, where the lesson is wide enough for them
    # all) with the credit beside them, as tall as the credit where that is the taller, or
    # with the credit under them where it has no column of 200 pixels beside them (the fit's
    # narrowest); beside the lesson, the tools' column, and the credit below.
    tools = [m for name, m in f["margin"] if name != "credit"]
    credit = [m for name, m in f["margin"] if name == "credit"]
    if one_row and tools and credit:
        (cl, ct, cr, cb), gap = credit[0], 6
        tools_bottom = max(mb for _, _, _, mb in tools)
        tools_height = tools_bottom - min(mt for _, mt, _, _ in tools)
        if f["layout"]["layout"] == "below":
            row_width = sum(mr - ml for ml, _, mr, _ in tools) + gap * (len(tools) - 1)
            if tools_height > 44.5 and row_width <= r - l - 2 * gap + 0.5:
                wrong.append(f"the tools take {tools_height:.0f} pixels, in a row of "
                             f"{row_width:.0f} under a lesson {r - l:.0f} wide")
            under = ct >= tools_bottom - 0.5
            if under and row_width + 3 * gap + 200 <= r - l + 0.5:
                wrong.append(f"the credit is under the tools, with {r - l - row_width:.0f} "
                             "pixels beside them")
            row = (tools_height + gap + cb - ct) if under else max(tools_height, cb - ct)
            least = min(W / 858, (H - row - 2 * gap) / 441)
        else:
            least = min((W - max(mr for _, _, mr, _ in tools) + r - gap) / 858,
                        (H - (cb - ct) - 2 * gap) / 441)
        # To a pixel: the fit measures its margin in whole pixels, the boxes are fractional.
        if s < least - 1 / 441:
            wrong.append(f"scale {s} is less than the margin leaves, {least}")
    for name, (ml, mt, mr, mb) in f["margin"]:
        if ml < -0.5 or mt < -0.5 or mr > W + 0.5 or mb > H + 0.5:
            wrong.append(f"{name} {[ml, mt, mr, mb]} leaves the viewport")
        if ml < r - 0.5 and mr > l + 0.5 and mt < b - 0.5 and mb > t + 0.5:
            wrong.append(f"{name} {[ml, mt, mr, mb]} lies over the lesson {f['lesson']}")
    if f["scroll"] != [0, 0] or f["scrollSize"][0] > W or f["scrollSize"][1] > H:
        wrong.append(f"the page scrolls: at {f['scroll']}, {f['scrollSize']} in {W}x{H}")
    if f["zoom"] != 1:
        wrong.append(f"the browser zoomed the page to {f['zoom']}")
    if shot is not None:
        d = shot.width / W  # device pixels per CSS pixel
        x, y = int((l + 18 * s) * d), int((t + 10 * s) * d)
        r_, g_, b_ = shot.at(x, y)  # cyan, or near it on an edge smoothed at a small scale
        if not (r_ < 100 and g_ > 150 and b_ > 120):
            wrong.append(f"no title label's cyan at ({x},{y}): {shot.at(x, y)}")
    return wrong, f


def rect_of(page, selector):
    return page.server.do("eval", js=f"""(() => {{
      const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();
      return [r.left, r.top, r.width, r.height]; }})()""")


def centre_of(page, selector):
    x, y, w, h = rect_of(page, selector)
    return int(x + w / 2), int(y + h / 2)


def full_screen_state(page):
    return page.server.do("eval", js="""(() => {
      const b = document.getElementById('full-screen');
      return [!!(document.fullscreenElement || document.webkitFullscreenElement),
              b.getAttribute('aria-label')]; })()""")


def wait_full_screen(page, want):
    """Waits for the page to be in full screen (or out of it), named for what the tool does
    next, and fitted again."""
    name = "全画面表示を終了" if want else "全画面表示"
    end = time.monotonic() + DEADLINE
    while full_screen_state(page) != [want, name]:
        if time.monotonic() > end:
            raise Failure(f"full screen {'not entered' if want else 'not left'}: "
                          f"{full_screen_state(page)}")
        time.sleep(0.05)


# The standard full-screen API taken away, leaving WebKit's prefixed one; and that too.
PREFIXED_FULL_SCREEN = """
  delete Element.prototype.requestFullscreen; delete Document.prototype.exitFullscreen;
  Object.defineProperty(Document.prototype, 'fullscreenElement', { get: () => undefined });"""
NO_FULL_SCREEN = """
  delete Element.prototype.webkitRequestFullscreen;
  delete Element.prototype.webkitRequestFullScreen;"""


def case_full_screen(browser, url, case):
    """The lesson fits a 1280 x 800 viewport at the largest scale, centred on green with the
    margin below; the full-screen tool enters full screen and leaves it, fitting anew
    (without the credit); the browser's F11 and a lone "f" are left to the browser; a screen
    of twice the pixel density shows every line crisp."""
    page = Page(browser, url, case, width=1280, height=800)
    try:
        scale = min(1280 / 858, (800 - UNIT_VIEWPORT[1] + 441) / 441)
        wrong, f = fit_mismatches(page, page.shot())
        if f["layout"]["scale"] != scale:
            wrong.append(f"scale {f['layout']['scale']}, not {scale}")
        if wrong:
            raise Failure("; ".join(wrong))
        page.save(page.shot(), "fitted")
        for key in ("F11", "f"):
            page.server.do("press", key=key)
        if full_screen_state(page)[0]:
            raise Failure("a key put the page in full screen")
        page.click(*centre_of(page, "#full-screen"))
        wait_full_screen(page, True)
        wrong, f = fit_mismatches(page, page.shot())
        if any(name == "credit" for name, _ in f["margin"]):
            wrong.append("the credit shows in full screen")
        if wrong:
            raise Failure("in full screen: " + "; ".join(wrong))
        page.save(page.shot(), "full-screen")
        page.click(*centre_of(page, "#full-screen"))
        wait_full_screen(page, False)
        # The window comes back to its size, and the lesson is fitted to it, a frame or more
        # after the page is told (WebKit on a loaded machine): what shows is waited for.
        end = time.monotonic() + DEADLINE
        while True:
            wrong, f = fit_mismatches(page, page.shot())
            if not wrong:
                break
            if time.monotonic() > end:
                raise Failure("after full screen: " + "; ".join(wrong))
            time.sleep(0.05)
    finally:
        page.close()
    # Where only WebKit's prefixed form is there, the tool uses it; where neither is (as in
    # iPhone Safari), there is no tool, and the lesson fits without it.
    # WebKit's driver runs no script before a page's; Firefox has no prefixed form, so that
    # with the standard one taken away it has none.
    for prelude, tool in ((PREFIXED_FULL_SCREEN, browser.engine != "firefox"),
                          (PREFIXED_FULL_SCREEN + NO_FULL_SCREEN, False)):
        if browser.engine == "webkit":
            log("  the full-screen API taken away: not in webkit, which runs no script first")
            break
        page = Page(browser, url, case, width=1280, height=800, prelude=prelude)
        try:
            if ("tool:full-screen" in tools(page)) != tool:
                raise Failure(f"{'with' if tool else 'without'} a full-screen API the tools "
                              f"are {tools(page)}")
            if tool:
                page.click(*centre_of(page, "#full-screen"))
                wait_full_screen(page, True)
                page.click(*centre_of(page, "#full-screen"))
                wait_full_screen(page, False)
            wrong, _ = fit_mismatches(page, page.shot())
            if wrong:
                raise Failure("; ".join(wrong))
            if page.server.do("errors"):
                raise Failure("the page reported errors: " + "; ".join(page.server.do("errors")))
        finally:
            page.close()
    page = Page(browser, url, case, scale=2)
    try:
        fresh_scene_at(page, 2)
        shot = page.shot()
        page.save(shot, "density-2")
        # The blue ring of berth 0, 3 pixels wide, is 6 device pixels of pure blue at its
        # leftmost point; the title label's cyan has no blurred edge at its left.
        left, top = e2e.BERTHS[0]
        x, y = 2 * sx(left), 2 * sy(top) + 25
        ring = [shot.at(x + i, y) for i in range(1, 5)]
        if not all(c == (0, 0, 255) for c in ring):
            raise Failure(f"berth 0's ring at twice the density is {ring}")
        edge = [shot.at(2 * 16 + i, 2 * 12) for i in range(0, 3)]
        if not all(c == (0, 255, 255) for c in edge):
            raise Failure(f"the title label's left edge is blurred: {edge}")
    finally:
        page.close()


# Classroom devices, in CSS pixels of the viewport: a tablet's browser in both orientations,
# a Chromebook's and a projector's with a touch screen, a phone, and a desktop browser
# zoomed to 150 % of a 1280 x 720 window and to 200 % of a 1366 x 768 one.
DEVICES = {  # name: width, height, device pixels per CSS pixel, mobile browser
    "ipad-landscape": (1024, 768, 2, True),
    "ipad-portrait": (810, 1080, 2, True),
    "ipad-air": (1180, 820, 2, True),
    "chromebook": (1366, 768, 1, False),
    "projector": (1280, 720, 1, False),
    "phone": (390, 844, 3, True),
    "zoom-150": (853, 480, 1.5, False),
    "zoom-200": (683, 384, 2, False),
}


# Viewports from the smallest phone up to a 4K screen, both ways round; the page refits as
# the one viewport changes, with its one tool and with five.
FIT_SIZES = [(320, 480), (480, 320), (320, 568), (568, 320), (390, 844), (844, 390),
             (800, 600), (1024, 600), (1280, 800), (1920, 1080), (1080, 1920), (3840, 2160),
             UNIT_VIEWPORT]


def case_fit_sizes(browser, url, case):
    """At every viewport size the whole lesson shows at the largest scale the margin
    leaves, nothing scrolls, and the tools and the credit stay off the lesson; resizing
    refits, and so does a margin with more tools."""
    page = launch(browser, url, case)
    try:
        scales = {}
        for extra in (0, 4):
            if extra:
                page.server.do("eval", js=f"""(() => {{
                  for (let k = 0; k < {extra}; ++k) {{
                    const b = document.createElement('button');
                    b.className = 'tool'; b.textContent = k;
                    document.getElementById('tools').append(b);
                  }}
                  dispatchEvent(new Event('resize'));
                }})()""")
            for width, height in FIT_SIZES:
                page.server.do("viewport", width=width, height=height)
                wait_js(page, f"the refit to {width}x{height}",
                        f"TentView.layout().viewport.join() === '{width},{height}'")
                shot = page.shot()
                wrong, f = fit_mismatches(page, shot, one_row=not extra)
                if wrong:
                    page.save(shot, f"misfit-{width}x{height}-{extra}")
                    raise Failure(f"{width}x{height} with {1 + extra} tools: " + "; ".join(wrong))
                scales[(width, height, extra)] = (f["layout"]["scale"], f["layout"]["layout"])
                if (width, height) in ((320, 480), (844, 390), (1080, 1920)):
                    page.save(shot, f"{width}x{height}-{1 + extra}-tools")
        log("  scales: " + ", ".join(f"{w}x{h}{'+4' if e else ''} {s:.3f} {m}"
                                     for (w, h, e), (s, m) in scales.items()))
        if scales[(*UNIT_VIEWPORT, 0)][0] != 1:
            raise Failure(f"back at {UNIT_VIEWPORT} the scale is {scales[(*UNIT_VIEWPORT, 0)]}")
    finally:
        page.close()


def wait_js(page, what, js, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not page.server.do("eval", js=js):
        if time.monotonic() > end:
            page.save(page.shot(), "timeout-" + what.replace(" ", "-"))
            raise Failure(f"{what}: not so after {deadline:.0f} s")
        time.sleep(0.03)


def el_js(name):
    return f"document.querySelector('[data-element=\"{name}\"]')"


def case_device(browser, url, case):
    """The lesson on one classroom device, by taps alone: the whole lesson fitted without
    scrolling, start, the check boxes, the speed from the drop-down (the focus stays out of
    the text field, the entries and the arrow's area big enough for a finger), both runs
    and the restart, a tap into the field for typing, full screen in and out, and 終了."""
    name = case.removeprefix("device-")
    width, height, density, mobile = DEVICES[name]
    page = Page(browser, url, case, width=width, height=height, scale=density, touch=True,
                mobile=mobile)
    try:
        shot = page.shot()
        wrong, fit = fit_mismatches(page, shot)
        if wrong:
            page.save(shot, "misfit")
            raise Failure("; ".join(wrong))
        log(f"  {width}x{height}: scale {fit['layout']['scale']:.3f}, margin "
            f"{fit['layout']['layout']}")
        page.save(shot, "title")
        if page.server.do("eval", js="""(() => {
              const m = document.querySelector('meta[name=viewport]').content;
              return /user-scalable\\s*=\\s*no|maximum-scale/.test(m) ||
                     getComputedStyle(document.documentElement).touchAction !== 'manipulation';
            })()"""):
            raise Failure("pinching is barred, or a tap waits for a double tap")
        tap = lambda selector: page.server.do("tap", x=centre_of(page, selector)[0],
                                              y=centre_of(page, selector)[1])

        tap("[data-element=Command1]")
        wait_js(page, "the scene after tapping スタート", f"!{el_js('gamen')}.hidden")
        for box in ("Check1(0)", "Check1(1)", "Check2(0)"):
            tap(f'[data-element="{box}"] input')
            wait_js(page, f"{box} ticked by a tap", f"{el_js(box)}.querySelector('input').checked")
            page.wait_taken(f"tapping {box}")

        # The speed from the list: ▼ opens it, an entry picks it, and the focus stays
        # where it was.
        before = focused(page)
        tap("[data-element=Combo1] .drop")
        wait_js(page, "the list open after tapping ▼",
                "!document.querySelector('.combo .list').hidden")
        after_drop = focused(page)
        entries = page.server.do("eval", js="""[...document.querySelectorAll('.combo li')]
          .map((li) => { const r = li.getBoundingClientRect();
                         return [li.textContent, r.left, r.top, r.width, r.height]; })""")
        page.save(page.shot(), "list")
        small = [e for e in entries if e[4] < 44 - 0.01]
        if small:
            raise Failure(f"list entries under 44 CSS pixels tall: {small}")
        out = [e for e in entries if e[1] < 0 or e[2] < 0 or e[1] + e[3] > width or
               e[2] + e[4] > height]
        if out:
            raise Failure(f"list entries outside the viewport: {out}")
        count = len(page.writes())
        page.server.do("tap", x=int(entries[0][1] + entries[0][3] / 2),
                       y=int(entries[0][2] + entries[0][4] / 2))
        page.wait_taken("tapping the entry ' 1'")
        wait_js(page, "the list closed after picking",
                "document.querySelector('.combo .list').hidden")
        after_entry = focused(page)
        picked = [w for w in page.writes()[count:] if w.startswith("Combo1.")]
        if picked != ["Combo1.Text= 1"]:
            raise Failure(f"one tap on ' 1' wrote {picked}")
        log(f"  focus: {before} before ▼, {after_drop} after it, {after_entry} after an entry")
        if after_drop != before or after_entry != before or page.server.do(
                "eval", js="document.activeElement === document.querySelector('.combo input')"):
            raise Failure(f"the focus moved: {before} before ▼, {after_drop} after it, "
                          f"{after_entry} after an entry")

        # The arrow's area for a finger: 44 CSS pixels square, a tap in it beside the arrow
        # opens the list and a second closes it. The tap goes where the area is farthest
        # from anything else, as a browser's touch adjustment moves a tap near a control.
        area = page.server.do("eval", js="""(() => {
          const a = document.querySelector('.drop-area'), d = document.querySelector('.drop');
          const r = a.getBoundingClientRect(), q = d.getBoundingClientRect();
          const free = [], taken = [];
          for (let y = Math.ceil(r.top); y < r.bottom; y += 2)
            for (let x = Math.ceil(r.left); x < r.right; x += 2)
              (document.elementFromPoint(x, y) === a &&
               !(x >= q.left - 1 && x <= q.right + 1 && y >= q.top - 1 && y <= q.bottom + 1)
                ? free : taken).push([x, y]);
          let best = [null, null], room = -1;
          for (const [x, y] of free) {
            const near = Math.min(x - r.left, r.right - x, y - r.top, r.bottom - y,
              ...taken.map(([u, v]) => Math.hypot(u - x, v - y)));
            if (near > room) { room = near; best = [x, y]; }
          }
          return [r.width, r.height, ...best];
        })()""")
        if area[0] < 44 - 0.01 or area[1] < 44 - 0.01 or area[2] is None:
            raise Failure(f"the arrow's area for a finger is {area}")
        for shown in (True, False):
            page.server.do("tap", x=int(area[2]), y=int(area[3]))
            wait_js(page, f"the list {'open' if shown else 'closed'} by a tap beside ▼",
                    f"document.querySelector('.combo .list').hidden === {str(not shown).lower()}")

        for run, other in (("Command3", "Command4"), ("Command4", "Command3")):
            tap(f"[data-element={run}]")
            wait_js(page, f"the run of {run} over", f"{el_js(run)}.disabled && "
                    f"!{el_js('Command1')}.disabled")
            page.save(page.shot(), f"after-{run}")
            tap("[data-element=Command1]")
            wait_js(page, "the scene anew after 入り直し", f"!{el_js(other)}.disabled")
            page.wait_taken("tapping 入り直し")

        # Only a tap on the field itself focuses it, for typing.
        tap("[data-element=Combo1] input")
        wait_js(page, "the field focused by a tap on it",
                "document.activeElement === document.querySelector('.combo input')")

        tap("#full-screen")
        wait_full_screen(page, True)
        wrong, _ = fit_mismatches(page, page.shot())
        if wrong:
            raise Failure("in full screen: " + "; ".join(wrong))
        page.save(page.shot(), "full-screen")
        tap("#full-screen")
        wait_full_screen(page, False)
        page.quit(lambda: tap("[data-element=Command2]"))
    finally:
        page.close()


def fresh_scene_at(page, scale):
    x, y, w, h = BUTTONS["start"]
    page.click(x + w // 2, y + h // 2)
    page.wait_for("scene at twice the density", lambda shot: [] if is_white(
        shot.at(scale * 20, scale * 60)) else ["no scene"])


def ring_runs(shot, box):
    """The focus ring around a box (left, top, width, height in pixels), side by side: how
    many pixels of black and then of white lie outward of each edge, at the edge's middle."""
    left, top, width, height = box
    right, bottom = left + width - 1, top + height - 1
    mid_x, mid_y = left + width // 2, top + height // 2
    sides = {"left": ((left - 1, mid_y), (-1, 0)), "right": ((right + 1, mid_y), (1, 0)),
             "top": ((mid_x, top - 1), (0, -1)), "bottom": ((mid_x, bottom + 1), (0, 1))}
    runs = {}
    for side, ((x, y), (dx, dy)) in sides.items():
        counts = []
        for kind in (lambda c: max(c) < 60, lambda c: min(c) > 200):
            n = 0
            while 0 <= x < shot.width and 0 <= y < shot.height and kind(shot.at(x, y)):
                n, x, y = n + 1, x + dx, y + dy
            counts.append(n)
        runs[side] = tuple(counts)
    return runs


def control_box(page, selector):
    """A box in whole pixels, each edge where the engine snaps it: a box of a fractional
    width (a link in a line of text) would end a pixel short, inside itself, were its left
    edge and its width rounded each on its own."""
    x, y, w, h = rect_of(page, selector)
    return round(x), round(y), round(x + w) - round(x), round(y + h) - round(y)


def case_focus_ring(browser, url, case):
    """The keyboard's focus ring, as the desktop's: 2 pixels of black inside 1 of white,
    outside the edge of every control that takes the focus (each button, each check box
    round its square and caption, the speed box, the page's tools, the scene box while a
    run holds the focus); in forced colours one ring of the system's highlight, and a
    ticked check box unlike a clear one. The credit line's link has the ring too."""
    page = launch(browser, url, case)
    try:
        seen = {}

        def measure(name, selector):
            # The ring is drawn a frame or more after the focus moves (WebKit on a loaded
            # machine): what shows is waited for.
            end = time.monotonic() + DEADLINE
            while True:
                shot = page.shot()
                runs = ring_runs(shot, control_box(page, selector))
                seen[name] = runs
                bad = {side: r for side, r in runs.items() if r[0] != 2 or r[1] < 1}
                if not bad:
                    return
                if time.monotonic() > end:
                    page.save(shot, f"ring-{name}")
                    raise Failure(f"the ring round {name} is {runs}, not 2 black and 1 white")
                time.sleep(0.05)

        page.server.do("press", key="Space")
        page.wait_for("the scene after Space", judge(scene()))
        page.server.do("shortcut", keys=["Shift", "Tab"])
        page.server.do("press", key="Tab")
        order = ["Command1", "Command2", "gamen", "Command3", "Check1(0)", "Check1(1)",
                 "Command4", "Check2(0)", "Check2(1)", "Combo1", *tools(page)]
        for k, name in enumerate(order):
            if k:
                page.server.do("press", key="Tab")
            if focused(page) != name:
                raise Failure(f"Tab reached {focused(page)}, not {name}")
            if name == "gamen":
                continue  # only while a run holds the focus: below
            if name.startswith("tool:"):
                selector = f"#{name[5:]}"
            elif name == "credit":
                selector = "#credit a"
            else:
                selector = f'[data-element="{name}"]'
            measure(name, selector)
        page.save(page.shot(), "ring-tools")
        # A run by the keyboard: the focus waits on the scene box, ringed.
        for _ in range(order.index("Command3") + 1):
            page.server.do("press", key="Tab")
        if focused(page) != "Command3":
            raise Failure(f"Tab came round to {focused(page)}, not Command3")
        page.server.do("press", key="Space")
        wait_js(page, "the focus on the scene box during the run",
                "document.activeElement === document.querySelector('[data-element=gamen]')")
        measure("gamen (during a run)", "[data-element=gamen]")
        page.save(page.shot(), "ring-scene")
        log("  rings (black, white) left/right/top/bottom: " + "; ".join(
            f"{n} " + " ".join(f"{a}+{b}" for a, b in r.values()) for n, r in seen.items()))
        e2e.quit(page)
    finally:
        page.close()

    # Forced colours, light and dark: tick the first number-line box, ring the move box.
    # Only chromium's DevTools protocol puts a page in forced colours.
    for scheme in ("light", "dark") if chromium(browser) else ():
        page = launch(browser, url, case)
        try:
            page.server.do("cdp", method="Emulation.setEmulatedMedia", params={
                "media": "", "features": [{"name": "forced-colors", "value": "active"},
                                          {"name": "prefers-color-scheme", "value": scheme}]})
            page.click(*centre_of(page, "[data-element=Command1]"))
            wait_js(page, "the scene after スタート", f"!{el_js('gamen')}.hidden")
            x, y = CHECKS["Check1(0)"]
            page.click(x + 7, y + 9)
            page.wait_taken("ticking Check1(0)")
            wait_js(page, "Check1(0) ticked",
                    "document.querySelector('[data-element=\"Check1(0)\"] input').checked")
            page.server.do("press", key="Tab")  # on to the move box, ringed
            shot = page.shot()
            page.save(shot, f"forced-colours-{scheme}")
            squares = {}
            for name in ("Check1(0)", "Check1(1)"):
                bx, by, bw, bh = control_box(page, f'[data-element="{name}"] input')
                squares[name] = [shot.at(bx + bw // 2 + d, by + bh // 2 + d) for d in (-3, 0, 3)]
            ticked, clear = squares["Check1(0)"], squares["Check1(1)"]
            if max(abs(a - b) for p, q in zip(ticked, clear) for a, b in zip(p, q)) < 100:
                raise Failure(f"in {scheme} forced colours a ticked box {ticked} looks as a "
                              f"clear one {clear}")
            # One ring of one colour, 3 pixels wide, where the box meets the ground.
            bx, by, bw, bh = control_box(page, '[data-element="Check1(1)"]')
            widths = {}
            for side, (px_, py_, dx, dy) in {"left": (bx - 1, by + bh // 2, -1, 0),
                                             "right": (bx + bw, by + bh // 2, 1, 0),
                                             "bottom": (bx + bw // 2, by + bh, 0, 1)}.items():
                colour, n = shot.at(px_, py_), 0
                while shot.at(px_ + n * dx, py_ + n * dy) == colour:
                    n += 1
                widths[side] = (n, colour)
            if any(n != 3 for n, _ in widths.values()) or len({c for _, c in widths.values()}) != 1:
                raise Failure(f"in {scheme} forced colours the ring is {widths}")
            log(f"  forced colours, {scheme}: ticked {ticked[1]}, clear {clear[1]}, ring {widths}")
            e2e.quit(page)
        finally:
            page.close()


def case_one_file(browser, url, case):
    """The one file needs nothing from outside itself: every address it loads is inside
    it (data:, blob:), and it makes no request at all beyond opening itself."""
    page = launch(browser, url, case)
    try:
        fresh_scene(page)
        loaded = page.server.do("eval", js="performance.getEntriesByType('resource')"
                                           ".map(e => e.name)")
        outside = [u for u in loaded if not u.startswith(("data:", "blob:"))]
        if outside:
            raise Failure(f"the page loaded {outside}")
        # It declares a policy of its own that allows its inline scripts and style by their
        # hashes alone, and it met no refusal of it (reports kept from the start, where the
        # engine keeps them).
        policy = page.server.do("eval", js="document.querySelector("
                                           "'meta[http-equiv=Content-Security-Policy]')?.content")
        loose = [w for w in ("'unsafe-inline'", "'unsafe-eval'", "*") if w in (policy or "")]
        if not policy or loose or "default-src 'none'" not in policy:
            raise Failure(f"the one file's policy is {policy!r}")
        refused = page.server.do("eval", js="""new Promise((resolve) => {
          if (!window.ReportingObserver) return resolve([]);
          const seen = [];
          const o = new ReportingObserver((reports) => seen.push(...reports),
                                          { types: ['csp-violation'], buffered: true });
          o.observe();
          setTimeout(() => resolve([...seen, ...o.takeRecords()].map(
            (r) => `${r.body.effectiveDirective} ${r.body.blockedURL}`)), 200);
        })""")
        if refused:
            raise Failure(f"the one file's own policy refused {refused}")
        e2e.quit(page)
        page.save(page.shot(), "ended")
        # A reload starts the lesson anew, on its title screen.
        page.server.do("reload")
        page.ended = False
        page.save(page.wait_for("the title screen after a reload", judge(
            {"scene box": "hidden", "start": "enabled", "quit": "enabled", "three": "hidden",
             "five": "hidden"})), "reloaded")
        if page.writes()[:1] != ["Form1.Caption=" + TITLE]:
            raise Failure(f"the reloaded lesson began with {page.writes()[:1]}")
    finally:
        page.close()
    if browser.engine == "webkit":
        log("  a refused compile while parsing: not in webkit, whose driver runs no script "
            "before a page's")
        return
    # A browser that will not compile the program while the page is parsed (a size limit
    # on its main thread) still starts the lesson, a moment later.
    page = Page(browser, url, f"{case}-compiled-later", prelude=(
        "WebAssembly.Module = function () { throw new RangeError('too large here'); };"))
    try:
        page.check_alive()
        fresh_scene(page)
    finally:
        page.close()


def case_captions_fit(browser, url, case):
    """In the face the page uses, every caption lies inside its control and every AutoSize
    label, "・・・" included, inside the box the description gives it: for the example, and
    for problems of other numbers, from their addresses (nine tents, the most children, the
    widest tents)."""
    for problem in (None, "2,7,3,-2", "3,9,4,0", "6,0,7,-4"):
        page = launch(browser, problem_url(url, problem) if problem else url, case)
        try:
            if problem:
                page.click(*centre_of(page, "[data-element=Command1]"))
                wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden")
                page.save(page.shot(), f"scene-{problem}")
            else:
                fresh_scene(page)
            captions_fit_on(page, problem or "the example")
            e2e.quit(page)
        finally:
            page.close()


def captions_fit_on(page, problem):
    """Every caption of the page as it stands inside its control, every label inside its box,
    in the face the page uses and in the shipped subset."""
    report = page.server.do("eval", js="""(() => {
      const out = [];
      for (const n of document.querySelectorAll('[data-element]')) {
        const c = n.matches('.check') ? n.querySelector('span') : n;
        if (n.matches('.button, .check') && c.scrollWidth > c.clientWidth)
          out.push(`${n.dataset.element}: caption ${c.scrollWidth} > ${c.clientWidth}`);
      }
      for (const info of TentView.elements()) {
        if (info.kind !== 'Label') continue;
        const id = info.id;
        const r = TentView.labelBox(id);
        if (r.width > info.box.width || r.height > info.box.height)
          out.push(`${info.name}(${info.index}): ${r.width}x${r.height} over ` +
                   `${info.box.width}x${info.box.height}`);
      }
      return out;
    })()""")
    if report:
        raise Failure(f"{problem}: " + "; ".join(report))
    # The first face of the page's list that is there: one that draws the text at
    # another width than the fallbacks alone do.
    face = page.server.do("eval", js="""(() => {
      const c = document.createElement('canvas').getContext('2d');
      const width = (f) => { c.font = f; return c.measureText('速度・・・スタートa1').width; };
      for (const f of ['ＭＳ Ｐゴシック', 'IPAPGothic', 'Tent Lesson Gothic'])
        if (width(`20px "${f}", monospace`) !== width('20px monospace') ||
            width(`20px "${f}", serif`) !== width('20px serif')) return f;
      return null;
    })()""")
    boxes = page.server.do("eval", js="""TentView.elements().filter((i) => i.kind === 'Label')
      .map((i) => { const r = TentView.labelBox(i.id);
                    return `${i.name}${i.index >= 0 ? `(${i.index})` : ''} ` +
                           `${r.width}x${r.height} in ${i.box.width}x${i.box.height}`; })""")
    log(f"  {problem}: captions fit, in the face {face!r}: " + ", ".join(boxes))
    # Where neither the lesson's face nor IPAPGothic is installed, the page's own subset
    # draws the captions: they must fit in it too.
    subset = page.server.do("eval", js="""(async () => {
      await document.fonts.load('37px "Tent Lesson Gothic"', '・');
      return TentView.elements().filter((i) => i.kind === 'Label').map((i) => {
        const m = TentView.measure(i, '"Tent Lesson Gothic"');
        return [`${i.name}(${i.index})`, m.width, m.height, i.box.width, i.box.height];
      });
    })()""")
    over = [f"{n}: {w}x{h} over {bw}x{bh}" for n, w, h, bw, bh in subset
            if w > bw or h > bh]
    if over:
        raise Failure(f"{problem}, in the shipped subset: " + "; ".join(over))
    log("  and in the shipped subset: " + ", ".join(f"{n} {w}x{h}" for n, w, h, *_ in subset))


# The fonts a browser may find, besides the page's own: this machine's (IPAPGothic), none
# with Japanese (DejaVu alone, as where neither the lesson's face nor IPAPGothic is), and
# Noto CJK alone (as on a Chromebook; chromium would take it for the lesson's faces if asked
# for them by family). The face that draws the captions in each.
FONT_SETS = {  # name: font folders (None: the machine's own fontconfig), face of captions
    "system": (None, "IPAPGothic"),
    "own": (["/usr/share/fonts/truetype/dejavu"], "Tent Lesson Gothic"),
    "noto": (["/usr/share/fonts/opentype/noto"], "Tent Lesson Gothic"),
}


def fontconfig_env(name):
    """The environment of a browser that sees only the fonts of the named set."""
    dirs = FONT_SETS[name][0]
    if dirs is None:
        return None
    tmp = tempfile.mkdtemp(prefix="tent-fonts-")
    path = os.path.join(tmp, "fonts.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                + "".join(f"  <dir>{d}</dir>\n" for d in dirs)
                + f"  <cachedir>{tmp}/cache</cachedir>\n</fontconfig>\n")
    return dict(os.environ, FONTCONFIG_FILE=path)


def case_fonts(browser, url, case):
    """With only the fonts of one set: every AutoSize label's box is its text's size, no
    caption leaves its control or its described box, and every caption, 入り直し among
    them, is drawn in one face."""
    name = case.removeprefix("fonts-")
    want_face = FONT_SETS[name][1]
    page = launch(browser, url, case)
    try:
        page.save(fresh_scene(page), "scene")
        report = page.server.do("eval", js="""(() => {
          const out = [], sizes = [];
          for (const info of TentView.elements()) {
            if (info.kind !== 'Label') continue;
            const g = document.querySelector(`[data-element="${info.name}` +
                                             `${info.index >= 0 ? `(${info.index})` : ''}"]`);
            const r = g.querySelector('rect').getBBox(), t = g.querySelector('text');
            const text = t.getComputedTextLength(), tb = t.getBBox();
            sizes.push(`${g.dataset.element} ${r.width}x${r.height} for ${text.toFixed(1)}`);
            if (info.autoSize && (Math.abs(r.width - text) > 1 || r.width < text))
              out.push(`${g.dataset.element}: box ${r.width} wide for ${text.toFixed(1)} of text`);
            if (r.width > info.box.width || r.height > info.box.height)
              out.push(`${g.dataset.element}: ${r.width}x${r.height} over the described ` +
                       `${info.box.width}x${info.box.height}`);
            if (tb.x + tb.width > Math.max(r.width, info.box.width) + 0.5 ||
                tb.y < -0.5 || tb.y + tb.height > Math.max(r.height, info.box.height) + 1)
              out.push(`${g.dataset.element}: text ${tb.width.toFixed(1)}x${tb.height.toFixed(1)}` +
                       ` leaves its ${r.width}x${r.height} box`);
          }
          for (const n of document.querySelectorAll('.button, .check')) {
            const c = n.matches('.check') ? n.querySelector('span') : n;
            if (c.scrollWidth > c.clientWidth)
              out.push(`${n.dataset.element}: caption ${c.scrollWidth} > ${c.clientWidth}`);
          }
          return { out, sizes };
        })()""")
        log("  labels: " + ", ".join(report["sizes"]))
        if report["out"]:
            raise Failure("; ".join(report["out"]))
        captions = page.server.do("eval", js="""[
          ...[...document.querySelectorAll('.button[data-element]')].map((n) =>
            `.button[data-element="${n.dataset.element}"]`),
          ...[...document.querySelectorAll('.check[data-element]')].map((n) =>
            `.check[data-element="${n.dataset.element}"] span`),
          ...[...document.querySelectorAll('g[data-element]')].map((n) =>
            `g[data-element="${n.dataset.element}"] text`), '#credit', '#credit a']""")
        if not chromium(browser):
            log("  (the faces that draw each caption are known to chromium's DevTools alone)")
            e2e.quit(page)
            return
        faces = {}
        for method in ("DOM.enable", "CSS.enable"):
            page.server.do("cdp", method=method)
        document = page.server.do("cdp", method="DOM.getDocument")["root"]["nodeId"]
        for selector in captions:
            node = page.server.do("cdp", method="DOM.querySelector",
                                  params={"nodeId": document, "selector": selector})["nodeId"]
            used = page.server.do("cdp", method="CSS.getPlatformFontsForNode",
                                  params={"nodeId": node})["fonts"]
            faces[selector] = [u["familyName"] for u in used]
        other = {k: v for k, v in faces.items() if v != [want_face]}
        if other:
            raise Failure(f"captions not drawn in {want_face} alone: {other}")
        log(f"  every caption, 入り直し among them, and the credit in {want_face} alone")
        e2e.quit(page)
    finally:
        page.close()


# What a strict school web server may send: nothing inline, no eval, every file from the
# page's own origin (pictures and fonts also as data: and blob: addresses).
STRICT_POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
                 "img-src 'self' data: blob:; font-src 'self' data:")

# Served under a policy as the first script of the page's head: every violation the page
# meets becomes an error of the page, which fails the case.
WATCH = """document.addEventListener('securitypolicyviolation', (e) => {
  const what = `Content-Security-Policy: ${e.effectiveDirective} refused ` +
               `${e.blockedURI || 'an inline text'} (${e.sourceFile}:${e.lineNumber})`;
  setTimeout(() => { throw new Error(what); });
});
"""
# Loaded at the end as a file of the page's own origin: whether eval runs there.
PROBE = """try { new Function('return 1'); window.tentEvaluated = true; }
catch (e) { window.tentEvaluated = false; }
"""


class Served:
    """The folder edition from a web server of the test's own on the loopback address, with
    `policy` as its Content-Security-Policy header where one is given."""

    folders = {}  # the folder each address serves

    def __init__(self, folder, policy=None):
        import functools
        import http.server
        import threading

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def end_headers(self):
                if policy:
                    self.send_header("Content-Security-Policy", policy)
                super().end_headers()

            def do_GET(self):
                path = self.path.split("?")[0]
                if policy and path in ("/", "/index.html", "/csp-watch.js", "/csp-probe.js"):
                    if path.startswith("/csp-"):
                        body, kind = WATCH if "watch" in path else PROBE, "text/javascript"
                    else:
                        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
                            body = f.read().replace(
                                "<head>", '<head>\n<script src="csp-watch.js"></script>', 1)
                        kind = "text/html; charset=utf-8"
                    data = body.encode("utf-8")
                    self.send_response(200)
                    self.send_header("Content-Type", kind)
                    self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    self.wfile.write(data)
                    return
                super().do_GET()

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html?writes"
        Served.folders[self.url] = folder

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def folder_of(url):
    """The folder edition built beside the page at `url`, or the one it is served from."""
    if url in Served.folders:
        return Served.folders[url]
    return os.path.join(os.path.dirname(url.split("://", 1)[1].split("?")[0]), "tent-lesson")


def case_folder(browser, url, case, policy=None):
    """The folder edition, from a web server of the test's own on the loopback address:
    the same lesson, its program, styles and font loaded as files of the folder (its
    pictures are the program's, never fetched);
    under a strict policy too, which then refuses an inline style and eval."""
    served = Served(folder_of(url), policy)
    try:
        page = launch(browser, served.url, case)
        try:
            page.save(fresh_scene(page), "served")
            loaded = page.server.do("eval", js="performance.getEntriesByType('resource')"
                                               ".map(e => e.name.split('/').pop())")
            for wanted in ("tent-lesson.wasm", "style.css"):
                if wanted not in loaded:
                    raise Failure(f"{wanted} was not loaded from the folder: {loaded}")
            # The scene's pictures are the program's, made into addresses by the page.
            fetched = [n for n in loaded if n.endswith(".svg") and n != "icon.svg"]
            if fetched:
                raise Failure(f"pictures were fetched from the folder: {fetched}")
            # The font is fetched only where IPAPGothic is not installed; it is there.
            for path in ("fonts/tent-lesson-gothic.woff2", "fonts/LICENCE.txt"):
                if not page.server.do("eval", js=f"fetch('{path}').then((r) => r.ok)"):
                    raise Failure(f"the folder has no {path}")
            e2e.quit(page)
            if policy:
                refused_under(page)
        finally:
            page.close()
    finally:
        served.close()


def refused_under(page):
    """The policy is in force and watched: eval and an inline style are refused, and each
    refusal is reported as an error of the page."""
    got = page.server.do("eval", js="""new Promise((resolve) => {
      const style = document.createElement('style');
      style.textContent = '#credit { color: rgb(255, 0, 0) }';
      document.head.append(style);
      const probe = document.createElement('script');
      probe.src = 'csp-probe.js';
      probe.onload = () => resolve(
        [window.tentEvaluated, getComputedStyle(document.getElementById('credit')).color]);
      document.head.append(probe);
    })""")
    if got[0] or got[1] == "rgb(255, 0, 0)":
        raise Failure(f"the policy let eval run or an inline style apply: {got}")
    end = time.monotonic() + DEADLINE
    while True:
        errors = page.server.do("errors")
        if len([e for e in errors if "Content-Security-Policy" in e]) >= 2:
            break
        if time.monotonic() > end:
            raise Failure(f"the refusals were not reported: {errors}")
        time.sleep(0.05)
    log("  under the policy: eval and an inline style refused, and reported")


HELP_WANTED = ("3x + 6 = 5x − 2", "x = 4", "Ctrl+0", "F11", "F8", "F9", "Tab", "バージョン",
               "MIT ライセンス", "Permission is hereby granted", "fast_float", "Emscripten",
               "Rich Felker", "IPAフォントライセンスv1.0")


def tool_box(page, selector):
    return page.server.do("eval", js=f"""(() => {{
      const r = document.querySelector('{selector}').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height]; }})()""")


def wait_eval(page, what, js, deadline=DEADLINE):
    """Polls a page expression until it is true; returns its value."""
    end = time.monotonic() + deadline
    while True:
        got = page.server.do("eval", js=js)
        if got:
            return got
        if time.monotonic() > end:
            raise Failure(f"{what}: still {got!r}")
        time.sleep(0.05)


def ipa_licence(url):
    """The IPA Font License as the build cut it from the font package's copyright file
    for the folder's fonts/LICENCE.txt, after the lines that say what the subset is."""
    with open(os.path.join(folder_of(url), "fonts", "LICENCE.txt"), encoding="utf-8") as f:
        return f.read().split("under this licence:", 1)[1]


def case_help(browser, url, case):
    """The help opens from the margin's ヘルプ button by a tap and by the keyboard, and from
    the credit line, in a dialog over the page that carries the lesson's use, the keys, the
    version, the licence and every notice of the page (the IPA font licence in full);
    Escape or 閉じる close it, the focus goes back where it was, and the lesson is as it
    was."""
    page = launch(browser, url, case)
    try:
        # A finger.
        try:
            page.server.do("cdp", method="Emulation.setTouchEmulationEnabled",
                           params={"enabled": True, "maxTouchPoints": 5})

            def tap(x, y):
                page.server.do("eval", js="document.addEventListener('pointerdown', (e) => "
                                          "{ window.tentPointer = e.pointerType; }, { once: true })")
                page.server.do("tap", x=x, y=y)
                if page.server.do("eval", js="window.tentPointer") != "touch":
                    raise Failure("the tap did not come as a touch")
        except Failure:
            # An engine without chromium's protocol: a click stands in for the finger.
            def tap(x, y):
                page.click(int(x), int(y))
        fresh_scene(page)
        x, y, w, h = tool_box(page, "#help-button")
        if w < 44 or h < 44:
            raise Failure(f"the help button is {w}x{h} CSS pixels, under 44x44")
        if y < 441 and x < 858:
            raise Failure(f"the help button at {x},{y} lies over the lesson")
        name = page.server.do("eval", js="document.getElementById('help-button').textContent")
        if name.strip() != "ヘルプ":
            raise Failure(f"the help button is named {name!r}")
        before = page.shot()
        open_js = "document.getElementById('about').open"

        tap(x + w / 2, y + h / 2)
        wait_eval(page, "the help after a tap on ヘルプ", open_js)
        text = page.server.do("eval", js="document.getElementById('about').innerText")
        missing = [t for t in HELP_WANTED if t not in text]
        if missing:
            raise Failure(f"the help lacks {missing}")
        flat = "".join(text.split())
        if "".join(ipa_licence(url).split()) not in flat:
            raise Failure("the help does not carry the IPA Font License in full")
        page.save(page.shot(), "help-open")
        page.server.do("press", key="Escape")
        wait_eval(page, "the help closed by Escape", f"!{open_js}")
        if focused(page) != "tool:help-button":
            raise Failure(f"after Escape the focus is on {focused(page)}, not the help button")

        # By the keyboard: Tab round to the button, Enter, then 閉じる with Space.
        page.server.do("press", key="Tab")
        page.server.do("shortcut", keys=["Shift", "Tab"])
        if focused(page) != "tool:help-button":
            raise Failure(f"Shift+Tab from 入り直し goes to {focused(page)}, not the help")
        page.server.do("press", key="Enter")
        wait_eval(page, "the help after Enter on ヘルプ", open_js)
        page.server.do("press", key="PageDown")  # its text scrolls by key
        wait_eval(page, "the help's text scrolled by PageDown",
                  "document.getElementById('about-content').scrollTop > 0")
        page.server.do("shortcut", keys=["Shift", "Tab"])
        got = page.server.do("eval", js="document.activeElement.id")
        if got != "about-close":
            raise Failure(f"Shift+Tab in the help goes to {got!r}, not 閉じる")
        page.server.do("press", key=" ")
        wait_eval(page, "the help closed by 閉じる", f"!{open_js}")
        if focused(page) != "tool:help-button":
            raise Failure(f"after 閉じる the focus is on {focused(page)}, not the help button")

        # The credit line opens it at the font's licence.
        x, y, w, h = tool_box(page, "#credit a")
        page.click(int(x + w / 2), int(y + h / 2))
        wait_eval(page, "the help from the credit line", open_js)
        wait_eval(page, "the font's licence in view", """(() => {
          const c = document.getElementById('about-content').getBoundingClientRect();
          const f = document.getElementById('about-font').getBoundingClientRect();
          return f.top >= c.top - 1 && f.top < c.bottom; })()""")
        page.save(page.shot(), "help-font-licence")
        page.server.do("press", key="Escape")
        wait_eval(page, "the help closed", f"!{open_js}")
        # The scene and every control as they were (the focus ring has moved to ヘルプ), once
        # the browser has drawn again what the dialog covered. WebKit draws that part of a
        # picture anew, rounding its edges a little otherwise: a channel may differ by a few
        # steps, no more.
        page.wait_for("the lesson as it was before the help", lambda after: [] if (
            after.same_region(before, 16, 56, 825, 377, tolerance=8)
            and scene_state(after) == scene_state(before)) else ["the lesson differs"])
        e2e.quit(page)
    finally:
        page.close()


# The browser's roles as the accessibility table names them.
WEB_ROLES = {web: role for role, (web, _) in accessible_tree.ROLES.items() if web}


def web_tree(page):
    """The nodes of the browser's accessibility tree that have a role of the table."""
    found = []
    for n in page.server.do("axtree"):
        role = WEB_ROLES.get(n["role"])
        if role is None:
            continue
        s = n["states"]
        states = {name for name, on in (("disabled", s.get("disabled") is True),
                                        ("checked", s.get("checked") == "true")) if on}
        found.append({"role": role, "name": n["name"], "description": n["description"],
                      "states": frozenset(states)})
    return found


# The accessibility case in each language the page speaks: Japanese as the page opens, the
# others asked for with ?lang=.
ACCESSIBILITY_LANGUAGES = {"accessibility": "ja", "accessibility-in-english": "en",
                           "accessibility-in-en-XA": "en-XA"}


def page_landmarks(page):
    """What a screen reader meets outside the lesson's controls at load: the headings (role,
    level, name), the credit line's text and its link, and the nodes with a status bar's
    role."""
    nodes = page.server.do("axtree")
    kids = {}
    for n in nodes:
        kids.setdefault(n["parent"], []).append(n)

    def text(n):
        own = n["name"] if n["role"] in ("StaticText", "link") else ""
        return own or "".join(text(k) for k in kids.get(n["id"], []))

    footer = next((n for n in nodes if n["role"] == "contentinfo"), None)
    return {
        "headings": [(n["states"].get("level"), n["name"]) for n in nodes
                     if n["role"] == "heading"],
        "credit": text(footer) if footer else None,
        "links": [k["name"] for k in kids.get(footer["id"], []) if k["role"] == "link"]
        if footer else [],
        "status": [n["role"] for n in nodes if n["role"] == "status"],
    }


def combo_state(page):
    return page.server.do("eval", js="""(() => {
      const f = document.querySelector('[role=combobox]');
      const list = document.getElementById(f.getAttribute('aria-controls'));
      const active = document.getElementById(f.getAttribute('aria-activedescendant'));
      return { expanded: f.getAttribute('aria-expanded'), shown: !list.hidden,
               active: active && active.parentNode === list ? active.textContent : null,
               text: f.value };
    })()""")


def record_said(page):
    """Keeps every text the live region is given, in the page's `said`: each text put in,
    from the observer's records, so that two texts given in one task are both kept (the
    region's text when the observer is called would keep only the last)."""
    page.server.do("eval", js="""(() => { window.said = [];
      const region = document.getElementById('announcer');
      new MutationObserver((records) => {
        for (const r of records) {
          if (r.type === 'characterData') said.push(r.target.data);
          for (const n of r.addedNodes) said.push(n.textContent);
        }
      }).observe(region, { childList: true, characterData: true, subtree: true }); })()""")


def case_accessibility(browser, url, case):
    """What a screen reader is given, read from the browser's accessibility tree on the four
    screens of the table; what the live region says as the run plays and after 終了; the
    speed box as a combo box whose open list follows Up and Down. In the case's language
    (ACCESSIBILITY_LANGUAGES): the table's, the live region's and the credit's texts in it."""
    language = ACCESSIBILITY_LANGUAGES[case]
    page = Page(browser, url if language == "ja" else
                f"{url}{'&' if '?' in url else '?'}lang={language}", case)
    try:
        page.check_alive()
        title = browser.xdotool("getwindowname")
        if title != accessible_tree.TITLE(language):
            raise Failure(f"page title is {title!r}, not {accessible_tree.TITLE(language)!r}")
        record_said(page)
        # At load a screen reader reads the page: the lesson's one heading of the first
        # level, the credit in the page's language, and no empty live region taken for a
        # status bar.
        got = page_landmarks(page)
        log(f"  at load: {got}")
        want = {"headings": [(1, accessible_tree.HEADING(language))],
                "credit": accessible_tree.CREDIT(language),
                "links": [accessible_tree.CREDIT_LINK(language)], "status": []}
        if got != want:
            raise Failure(f"at load the page gives {got}, not {want}")
        accessible_tree.walk_screens(page, "web", lambda: web_tree(page), log, DEADLINE,
                                     language=language)
        # What the lesson says is in a polite live region, read whole.
        live = [n["states"] for n in page.server.do("axtree") if n["states"].get("live")]
        if not any(s["live"] == "polite" and s.get("atomic") is True for s in live):
            raise Failure(f"no polite live region, read whole, in the tree: {live}")
        # What the live region holds after each task of the page: the scene's coming, the
        # run's start, each tent that fills, and the end, which tells of the leftover
        # children.
        said = page.server.do("eval", js="said")
        want = [t(language) for t in [accessible_tree.SAID_SHOWN, *accessible_tree.SAID_THREE]]
        if said != want:
            raise Failure(f"the live region said {said}, not {want}")
        log("  the live region said: " + " / ".join(said))
        # The list opens on the entry for the text, and its active entry follows the keys.
        page.type_into(*e2e.SPEED_FIELD, "30")
        # Down from "30" picks "50", the entry the list opened on; the open list stays open.
        steps = [("Alt+Down", None, "true", "50", "30"),
                 ("ArrowDown", "ArrowDown", "true", "50", "50"),
                 ("ArrowDown", "ArrowDown", "true", "80", "80"),
                 ("ArrowUp", "ArrowUp", "true", "50", "50"),
                 ("Escape", "Escape", "false", None, "50")]
        for what, key, expanded, active, text in steps:
            if key:
                page.server.do("press", key=key)
            else:
                page.server.do("shortcut", keys=["Alt", "ArrowDown"])
            page.wait_taken(what)
            end = time.monotonic() + DEADLINE
            while True:
                got = combo_state(page)
                if (got["expanded"], got["active"], got["shown"], got["text"]) == (
                        expanded, active, expanded == "true", text):
                    break
                if time.monotonic() > end:
                    raise Failure(f"after {what} the speed box is {got}, not expanded "
                                  f"{expanded} on {active!r} with {text!r}")
                time.sleep(0.02)
            if what == "Alt+Down":
                page.save(page.shot(), "list-open")
                tree = page.server.do("axtree")
                listbox = [n for n in tree if n["role"] == "listbox"]
                # The speed list's entries (the language tool has options of its own).
                options = [(n["name"], n["states"].get("selected")) for n in tree
                           if n["role"] == "option" and listbox
                           and n["parent"] == listbox[0]["id"]]
                speeds = accessible_tree.SPEEDS(language)
                if (not listbox or listbox[0]["name"] != speeds or [o[0] for o in options]
                        != [" 1", " 5", "10", "20", "50", "80", "100"] or
                        [o[0] for o in options if o[1]] != ["50"]):
                    raise Failure(f"the open list is {listbox[:1]} with {options}")
        e2e.quit(page)
        said = page.server.do("eval", js="said")
        if said[-1:] != [accessible_tree.SAID_ENDED(language)]:
            raise Failure(f"after 終了 the live regions were last given {said[-1:]}")
    finally:
        page.close()


class LoopbackSite:
    """A web server of the test's own on the loopback address, one connection a request
    (HTTP/1.0), so that once stopped nothing of it answers; restarted on the same port, it
    is the same origin to the browser."""

    def __init__(self, root):
        self.root, self.port, self.server = root, 0, None
        self.start()

    def start(self):
        import functools
        import http.server
        import threading
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=self.root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None


OFFLINE = {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
ONLINE = {**OFFLINE, "offline": False}


def case_offline(browser, url, case):
    """The folder edition, served from the loopback address, is installable; its service
    worker keeps every file of the build; with the server stopped and the network cut, a
    reload opens the lesson and plays a whole run, and a problem's address (index.html's or
    the folder's own, with ?a=4&b=3&c=6&d=-1) opens that problem's; a rebuilt folder
    (another hash) replaces the kept files and the old cache goes."""
    import importlib.util
    import shutil
    spec = importlib.util.spec_from_file_location(
        "assemble", os.path.join(HERE, "..", "..", "web", "tools", "assemble.py"))
    assemble = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(assemble)
    built = os.path.join(os.path.dirname(url.split("://", 1)[1].split("?")[0]), "tent-lesson")
    root = tempfile.mkdtemp(prefix="tent-site-")
    folder = os.path.join(root, "tent-lesson")
    shutil.copytree(built, folder)
    files = len([f for _, _, names in os.walk(folder) for f in names]) - 1  # all but sw.js
    site = LoopbackSite(root)
    page = None
    try:
        scope = f"http://127.0.0.1:{site.port}/tent-lesson/"
        page = launch(browser, scope + "index.html?writes", case)

        def build_of():
            import re
            with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
                return re.search(r"const BUILD = '([0-9a-f]+)'", f.read()).group(1)

        caches_js = """(async () => { const out = {};
          for (const n of await caches.keys()) out[n] = (await (await caches.open(n)).keys()).length;
          return out; })()"""

        def wait_kept(build):
            want = {f"tent-lesson {scope} {build}": files}
            end = time.monotonic() + DEADLINE
            while True:
                state = page.server.do("eval", js="""(async () => {
                  const r = await navigator.serviceWorker.getRegistration();
                  return [r && r.active && r.active.state,
                          !!navigator.serviceWorker.controller]; })()""")
                kept = page.server.do("eval", js=caches_js)
                if state == ["activated", True] and kept == want:
                    return
                if time.monotonic() > end:
                    raise Failure(f"service worker {state}, caches {kept}, not {want}")
                time.sleep(0.1)

        first = build_of()
        wait_kept(first)
        errors = page.server.do("cdp", method="Page.getInstallabilityErrors")
        if errors.get("installabilityErrors"):
            raise Failure(f"not installable: {errors['installabilityErrors']}")
        manifest = page.server.do("cdp", method="Page.getAppManifest")
        if manifest.get("errors"):
            raise Failure(f"the manifest has errors: {manifest['errors']}")
        log(f"  installable; build {first}, {files} files kept")

        def go(address):
            page.server.do("eval", js=f"location.assign({json.dumps(address)})")
            page.server.do("navigated", until=f"location.href === {json.dumps(address)}")
            page.ended = False

        def offline_run(label, problem_address):
            site.stop()
            page.server.do("cdp", method="Network.emulateNetworkConditions", params=OFFLINE)
            page.server.do("reload")
            page.ended = False
            if page.server.do("eval", js="navigator.onLine"):
                raise Failure("the page still thinks it is online")
            page.save(fresh_scene(page), f"{label}-offline")
            e2e.play(page, "three", True, label=f"{label}-offline-three-move")
            e2e.quit(page)
            # A problem's address is the page's, whatever it asks.
            go(problem_address)
            play_linked(page, "4,3,6,-1")
            go(scope + "index.html?writes")
            page.server.do("cdp", method="Network.emulateNetworkConditions", params=ONLINE)
            site.start()

        offline_run("first", scope + "index.html?writes&a=4&b=3&c=6&d=-1")

        # A new build: one file differs, and its service worker is written anew.
        with open(os.path.join(folder, "about.js"), "a", encoding="utf-8") as f:
            f.write("// rebuilt\n")
        second = assemble.write_service_worker(
            os.path.join(HERE, "..", "..", "web", "page"), folder)
        if second == first:
            raise Failure("a changed file left the build's hash as it was")
        page.server.do("reload")
        page.ended = False
        wait_kept(second)
        page.server.do("reload")
        page.ended = False
        marker = "fetch('about.js').then((r) => r.text()).then((t) => t.endsWith('// rebuilt\\n'))"
        if not page.server.do("eval", js=marker):
            raise Failure("the rebuilt about.js is not what the page gets")
        offline_run("rebuilt", scope + "?writes&a=4&b=3&c=6&d=-1")
        if not page.server.do("eval", js=marker):
            raise Failure("offline, the page gets the old build's about.js")
    finally:
        if page:
            page.close()
        site.stop()
        shutil.rmtree(root, ignore_errors=True)


def axe_found(page, found, state):
    violations = page.server.do("axe")
    found[state] = violations
    log(f"  axe, {state}: {len(violations)} violations"
        + "".join(f"\n    {v['id']} ({v['impact']}): {v['help']} {v['nodes'][:4]}"
                  for v in violations))


def axe_on_device(browser, url, case, name, found):
    """axe-core on one device's viewport, a page of its own: the title screen, the started
    scene, a run held in its middle (the hold tools and the badge showing) and its end. The
    lesson is driven through its elements wherever the fit puts them. WebKit's screen is
    made at one device pixel to the CSS pixel: axe-core judges CSS pixels alone."""
    width, height, density, mobile = DEVICES[name]
    engine = getattr(browser, "engine", "chromium")
    page = Page(browser, url, case, width=width, height=height,
                scale=1 if engine == "webkit" else density, mobile=mobile and engine == "chromium")
    try:
        at = f"{name} {width}x{height}"

        def click(selector):
            page.click(*centre_of(page, selector))

        def speed(text):
            click("[data-element=Combo1] input")
            page.server.do("shortcut", keys=["Control", "a"])
            page.server.do("type", text=text)
            page.wait_taken(f"typing {text!r}")

        axe_found(page, found, f"{at}, title")
        click("[data-element=Command1]")
        wait_js(page, "the scene after スタート", f"!{el_js('gamen')}.hidden && "
                f"!{el_js('Command3')}.disabled")
        axe_found(page, found, f"{at}, started scene")
        speed("100")
        click("[data-element=Command3]")
        wait_js(page, "the run playing", "!document.getElementById('tool-hold').hidden")
        click("#tool-hold")
        wait_js(page, "the run held", "!document.getElementById('held').hidden")
        page.save(page.shot(), f"{name}-held")
        axe_found(page, found, f"{at}, held mid-run")
        speed(" 1")
        click("#tool-hold")
        wait_js(page, "the run's end", f"!{el_js('Command1')}.disabled && "
                "document.getElementById('tool-hold').hidden")
        axe_found(page, found, f"{at}, after ３人ずつ")
        page.quit(lambda: click("[data-element=Command2]"))
    finally:
        page.close()


# Faults put into a run: the program's answer to a write's question broken, so that the
# page's own script fails as it draws the write; a wake of the program that throws; a step
# that throws.
FAULTS = {
    "write": """(() => { const real = Module.stateOf; let n = 0;
                 Module.stateOf = (id) => (++n === 20 ? null : real(id)); })()""",
    "wake": "Module.wake = () => { throw new Error('a fault in a wake'); }",
    "step": "Module.step = () => { throw new Error('a fault in a step'); }",
}
BROKEN_JS = """(() => { const f = document.getElementById('failed');
  return !f.hidden && f.dataset.why; })()"""


def case_fault(browser, url, case):
    """A fault of the page's script or of the program in the middle of a run (in a write, a
    wake, a step) is never silent: the lesson gives way to the failure notice, in the
    lesson's language (and the error's own words), which says to reload, and the program is
    never woken again; in English too."""
    for (fault, js), language in [*((f, "ja") for f in FAULTS.items()),
                                  (("write", FAULTS["write"]), "en")]:
        page = (launch(browser, url, case) if language == "ja" else
                Page(browser, f"{url}{'&' if '?' in url else '?'}lang={language}", case))
        try:
            e2e.press(page, "start")
            wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden && "
                    f"!{el_js('Command3')}.disabled")
            e2e.press(page, "three")
            wait_js(page, "the run playing", "!document.getElementById('tool-hold').hidden")
            if fault == "step":
                page.server.do("press", key="F8")
                wait_js(page, "the run held", "!document.getElementById('held').hidden")
            page.server.do("eval", js=js)
            if fault == "step":
                page.server.do("press", key="F9")
            wait_js(page, f"the notice after a fault in a {fault}", BROKEN_JS)
            if page.server.do("eval", js=BROKEN_JS) != "broke":
                raise Failure(f"a fault in a {fault}: the notice says {page.server.do('eval', js=BROKEN_JS)!r}")
            said = page.server.do("eval", js="""[...document.querySelectorAll('#failed p')]
              .filter((p) => getComputedStyle(p).display !== 'none')
              .map((p) => [p.lang, p.textContent])""")
            # The notice in the page's language, then the error as the browser gave it.
            reload = {"ja": "再読み込み", "en": "Reload"}[language]
            if ([lang for lang, _ in said] != [language, "en"] or reload not in said[0][1]
                    or not said[1][1]):
                raise Failure(f"a fault in a {fault}: the notice shows {said}")
            left = page.server.do("eval", js="""[!!document.getElementById('stage'),
              !!document.getElementById('tools'), Module.tentWake.due,
              !!Module.tentWake.stopped]""")
            if left != [False, False, 0, True]:
                raise Failure(f"a fault in a {fault}: stage, tools, the wake's due and "
                              f"stop are {left}")
            page.save(page.shot(), f"broken-by-{fault}")
            log(f"  a fault in a {fault}: the notice, {said[-1][1]!r}")
            page.ended = True
        finally:
            page.close()


# The viewports of the stability table: the lesson's own, a notebook's, a projector's and a
# tablet's, both ways round, a phone's both ways and the narrowest phone.
STILL_SIZES = [(858, 441), (858, 497), (1366, 657), (1366, 768), (1920, 969), (1920, 937),
               (810, 1080), (390, 844), (844, 390), (280, 653)]

# The boxes a finger aims at, in CSS pixels of the viewport: the lesson, every tool of the
# margin (hidden in its place or not) and the credit.
BOXES_JS = """(() => {
  const box = (n) => { const r = n.getBoundingClientRect();
                       return [r.left, r.top, r.width, r.height].map((v) => +v.toFixed(2)); };
  const out = { lesson: box(document.getElementById('lesson')),
                credit: box(document.getElementById('credit')) };
  for (const t of document.getElementById('tools').children) out[t.id] = box(t);
  return out;
})()"""


def case_holds_still(browser, url, case):
    """At every viewport of the table the lesson, each tool and the credit keep their boxes
    through the title, the started scene, a run playing, held by a tap on the hold tool,
    stepped, resumed by a second tap on the same spot, and ended: nothing moves under the
    teacher's finger, and the second tap resumes (it opens nothing else)."""
    for width, height in STILL_SIZES:
        page = Page(browser, url, case, width=width, height=height)
        try:
            at = f"{width}x{height}"

            def click(selector):
                page.click(*centre_of(page, selector))

            boxes = {}

            def seen(state):
                boxes[state] = page.server.do("eval", js=BOXES_JS)
                if boxes[state] != boxes["title"]:
                    page.save(page.shot(), f"moved-{at}-{state}")
                    moved = {k: (boxes["title"].get(k), v) for k, v in boxes[state].items()
                             if boxes["title"].get(k) != v}
                    raise Failure(f"{at}: on the {state} screen, moved: {moved}")

            boxes["title"] = page.server.do("eval", js=BOXES_JS)
            click("[data-element=Command1]")
            wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden && "
                    f"!{el_js('Command3')}.disabled")
            seen("started")
            click("[data-element=Command3]")
            wait_js(page, "the run playing", "!document.getElementById('tool-hold').hidden")
            seen("running")
            # Both taps on the hold tool's centre as it was when the run began.
            x, y = centre_of(page, "#tool-hold")
            page.click(x, y)
            wait_js(page, "the run held", "!document.getElementById('held').hidden")
            seen("held")
            page.save(page.shot(), f"held-{at}")
            page.server.do("press", key="F9")
            wait_js(page, "the step taken", "TentView.pending() === 0")
            seen("stepped")
            page.click(x, y)
            wait_js(page, "the run resumed", "document.getElementById('held').hidden")
            if page.server.do("eval", js="TentAbout.isOpen()"):
                raise Failure(f"{at}: the second tap on the hold tool opened the help")
            seen("resumed")
            page.type_into(*centre_of(page, "[data-element=Combo1] input"), " 1")
            wait_js(page, "the run's end", f"!{el_js('Command1')}.disabled && "
                    "document.getElementById('tool-hold').hidden")
            seen("ended")
            log(f"  {at}: {len(boxes['title'])} boxes held still through {len(boxes)} screens")
            page.quit(lambda: click("[data-element=Command2]"))
        finally:
            page.close()


def axe_on_problem(browser, url, case, found):
    """axe-core on the lesson of a problem of other numbers, opened at its address: the
    title, the started scene, the dialog 「問題の設定」 with its answer shown and with the
    reason its numbers cannot be played; and on the dialog a link opens for numbers that
    cannot be played."""
    problem = "2,7,3,-2"
    page = launch(browser, problem_url(url, problem), case)
    try:
        axe_found(page, found, f"{problem}, title")
        page.click(*centre_of(page, "[data-element=Command1]"))
        wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden")
        axe_found(page, found, f"{problem}, started scene")
        page.click(*centre_of(page, "#problem-button"))
        wait_dialog(page, "the dialog open", open=True, values=problem.split(","))
        click_in_dialog(page, "#problem-show-answer")
        wait_dialog(page, "the answer shown", expanded="true")
        axe_found(page, found, f"{problem}, the dialog with its answer")
        click_in_dialog(page, "#problem-a")
        page.server.do("shortcut", keys=["Control", "a"])
        page.server.do("type", text="7")
        wait_dialog(page, "the reason for 7,7,3,-2", accept=False, answer=None)
        axe_found(page, found, f"{problem}, the dialog with a reason")
        page.server.do("press", key="Escape")
        wait_dialog(page, "the dialog closed", open=False)
        e2e.quit(page)
    finally:
        page.close()
    page = Page(browser, f"{url}&a=2&b=-1&c=5&d=-7", case)
    try:
        wait_dialog(page, "the dialog for the link", open=True, accept=False)
        axe_found(page, found, "the dialog for a link it cannot play")
    finally:
        page.close()


def case_axe(browser, url, case):
    """axe-core finds nothing on the title screen, the started scene, in the middle of a run
    and after each run, at the lesson's own scale, on every classroom device's viewport
    (the device cases' table) at the title, the scene, a held run and its end, and on a
    problem of other numbers with its dialog 「問題の設定」 open."""
    page = launch(browser, url, case)
    found = {}
    try:
        axe_found(page, found, "title")
        e2e.fresh_scene(page)
        axe_found(page, found, "started scene")
        accessible_tree.start_slowly(page)
        axe_found(page, found, "mid-run")
        e2e.set_speed(page, " 1")
        page.wait_for("the three-per-tent run's end", judge(
            {**scene(**RUNS["three"]["after"]),
             **controls("enabled", "disabled", e2e.IDLE_CHECKS)}))
        axe_found(page, found, "after ３人ずつ")
        e2e.fresh_scene(page)
        e2e.press(page, "five")
        page.wait_for("the five-per-tent run's end", judge(
            {**scene(**RUNS["five"]["after"]),
             **controls("enabled", "disabled", e2e.IDLE_CHECKS)}))
        axe_found(page, found, "after ５人ずつ")
        e2e.quit(page)
    finally:
        page.close()
    for name in DEVICES:
        axe_on_device(browser, url, case, name, found)
    axe_on_problem(browser, url, case, found)
    bad = [f"{state}: {', '.join(v['id'] for v in vs)}" for state, vs in found.items() if vs]
    if bad:
        raise Failure("axe-core found violations: " + "; ".join(bad))


# Ways the lesson cannot start, and what the page must then say: the folder edition opened
# as a file (its .wasm refused), a browser without WebAssembly, and a program that fails to
# load.
START_FAILURES = {  # name: page, script run before the page's, the reason shown
    "folder-from-file": ("folder", None, "file"),
    "no-webassembly": ("one", "delete window.WebAssembly;", "wasm"),
    "program-fails": ("one", "WebAssembly.Module = function () { throw new Error('broken'); };"
                             "WebAssembly.instantiate = () => Promise.reject("
                             "new Error('broken program'));", "other"),
}


def case_no_blank(browser, url, case):
    """A lesson that cannot start leaves no blank green page: the page says in Japanese,
    then in English and every other language of its catalogues, what happened and what to
    do (no program is there to choose one language)."""
    one = url.split("?")[0]
    folder = os.path.join(os.path.dirname(one), "tent-lesson", "index.html")
    for name, (edition, prelude, why) in START_FAILURES.items():
        if prelude and browser.engine == "webkit":
            log(f"  {name}: not in webkit, whose driver runs no script before a page's")
            continue
        if name == "folder-from-file" and browser.engine == "firefox":
            # Firefox lets a page from a folder read the folder's files: the lesson starts.
            page = Page(browser, folder, f"{case}-{name}")
            page.save(page.shot(), "started")
            page.close()
            log(f"  {name}: firefox reads the folder's files, and the lesson starts")
            continue
        page = Page(browser, one if edition == "one" else folder, f"{case}-{name}",
                    prelude=prelude, until="!document.getElementById('failed').hidden")
        try:
            said = page.server.do("eval", js="""[...document.querySelectorAll('#failed p')]
              .filter((p) => p.offsetParent !== null && p.textContent.trim())
              .map((p) => { const r = p.getBoundingClientRect();
                            return [p.lang, p.className, p.textContent.trim(),
                                    r.bottom <= innerHeight && r.right <= innerWidth]; })""")
            page.save(page.shot(), "said")
            langs = [lang for lang, cls, _, _ in said if cls == why]
            if langs[:2] != ["ja", "en"] or len(set(langs)) != len(langs):
                raise Failure(f"{name}: the page says {said}, not the {why!r} reason in "
                              "Japanese, then English and the other languages once each")
            hidden = [text for _, _, text, inside in said if not inside]
            if hidden:
                raise Failure(f"{name}: the message leaves the viewport: {hidden}")
            left = page.server.do("eval", js="document.querySelectorAll('button, input').length")
            if left:
                raise Failure(f"{name}: {left} controls are left on the page")
            log(f"  {name}: " + " / ".join(text[:60] for _, _, text, _ in said))
        finally:
            page.close()


# Run before the page's own scripts: every picture's load is kept, and at the moment the
# lesson is first shown (before that frame is drawn), the pictures it shows that had not
# loaded by then.
FIRST_FRAME_WATCH = """window.tentLoaded = new Set();
document.addEventListener('load', (e) => {
  if (e.target instanceof SVGImageElement || e.target instanceof HTMLImageElement)
    tentLoaded.add(e.target);
}, true);
// A drawing's picture has its address as href, the scene's images theirs as src.
window.tentAddress = (n) => n.getAttribute('href') || n.getAttribute('src');
window.tentShowing = () => [...document.querySelectorAll('#lesson image, #lesson img')]
  .filter((n) => n.style.display !== 'none' && !n.closest('[hidden]'));
new MutationObserver((changes, observer) => {
  const lesson = document.getElementById('lesson');
  if (!lesson || !lesson.getAttribute('style') || lesson.style.visibility !== '') return;
  observer.disconnect();
  window.tentUnloadedAtShow = tentShowing().filter((n) => !tentLoaded.has(n))
    .map((n) => (tentAddress(n) || '(no address)').slice(0, 60));
}).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
// Once the page is parsed, before the program has fitted anything: what of the margin a
// paint would show, unplaced in the corner.
document.addEventListener('DOMContentLoaded', () => {
  window.tentMarginBeforeFit = document.body.classList.contains('fitted') ? []
    : ['tools', 'credit'].filter((id) =>
        getComputedStyle(document.getElementById(id)).visibility !== 'hidden');
});
"""


def case_first_frame(browser, url, case):
    """The lesson's first frame is whole: every picture it shows has loaded before it is
    drawn, though the pictures it does not show are read only after it, and the margin
    shows only once it is placed beside the lesson; once the scene shows, every picture in
    it has its address."""
    page = Page(browser, url, case, prelude=FIRST_FRAME_WATCH)
    try:
        page.check_alive()
        missing = page.server.do("eval", js="window.tentUnloadedAtShow ?? null")
        if missing is None:
            raise Failure("the watch saw no first frame")
        if missing:
            raise Failure(f"the first frame shows pictures not loaded yet: {missing}")
        shown = page.server.do("eval", js="window.tentMarginBeforeFit ?? null")
        if shown is None:
            raise Failure("the watch saw the page parsed before it ran")
        if shown:
            raise Failure(f"shown before the lesson is fitted, in the corner: {shown}")
        page.save(page.shot(), "first-frame")
        fresh_scene(page)
        wait_js(page, "every picture of the scene addressed",
                "tentShowing().length > 1 && tentShowing().every(tentAddress)")
        page.save(page.shot(), "scene")
        e2e.quit(page)
    finally:
        page.close()


# The drawings the core's pictures were made from, kept for the comparison below.
OLD_PICTURES = os.path.join(HERE, "..", "pictures")
# Draws each picture the page shows from its own address and from the drawing of old, on
# canvases of the engine at 100 % and at 300 %, and counts the channels that differ.
PICTURES_COMPARED = """(async (old) => {
  const nodes = [...document.querySelectorAll('img, image')].filter((n) => n.picture_);
  const shown = new Map(nodes.map((n) => [n.picture_,
    n.getAttribute(n.localName === 'img' ? 'src' : 'href')]));
  const load = (src) => new Promise((done, fail) => {
    const img = new Image();
    img.onload = () => done(img);
    img.onerror = () => fail(new Error(`cannot load ${src.slice(0, 60)}`));
    img.src = src;
  });
  const pixels = (img, w, h) => {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0, w, h);
    return g.getImageData(0, 0, w, h).data;
  };
  const wrong = [];
  for (const [name, src] of shown) {
    if (!(name in old)) { wrong.push(`${name}: no drawing of old`); continue; }
    const [ours, before] = await Promise.all(
      [load(src), load('data:image/svg+xml,' + encodeURIComponent(old[name]))]);
    for (const scale of [1, 3]) {
      const w = before.naturalWidth * scale, h = before.naturalHeight * scale;
      const a = pixels(ours, w, h), b = pixels(before, w, h);
      let differ = 0;
      for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) ++differ;
      if (ours.naturalWidth !== before.naturalWidth || differ)
        wrong.push(`${name} at ${scale * 100} %: ${ours.naturalWidth}x${ours.naturalHeight}` +
                   ` for ${before.naturalWidth}x${before.naturalHeight}, ${differ} channels differ`);
    }
  }
  return { shown: [...shown.keys()].sort(), wrong };
})(OLD_DRAWINGS)"""


def case_pictures(browser, url, case):
    """Every picture the page shows, made by the program from its shared parts, is to the
    pixel the drawing it was made from (tests/pictures): both drawn on a canvas of the same
    engine at 100 % and at 300 %, from the page's own address and from the old file."""
    old = {}
    for name in sorted(os.listdir(OLD_PICTURES)):
        with open(os.path.join(OLD_PICTURES, name), encoding="utf-8") as f:
            old[name.removesuffix(".svg")] = f.read()
    page = launch(browser, url, case)
    try:
        wait_js(page, "every picture addressed", """[...document.querySelectorAll('img, image')]
          .filter((n) => n.picture_)
          .every((n) => n.getAttribute(n.localName === 'img' ? 'src' : 'href'))""")
        got = page.server.do("eval", js=PICTURES_COMPARED.replace("OLD_DRAWINGS", json.dumps(old)))
        if got["shown"] != sorted(old):
            raise Failure(f"the page shows the pictures {got['shown']}, not {sorted(old)}")
        if got["wrong"]:
            raise Failure("pictures differ from their drawings of old: " + "; ".join(got["wrong"]))
        log(f"  {len(got['shown'])} pictures, each the same at 100 % and 300 %")
        page.save(fresh_scene(page), "scene")
        e2e.quit(page)
    finally:
        page.close()


def session_steps():
    with open(os.path.join(HERE, "session.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line and not line.startswith("#"):
                what, _, rest = line.partition(" ")
                yield what, rest


def play_session(page, seen=None):
    """Plays session.txt on the page as a teacher would: clicks and keys. `seen`, where
    given, is told of the lesson as it waits for the teacher: once started, and after each
    run."""
    boxes = {(i["name"] + (f"({i['index']})" if i["index"] >= 0 else "")): i
             for i in page.server.do("eval", js="TentView.elements()")}
    started = False
    for what, rest in session_steps():
        if what == "click":
            info = boxes[rest]
            b = info["box"]
            if info["kind"] == "CheckBox":  # on the square, as on the desktop
                page.click(b["left"] + 7, b["top"] + 9)
            else:
                page.click(b["left"] + b["width"] // 2, b["top"] + b["height"] // 2)
        elif what == "type":
            page.type_into(*e2e.SPEED_FIELD, rest)
        if what == "click":
            # As a teacher's next click comes after the last one has shown its effect.
            page.wait_taken(f"click {rest}")
            if rest == "Command1" and not started and seen:
                started = True
                seen("started")
        if what == "idle":
            # The lesson waits again once its run is over: the page's hold tools go with
            # it, as the desktop's session player waits for the pace to stop running.
            wait_js(page, "the session's run over", "document.getElementById('tool-hold')"
                    ".hidden && TentView.pending() === 0")
            if seen:
                seen("run")
    end = time.monotonic() + 5
    while page.server.do("eval", js="document.getElementById('ended').hidden"):
        if time.monotonic() > end:
            raise Failure("the session's 終了 did not end the lesson")
        time.sleep(0.05)


def at_rest(page):
    """A screenshot of the lesson as it waits for the teacher, once it shows the hold tool
    gone from the margin, as the tool goes with a run's last writes: WebKit on a loaded
    machine hands over a frame drawn a little before them."""
    x, y = centre_of(page, "#tool-hold")
    return page.wait_for("the lesson at rest", lambda shot: [] if shot.at(x, y) == (0, 128, 0)
                         else [f"the hold tool's place shows {shot.at(x, y)}"])


def half(shot):
    """A shot at half its size, every other pixel of every other row."""
    w, h = shot.width // 2, shot.height // 2
    out = bytearray(w * h * 3)
    for y in range(h):
        row = shot.rgb[2 * y * shot.width * 3:(2 * y * shot.width + 2 * w) * 3]
        for c in range(3):
            out[y * w * 3 + c:(y + 1) * w * 3:3] = row[c::6]
    return xsession.Shot(w, h, bytes(out))


def sheet(rows, name):
    """One picture of shots in rows, each shot at half its size: saved, its path given."""
    halves = [[half(s) for s in row] for row in rows]
    width = max(sum(s.width for s in row) + 4 * (len(row) - 1) for row in halves)
    height = sum(row[0].height for row in halves) + 4 * (len(halves) - 1)
    rgb = bytearray(b"\xff" * (width * height * 3))
    top = 0
    for row in halves:
        left = 0
        for s in row:
            for y in range(s.height):
                at = ((top + y) * width + left) * 3
                rgb[at:at + s.width * 3] = s.rgb[y * s.width * 3:(y + 1) * s.width * 3]
            left += s.width + 4
        top += row[0].height + 4
    return xsession.Shot(width, height, bytes(rgb)).save(name)


def case_same_writes(browser, url, case):
    """One scripted session makes the same element writes, in the same order, in the web
    edition and in the desktop edition: for the example, and for each problem of the table,
    the page opened at its address and the desktop's form built for it. The problems' lessons
    are drawn on one sheet, each as it waits for the teacher: started and after each run."""
    desktop = os.environ.get("TENT_SESSION_DESKTOP")
    if not desktop:
        raise Failure("TENT_SESSION_DESKTOP does not name the desktop's session player")
    problems = SAME_WRITES[case]
    # The desktop's sessions play beside the browser's.
    sessions = {problem: subprocess.Popen(
        [desktop, os.path.join(HERE, "session.txt"), *([problem] if problem else [])],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
        env=dict(os.environ, QT_QPA_PLATFORM="offscreen")) for problem in problems}
    rows = []
    try:
        for problem in problems:
            page = launch(browser, problem_url(url, problem) if problem else url, case)
            shots = []
            try:
                play_session(page, lambda state: shots.append(at_rest(page)))
                in_browser = page.writes()
            finally:
                page.close()
            rows.append(shots)
            out, err = sessions[problem].communicate(timeout=300)
            if sessions[problem].returncode != 0:
                raise Failure(f"the desktop session of {problem or 'the example'} failed "
                              f"({sessions[problem].returncode}): {err.strip()}")
            on_desktop = out.splitlines()
            same_writes(problem or "the example", on_desktop, in_browser)
    finally:
        for p in sessions.values():
            if p.poll() is None:
                p.kill()
                p.communicate()
    if len(problems) > 1:
        log(f"  the sheet of {', '.join(problems)}, started and after each run: "
            + sheet(rows, f"{case}-sheet"))


def same_writes(problem, on_desktop, in_browser):
    log(f"  {problem}: {len(on_desktop)} writes on the desktop, {len(in_browser)} in the browser")
    for k, (d, w) in enumerate(zip(on_desktop, in_browser)):
        if d != w:
            raise Failure(f"{problem}: write {k + 1} differs: desktop {d!r}, browser {w!r}; "
                          "before it: " + ", ".join(on_desktop[max(0, k - 3):k]))
    if len(on_desktop) != len(in_browser):
        longer = on_desktop if len(on_desktop) > len(in_browser) else in_browser
        raise Failure(f"{problem}: one edition wrote more: "
                      f"{longer[min(len(on_desktop), len(in_browser)):][:5]}")
    # Every run writes a child's steps: the session's four runs write hundreds at least.
    if len(on_desktop) < 400:
        raise Failure(f"{problem}: only {len(on_desktop)} writes: the session did not play its "
                      "runs")


def hold_tools(page):
    """The page's hold and step buttons: shown or not, box in CSS pixels, accessible name."""
    return page.server.do("eval", js="""[...document.querySelectorAll('#tools .tool')]
      .filter((b) => b.id.startsWith('tool-')).map((b) => {
        const r = b.getBoundingClientRect();
        return { id: b.id, shown: !b.hidden && r.width > 0, x: r.x + r.width / 2,
                 y: r.y + r.height / 2, width: r.width, height: r.height, top: r.top,
                 name: b.getAttribute('aria-label') || b.textContent.trim() }; })""")


def case_hold_and_step(browser, url, case):
    """Hold and step during a run at "10", by keys, clicks and taps: F8 holds at once (the
    badge shows, nothing moves for a second), F9 and the right arrow each play one pass and
    hold again, P resumes; P typed into the speed box is a letter, F8 and Pause work there
    too. The page's buttons, below the lesson and large enough for a finger, show only while
    the run plays and do the same by mouse and by touch (in chromium, whose protocol makes a
    touch screen; a click stands in for the finger in the other engines). The lesson then
    ends while held."""
    touch = chromium(browser)
    page = Page(browser, url, case, touch=touch)
    try:
        fresh_scene(page)
        if any(t["shown"] for t in hold_tools(page)):
            raise Failure("the hold controls show outside a run")
        record_said(page)
        set_speed(page, "10")
        before = page.shot()
        press(page, "three")
        page.wait_for("first step", e2e.stepped_from(before))
        buttons = {t["id"]: t for t in hold_tools(page)}
        lesson = page.server.do("eval", js="(() => { const r = document.getElementById('lesson')"
                                           ".getBoundingClientRect(); return [r.right, r.bottom]; })()")
        for t in buttons.values():
            beside = t["x"] - t["width"] / 2 >= lesson[0] or t["top"] >= lesson[1]
            if not t["shown"] or t["width"] < 44 or t["height"] < 44 or not beside:
                raise Failure(f"{t['id']} is not a 44 px control beside the lesson: {t}")
        names = [buttons["tool-hold"]["name"], buttons["tool-step"]["name"]]
        if names != ["一時停止", "１歩進める"]:
            raise Failure(f"the hold controls are named {names}")

        def key(name):
            page.server.do("press", key=name)

        def tap(button):
            t = buttons[button]
            if touch:
                page.server.do("tap", x=t["x"], y=t["y"])
            else:
                page.click(int(t["x"]), int(t["y"]))

        def click(button):
            t = buttons[button]
            page.click(int(t["x"]), int(t["y"]))

        key("F8")
        held = e2e.settled(page, page.wait_for("held by F8", e2e.held_look(True)), "held by F8")
        page.save(held, "held")
        e2e.still_for(page, 1.0, held)
        if hold_tools(page)[0]["name"] != "再開":
            raise Failure("the hold button does not offer to resume")
        for how, act in [("F9", lambda: key("F9")), ("the right arrow", lambda: key("ArrowRight")),
                         ("a click on the step button", lambda: click("tool-step")),
                         ("a tap on the step button", lambda: tap("tool-step"))]:
            act()
            held = e2e.settled(page, page.wait_for(f"one pass by {how}",
                                                   e2e.stepped_and_held(held)),
                               f"one pass by {how}")
            e2e.still_for(page, 0.5, held)
        page.save(held, "stepped")
        key("p")
        going = page.wait_for("resumed by P", e2e.held_look(False))
        page.wait_for("the run goes on", e2e.stepped_from(going))

        page.click(*e2e.SPEED_FIELD)
        key("End")
        key("p")
        page.wait_taken("a typed P")
        going = page.shot()
        page.wait_for("the run goes on after a typed P", e2e.stepped_from(going))
        if e2e.badge_shown(page.shot()):
            raise Failure("P typed into the speed box held the run")
        key("F8")
        page.wait_for("held by F8 in the speed box", e2e.held_look(True))
        key("Pause")
        going = page.wait_for("resumed by Pause", e2e.held_look(False))
        got = page.server.do("eval", js="document.querySelector('.combo input').value")
        if got != "10p":
            raise Failure(f"the speed box holds {got!r}, not '10p'")

        click("tool-hold")
        held = page.wait_for("held by a click", e2e.held_look(True))
        tap("tool-hold")
        going = page.wait_for("resumed by a tap", e2e.held_look(False))
        page.wait_for("the run goes on after the tap", e2e.stepped_from(going))
        tap("tool-hold")
        page.save(page.wait_for("held before the end", e2e.held_look(True)), "held-at-end")
        # Four holds, each said with where the run stands, and three resumes, each once.
        said = page.server.do("eval", js="said")
        holds = [t for t in said if t.startswith("一時停止中。")]
        if len(holds) != 4 or said.count("再開。") != 3:
            raise Failure(f"the live region said {said}")
        log("  the live region said: " + " / ".join(said))
        page.quit(lambda: press_quit(page))
    finally:
        page.close()


# Installed on a page once it has loaded, from outside the page's code: every element write
# reaches the page through TentView.changed and every timer through the global setTimeout.
# Each task that writes is kept once, at its first write, as [performance.now(), the child
# (Image3 index) it last moved, or -1]; the timer callbacks are counted and timed, and
# those that wrote nothing.
PASS_PROBE = r"""(() => {
  if (window.tentPasses) return;
  const p = window.tentPasses = { tasks: [], fires: 0, idle: 0, inside: 0 };
  const child = TentView.elements().map((e) => (e.name === 'Image3' ? e.index : -1));
  let open = null;
  const changed = TentView.changed;
  TentView.changed = function (id, ...rest) {
    if (!open) {
      open = [performance.now(), -1];
      p.tasks.push(open);
      queueMicrotask(() => { open = null; });
    }
    if (child[id] >= 0) open[1] = child[id];
    return changed.call(this, id, ...rest);
  };
  const arm = window.setTimeout;
  window.setTimeout = function (f, ms, ...rest) {
    if (typeof f !== 'function') return arm.call(this, f, ms, ...rest);
    return arm.call(this, function (...args) {
      const t = performance.now();
      const before = p.tasks.length;
      try { return f.apply(this, args); } finally {
        ++p.fires;
        if (p.tasks.length === before) ++p.idle;
        // With the microtasks the callback queued: the page draws a task's writes in one.
        queueMicrotask(() => { p.inside += performance.now() - t; });
      }
    }, ms, ...rest);
  };
})()"""


def probed_run(page, run, speed):
    """Plays one run from a fresh scene at `speed` under PASS_PROBE; returns the probe's
    record once the run has ended, its end checked on the screen."""
    fresh_scene(page)
    set_speed(page, speed)
    page.server.do("eval", js=PASS_PROBE)
    page.server.do("eval", js="Object.assign(window.tentPasses, { tasks: [], fires: 0, idle: 0, "
                              "inside: 0 })")
    press(page, run)
    page.wait_taken(run)
    # Asked four times a second, not watched by screenshots, which would load the machine
    # under the run; the scene is checked once it has ended.
    end = time.monotonic() + 120
    while page.server.do("eval", js="document.querySelector('[data-element=Command1]').disabled"):
        if time.monotonic() > end:
            raise Failure(f"the {run} run did not end within 120 s")
        time.sleep(0.25)
    shot = page.wait_for(f"the scene after the {run} run",
                         judge({**scene(**RUNS[run]["after"]),
                                **controls("enabled", "disabled", e2e.IDLE_CHECKS)}))
    page.save(shot, f"after-{run}")
    return page.server.do("eval", js="window.tentPasses")


# The children who walk to a row's "・・・" in each run, at a fixed 10 ms a pass, whatever
# the speed box holds.
TO_THE_ELLIPSIS = {"three": {6, 7, 8}, "five": {10, 11, 12, 13, 14}}


def case_pauses_never_early(browser, url, case):
    """No step pause ends before its due, by the page's clock in whole milliseconds, as the
    program reads it: each pass comes at least a pause after the one before (100 ms at
    "10", 10 ms on the way to the "・・・" and at " 1"), in a three-per-tent run at "10" and
    a five-per-tent run at " 1". And the page wakes about once a pause, never in a chain of
    empty wake-ups waiting out a fraction of a millisecond: at most twice a pause in all (a
    wake that comes early waits out the rest once). Order and bounds only: how late a pass
    may come is the benchmark's business."""
    page = Page(browser, url, case)
    try:
        for run, speed, pause in (("three", "10", 100), ("five", " 1", 10)):
            passes = probed_run(page, run, speed)
            tasks = passes["tasks"]
            if passes["fires"] > 2 * (len(tasks) - 1):
                raise Failure(f"{run} at {speed!r}: {passes['fires']} timer wake-ups for "
                              f"{len(tasks) - 1} pauses")
            # The click's task writes the first pass, each pause's end the next one.
            if len(tasks) != 18 * 11 + 1:
                raise Failure(f"{len(tasks)} writing tasks in the {run} run, not {18 * 11 + 1}")
            for k, ((t0, child), (t1, _)) in enumerate(zip(tasks, tasks[1:])):
                due = 10 if child in TO_THE_ELLIPSIS[run] else pause
                took = int(t1 // 1) - int(t0 // 1)
                if took < due:
                    raise Failure(f"{run} at {speed!r}: pause {k + 1}, of child {child}, ended "
                                  f"after {took} ms of its {due}")
    finally:
        page.close()


# ---------------------------------------------------------------------------------------
# Printing, forced colours, selection, and the help's backdrop


# The sheets a class prints on, in inches, and the margin of the page's @page rule. On each,
# either way round, the lesson is wider in proportion than the printable box, so it fills
# the box's width.
SHEETS = {"A4": (210 / 25.4, 297 / 25.4), "Letter": (8.5, 11)}
PRINT_MARGIN = 10 / 25.4


def pdf_sheet(path, raster_base):
    """The PDF's page count, its first sheet's size in CSS pixels, and that sheet as
    poppler's pdftoppm draws it at 96 dots to the inch: a CSS pixel a dot."""
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    fields = dict(line.split(":", 1) for line in info.splitlines() if ":" in line)
    pages = int(fields["Pages"])
    w_pt, _, h_pt = fields["Page size"].split()[:3]
    subprocess.run(["pdftoppm", "-r", "96", "-singlefile", path, raster_base], check=True)
    with open(raster_base + ".ppm", "rb") as f:
        sheet = xsession.parse_ppm(f.read())
    return pages, (float(w_pt) * 96 / 72, float(h_pt) * 96 / 72), sheet


def bounds(shot, test):
    """The smallest box (left, top, right, bottom, inclusive) round every pixel that passes
    `test`, or None."""
    left = top = right = bottom = None
    for y in range(shot.height):
        row = shot.row(0, y, shot.width)
        xs = [x for x in range(shot.width) if test(row[3 * x:3 * x + 3])]
        if xs:
            top = y if top is None else top
            bottom = y
            left = xs[0] if left is None else min(left, xs[0])
            right = xs[-1] if right is None else max(right, xs[-1])
    return None if top is None else (left, top, right, bottom)


def lesson_green(c):
    return abs(c[0]) <= 16 and abs(c[1] - 128) <= 16 and c[2] <= 16


def printed_like_screen(sheet, screen, box, scale, part=(0, 0, 858, 441), step=3, near=2):
    """Where the screen's lesson is flat (the pixels `near` round a place of one colour) in a
    part of it, the sheet shows its colour at the same place scaled into `box`: the share of
    such places that agree, their count, and a few that do not. Text is not flat: drawn at
    another scale its strokes fall elsewhere."""
    left, top = box[0], box[1]
    x0, y0, w, h = part
    agree, places, wrong = 0, 0, []
    for y in range(max(near, y0), min(441 - near, y0 + h), step):
        for x in range(max(near, x0), min(858 - near, x0 + w), step):
            c = screen.at(x, y)
            if any(max(abs(a - b) for a, b in zip(c, screen.at(x + dx, y + dy))) > 4
                   for dx in (-near, 0, near) for dy in (-near, 0, near)):
                continue
            places += 1
            got = sheet.at(int(left + (x + 0.5) * scale), int(top + (y + 0.5) * scale))
            if max(abs(a - b) for a, b in zip(c, got)) <= 24:
                agree += 1
            elif len(wrong) < 3:
                wrong.append(f"({x},{y}) {c} printed {got}")
    return agree / max(places, 1), places, wrong


# Each element of the lesson that shows, by its name, and its box at scale 1.
PARTS_JS = """[...document.querySelectorAll('#lesson [data-element]')]
  .filter((n) => n.getBoundingClientRect().width > 0).map((n) => {
    const r = n.getBoundingClientRect();
    return [n.dataset.element, Math.round(r.left), Math.round(r.top), Math.round(r.width),
            Math.round(r.height)]; })"""


def printed_mismatches(page, screen, parts, sheet_name, landscape, name):
    """What is wrong with the page printed now on one sheet, judged against the lesson's
    screenshot at scale 1 and the boxes of its parts there."""
    path = os.path.join(page.tmp, name + ".pdf")
    page.server.do("pdf", path=path, format=sheet_name, landscape=landscape)
    pages, (W, H), sheet = pdf_sheet(path, os.path.join(page.tmp, name))
    page.save(sheet, f"printed-{name}")
    w_in, h_in = SHEETS[sheet_name]
    want_w, want_h = (h_in, w_in) if landscape else (w_in, h_in)
    if pages != 1 or abs(W - want_w * 96) > 1.5 or abs(H - want_h * 96) > 1.5:
        return [f"{pages} sheets of {W:.0f}x{H:.0f} CSS pixels, not one of "
                f"{want_w * 96:.0f}x{want_h * 96:.0f}"]
    m = PRINT_MARGIN * 96
    scale = (W - 2 * m) / 858
    want = (m, m, W - m, m + 441 * scale)
    got = bounds(sheet, lesson_green)
    if got is None or max(abs(g - w) for g, w in
                          zip(got, (want[0], want[1], want[2] - 1, want[3] - 1))) > 2:
        return [f"the lesson's green lies in {got}, not in the printable box's width at "
                f"{tuple(round(v) for v in want)}"]
    # The whole, and each element of it on its own: a button left out is a small share of
    # the whole.
    share, places, wrong = printed_like_screen(sheet, screen, want, scale)
    log(f"  {name}: lesson {got} at scale {scale:.3f}; {share:.2%} of {places} flat places "
        "as on the screen")
    if share < 0.995:
        return [f"only {share:.2%} of the lesson's flat places are printed as the screen "
                f"shows them: {'; '.join(wrong)}"]
    for part, *part_box in parts:
        step = 1 if part_box[2] * part_box[3] < 20000 else 3
        share, places, wrong = printed_like_screen(sheet, screen, want, scale, part_box, step,
                                                   near=3)
        if places >= 20 and share < 0.85:  # fewer: text, as 速度 is, which the whole judges
            return [f"{part} is printed unlike the screen's: {share:.1%} of its flat places; "
                    + "; ".join(wrong)]
    # Outside the lesson: paper, but for the credit's line under it, in grey.
    band = (round(want[3]) + 2, round(want[3]) + 60)
    dark, coloured, runs, stray = 0, [], [], []
    for y in range(sheet.height):
        row = sheet.row(0, y, sheet.width)
        run = 0
        for x in range(sheet.width):
            c = tuple(row[3 * x:3 * x + 3])
            if (want[0] - 2 <= x <= want[2] + 1 and want[1] - 2 <= y <= want[3] + 1) \
                    or min(c) >= 235:
                run = 0
                continue
            if not band[0] <= y <= band[1]:
                stray.append((x, y, c))
            elif max(c) - min(c) > 40:
                coloured.append((x, y, c))
            dark += 1
            run = run + 1 if max(c) < 128 else 0
            if run == 24:
                runs.append((x - 23, y))
    if stray:
        return [f"{len(stray)} pixels printed beside the lesson and its credit, the first "
                f"{stray[:3]}: a tool of the page?"]
    if coloured or runs:
        return [f"the credit is printed with a link's styling: coloured {coloured[:3]}, "
                f"lines {runs[:3]}"]
    if dark < 100:
        return ["no credit printed under the lesson"]
    return []


def case_print(browser, url, case):
    """The lesson printed on A4 and on Letter, portrait and landscape, with the printer's
    defaults (no background graphics but what the page keeps): one sheet each, the whole
    lesson as large as the printable box allows, its grounds and faces included, each flat
    part of it in the colour the screen shows there; the font's credit under it in plain
    black text, no link's colour or underline; nothing else, none of the page's tools. The
    same on A4 from every classroom device's viewport, whatever the screen's fit; the
    screen as it was before, after."""
    if not all(subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True)
               .returncode == 0 for tool in ("pdftoppm", "pdfinfo")):
        xsession.skip("no pdftoppm and pdfinfo (apt-get install poppler-utils)")
    page = launch(browser, url, case)
    try:
        fresh_scene(page)
        # The keyboard's ring is the screen's alone; off, the two compare everywhere. A
        # screenshot is a frame drawn after the blur.
        page.server.do("eval", js="document.activeElement.blur()")
        screen = page.shot()
        layout = page.server.do("eval", js="TentView.layout()")
        parts = page.server.do("eval", js=PARTS_JS)
        for sheet_name in SHEETS:
            for landscape in (False, True):
                name = f"{sheet_name}-{'landscape' if landscape else 'portrait'}"
                wrong = printed_mismatches(page, screen, parts, sheet_name, landscape, name)
                if wrong:
                    raise Failure(f"{name}: " + "; ".join(wrong))
        # Only the viewport's size: chromium reloads a page whose viewport turns mobile.
        for device, (width, height, _, _) in DEVICES.items():
            page.server.do("viewport", width=width, height=height)
            wait_js(page, f"the lesson fitted to the {device}'s viewport",
                    f"TentView.layout().viewport.join() === '{width},{height}'")
            wrong = printed_mismatches(page, screen, parts, "A4", False, f"A4-from-{device}")
            if wrong:
                raise Failure(f"A4 from the {device}'s {width}x{height}: " + "; ".join(wrong))
        page.server.do("viewport", width=UNIT_VIEWPORT[0], height=UNIT_VIEWPORT[1])
        # Drawn anew after the printing, the rounded corners of a face may differ by a step.
        page.wait_for("the screen as before printing", lambda shot: [] if shot.same_region(
            screen, 0, 0, screen.width, screen.height, tolerance=4) else ["the screen differs"])
        if page.server.do("eval", js="TentView.layout()") != layout:
            raise Failure("printing has moved the lesson on the screen")
        e2e.quit(page)
    finally:
        page.close()


def forced_browser(browser, scheme):
    """The browser in which pages open in forced colours of the scheme ("dark": light text
    on black, or "light"), and whether it is one of its own, to be closed: chromium's
    protocol emulates them on each page as it stands (forced_page); Firefox takes a
    reader's colours from its preferences as it starts."""
    if chromium(browser):
        return browser, False
    fore, back = ("#ffffff", "#000000") if scheme == "dark" else ("#000000", "#ffffff")
    return Browser(browser.engine, env={**os.environ, "TENT_FIREFOX_PREFS": json.dumps({
        "browser.display.document_color_use": 2, "browser.display.use_system_colors": False,
        "browser.display.foreground_color": fore,
        "browser.display.background_color": back})}), True


def forced_page(browser, url, case, scheme, size):
    page = Page(browser, url, case, width=size[0], height=size[1])
    if chromium(browser):
        page.server.do("cdp", method="Emulation.setEmulatedMedia", params={
            "media": "", "features": [{"name": "forced-colors", "value": "active"},
                                      {"name": "prefers-color-scheme", "value": scheme}]})
    return page


def label_boxes(page):
    """Each drawn label that shows: its name, whether it lies in the scene, and its box in
    whole pixels."""
    return page.server.do("eval", js="""[...document.querySelectorAll('#lesson g[data-element]')]
      .filter((g) => g.getBoundingClientRect().width > 0).map((g) => {
        const r = g.querySelector('rect').getBoundingClientRect();
        return [g.dataset.element, !!g.closest('.scene'), Math.round(r.left), Math.round(r.top),
                Math.round(r.right) - Math.round(r.left), Math.round(r.bottom) - Math.round(r.top)];
      })""")


def most(colours):
    return max(set(colours), key=colours.count)


def label_mismatches(shot, name, box, scheme, in_scene):
    """A label drawn as text on its ground: its box of the ground's colour, the ground round
    it, with text that stands out; the scene's ground its own white, the form's the
    system's."""
    x0, y0, w, h = box
    ring = ([shot.at(x0 - 2, y) for y in range(y0, y0 + h)] +
            [shot.at(x0 + w + 1, y) for y in range(y0, y0 + h)] +
            [shot.at(x, y0 - 2) for x in range(x0, x0 + w)])
    ground, inside = most(ring), shot.region(x0, y0, w, h)
    wrong = []
    if max(abs(a - b) for a, b in zip(most(inside), ground)) > 8:
        wrong.append(f"{name} has a box of {most(inside)} on its ground {ground}")
    if max(sum(abs(a - b) for a, b in zip(c, ground)) for c in inside) < 300:
        wrong.append(f"{name}'s text hardly shows on {ground}")
    if in_scene and not is_white(ground):
        wrong.append(f"{name} lies on {ground}, not on the scene's white")
    if not in_scene and not (max(ground) < 40 if scheme == "dark" else min(ground) > 215):
        wrong.append(f"{name} lies on {ground}, not on the system's {scheme} ground")
    return wrong


def case_forced_colours(browser, url, case):
    """In forced colours, dark and light, the scene is a picture that keeps its own colours:
    its pixels are those drawn without forced colours, with no box round a child or a
    "・・・"; the form takes the system's ground, and each label drawn on it (the title,
    速度) the system's colours, no box of the lesson's green or cyan left round it. At
    every classroom device's viewport."""
    normal = {}
    for device, size in CLASSROOM.items():
        page = started(browser, url, case, size)
        try:
            page.server.do("eval", js="document.activeElement.blur()")
            gamen = control_box(page, "[data-element=gamen]")
            # The scene whole: every picture in it loaded and drawn.
            page.wait_for("the scene's pictures", lambda shot: [] if page.server.do(
                "eval", js="[...document.querySelectorAll('.scene img')].every((i) => "
                           "i.style.display === 'none' || (i.complete && i.naturalWidth))")
                else ["a picture still loading"])
            normal[device] = (page.shot(), gamen)
            if device == "unit":
                page.save(normal[device][0], "normal")
        finally:
            page.close()
    for scheme in ("dark", "light"):
        forced, own = forced_browser(browser, scheme)
        try:
            for device, size in CLASSROOM.items():
                page = forced_page(forced, url, case, scheme, size)
                try:
                    want = (lambda c: max(c) < 40) if scheme == "dark" else (
                        lambda c: min(c) > 215)
                    page.wait_for(f"{scheme} forced colours", lambda shot: [] if want(
                        shot.at(2, 2)) and page.server.do(
                        "eval", js="matchMedia('(forced-colors: active)').matches") else [
                        f"the page's ground is {shot.at(2, 2)}"])
                    page.click(*centre_of(page, "[data-element=Command1]"))
                    wait_js(page, "the scene after スタート", f"!{el_js('gamen')}.hidden")
                    page.server.do("eval", js="document.activeElement.blur()")
                    # Its inside: at a fractional scale an edge pixel mixes in the ground.
                    before, (gx, gy, gw, gh) = normal[device]
                    gamen = (gx + 1, gy + 1, gw - 2, gh - 2)

                    # A picture at a fractional place may be drawn a step apart in a pixel
                    # or two from one frame to the next; a box round a child or a "・・・"
                    # is hundreds.
                    def differs(shot):
                        if shot.same_region(before, *gamen, tolerance=2):
                            return []
                        off = sum(1 for a, b in zip(shot.region(*gamen), before.region(*gamen))
                                  if max(abs(p - q) for p, q in zip(a, b)) > 2)
                        if off <= gamen[2] * gamen[3] // 2000:
                            return []
                        return [f"{off} pixels of the scene differ from its own colours"]
                    shot = page.wait_for(f"{device}: the scene in its own colours in {scheme} "
                                         "forced colours", differs)
                    page.save(shot, f"forced-{scheme}-{device}")
                    wrong = []
                    labels = label_boxes(page)
                    for name, in_scene, *box in labels:
                        wrong += label_mismatches(shot, name, box, scheme, in_scene)
                    if wrong:
                        raise Failure(f"{device}, {scheme} forced colours: " + "; ".join(wrong))
                    page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
                finally:
                    page.close()
            log(f"  {scheme}: the scene as drawn, labels {[n for n, *_ in labels]} on their "
                f"grounds at {len(CLASSROOM)} viewports")
        finally:
            if own:
                forced.close()


def after_events(page, types, act):
    """Does `act` and waits until the page has had each of the events `types` of it: what
    they select is then selected."""
    page.server.do("eval", js=f"""(() => {{ window.tentSeen = [];
      for (const t of {json.dumps(types)})
        addEventListener(t, () => tentSeen.push(t), {{ capture: true, once: true }}); }})()""")
    act()
    wait_eval(page, f"the page's {' and '.join(types)}",
              f"{json.dumps(types)}.every((t) => tentSeen.includes(t))")


def selected(page):
    return page.server.do("eval", js="getSelection().toString()")


# The text selected in the help's content, if the selection lies there: Firefox's
# getSelection() also tells a text field's selection, which no range of the page holds.
HELP_SELECTED_JS = """() => {
  const s = getSelection();
  return s.rangeCount && document.getElementById('about-content')
    .contains(s.getRangeAt(0).commonAncestorContainer) ? s.getRangeAt(0).toString() : '';
}"""


def help_line(page):
    """The box of the first paragraph of the help that shows whole in its scrolled text."""
    return page.server.do("eval", js="""(() => {
      const c = document.getElementById('about-content').getBoundingClientRect();
      for (const p of document.querySelectorAll('#about-content p')) {
        const r = p.getBoundingClientRect();
        if (r.top >= c.top && r.bottom <= c.bottom && r.width > 100)
          return [r.left, r.top, r.width, r.height];
      }
      return null; })()""")


def case_no_selection(browser, url, case):
    """A double click or a drag selects no text of the lesson (the title, 速度, a "・・・" of
    the scene, a drag across it all), which is a picture with controls in it, at every
    classroom device's viewport; the speed box's field still selects its own text, and the
    help's text is selected by either."""
    for device, size in CLASSROOM.items():
        page = started(browser, url, case, size)
        try:
            boxes = {name: box for name, _, *box in label_boxes(page)}
            for name, label in (("the title", "Label1"), ("速度", "Label3"),
                                ("「・・・」", "Label2(0)")):
                x, y, w, h = boxes[label]
                after_events(page, ["dblclick"],
                             lambda: page.click(x + w // 2, y + h // 2, repeat=2))
                if selected(page):
                    raise Failure(f"{device}: a double click on {name} selects "
                                  f"{selected(page)!r}")
            x, y, w, h = boxes["Label1"]
            lx, ly, lw, lh = rect_of(page, "#lesson")
            after_events(page, ["mouseup"], lambda: page.server.do(
                "drag", **{"from": [x + 2, y + h // 2],
                           "to": [int(lx + lw * 0.8), int(ly + lh * 0.7)]}))
            if selected(page):
                raise Failure(f"{device}: a drag across the lesson selects {selected(page)!r}")
            field = "document.querySelector('[data-element=Combo1] input')"
            after_events(page, ["dblclick"], lambda: page.click(*centre_of(
                page, "[data-element=Combo1] input"), repeat=2))
            if not page.server.do("eval", js=f"{field}.selectionEnd > {field}.selectionStart"):
                raise Failure(f"{device}: a double click in the speed box selects none of its "
                              "text")
            if device != "unit":
                page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
                continue
            page.click(*centre_of(page, "#help-button"))
            wait_eval(page, "the help open", "document.getElementById('about').open")
            x, y, w, h = help_line(page)
            page.click(int(x + 24), int(y + h / 2), repeat=2)
            word = wait_eval(page, "the help's word selected by a double click",
                             "(%s)()" % HELP_SELECTED_JS)
            page.server.do("eval", js="getSelection().removeAllRanges()")
            page.server.do("drag", **{"from": [int(x + 4), int(y + h / 2)],
                                      "to": [int(x + min(w, 300)), int(y + h / 2)]})
            line = wait_eval(page, "the help's text selected by a drag",
                             "(%s)()" % HELP_SELECTED_JS)
            log(f"  in the help: {word!r} by a double click, {line!r} by a drag")
            page.server.do("press", key="Escape")
            wait_eval(page, "the help closed by Escape", "!document.getElementById('about').open")
            page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
        finally:
            page.close()


# The viewports of the classroom devices' table, each at one device pixel to the CSS pixel
# (as WebKit's screen is), and the one at which the lesson shows at scale 1.
CLASSROOM = {"unit": UNIT_VIEWPORT,
             **{name: (width, height) for name, (width, height, _, _) in DEVICES.items()}}


def started(browser, url, case, size):
    """A page at a viewport of the table, its lesson started by a click on スタート."""
    page = Page(browser, url, case, width=size[0], height=size[1])
    try:
        page.check_alive()
        page.click(*centre_of(page, "[data-element=Command1]"))
        wait_js(page, "the scene after スタート", f"!{el_js('gamen')}.hidden")
        page.wait_taken("スタート")
    except BaseException:
        page.close()
        raise
    return page


def case_help_backdrop(browser, url, case):
    """A click or a tap on the dark backdrop round the help closes it, and the focus goes
    back where it was: to the credit line's link, or to ヘルプ, whichever opened it. A click
    on the help itself, and a drag from its text let go on the backdrop, leave it open. At
    every classroom device's viewport, where the backdrop beside the help may be a thin
    strip."""
    open_js = "document.getElementById('about').open"
    for device, size in CLASSROOM.items():
        page = started(browser, url, case, size)
        try:
            # A finger where the engine has one (chromium's touch emulation); else a click.
            try:
                page.server.do("cdp", method="Emulation.setTouchEmulationEnabled",
                               params={"enabled": True, "maxTouchPoints": 5})
                fingers = ("click", "tap")
            except Failure:
                fingers = ("click",)
            openers = (("credit", "#credit a"), ("tool:help-button", "#help-button"))
            for (opener, selector), how in [(o, how) for o in openers for how in fingers]:
                page.server.do("eval", js=f"document.querySelector('{selector}').focus()")
                page.server.do("press", key="Enter")
                wait_eval(page, f"the help opened from {opener}", open_js)
                x, y, w, h = rect_of(page, "#about")
                if x < 8:
                    raise Failure(f"{device}: no backdrop beside the help at {x},{y}")
                inside = help_line(page)
                text_at = (int(inside[0] + 8), int(inside[1] + inside[3] / 2))
                backdrop = (int(x / 2), int(y + h / 2))
                after_events(page, ["click"], lambda: page.click(*text_at))
                after_events(page, ["mouseup"], lambda: page.server.do(
                    "drag", **{"from": list(text_at), "to": list(backdrop)}))
                if not page.server.do("eval", js=open_js):
                    raise Failure(f"{device}: a click on the help's text, or a drag from it "
                                  "onto the backdrop, has closed it")
                page.server.do("eval", js="getSelection().removeAllRanges()")
                if (opener, how) == ("credit", "click"):
                    page.save(page.shot(), f"open-{device}")
                if not page.server.do("eval", js=f"document.elementFromPoint{backdrop} === "
                                                 "document.getElementById('about')"):
                    raise Failure(f"{device}: the backdrop at {backdrop} is not the dialog's")
                # The dialog tells of its closing in a task of its own, where the page
                # puts the focus back (chromium has put it somewhere before): the case
                # waits for that task, after the page's own listener.
                page.server.do("eval", js="""(() => { window.tentHelpClosed = false;
                  document.getElementById('about').addEventListener('close',
                    () => { window.tentHelpClosed = true; }, { once: true }); })()""")
                if how == "tap":
                    page.server.do("tap", x=backdrop[0], y=backdrop[1])
                else:
                    page.click(*backdrop)
                wait_eval(page, f"{device}: the help closed by a {how} on its backdrop",
                          f"!{open_js} && window.tentHelpClosed")
                if focused(page) != opener:
                    raise Failure(f"{device}: after a {how} on the backdrop the focus is on "
                                  f"{focused(page)}, not {opener}")
            # Closed and opened again in one task, as a key pressed while it closes is
            # handled before the closing's event: Escape then still puts the focus back.
            page.server.do("eval", js="""(() => {
              const link = document.querySelector('#credit a');
              link.focus(); link.click();
              document.getElementById('about').close();
              link.focus(); link.click(); })()""")
            wait_eval(page, f"{device}: the help opened again as it closed", open_js)
            page.server.do("press", key="Escape")
            wait_eval(page, f"{device}: the help opened as it closed, then closed by Escape",
                      f"!{open_js} && document.activeElement === document.querySelector("
                      "'#credit a')")
            log(f"  {device} {size[0]}x{size[1]}: closed by a {' and a '.join(fingers)} on the "
                f"backdrop, {x:.0f} CSS pixels beside the help")
            page.save(page.shot(), f"closed-{device}")
            page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
        finally:
            page.close()


# ---------------------------------------------------------------------------------------
# The lesson's language: asked for in the address, by the browser, or with the margin's tool


def pseudo(text):
    """A text of the pseudo language en-XA, as its catalogue is made from the English one."""
    spec = importlib.util.spec_from_file_location(
        "pseudo_text", os.path.join(HERE, "..", "..", "tools", "pseudo-text.py"))
    tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tool)
    return tool.pseudo(text)


# What each language shows: the page's title, スタート before and after it is pressed, the
# upper row's run button, the margin's tools 問題 and ヘルプ, the language tool's choice, the
# help's heading, and what the live region says as the three-per-tent run ends (None: any
# sentence of the language, with the run's numbers).
ENGLISH = {"title": "Using Linear Equations (Tessol)", "start": ["Start", "Start again"],
           "three": "3 per tent", "tools": ["Problem", "Help"], "language": "English",
           "heading": "Help and about this program", "dialog": "Problem settings",
           "ends": "4 tents, and 6 children left over. 18 children: 3 × 4 + 6 = 18."}
LANGUAGE_PAGES = {
    "ja": {"title": TITLE, "start": ["スタート", "入り直し"], "three": "３人ずつ",
           "tools": ["問題", "ヘルプ"], "language": "日本語",
           "heading": "ヘルプ・このプログラムについて", "dialog": "問題の設定",
           "ends": accessible_tree.THREE_ENDS},
    "en": ENGLISH,
    # The run's button is the catalogue's "{1} per tent", the number put in after.
    "en-XA": {**{k: [pseudo(t) for t in v] if isinstance(v, list) else pseudo(v)
                 for k, v in ENGLISH.items()},
              "three": pseudo("{1} per tent").replace("{1}", "3"), "ends": None},
}
JAPANESE = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")

# Everything of the page a pupil reads or hears, outside the help: the title, every text and
# name of the lesson and the margin, the credit line; of the language tool its name (its
# list names each language in that language).
PAGE_TEXTS_JS = """(() => {
  const out = [document.title];
  for (const n of document.querySelectorAll('#lesson [data-element], #tools > *, #credit')) {
    if (n.hidden || n.closest('[hidden]')) continue;
    if (n.localName !== 'select') out.push(n.textContent.trim());
    out.push(n.getAttribute('aria-label') || '');
    const d = document.getElementById(n.getAttribute('aria-describedby'));
    if (d) out.push(d.textContent);
  }
  return out.filter(Boolean);
})()"""

# The windowed controls that show, by name, with their boxes.
CONTROL_BOXES_JS = """[...document.querySelectorAll('#lesson .windowed[data-element]')]
  .filter((n) => !n.hidden && n.getClientRects().length)
  .map((n) => { const r = n.getBoundingClientRect();
                return [n.dataset.element, r.left, r.top, r.right, r.bottom]; })"""


def language_page_mismatches(page, code, want):
    """How the page at the language `code` differs from what that language shows."""
    wrong = []
    got = page.server.do("eval", js="""[document.documentElement.lang, document.title,
      document.getElementById('problem-button').textContent,
      document.getElementById('help-button').textContent,
      document.getElementById('language').selectedOptions[0]?.textContent,
      document.getElementById('language').hidden]""")
    if got != [code, want["title"], *want["tools"], want["language"], False]:
        wrong.append(f"lang, title, tools, language tool are {got}")
    if code != "ja":
        japanese = [t for t in page.server.do("eval", js=PAGE_TEXTS_JS) if JAPANESE.search(t)]
        if japanese:
            wrong.append(f"Japanese on the page: {japanese}")
    # The lesson's own check boxes meet by a pixel, as they were drawn: more is an overlap.
    boxes = page.server.do("eval", js=CONTROL_BOXES_JS)
    for i, (a, *p) in enumerate(boxes):
        for b, *q in boxes[i + 1:]:
            if min(p[2], q[2]) - max(p[0], q[0]) > 2 and min(p[3], q[3]) - max(p[1], q[1]) > 2:
                wrong.append(f"{a} {p} overlaps {b} {q}")
    return wrong


def case_languages(browser, url, case):
    """The lesson in each language of its catalogues, Japanese, English and the pseudo
    language en-XA, asked for with ?lang=: the page's language, title, captions, margin and
    credit line in it (no Japanese left in another), every caption inside its control and no
    control over another, one run of the upper row said in it, the help headed in it and the
    problem dialog worded in it.
    The margin's language tool opens the page anew in the language chosen, keeping the rest
    of its address (the problem); and the browser's own languages choose it where the
    address does not, Japanese where the lesson speaks none of them."""
    for code, want in LANGUAGE_PAGES.items():
        page = Page(browser, f"{url}{'&' if '?' in url else '?'}lang={code}", case)
        try:
            page.check_alive()
            wrong = language_page_mismatches(page, code, want)
            page.save(page.shot(), f"{code}-title")
            if wrong:
                raise Failure(f"{code}: " + "; ".join(wrong))
            record_said(page)
            page.click(*centre_of(page, "[data-element=Command1]"))
            wait_js(page, f"{code}: the scene after the start",
                    f"!{el_js('Command3')}.hidden && !{el_js('Command3')}.disabled")
            got = [caption_of(page, "Command1"), caption_of(page, "Command3")]
            if got != [want["start"][1], want["three"]]:
                raise Failure(f"{code}: after the start the buttons say {got}")
            captions_fit_on(page, f"{code}, the scene")
            wrong = language_page_mismatches(page, code, want)
            page.save(page.shot(), f"{code}-scene")
            if wrong:
                raise Failure(f"{code}, the scene: " + "; ".join(wrong))
            page.click(*centre_of(page, "[data-element=Command3]"))
            wait_js(page, f"{code}: the upper row's run played to its end",
                    f"{el_js('Command3')}.disabled && !{el_js('Command1')}.disabled")
            said = page.server.do("eval", js="said")[-1]
            if (said != want["ends"] if want["ends"] else
                    JAPANESE.search(said) or not all(n in said for n in ("4", "6", "18"))):
                raise Failure(f"{code}: the run ends with {said!r}")
            captions_fit_on(page, f"{code}, after the run")
            page.save(page.shot(), f"{code}-after-run")
            page.click(*centre_of(page, "#help-button"))
            wait_js(page, f"{code}: the help open", "document.getElementById('about').open")
            heading = page.server.do("eval", js="document.getElementById('about-title')"
                                                ".textContent")
            if heading != want["heading"]:
                raise Failure(f"{code}: the help is headed {heading!r}")
            page.save(page.shot(), f"{code}-help")
            page.server.do("press", key="Escape")
            wait_js(page, f"{code}: the help closed", "!document.getElementById('about').open")
            page.click(*centre_of(page, "#problem-button"))
            wait_js(page, f"{code}: the problem dialog open",
                    "document.getElementById('problem').open")
            got = dialog(page)
            title = page.server.do("eval", js="document.getElementById('problem-title')"
                                              ".textContent")
            texts = [title, got["preview"], got["show"], *(f[0] for f in got["fields"])]
            if title != want["dialog"] or (code != "ja" and any(map(JAPANESE.search, texts))):
                raise Failure(f"{code}: the problem dialog says {texts}")
            page.save(page.shot(), f"{code}-problem")
            page.server.do("press", key="Escape")
            wait_js(page, f"{code}: the problem dialog closed",
                    "!document.getElementById('problem').open")
            log(f"  {code}: {want['title']!r}, the run ends {said!r}, the help {heading!r}")
            page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
        finally:
            page.close()

    # The tool, by the keyboard: the next language of its list, the problem kept.
    page = Page(browser, problem_url(url, "4,3,6,-1"), case)
    try:
        page.server.do("eval", js="document.getElementById('language').focus()")
        page.server.do("press", key="ArrowDown")
        page.server.do("navigated", until="document.documentElement.lang === 'en'")
        page.check_alive()
        search = page.server.do("eval", js="location.search")
        if not search.endswith("a=4&b=3&c=6&d=-1&lang=en"):
            raise Failure(f"the language tool opened {search!r}")
        page.click(*centre_of(page, "[data-element=Command1]"))
        wait_js(page, "the scene after Start", f"!{el_js('Command3')}.hidden")
        if caption_of(page, "Command3") != "4 per tent":
            raise Failure(f"in English, the problem's button says {caption_of(page, 'Command3')!r}")
        page.save(page.shot(), "tool-chose-en")
        page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
    finally:
        page.close()

    # The browser's languages, where the address names none. WebKitGTK takes them from the
    # C library's locale, and a machine that has none but C (CI's) cannot ask for others.
    if getattr(browser, "engine", "chromium") == "webkit":
        log("  WebKitGTK's languages are its locale's: not set here")
        return
    for languages, code in (("en-GB,en", "en"), ("fr,de", "ja")):
        own = Browser(browser.engine, env={**os.environ, "TENT_BROWSER_LANGUAGES": languages})
        try:
            page = Page(own, url, case)
            try:
                got = page.server.do("eval", js="[navigator.languages.join(','),"
                                                " document.documentElement.lang]")
                if got[1] != code:
                    raise Failure(f"a browser asking for {got[0]!r} is given {got[1]!r}")
                log(f"  a browser asking for {got[0]!r} is given {code!r}")
                page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
            finally:
                page.close()
        finally:
            own.close()


# ---------------------------------------------------------------------------------------
# The problem: in the page's address, and set in the dialog 「問題の設定」


# Problems across the range, as an address writes them, with the tents (x) and children each
# makes: the example, the fewest and the most children, nine tents, the narrowest and the
# widest tents, rows that leave children over, fill up or leave places empty, and more
# children than there are drawings of children.
PROBLEMS = {  # "a,b,c,d": tents, children
    "3,6,5,-2": (4, 18), "4,3,6,-1": (2, 11), "2,7,3,-2": (9, 25), "3,9,4,0": (9, 36),
    "6,0,7,-4": (4, 24), "3,-1,4,-3": (2, 5), "2,3,3,1": (2, 7), "4,0,5,-2": (2, 8),
    "5,4,7,-2": (3, 19), "2,0,3,-2": (2, 4), "2,9,7,-6": (3, 15), "5,9,7,1": (4, 29),
}
# What the program tells the teacher of numbers it cannot play, as the dialog shows it.
NOTICE = "指定された問題は使えないので、はじめの問題にしました：{}。"
REASON = "この数では授業ができません：{}。"
UNREADABLE = "４つの整数として読めません"
INTRO = ("上の段と下の段で、１つのテントに入る人数と、入りきらずに残る人数を決めます。最後のテントに"
         "空きができるときは、空きの数をマイナスで書きます。")
EXAMPLE = ("１つのテントに３人ずつ入れると、６人が入れません。５人ずつ入れると、最後のテントに"
           "は３人しか入らず、２人分の空きができます。")
# The dialog's four numbers: label, least and most.
FIELDS = [("上の段：１つのテントに入る人数", 2, 7), ("上の段：入れない人数（空きはマイナス）", -6, 9),
          ("下の段：１つのテントに入る人数", 2, 7), ("下の段：入れない人数（空きはマイナス）", -6, 9)]
TOOL_DESCRIPTION = "「問題の設定」を開き、授業の文章題の数を決めます（動いている間は使えません）"
# A tent's ground, as its drawing fills its whole box.
TENT_GROUND = (0xCF, 0xF9, 0x8D)


# The problems each case plays the session with: the example, from an address that names no
# problem; and the problems of the table, each from its address.
SAME_WRITES = {"same-writes": [None], "same-writes-problems": list(PROBLEMS)}


def full_width(n):
    """A number as the captions write it: 18 → "１８", −2 → "−２"."""
    return ("−" if n < 0 else "") + str(abs(n)).translate(
        {ord(c): 0xFF10 + int(c) for c in "0123456789"})


def problem_url(url, problem):
    """The page's address for a problem written "a,b,c,d", with what `url` asks besides."""
    a, b, c, d = problem.split(",")
    return f"{url}{'&' if '?' in url else '?'}a={a}&b={b}&c={c}&d={d}"


# A field's label is looked up by its "for", not read from the field's own list of labels,
# which WebKitGTK's web process now and then crashes over, in a collection after it.
DIALOG_JS = """(() => {
  const d = document.getElementById('problem');
  const label = (f) => document.querySelector(`label[for="${f.id}"]`)?.textContent ?? null;
  const fields = [...d.querySelectorAll('input')];
  const a = document.getElementById('problem-answer');
  const show = document.getElementById('problem-show-answer');
  return { open: d.open, notice: d.querySelector('#problem-notice').hidden ? null
             : d.querySelector('#problem-notice').textContent,
           values: fields.map((f) => f.value),
           fields: fields.map((f) => [label(f), +f.min, +f.max]),
           preview: document.getElementById('problem-preview').textContent,
           answer: a.hidden ? null : a.textContent, show: show.textContent,
           expanded: show.getAttribute('aria-expanded'),
           accept: !document.getElementById('problem-accept').disabled,
           focus: document.activeElement && document.activeElement.id };
})()"""


def dialog(page):
    return page.server.do("eval", js=DIALOG_JS)


def wait_dialog(page, what, **want):
    """Waits until the dialog shows what `want` names (keys of DIALOG_JS)."""
    end = time.monotonic() + DEADLINE
    while True:
        got = dialog(page)
        wrong = {k: (got[k], v) for k, v in want.items() if got[k] != v}
        if not wrong:
            return got
        if time.monotonic() > end:
            page.save(page.shot(), "dialog-" + what.replace(" ", "-"))
            focused = page.server.do("eval", js="document.activeElement &&"
                                     " document.activeElement.outerHTML.slice(0, 120)")
            raise Failure(f"{what}: " + "; ".join(f"{k} is {g!r}, not {w!r}"
                                                  for k, (g, w) in wrong.items()) +
                          f" (the focus on {focused})")
        time.sleep(0.03)


def click_in_dialog(page, selector):
    """A click on a control of the dialog, scrolled into its view first, as a teacher
    scrolls a dialog taller than the screen."""
    page.server.do("eval", js=f"document.querySelector({json.dumps(selector)})"
                              ".scrollIntoView({ block: 'nearest' })")
    page.click(*centre_of(page, selector))


def caption_of(page, name):
    return page.server.do("eval", js=f"{el_js(name)}.textContent")


def description_of(page, selector):
    return page.server.do("eval", js=f"""(() => {{
      const n = document.querySelector({json.dumps(selector)});
      const d = n && document.getElementById(n.getAttribute('aria-describedby'));
      return d && d.textContent; }})()""")


# The scene's pictures that show: what each draws, and its box in CSS pixels.
SHOWN_PICTURES_JS = """[...document.querySelectorAll('#lesson img.sprite')]
  .filter((n) => n.style.display !== 'none')
  .map((n) => { const r = n.getBoundingClientRect();
                return [n.picture_, Math.round(r.left), Math.round(r.top), Math.round(r.width),
                        Math.round(r.height)]; })"""


def linked_mismatches(page, problem):
    """What of the lesson at the address of `problem` is not that problem's, once started:
    its captions, what a screen reader is told and hears, the help, every child of it drawn,
    every tent drawn stretched to its box (its ground in both top corners)."""
    a, b, c, d = map(int, problem.split(","))
    tents, children = PROBLEMS[problem]
    wrong = []
    for name, room, size in (("Command3", a, "小さい"), ("Command4", c, "大きい")):
        if caption_of(page, name) != f"{full_width(room)}人ずつ":
            wrong.append(f"{name} says {caption_of(page, name)!r}")
        said = description_of(page, f"[data-element={name}]")
        if said != f"子どもたちが{full_width(room)}人ずつ{size}テントに入る":
            wrong.append(f"{name} is described as {said!r}")
    heard = page.server.do("eval", js="document.getElementById('announcer').textContent")
    if f"テントと{children}人の子どもが出ました" not in heard:
        wrong.append(f"the live regions said {heard!r}")
    help_text = page.server.do("eval", js="document.getElementById('about-content').textContent")
    for want in (f"１つのテントに{full_width(a)}人ずつ入れると", f"x = {tents}："):
        if want not in help_text:
            wrong.append(f"the help lacks {want!r}")
    shown = page.server.do("eval", js=SHOWN_PICTURES_JS)
    drawn = [p for p in shown if p[0].startswith("child-")]
    if len(drawn) != children:
        wrong.append(f"{len(drawn)} children drawn, not {children}")
    shot = page.shot()
    for picture, left, top, width, height in shown:
        if not picture.startswith("tent-"):
            continue
        corners = [shot.at(left + 2, top + 2), shot.at(left + width - 3, top + 2)]
        if not all(max(abs(p - q) for p, q in zip(c, TENT_GROUND)) <= 16 for c in corners):
            wrong.append(f"{picture} in {width}x{height} at {left},{top}: corners {corners}, "
                         "not its ground")
    return wrong, shot


def play_linked(page, problem):
    """The page opened at the address of a problem that can be played: no dialog, the
    focus on スタート, and once started, the problem's lesson."""
    page.check_alive()
    if dialog(page)["open"]:
        raise Failure(f"{problem}: the dialog opened for a problem that can be played")
    if focused(page) != "Command1":
        raise Failure(f"{problem}: the focus is on {focused(page)}, not スタート")
    page.click(*centre_of(page, "[data-element=Command1]"))
    wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden")
    page.wait_taken("スタート")
    wrong, shot = linked_mismatches(page, problem)
    page.save(shot, f"linked-{problem}")
    if wrong:
        raise Failure(f"at the address of {problem}: " + "; ".join(wrong))


# Addresses whose numbers cannot be played or read: why, and the numbers the dialog then
# holds for the teacher to put right (a field of numbers keeps no text that is no number).
BAD_LINKS = {  # the address's numbers: what the teacher is told, the fields
    "a=2&b=-1&c=5&d=-7": ("空きは、テント１つに入る人数より少なくしてください", ["2", "-1", "5", "-7"]),
    "a=3&b=6&c=5&d=-1": ("テントの数が整数になりません", ["3", "6", "5", "-1"]),
    "a=x&b=3&c=6&d=-1": (UNREADABLE, ["", "3", "6", "-1"]),
    "a=4&b=3&c=6": (UNREADABLE, ["4", "3", "6", ""]),
    "a=4.5&b=3&c=6&d=-1": (UNREADABLE, ["4.5", "3", "6", "-1"]),
}


def case_problem_link(browser, url, case):
    """The problem in the page's address: ?a=4&b=3&c=6&d=-1 plays it, with its numbers in the
    captions, in what a screen reader is told and hears and in the help, every child drawn
    and each tent stretched to its box; from the one file as from the folder on a web server
    (and, in Firefox, which reads its files there, from the folder opened as a file).
    An address whose numbers cannot be played, or read, opens the example, with the
    program's reason shown to the teacher in the dialog, which holds the address's numbers;
    closed, it leaves the example's lesson, the focus on スタート."""
    for problem in ("4,3,6,-1", "3,9,4,0", "6,0,7,-4"):
        page = Page(browser, problem_url(url, problem), case)
        try:
            play_linked(page, problem)
            log(f"  {problem}: played from its address")
        finally:
            page.close()
    if url.startswith("file:"):
        served = Served(folder_of(url), STRICT_POLICY)
        try:
            page = Page(browser, problem_url(served.url, "4,3,6,-1"), case)
            try:
                play_linked(page, "4,3,6,-1")
                log("  4,3,6,-1: played from the folder's address on a web server")
            finally:
                page.close()
        finally:
            served.close()
        # Firefox alone lets the folder opened as a file read its program (no-blank).
        if getattr(browser, "engine", "chromium") == "firefox":
            folder = "file://" + os.path.join(folder_of(url), "index.html")
            page = Page(browser, problem_url(folder + "?writes", "4,3,6,-1"), case)
            try:
                play_linked(page, "4,3,6,-1")
                log("  4,3,6,-1: played from the folder's address as a file")
            finally:
                page.close()
    for query, (reason, values) in BAD_LINKS.items():
        page = Page(browser, f"{url}&{query}", case)
        try:
            page.check_alive()
            got = wait_dialog(page, f"the dialog for {query}", open=True,
                              notice=NOTICE.format(reason), values=values,
                              preview=REASON.format(reason), accept=False, focus="problem-a")
            page.save(page.shot(), "bad-" + query.replace("&", "-").replace("=", ""))
            log(f"  {query}: {got['notice']}")
            page.server.do("press", key="Escape")
            wait_dialog(page, "the dialog closed by Escape", open=False)
            wait_js(page, "the focus on スタート after the dialog",
                    f"document.activeElement === {el_js('Command1')}")
            page.click(*centre_of(page, "[data-element=Command1]"))
            wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden")
            if caption_of(page, "Command3") != "３人ずつ":
                raise Failure(f"{query}: the lesson plays {caption_of(page, 'Command3')!r}, "
                              "not the example")
            page.check_alive()
        finally:
            page.close()


# Typed into the dialog key by key over the example's numbers, and what the preview says
# after each key and whether この問題にする takes it. "e" is a stray key, which a field of
# numbers takes in every engine, and holds no number then.
DIALOG_KEYS = [  # field (selected as the key is the first into it), key, preview, playable
    ("a", "4", REASON.format("子どもが多すぎます（３６人まで）"), False),
    (None, "e", REASON.format(UNREADABLE), False),
    (None, "Backspace", REASON.format("子どもが多すぎます（３６人まで）"), False),
    ("b", "3", "１つのテントに４人ずつ入れると、３人が入れません。５人ずつ入れると、最後のテントに"
               "は３人しか入らず、２人分の空きができます。", True),
    ("c", "6", REASON.format("テントの数が整数になりません"), False),
    ("d", "-", REASON.format(UNREADABLE), False),
    (None, "1", "１つのテントに４人ずつ入れると、３人が入れません。６人ずつ入れると、最後のテントに"
                "は５人しか入らず、１人分の空きができます。", True),
]
DIALOG_ANSWER = "x = 2：テントは２つ、子どもは１１人（4x + 3 = 6x − 1）"
# The sizes the dialog is used at: a phone, a tablet both ways round, a projector.
DIALOG_SIZES = ("phone", "ipad-landscape", "ipad-portrait", "projector")


def dialog_misfits(page, width, height):
    """What of the open dialog a finger cannot reach: a control under 44 CSS pixels, or
    outside the viewport."""
    boxes = page.server.do("eval", js="""[...document.querySelectorAll(
        '#problem input, #problem button')].filter((n) => n.offsetParent !== null)
      .map((n) => { const r = n.getBoundingClientRect();
                    return [n.id, r.left, r.top, r.width, r.height]; })""")
    wrong = [f"{n} is {w:.0f}x{h:.0f}" for n, _, _, w, h in boxes if w < 44 - 0.01 or h < 44 - 0.01]
    wrong += [f"{n} at {x:.0f},{y:.0f} leaves the {width}x{height} viewport" for n, x, y, w, h
              in boxes if x < 0 or y < 0 or x + w > width + 0.5 or y + h > height + 0.5]
    return wrong, len(boxes)


def case_problem_dialog(browser, url, case):
    """The dialog 「問題の設定」 from the margin's tool 問題, at a phone, a tablet both ways
    round and a projector, by taps (clicks outside chromium) and keys: the tool as large as a
    finger and described; the fields labelled, in their ranges, with the problem played;
    typed into key by key, a stray key among them, the preview follows each key with the
    word problem or the reason it cannot be played, and この問題にする takes only a problem
    that can be; the answer shows only on request; Escape and キャンセル leave the lesson and
    the address as they were, the focus back on the tool, and the next opening on the
    problem played; この問題にする opens the page at the problem's address, which plays it,
    storing nothing; the tool is disabled while a run plays."""
    engine = getattr(browser, "engine", "chromium")
    for size in DIALOG_SIZES:
        width, height, density, mobile = DEVICES[size]
        touch = engine == "chromium"
        page = Page(browser, url, f"{case}-{size}", width=width, height=height,
                    scale=1 if engine == "webkit" else density, touch=touch,
                    mobile=mobile and touch)
        try:
            problem_dialog_at(page, url, size, width, height, touch)
            page.quit(lambda: page.click(*centre_of(page, "[data-element=Command2]")))
        finally:
            page.close()


def problem_dialog_at(page, url, size, width, height, touch):
    def press_on(selector):
        x, y = centre_of(page, selector)
        if touch:
            page.server.do("tap", x=x, y=y)
        else:
            page.click(x, y)

    def select_and_type(text):
        page.server.do("shortcut", keys=["Control", "a"])
        page.server.do("type", text=text)

    at = f"{size} {width}x{height}"
    x, y, w, h = tool_box(page, "#problem-button")
    lesson = page.server.do("eval", js="TentView.layout()")
    over = (x < lesson["left"] + lesson["width"] and x + w > lesson["left"] and
            y < lesson["top"] + lesson["height"] and y + h > lesson["top"])
    if w < 44 or h < 44 or over:
        raise Failure(f"{at}: the tool 問題 is {w}x{h} at {x},{y}, over the lesson {lesson}"
                      if over else f"{at}: the tool 問題 is {w}x{h}, under 44x44")
    label = page.server.do("eval", js="document.getElementById('problem-button').textContent")
    if label != "問題" or description_of(page, "#problem-button") != TOOL_DESCRIPTION:
        raise Failure(f"{at}: the tool says {label!r}, described as "
                      f"{description_of(page, '#problem-button')!r}")
    writes = len(page.writes())

    press_on("#problem-button")
    got = wait_dialog(page, "the dialog open from the tool", open=True, notice=None,
                      values=["3", "6", "5", "-2"], preview=EXAMPLE, answer=None, accept=True,
                      focus="problem-a", expanded="false", show="答えを見る")
    if [tuple(f) for f in got["fields"]] != FIELDS:
        raise Failure(f"{at}: the fields are {got['fields']}, not {FIELDS}")
    if page.server.do("eval", js="document.getElementById('problem-preview')"
                                 ".getAttribute('aria-live')") != "polite":
        raise Failure(f"{at}: the preview is no polite live region")
    if touch:
        # What chromium gives a screen reader (its protocol has the tree): the dialog by its
        # title, told the intro as it opens, and each field by its label, with its range.
        tree = page.server.do("axtree")
        said = [(n["name"], n["description"]) for n in tree if n["role"] == "dialog"]
        fields = [(n["name"], n["states"].get("valuemin"), n["states"].get("valuemax"))
                  for n in tree if n["role"] == "spinbutton"]
        if said != [("問題の設定", INTRO)] or fields != FIELDS:
            raise Failure(f"{at}: a screen reader is given the dialog {said}, fields {fields}")
    wrong, count = dialog_misfits(page, width, height)
    if wrong:
        page.save(page.shot(), f"misfit-{size}")
        raise Failure(f"{at}: " + "; ".join(wrong))
    page.save(page.shot(), f"open-{size}")

    # Key by key; each key's preview from the program before the next key.
    for field, key, preview, playable in DIALOG_KEYS:
        if field:
            if field != "a":
                page.server.do("press", key="Tab")
            wait_dialog(page, f"the focus on {field}", focus=f"problem-{field}")
            page.server.do("shortcut", keys=["Control", "a"])
        if len(key) == 1:
            page.server.do("type", text=key)
        else:
            page.server.do("press", key=key)
        wait_dialog(page, f"the preview after {key!r} into {field or 'the field'}",
                    preview=preview, accept=playable, answer=None)
    page.save(page.shot(), f"typed-{size}")
    # On from the last number: the answer's button, この問題にする, キャンセル.
    order = []
    for _ in range(3):
        page.server.do("press", key="Tab")
        order.append(dialog(page)["focus"])
    if order != ["problem-show-answer", "problem-accept", "problem-cancel"]:
        raise Failure(f"{at}: Tab from the last number goes to {order}")

    # The answer only on request, and hidden again by the same button.
    press_on("#problem-show-answer")
    wait_dialog(page, "the answer shown", answer=DIALOG_ANSWER, show="答えを隠す", expanded="true")
    page.save(page.shot(), f"answer-{size}")
    press_on("#problem-show-answer")
    wait_dialog(page, "the answer hidden", answer=None, show="答えを見る", expanded="false")

    # Escape leaves everything as it was; the next opening, by the keyboard, shows the
    # problem played, not what was typed; キャンセル leaves everything as it was too.
    search = page.server.do("eval", js="location.search")
    page.server.do("press", key="Escape")
    wait_dialog(page, "the dialog closed by Escape", open=False, focus="problem-button")
    page.server.do("press", key="Enter")
    wait_dialog(page, "the dialog open by Enter on the tool", open=True,
                values=["3", "6", "5", "-2"], preview=EXAMPLE, answer=None, focus="problem-a")
    select_and_type("6")
    wait_dialog(page, "the preview of 6,6,5,-2", accept=False)
    press_on("#problem-cancel")
    wait_dialog(page, "the dialog closed by キャンセル", open=False, focus="problem-button")
    if page.server.do("eval", js="location.search") != search or len(page.writes()) != writes:
        raise Failure(f"{at}: the dialog closed changed the address or wrote to the lesson")
    # Closed and opened again in one task, as a key pressed while it closes is handled
    # before the closing's event: the event that arrives then changes nothing, and the next
    # closing still puts the focus back on the tool.
    page.server.do("eval", js="""(() => {
      const tool = document.getElementById('problem-button');
      tool.click();
      document.getElementById('problem').close();
      tool.focus();
      tool.click(); })()""")
    wait_dialog(page, "the dialog opened again as it closed", open=True, focus="problem-a")
    page.server.do("press", key="Escape")
    wait_dialog(page, "the dialog opened as it closed, then closed", open=False,
                focus="problem-button")

    # この問題にする: the page anew at the problem's address, playing it.
    press_on("#problem-button")
    wait_dialog(page, "the dialog open again", open=True, values=["3", "6", "5", "-2"])
    for k, number in enumerate(["4", "3", "6", "-1"]):
        if k:
            page.server.do("press", key="Tab")
        select_and_type(number)
    wait_dialog(page, "the preview of 4,3,6,-1", preview=DIALOG_KEYS[-1][2], accept=True)
    press_on("#problem-accept")
    page.server.do("navigated", until="location.search.endsWith('a=4&b=3&c=6&d=-1')")
    got = page.server.do("eval", js="""[location.search, (() => {
      try { return localStorage.length + sessionStorage.length; } catch (e) { return 0; } })(),
      document.cookie]""")
    if got != [search + "&a=4&b=3&c=6&d=-1", 0, ""]:
        raise Failure(f"{at}: after この問題にする the address, storage and cookies are {got}")
    page.check_alive()
    press_on("[data-element=Command1]")
    wait_js(page, "the scene after スタート", f"!{el_js('Command3')}.hidden && "
            f"!{el_js('Command3')}.disabled")
    for name, want in (("Command3", "４人ずつ"), ("Command4", "６人ずつ")):
        if caption_of(page, name) != want:
            raise Failure(f"{at}: at the new address {name} says {caption_of(page, name)!r}")
    page.save(page.shot(), f"accepted-{size}")

    # While a run plays the tool is disabled in its place, and a tap on it opens nothing:
    # the tap on the hold tool after it is handled after it.
    press_on("[data-element=Combo1] input")
    select_and_type("100")
    page.wait_taken("typing 100")
    press_on("[data-element=Command3]")
    wait_js(page, "the run playing", "!document.getElementById('tool-hold').hidden")
    if not page.server.do("eval", js="document.getElementById('problem-button').disabled"):
        raise Failure(f"{at}: the tool 問題 is enabled while a run plays")
    press_on("#problem-button")
    press_on("#tool-hold")
    wait_js(page, "the run held", "!document.getElementById('held').hidden")
    if dialog(page)["open"]:
        raise Failure(f"{at}: a tap on the disabled tool opened the dialog")
    page.save(page.shot(), f"held-{size}")
    press_on("#tool-hold")
    press_on("[data-element=Combo1] input")
    select_and_type(" 1")
    wait_js(page, "the run's end", f"!{el_js('Command1')}.disabled && "
            "document.getElementById('tool-hold').hidden && "
            "!document.getElementById('problem-button').disabled")
    press_on("#problem-button")
    wait_dialog(page, "the dialog after the run", open=True, values=["4", "3", "6", "-1"],
                preview=DIALOG_KEYS[-1][2])
    page.server.do("press", key="Escape")
    wait_dialog(page, "the dialog closed", open=False)
    log(f"  {at}: {count} controls in the dialog, each a finger's size, in the viewport")


SHARED = {name: e2e.CASES[name] for name in
          ("title", "start", "toggles", "run-three", "run-three-move", "run-five",
           "run-five-move", "quit-button-mid-walk", "disabled-clicks", "bad-speed-texts",
           "hostile-speed-texts")}
CASES = {**SHARED, "keyboard": case_keyboard, "focus-after-run": case_focus_after_run,
         "typed-speeds": case_typed_speeds,
         "speed-box-input": case_speed_box_input,
         "full-screen": case_full_screen, "focus-ring": case_focus_ring,
         "fit-sizes": case_fit_sizes,
         "one-file": case_one_file, "no-blank": case_no_blank,
         "first-frame": case_first_frame, "pictures": case_pictures,
         "captions-fit": case_captions_fit, "folder": case_folder, "help": case_help,
         "offline": case_offline, "same-writes": case_same_writes,
         "accessibility": case_accessibility,
         "accessibility-in-english": case_accessibility,
         "accessibility-in-en-XA": case_accessibility, "axe": case_axe,
         **{f"device-{name}": case_device for name in DEVICES},
         **{f"fonts-{name}": case_fonts for name in FONT_SETS},
         "hold-and-step": case_hold_and_step, "holds-still": case_holds_still, "fault": case_fault, "pauses-never-early": case_pauses_never_early,
         "folder-csp": lambda b, u, c: case_folder(b, u, c, STRICT_POLICY),
         "orca": lambda engine, u, c: case_orca(engine, u, c),
         "print": case_print, "forced-colours": case_forced_colours,
         "no-selection": case_no_selection, "help-backdrop": case_help_backdrop,
         "problem-link": case_problem_link, "problem-dialog": case_problem_dialog,
         "languages": case_languages,
         "same-writes-problems": case_same_writes}


class HeardPage:
    """The page, played by the browser's mouse and keys, for orca_e2e.play_heard."""

    KEYS = {"space": " "}
    # The keys Orca reads the page by, in browse mode, which it takes from the X server
    # before the browser has them (the driver's keys reach the page alone).
    ORCAS = {"Down"}

    def __init__(self, page, server):
        self.page = page
        self.server = server

    def start(self):
        e2e.press(self.page, "start")

    def speed(self, text):
        set_speed(self.page, text)

    def run(self, name):
        e2e.press(self.page, name)

    def key(self, name):
        if name in self.ORCAS:
            subprocess.run(["xdotool", "key", name], env=self.server.env, check=True)
        else:
            self.page.server.do("press", key=self.KEYS.get(name, name))

    # The help's text takes the focus with the guide as its description.
    HELP_FOCUS = None

    def help(self):
        self.page.server.do("eval", js="document.getElementById('help-button').focus()")
        self.key("space")

    def quit(self):
        e2e.quit(self.page)


def case_orca(engine, url, case):
    """What Orca, Debian's screen reader, says of the page in the engine on a screen of the
    case's own (Xvfb, a window manager that gives the window the focus, the AT-SPI buses,
    speech-dispatcher's dummy module): the desktop's table of sentences, each heard once,
    through a start, a three-per-tent run at " 1", 入り直し, a run at "10" held, stepped and
    resumed, 入り直し, a five-per-tent run and 終了, and never a "bad content" line."""
    import orca_e2e
    from atspi_e2e import Buses
    with xsession.XServer() as server:
        wm = subprocess.Popen(["matchbox-window-manager", "-use_titlebar", "no"], env=server.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        tmp = tempfile.mkdtemp(prefix="tent-web-orca-")
        buses = Buses(server, tmp)
        orca = own = page = None
        try:
            end = time.monotonic() + DEADLINE
            while "window id" not in subprocess.run(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=server.env,
                    capture_output=True, text=True).stdout:
                if time.monotonic() > end:
                    raise Failure("matchbox-window-manager did not start")
                time.sleep(0.05)
            orca = orca_e2e.Orca(buses, tmp)
            own = Browser(engine, dict(orca.env, TENT_CHROMIUM_SCREEN="1", TENT_FIREFOX_SCREEN="1",
                                       GNOME_ACCESSIBILITY="1"))
            page = launch(own, url, case)
            # Orca names the page once it is loaded ("Finished loading …" in chromium and
            # Firefox; WebKit's window, by its title).
            orca.until("the page loaded", lambda: any(TITLE in u for u in orca.spoken()))
            orca_e2e.play_heard(orca, HeardPage(page, server))
        finally:
            if page:
                page.close()
            if own:
                own.close()
            if orca:
                orca.close()
            buses.close()
            wm.terminate()
            wm.wait()
            import shutil
            shutil.rmtree(tmp, ignore_errors=True)


def main():
    import argparse
    parser = argparse.ArgumentParser(description="The web edition's end-to-end cases.")
    parser.add_argument("--engine", choices=ENGINES,
                        default=os.environ.get("TENT_BROWSER", "chromium"))
    parser.add_argument("page")
    parser.add_argument("cases", nargs="+", choices=CASES, metavar="CASE",
                        help=" ".join(CASES))
    args = parser.parse_args()
    # Each engine's screenshots in a folder of their own.
    xsession.SHOTS = os.path.join(xsession.SHOTS, args.engine)
    # "?writes": the page keeps a log of every element write, for the cases to read.
    # The folder edition is served under the strict policy, the one file opened as a file.
    page = args.page
    served = Served(page, STRICT_POLICY) if os.path.isdir(page) else None
    url = served.url if served else (
        (page if "://" in page else "file://" + os.path.abspath(page)) + "?writes")
    failed = []
    # The cases under a fontconfig of their own have a browser of their own.
    browsers = {}

    def browser_for(case):
        fonts = case.removeprefix("fonts-") if case.startswith("fonts-") else None
        if fonts not in browsers:
            browsers[fonts] = Browser(args.engine, fontconfig_env(fonts) if fonts else None)
        return browsers[fonts]

    try:
        for case in args.cases:
            started = time.monotonic()
            try:
                # The Orca case starts a browser of its own, on a screen of its own.
                CASES[case](args.engine if case == "orca" else browser_for(case), url, case)
            except Failure as e:
                log(f"FAIL {args.engine} {case}: {e}")
                failed.append(case)
                continue
            log(f"PASS {args.engine} {case} ({time.monotonic() - started:.1f} s)")
    finally:
        for browser in browsers.values():
            browser.close()
        if served:
            served.close()
    return 1 if failed else 0


if __name__ == "__main__":
    raise SystemExit(main())
