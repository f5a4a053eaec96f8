#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Figures of the web edition, printed, not asserted:

    bench/web/web-bench.py BUILD_DIR WEB_BUILD_DIR [LOADS] [--only start|run|pixels]

- the size of the one-file page and of the folder;
- load to first paint in headless chromium: to the first paint of anything, and to the
  lesson's own first frame (its title screen), the median and quartiles of LOADS loads
  (7 unless given), the lesson's first frame over the page's first paint; and the same
  with the processor throttled 4 and 6 times (DevTools' CPU throttling), over the
  unthrottled figure; for the one file from file:// and for the folder from a server on
  the loopback address;
- the share of one core the page's main thread uses during a three-per-tent run at "10",
  from the DevTools performance metrics (TaskDuration over the run's wall time), and the
  processor time of the whole browser (every chromium process, from /proc) over the same
  time; beside both the floor: a bare page that moves one SVG rectangle every 100 ms for
  as long, and the lesson's figures over it; the run's length over its due time (15 walks
  of 11 passes at 100 ms and 3 walks at 10 ms: 16.83 s);
- the share of pixels of the start scene that differ from the desktop edition's at 100 %
  (the desktop's drawn by BUILD_DIR/tests/web/session_desktop on Qt's offscreen platform;
  BUILD_DIR is configured with -DTENT_WEB_BUILD, as ./bootstrap.sh test does): every
  differing pixel, and those that differ by more than 48 in a channel.

With --only, just that group of figures is taken: the loads, the run, or the pixels."""

import os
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
    q = statistics.quantiles(values, n=4, method="inclusive")
    return statistics.median(values), q[0], q[2]


def fmt(values, unit="", digits=0):
    m, lo, hi = quartiles(values)
    return f"{m:.{digits}f}{unit} (quartiles {lo:.{digits}f}–{hi:.{digits}f})"


def first_paints(browser, url, loads, rate=1):
    anything, lesson = [], []
    for _ in range(loads):
        page = Page(browser, url, "bench")
        if rate != 1:
            # Throttled from the next load on: the page is loaded again under the rate.
            browser.do("cdp", method="Emulation.setCPUThrottlingRate", params={"rate": rate})
            browser.do("reload")
        # The lesson marks its first frame from a frame callback, which may come after the
        # page has been reported loaded, and the browser reports its first paint once the
        # frame is presented, which may come after the mark: both asked for until there.
        t = browser.do("eval", js="""new Promise((done) => {
          const ask = () => {
            const shown = performance.getEntriesByName('lesson-shown')[0];
            const paint = performance.getEntriesByName('first-paint')[0];
            if (!shown || !paint) return requestAnimationFrame(ask);
            done([paint.startTime, shown.startTime]);
          };
          ask();
        })""")
        anything.append(t[0])
        lesson.append(t[1])
        page.close()
    return anything, lesson


def load_figures(browser, edition, url, loads):
    anything, lesson = first_paints(browser, url, loads)
    ratio = [b / a for a, b in zip(anything, lesson)]
    print(f"{edition}, load to first paint ({loads} loads): {fmt(anything, ' ms')}; to the "
          f"lesson's first frame: {fmt(lesson, ' ms')}; first frame over first paint, per load: "
          f"{fmt(ratio, '×', 2)} (goal ≤ 1.3×)")
    for rate in (4, 6):
        slow_any, slow_lesson = first_paints(browser, url, loads, rate)
        over = statistics.median(slow_lesson) / statistics.median(lesson)
        print(f"  throttled ×{rate}: first paint {fmt(slow_any, ' ms')}; the lesson's "
              f"first frame {fmt(slow_lesson, ' ms')}, {over:.1f}× the unthrottled median"
              + (" (goal ≤ 6×)" if rate == 6 else ""))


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


def cpu_share(browser, url):
    page = Page(browser, url, "bench")
    e2e.fresh_scene(page)
    e2e.set_speed(page, "10")
    before = browser.do("metrics")
    whole_cpu = BrowserCpu(browser)
    started = time.monotonic()
    e2e.press(page, "three")
    page.wait_taken("３人ずつ")
    final = {**e2e.scene(**e2e.RUNS["three"]["after"]),
             **e2e.controls("enabled", "disabled", e2e.IDLE_CHECKS)}
    # The page tells the run's end itself: asked ten times a second, the questions cost the
    # page's main thread a quarter of the bare page's figure. The screenshot that checks
    # the scene comes after the figure is taken.
    browser.do("eval", js=RUN_END)
    wall = time.monotonic() - started
    after = browser.do("metrics")
    whole = whole_cpu.seconds()
    wrong = e2e.mismatches(e2e.scene_state(page.shot()), final)
    page.close()
    if wrong:
        raise SystemExit("the run did not end as it should: " + "; ".join(wrong))
    return wall, after["TaskDuration"] - before["TaskDuration"], \
        after["ScriptDuration"] - before["ScriptDuration"], whole


def bare_cpu(browser, seconds):
    """The bare page's main thread and whole browser over `seconds` of its frames."""
    browser.do("open", url=BARE_URL, width=858, height=441)
    time.sleep(0.5)
    before, whole_cpu = browser.do("metrics"), BrowserCpu(browser)
    started = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - started
    after = browser.do("metrics")
    return wall, after["TaskDuration"] - before["TaskDuration"], \
        whole_cpu.seconds()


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
    only = None
    if "--only" in args:
        at = args.index("--only")
        only = args[at + 1] if at + 1 < len(args) else None
        del args[at:at + 2]
        if only not in ("start", "run", "pixels"):
            sys.exit(__doc__)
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
    try:
        if only in (None, "start"):
            load_figures(browser, "one file", url, loads)
            # The folder from a server on the loopback address, as the tests serve it: after
            # the first load its service worker answers from its cache.
            served = web_e2e.Served(os.path.join(web, "tent-lesson"))
            try:
                load_figures(browser, "folder", served.url.split("?")[0], loads)
            finally:
                served.close()
        if only in (None, "run"):
            wall, busy, script, whole = cpu_share(browser, url)
            bare_wall, bare_busy, bare_whole = bare_cpu(browser, wall)
            main_share, bare_main = busy / wall, bare_busy / bare_wall
            whole_share, bare_share = whole / wall, bare_whole / bare_wall
            print(f"three-per-tent run at \"10\": {wall:.2f} s, {100 * (wall / DUE_S - 1):+.2f} % "
                  f"over its due {DUE_S:.2f} s (goal ≤ +0.2 %)")
            print(f"  main thread: {100 * main_share:.2f} % of a core (scripts and WebAssembly "
                  f"{100 * script / wall:.2f} %); the bare page {100 * bare_main:.2f} %: "
                  f"{main_share / bare_main:.2f}× the floor (goal ≤ 1.5×)")
            print(f"  whole browser: {100 * whole_share:.2f} % of a core; the bare page "
                  f"{100 * bare_share:.2f} %: {whole_share / bare_share:.2f}× the floor "
                  f"(goal ≤ 1.3×)")
        if only in (None, "pixels"):
            total, differ, strong = pixel_difference(build, browser, url)
            print(f"start scene at 100 %: {100 * differ / total:.1f} % of {total} pixels differ "
                  f"from the desktop's, {100 * strong / total:.1f} % by more than 48 in a channel")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
