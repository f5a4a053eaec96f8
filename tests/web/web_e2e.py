#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""End-to-end cases of the web edition: the page in headless chromium, clicked and typed
into as a teacher would, judged by pixel probes of page screenshots.

    web_e2e.py PAGE CASE

The desktop's cases, probe tables and judges (tests/e2e/lesson_e2e.py) are used as they
stand: at zoom 1 the page shows the lesson at the window's 858 × 441 pixels, so a page
screenshot is probed where a window screenshot is. Here a page in a browser stands in for
the window on an X server; the cases only the page has follow the shared ones."""

import json
import os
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
from xsession import DEADLINE, TITLE, Failure, is_green_back, is_white, log  # noqa: E402


class Browser:
    """Headless chromium behind tests/web/browser.mjs, one JSON line each way."""

    def __init__(self):
        self.proc = subprocess.Popen(["node", os.path.join(HERE, "browser.mjs")], cwd=HERE,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def do(self, what, **args):
        if self.proc.poll() is not None:
            raise Failure(f"the browser driver ended with status {self.proc.returncode}")
        self.proc.stdin.write(json.dumps({"do": what, **args}) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise Failure("the browser driver went away")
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


class Page(xsession.App):
    """The lesson's page, in the place of the program's window: the same seeing, waiting
    and saving, with a browser's mouse and keyboard."""

    def __init__(self, browser, url, case, width=858, height=441, scale=1):
        self.server, self.case, self.shots = browser, case, 0
        self.window = None
        self.tmp = tempfile.mkdtemp(prefix="tent-web-")
        self.url = url
        self.loaded = browser.do("open", url=url, width=width, height=height, scale=scale)
        self.ended = False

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
e2e.press_quit = press_quit


# ---------------------------------------------------------------------------------------
# Cases of the page alone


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


def case_full_screen(browser, url, case):
    """F11 fits the whole lesson to the screen at the largest size, centred on green; a
    screen of twice the pixel density shows every line crisp."""
    page = Page(browser, url, case, width=1280, height=800)
    try:
        page.server.do("press", key="F11")
        scale = min(1280 / 858, 800 / 441)
        w, h = round(858 * scale), round(441 * scale)
        x0, y0 = (1280 - w) // 2, (800 - h) // 2

        def fitted(shot):
            # The lesson spans the width; green bands above and below it.
            wrong = [f"{p} is {shot.at(*p)}, not green" for p in
                     ((2, 2), (1277, 797), (640, y0 - 3), (640, y0 + h + 2))
                     if not is_green_back(shot.at(*p))]
            if is_green_back(shot.at(640, y0 + h // 2)):
                wrong.append("the title picture is not across the middle")
            # The title label's cyan at its scaled place, the green right of the quit button.
            if shot.at(x0 + int(17 * scale), y0 + int(9 * scale)) != (0, 255, 255):
                wrong.append("no title label at its scaled place")
            return wrong

        page.save(page.wait_for("full screen", fitted), "full-screen")
        page.server.do("press", key="F11")
        page.wait_for("the lesson at its own size again", lambda shot: [] if shot.at(
            17, 9) == (0, 255, 255) and is_green_back(shot.at(1000, 300)) else [
            "not back at its own size"])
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


def fresh_scene_at(page, scale):
    x, y, w, h = BUTTONS["start"]
    page.click(x + w // 2, y + h // 2)
    page.wait_for("scene at twice the density", lambda shot: [] if is_white(
        shot.at(scale * 20, scale * 60)) else ["no scene"])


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


def case_captions_fit(browser, url, case):
    """In the face the page uses, every caption lies inside its control and every AutoSize
    label, "・・・" included, inside the box the description gives it."""
    page = launch(browser, url, case)
    try:
        fresh_scene(page)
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
            raise Failure("; ".join(report))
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
        log(f"  captions fit, in the face {face!r}: " + ", ".join(boxes))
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
            raise Failure("in the shipped subset: " + "; ".join(over))
        log("  and in the shipped subset: " + ", ".join(f"{n} {w}x{h}" for n, w, h, *_ in subset))
        e2e.quit(page)
    finally:
        page.close()


def case_folder(browser, url, case):
    """The folder edition, from a web server of the test's own on the loopback address:
    the same lesson, its program, pictures and font loaded as files of the folder."""
    import functools
    import http.server
    import threading
    folder = os.path.join(os.path.dirname(url.split("://", 1)[1].split("?")[0]), "tent-lesson")
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    handler.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        site = f"http://127.0.0.1:{server.server_address[1]}/index.html?writes"
        page = launch(browser, site, case)
        try:
            page.save(fresh_scene(page), "served")
            loaded = page.server.do("eval", js="performance.getEntriesByType('resource')"
                                               ".map(e => e.name.split('/').pop())")
            for wanted in ("tent-lesson.wasm", "child-00.svg", "title.svg"):
                if wanted not in loaded:
                    raise Failure(f"{wanted} was not loaded from the folder: {loaded}")
            # The font is fetched only where IPAPGothic is not installed; it is there.
            for path in ("fonts/tent-lesson-gothic.woff2", "fonts/LICENCE.txt"):
                if not page.server.do("eval", js=f"fetch('{path}').then((r) => r.ok)"):
                    raise Failure(f"the folder has no {path}")
            e2e.quit(page)
        finally:
            page.close()
    finally:
        server.shutdown()
        server.server_close()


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
    folder = os.path.join(os.path.dirname(url.split("://", 1)[1].split("?")[0]), "tent-lesson")
    with open(os.path.join(folder, "fonts", "LICENCE.txt"), encoding="utf-8") as f:
        return f.read().split("under this licence:", 1)[1]


def case_help(browser, url, case):
    """The help opens from the margin's ヘルプ button by a tap and by the keyboard, and from
    the credit line, in a dialog over the page that carries the lesson's use, the keys, the
    version, the licence and every notice of the page (the IPA font licence in full);
    Escape or 閉じる close it, the focus goes back where it was, and the lesson is as it
    was."""
    page = launch(browser, url, case)
    try:
        # Room below the lesson for the margin, and a finger.
        page.server.do("viewport", width=858, height=560)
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
        # The scene and every control as they were (the focus ring has moved to ヘルプ).
        after = page.shot()
        if (not after.same_region(before, 16, 56, 825, 377) or
                scene_state(after) != scene_state(before)):
            page.save(after, "help-after")
            raise Failure("the lesson is not as it was before the help")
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


# What the live region holds after each task of the page: the last marker and the run's end
# come in one.
SAID_THREE = ["子どもたちが一人ずつテントに入ります。"] + [
    f"{k}つ目のテントに3人が入りました。" if k != 3 else "3つ目のテント（・・・）に3人が入りました。"
    for k in range(1, 5)] + [f"あまった子どもは{k}人。" for k in range(1, 6)] + [
    accessible_tree.THREE_ENDS]
ENDED = "授業は終わりました。もう一度始めるには、ページを再読み込みしてください。"


def combo_state(page):
    return page.server.do("eval", js="""(() => {
      const f = document.querySelector('[role=combobox]');
      const list = document.getElementById(f.getAttribute('aria-controls'));
      const active = document.getElementById(f.getAttribute('aria-activedescendant'));
      return { expanded: f.getAttribute('aria-expanded'), shown: !list.hidden,
               active: active && active.parentNode === list ? active.textContent : null,
               text: f.value };
    })()""")


def case_accessibility(browser, url, case):
    """What a screen reader is given, read from the browser's accessibility tree on the four
    screens of the table; what the live region says as the run plays and after 終了; the
    speed box as a combo box whose open list follows Up and Down."""
    page = launch(browser, url, case)
    try:
        page.server.do("eval", js="""(() => { window.said = [];
          const region = document.getElementById('announcer');
          new MutationObserver(() => said.push(region.textContent))
            .observe(region, { childList: true, characterData: true, subtree: true }); })()""")
        accessible_tree.walk_screens(page, "web", lambda: web_tree(page), log, DEADLINE)
        said = page.server.do("eval", js="said")
        if said != [accessible_tree.SHOWN] + SAID_THREE:
            raise Failure(f"the live region said {said}")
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
                listbox = [n for n in page.server.do("axtree")
                           if n["role"] in ("listbox", "option")]
                options = [(n["name"], n["states"].get("selected")) for n in listbox
                           if n["role"] == "option"]
                if (not listbox or listbox[0]["name"] != "速度の一覧" or [o[0] for o in options]
                        != [" 1", " 5", "10", "20", "50", "80", "100"] or
                        [o[0] for o in options if o[1]] != ["50"]):
                    raise Failure(f"the open list is {listbox[:1]} with {options}")
        e2e.quit(page)
        said = page.server.do("eval", js="document.getElementById('announcer').textContent")
        if said != ENDED:
            raise Failure(f"after 終了 the live region says {said!r}")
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
    reload opens the lesson and plays a whole run; a rebuilt folder (another hash) replaces
    the kept files and the old cache goes."""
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

        def offline_run(label):
            site.stop()
            page.server.do("cdp", method="Network.emulateNetworkConditions", params=OFFLINE)
            page.server.do("reload")
            page.ended = False
            if page.server.do("eval", js="navigator.onLine"):
                raise Failure("the page still thinks it is online")
            page.save(fresh_scene(page), f"{label}-offline")
            e2e.play(page, "three", True, label=f"{label}-offline-three-move")
            e2e.quit(page)
            page.server.do("cdp", method="Network.emulateNetworkConditions", params=ONLINE)
            site.start()

        offline_run("first")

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
        offline_run("rebuilt")
        if not page.server.do("eval", js=marker):
            raise Failure("offline, the page gets the old build's about.js")
    finally:
        if page:
            page.close()
        site.stop()
        shutil.rmtree(root, ignore_errors=True)


def case_axe(browser, url, case):
    """axe-core finds nothing on the title screen, the started scene, in the middle of a run
    and after each run."""
    page = launch(browser, url, case)
    found = {}

    def axe(state):
        violations = page.server.do("axe")
        found[state] = violations
        log(f"  axe, {state}: {len(violations)} violations"
            + "".join(f"\n    {v['id']} ({v['impact']}): {v['help']} {v['nodes'][:4]}"
                      for v in violations))

    try:
        axe("title")
        e2e.fresh_scene(page)
        axe("started scene")
        accessible_tree.start_slowly(page)
        axe("mid-run")
        e2e.set_speed(page, " 1")
        page.wait_for("the three-per-tent run's end", judge(
            {**scene(**RUNS["three"]["after"]),
             **controls("enabled", "disabled", e2e.IDLE_CHECKS)}))
        axe("after ３人ずつ")
        e2e.fresh_scene(page)
        e2e.press(page, "five")
        page.wait_for("the five-per-tent run's end", judge(
            {**scene(**RUNS["five"]["after"]),
             **controls("enabled", "disabled", e2e.IDLE_CHECKS)}))
        axe("after ５人ずつ")
        e2e.quit(page)
    finally:
        page.close()
    bad = [f"{state}: {', '.join(v['id'] for v in vs)}" for state, vs in found.items() if vs]
    if bad:
        raise Failure("axe-core found violations: " + "; ".join(bad))


def session_steps():
    with open(os.path.join(HERE, "session.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line and not line.startswith("#"):
                what, _, rest = line.partition(" ")
                yield what, rest


def play_session(page):
    """Plays session.txt on the page as a teacher would: clicks and keys."""
    boxes = {(i["name"] + (f"({i['index']})" if i["index"] >= 0 else "")): i
             for i in page.server.do("eval", js="TentView.elements()")}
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
        if what == "idle":
            # The lesson waits again once the start button is live and nothing more has
            # been written for a while (a step pause of the session is 10 ms at most).
            end = time.monotonic() + DEADLINE
            count = -1
            while True:
                time.sleep(0.3)
                live = page.server.do("eval", js="!document.querySelector("
                                                 "'[data-element=Command1]').disabled")
                now = len(page.writes())
                if live and now == count:
                    break
                count = now
                if time.monotonic() > end:
                    raise Failure("the session's run did not end")
    end = time.monotonic() + 5
    while page.server.do("eval", js="document.getElementById('ended').hidden"):
        if time.monotonic() > end:
            raise Failure("the session's 終了 did not end the lesson")
        time.sleep(0.05)


def case_same_writes(browser, url, case):
    """One scripted session makes the same element writes, in the same order, in the web
    edition and in the desktop edition."""
    desktop = os.environ.get("TENT_SESSION_DESKTOP")
    if not desktop:
        raise Failure("TENT_SESSION_DESKTOP does not name the desktop's session player")
    r = subprocess.run([desktop, os.path.join(HERE, "session.txt")], capture_output=True,
                       text=True, timeout=300,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if r.returncode != 0:
        raise Failure(f"the desktop session failed ({r.returncode}): {r.stderr.strip()}")
    on_desktop = r.stdout.splitlines()
    page = launch(browser, url, case)
    try:
        play_session(page)
        in_browser = page.writes()
    finally:
        page.close()
    log(f"  {len(on_desktop)} writes on the desktop, {len(in_browser)} in the browser")
    for k, (d, w) in enumerate(zip(on_desktop, in_browser)):
        if d != w:
            raise Failure(f"write {k + 1} differs: desktop {d!r}, browser {w!r}; before it: "
                          + ", ".join(on_desktop[max(0, k - 3):k]))
    if len(on_desktop) != len(in_browser):
        longer = on_desktop if len(on_desktop) > len(in_browser) else in_browser
        raise Failure(f"one edition wrote more: {longer[min(len(on_desktop), len(in_browser)):][:5]}")
    if len(on_desktop) < 1000:
        raise Failure(f"only {len(on_desktop)} writes: the session did not play its runs")


SHARED = {name: e2e.CASES[name] for name in
          ("title", "start", "toggles", "run-three", "run-three-move", "run-five",
           "run-five-move", "quit-button-mid-walk", "disabled-clicks", "bad-speed-texts")}
CASES = {**SHARED, "keyboard": case_keyboard, "typed-speeds": case_typed_speeds,
         "full-screen": case_full_screen, "one-file": case_one_file,
         "captions-fit": case_captions_fit, "folder": case_folder, "help": case_help,
         "offline": case_offline, "same-writes": case_same_writes,
         "accessibility": case_accessibility, "axe": case_axe}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        print(f"usage: {sys.argv[0]} PAGE CASE\ncases: {' '.join(CASES)}", file=sys.stderr)
        return 2
    page, case = sys.argv[1], sys.argv[2]
    # "?writes": the page logs every element write to the console, for the cases to read.
    url = (page if "://" in page else "file://" + os.path.abspath(page)) + "?writes"
    started = time.monotonic()
    browser = Browser()
    try:
        CASES[case](browser, url, case)
    except Failure as e:
        log(f"FAIL {case}: {e}")
        return 1
    finally:
        browser.close()
    log(f"PASS {case} ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
