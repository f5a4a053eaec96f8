#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Figures of the web edition, printed, not asserted:

    bench/web/web-bench.py BUILD_DIR WEB_BUILD_DIR [LOADS] [--only start|run|pixels]
                           [--rounds N]

- the size of the one-file page and of the folder;
- load to first paint in headless chromium: to the first paint of anything, and to the
  lesson's own first frame (its title screen), the median and quartiles of LOADS loads
  (7 unless given), the lesson's first frame over the page's first paint; and the same
  with the processor throttled 4 and 6 times (DevTools' CPU throttling), over the
  unthrottled figure (each round of loads, one at each rate, in a shuffled order); for the
  one file from file:// and for the folder from a server on the loopback address. The one
  file's loads alternate with loads of the same file made inert (its scripts' type
  changed, every other byte the same), whose first paint is the floor of the lesson's
  first frame: what the browser takes to show the page's bytes at all; the lesson's first
  frame is given over it, load by load;
- the share of one core the page's main thread uses during a three-per-tent run at "10",
  from the DevTools performance metrics (TaskDuration over the run's wall time), and the
  processor time of the whole browser (every chromium process, from /proc) over the same
  time; beside both two floors: the lesson's own page, its scene shown and its program
  idle, with a script of the benchmark's moving one of the scene's pictures by a transform
  every 100 ms for as long (what a run's frames cost the browser at the least: the same
  page, layers and pictures, one picture moved a step, without the program's step), and
  a bare page that moves one SVG rectangle every 100 ms; N rounds (3 unless given) of the
  three in an order shuffled anew each round, the median and quartiles of each and of the
  per-round ratios; the run's length over its due time (15 walks of 11 passes at 100 ms
  and 3 walks at 10 ms: 16.83 s);
- the share of pixels of the start scene that differ from the desktop edition's at 100 %
  (the desktop's drawn by BUILD_DIR/tests/web/session_desktop on Qt's offscreen platform;
  BUILD_DIR is configured with -DTENT_WEB_BUILD, as ./bootstrap.sh test does): every
  differing pixel, and those that differ by more than 48 in a channel.

With --only, just that group of figures is taken: the loads, the run, or the pixels."""

import os
import random
import statistics
import urllib.parse
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))

import web_e2e  # noqa: E402
from web_e2e import Browser, Page, e2e, xsession  # noqa: E402


def size(path):
    if os.path.isfile(path):
        return os.path.getsize(path)
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(path) for f in fs)


# The floor of a run's frames: one SVG rectangle moved every 100 ms, the pace of a walk's
# steps at "10", in a page of the lesson's size. It has a #lesson, as the driver waits for.
BARE_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#008000"><div id="lesson" style="width:858px;height:441px">
<svg width="858" height="441"><rect id="r" width="20" height="20" fill="red"/></svg></div>
<script>let x = 0; (function step() { x = (x + 7) % 800;
document.getElementById('r').setAttribute('x', x); setTimeout(step, 100); })();</script>
</body></html>"""
BARE_URL = "data:text/html;charset=utf-8," + urllib.parse.quote(BARE_PAGE)
# 15 walks of eleven 100 ms passes and 3 of eleven 10 ms passes, as a three-per-tent run
# at "10" makes them.
DUE_S = (15 * 11 * 100 + 3 * 11 * 10) / 1000


def quartiles(values):
    if len(values) == 1:
        return values[0], values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return statistics.median(values), q[0], q[2]


def fmt(values, unit="", digits=0):
    m, lo, hi = quartiles(values)
    return f"{m:.{digits}f}{unit} (quartiles {lo:.{digits}f}–{hi:.{digits}f})"


# Asked of a loaded page, in a frame callback until both are there: the browser's first
# paint and the lesson's first frame (the mark the lesson sets from a frame callback, which
# may come after the page has been reported loaded; the browser reports its first paint once
# the frame is presented, which may come after the mark). An inert page has no lesson: its
# first paint alone is asked for.
PAINTS = """((lesson) => new Promise((done) => {
  const ask = () => {
    const shown = performance.getEntriesByName('lesson-shown')[0];
    const paint = performance.getEntriesByName('first-paint')[0];
    if (!paint || (lesson && !shown)) return requestAnimationFrame(ask);
    done([performance.timeOrigin, paint.startTime, shown ? shown.startTime : null]);
  };
  ask();
}))(%s)"""
LOADED = "document.readyState === 'complete'"


def inert_copy(page, folder):
    """The one file with every script made inert (a type no browser runs), the same bytes
    otherwise, in folder; its first paint is what showing the page's bytes costs at all."""
    with open(page, "rb") as f:
        data = f.read()
    inert = data.replace(b"<script>", b'<script type="text/x-inert">')
    if inert.count(b"x-inert") != data.count(b"<script"):
        raise SystemExit(f"{page}: a script that cannot be made inert the same way")
    path = os.path.join(folder, "tent-lesson-inert.html")
    with open(path, "wb") as f:
        f.write(inert)
    return path


def paint_times(browser, url, rate=1, lesson=True):
    """One load: [first paint, the lesson's first frame or None], in ms from the start of
    the navigation. Throttled, the page is loaded once at full speed and then again under
    the rate, from the DevTools' reload."""
    page = Page(browser, url, "bench", **({} if lesson else {"until": LOADED}))
    ask = PAINTS % ("true" if lesson else "false")
    if rate != 1:
        before = browser.do("eval", js="performance.timeOrigin")
        browser.do("cdp", method="Emulation.setCPUThrottlingRate", params={"rate": rate})
        browser.do("cdp", method="Page.reload", params={})
        # Asked until a new document answers; while the old goes, a question may fail.
        end = time.monotonic() + 60
        while True:
            try:
                t = browser.do("eval", js=ask)
                if t[0] != before:
                    break
            except web_e2e.Failure:
                pass
            if time.monotonic() > end:
                raise SystemExit(f"{url} was not reloaded under ×{rate} within 60 s")
            time.sleep(0.02)
    else:
        t = browser.do("eval", js=ask)
    page.close()
    return t[1], t[2]


def first_paints(browser, url, loads, rates=(1, 4, 6), rng=random):
    """Per rate: the first paints and the lesson's first frames of `loads` loads, each round
    of loads, one at every rate, in a shuffled order."""
    got = {rate: ([], []) for rate in rates}
    for _ in range(loads):
        order = list(rates)
        rng.shuffle(order)
        for rate in order:
            a, b = paint_times(browser, url, rate)
            got[rate][0].append(a)
            got[rate][1].append(b)
    return got


def against_inert(browser, url, inert_url, loads, rate=1, flip=False):
    """The lesson's first frame and the inert file's first paint, loaded in turn, the one
    first and the other first on alternate loads; per load pair, the first over the floor."""
    frame, floor = [], []
    for i in range(loads):
        order = [True, False] if (i % 2 == 0) != flip else [False, True]
        for lesson in order:
            a, b = paint_times(browser, url if lesson else inert_url, rate, lesson)
            (frame if lesson else floor).append(b if lesson else a)
    return frame, floor, [a / b for a, b in zip(frame, floor)]


def load_figures(browser, edition, url, loads, inert_url=None):
    if inert_url:
        for rate in (1, 4):
            frame, floor, ratio = against_inert(browser, url, inert_url, loads, rate)
            goal = "goal ≤ 1.5×" if rate == 1 else "goal ≤ 2×"
            print(f"{edition}{'' if rate == 1 else f', throttled ×{rate}'}: the lesson's first "
                  f"frame {fmt(frame, ' ms')}; the inert file's first paint "
                  f"{fmt(floor, ' ms')}; over it, per pair of loads {fmt(ratio, '×', 2)} "
                  f"({goal})")
    got = first_paints(browser, url, loads)
    anything, lesson = got[1]
    ratio = [b / a for a, b in zip(anything, lesson)]
    print(f"{edition}, load to first paint ({loads} loads): {fmt(anything, ' ms')}; to the "
          f"lesson's first frame: {fmt(lesson, ' ms')}; first frame over first paint, per load: "
          f"{fmt(ratio, '×', 2)}")
    for rate in (4, 6):
        slow_any, slow_lesson = got[rate]
        over = [s / f for s, f in zip(slow_lesson, lesson)]
        print(f"  throttled ×{rate}: first paint {fmt(slow_any, ' ms')}; the lesson's "
              f"first frame {fmt(slow_lesson, ' ms')}, {fmt(over, '×', 1)} the unthrottled "
              f"one of its round")


def descendants(pid):
    """Every process below pid, from the parent links in /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class BrowserCpu:
    """Processor time, user and system, of every process of the browser from now on: the
    driver's children and theirs (the driver itself, node, is not counted). Taken process
    by process: a renderer of an earlier page that exits meanwhile is left out, where a
    plain sum would have fallen below zero; a process that starts meanwhile counts from
    its start."""

    def __init__(self, browser):
        self.browser = browser
        self.start = self.ticks()

    def ticks(self):
        found = {}
        for pid in descendants(self.browser.proc.pid):
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                found[pid] = int(fields[11]) + int(fields[12])
            except OSError:
                pass
        return found

    def seconds(self):
        now = self.ticks()
        spent = sum(t - self.start.get(pid, 0) for pid, t in now.items())
        return spent / os.sysconf("SC_CLK_TCK")


# Resolves once スタート is enabled again, which the run's end does.
RUN_END = """new Promise((done) => {
  const start = document.querySelector('[data-element=Command1]');
  if (!start.disabled) return done();
  new MutationObserver((_, watch) => {
    if (!start.disabled) { watch.disconnect(); done(); }
  }).observe(start, { attributes: true, attributeFilter: ['disabled'] });
})"""


def measured(browser, action):
    """What `action()` costs the open page: (wall time, main thread, scripts, whole
    browser), in seconds."""
    before, whole_cpu = browser.do("metrics"), BrowserCpu(browser)
    started = time.monotonic()
    action()
    wall = time.monotonic() - started
    after = browser.do("metrics")
    return wall, after["TaskDuration"] - before["TaskDuration"], \
        after["ScriptDuration"] - before["ScriptDuration"], whole_cpu.seconds()


def scene_page(browser, url):
    """The lesson's page brought to the scene, at speed "10", as for a run."""
    page = Page(browser, url, "bench")
    e2e.fresh_scene(page)
    e2e.set_speed(page, "10")
    return page


def cpu_share(browser, url):
    page = scene_page(browser, url)

    def run():
        e2e.press(page, "three")
        page.wait_taken("３人ずつ")
        # The page tells the run's end itself: asked ten times a second, the questions cost
        # the page's main thread a quarter of the bare page's figure. The screenshot that
        # checks the scene comes after the figure is taken.
        browser.do("eval", js=RUN_END)

    figures = measured(browser, run)
    final = {**e2e.scene(**e2e.RUNS["three"]["after"]),
             **e2e.controls("enabled", "disabled", e2e.IDLE_CHECKS)}
    wrong = e2e.mismatches(e2e.scene_state(page.shot()), final)
    page.close()
    if wrong:
        raise SystemExit("the run did not end as it should: " + "; ".join(wrong))
    return figures


def bare_cpu(browser, seconds):
    """The bare page's main thread and whole browser over `seconds` of its frames."""
    browser.do("open", url=BARE_URL, width=858, height=441)
    time.sleep(0.5)
    return measured(browser, lambda: time.sleep(seconds))


# The floor of a run on the lesson's own page: one of the scene's pictures, a child where
# one shows, moved by a transform every 100 ms as a walk's step moves one, by a timer chained
# from the one before as the run's are, for as long as `ms`; resolves once done, as the run's
# end does. The page's program is idle meanwhile, waiting for a click.
LESSON_FLOOR = r"""((ms) => new Promise((done) => {
  const shown = [...document.querySelectorAll('#lesson img.sprite')]
    .filter((n) => n.style.display !== 'none' && n.getAttribute('src'));
  if (!shown.length) throw new Error('no picture shows in the scene');
  const n = shown[shown.length - 1];
  const [, x, y] = /translate\(([-\d.]+)px, ([-\d.]+)px\)/.exec(n.style.transform) || [0, 0, 0];
  const start = performance.now();
  let k = 0;
  (function step() {
    k = (k + 1) %% 12;
    n.style.transform = `translate(${Number(x) - 6 * k}px, ${Number(y)}px)`;
    if (performance.now() - start >= ms) {
      n.style.transform = `translate(${x}px, ${y}px)`;
      done(k);
    } else {
      setTimeout(step, 100);
    }
  })();
}))(%d)"""


def lesson_floor_cpu(browser, url, seconds):
    """The lesson's page, its scene shown as for a run and its program idle, one picture
    moved every 100 ms for `seconds`: main thread, scripts and whole browser."""
    page = scene_page(browser, url)
    figures = measured(browser, lambda: browser.do("eval", js=LESSON_FLOOR % int(seconds * 1000)))
    page.close()
    return figures


def run_rounds(browser, urls, rounds, seed=None, log=print):
    """`rounds` rounds, each of a run, its page's floor for each url in `urls` (a dict name:
    address) and the bare page, in an order shuffled anew each round. Returns, per name and
    per round: {"run": (wall, main, script, whole), "floor": ..., "bare": ...}, shares of a
    core (main thread, scripts, whole browser) and the run's wall time."""
    rng = random.Random(seed)
    got = {name: [] for name in urls}
    for r in range(rounds):
        items = [(name, kind) for name in urls for kind in ("run", "floor")] + [(None, "bare")]
        rng.shuffle(items)
        done = {}
        for name, kind in items:
            if kind == "run":
                wall, busy, script, whole = cpu_share(browser, urls[name])
            elif kind == "floor":
                wall, busy, script, whole = lesson_floor_cpu(browser, urls[name], DUE_S)
            else:
                wall, busy, script, whole = bare_cpu(browser, DUE_S)
            done[(name, kind)] = (wall, busy / wall, script / wall, whole / wall)
        log(f"  round {r + 1} of {rounds}: "
            + ", ".join(f"{n} {k}" if n else k for n, k in items))
        for name in urls:
            got[name].append({"run": done[(name, "run")], "floor": done[(name, "floor")],
                              "bare": done[(None, "bare")]})
    return got


def pixel_difference(build, browser, url):
    tmp = tempfile.mkdtemp(prefix="tent-web-bench-")
    desktop_ppm = os.path.join(tmp, "desktop.ppm")
    session = os.path.join(tmp, "start.txt")
    with open(session, "w", encoding="utf-8") as f:
        f.write(f"click Command1\nshot {desktop_ppm}\n")
    subprocess.run([os.path.join(build, "tests", "web", "session_desktop"), session],
                   check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen",
                                        QT_SCALE_FACTOR="1"), capture_output=True)
    with open(desktop_ppm, "rb") as f:
        desktop = xsession.parse_ppm(f.read())
    page = Page(browser, url, "bench")
    shot = e2e.fresh_scene(page)
    page.close()
    w, h = min(desktop.width, shot.width), min(desktop.height, shot.height)
    differ = strong = 0
    for y in range(h):
        for x in range(w):
            a, b = desktop.at(x, y), shot.at(x, y)
            if a != b:
                differ += 1
                if max(abs(p - q) for p, q in zip(a, b)) > 48:
                    strong += 1
    xsession.Shot(shot.width, shot.height, shot.rgb).save("bench-web-start")
    desktop.save("bench-desktop-start")
    return w * h, differ, strong


def main():
    args = sys.argv[1:]
    only, rounds = None, 3
    if "--only" in args:
        at = args.index("--only")
        only = args[at + 1] if at + 1 < len(args) else None
        del args[at:at + 2]
        if only not in ("start", "run", "pixels"):
            sys.exit(__doc__)
    if "--rounds" in args:
        at = args.index("--rounds")
        rounds = int(args[at + 1])
        del args[at:at + 2]
    if len(args) not in (2, 3):
        sys.exit(__doc__)
    build, web = args[0], args[1]
    loads = int(args[2]) if len(args) == 3 else 7
    page = os.path.join(web, "tent-lesson.html")
    url = "file://" + os.path.abspath(page)
    print(f"one file tent-lesson.html: {size(page)} bytes ({size(page) / 1024:.0f} KiB)")
    print(f"folder tent-lesson/: {size(os.path.join(web, 'tent-lesson'))} bytes, of which "
          f"the program's WebAssembly {size(os.path.join(web, 'tent-lesson.wasm'))} bytes")
    browser = Browser()
    tmp = tempfile.mkdtemp(prefix="tent-web-bench-")
    try:
        if only in (None, "start"):
            inert_url = "file://" + inert_copy(page, tmp)
            load_figures(browser, "one file", url, loads, inert_url)
            # The folder from a server on the loopback address, as the tests serve it: after
            # the first load its service worker answers from its cache.
            served = web_e2e.Served(os.path.join(web, "tent-lesson"))
            try:
                load_figures(browser, "folder", served.url.split("?")[0], loads)
            finally:
                served.close()
        if only in (None, "run"):
            got = run_rounds(browser, {"lesson": url}, rounds)["lesson"]

            def of(kind, i):
                return [100 * r[kind][i] for r in got]

            def over(kind, i):
                return [r["run"][i] / r[kind][i] for r in got]

            walls = [r["run"][0] for r in got]
            print(f"three-per-tent run at \"10\", {rounds} rounds, the run, its page's floor "
                  f"and the bare page in a shuffled order: {fmt(walls, ' s', 2)}, "
                  f"{fmt([100 * (w / DUE_S - 1) for w in walls], ' %', 2)} over its due "
                  f"{DUE_S:.2f} s (seen from the driver)")
            print(f"  main thread: {fmt(of('run', 1), ' %', 2)} of a core (scripts and "
                  f"WebAssembly {fmt(of('run', 2), ' %', 2)}); the lesson's page moving one "
                  f"picture {fmt(of('floor', 1), ' %', 2)}, the bare page "
                  f"{fmt(of('bare', 1), ' %', 2)}; per round {fmt(over('floor', 1), '×', 2)} "
                  f"the page's floor (goal ≤ 1.2×), {fmt(over('bare', 1), '×', 2)} the bare page "
                  f"(goal ≤ 1.5×)")
            print(f"  whole browser: {fmt(of('run', 3), ' %', 2)} of a core; the page's floor "
                  f"{fmt(of('floor', 3), ' %', 2)}, the bare page {fmt(of('bare', 3), ' %', 2)}; "
                  f"per round {fmt(over('floor', 3), '×', 2)} the page's floor (goal ≤ 1.2×), "
                  f"{fmt(over('bare', 3), '×', 2)} the bare page")
        if only in (None, "pixels"):
            total, differ, strong = pixel_difference(build, browser, url)
            print(f"start scene at 100 %: {100 * differ / total:.1f} % of {total} pixels differ "
                  f"from the desktop's, {100 * strong / total:.1f} % by more than 48 in a channel")
    finally:
        browser.close()
        import shutil
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
