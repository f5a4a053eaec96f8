#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Figures of the web edition, printed, not asserted:

    bench/web/web-bench.py BUILD_DIR WEB_BUILD_DIR [LOADS]

- the size of the one-file page and of the folder;
- load to first paint in headless chromium: to the first paint of anything, and to the
  lesson's own first frame (its title screen), the median of LOADS loads (5 unless given);
- the share of one core the page's main thread uses during a three-per-tent run at "10",
  from the DevTools performance metrics (TaskDuration over the run's wall time);
- the share of pixels of the start scene that differ from the desktop edition's at 100 %
  (the desktop's drawn by BUILD_DIR/tests/web/session_desktop on Qt's offscreen platform;
  BUILD_DIR is configured with -DTENT_WEB_BUILD, as ./bootstrap.sh test does): every
  differing pixel, and those that differ by more than 48 in a channel."""

import os
import statistics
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


def first_paints(browser, url, loads):
    anything, lesson = [], []
    for _ in range(loads):
        page = Page(browser, url, "bench")
        t = browser.do("eval", js="""new Promise((done) => requestAnimationFrame(() =>
          requestAnimationFrame(() => done([
            performance.getEntriesByName('first-paint')[0]?.startTime ?? null,
            performance.getEntriesByName('lesson-shown')[0]?.startTime ?? null]))))""")
        anything.append(t[0])
        lesson.append(t[1])
        page.close()
    return statistics.median(anything), statistics.median(lesson)


def cpu_share(browser, url):
    page = Page(browser, url, "bench")
    e2e.fresh_scene(page)
    e2e.set_speed(page, "10")
    before = browser.do("metrics")
    started = time.monotonic()
    e2e.press(page, "three")
    page.wait_taken("３人ずつ")
    final = {**e2e.scene(**e2e.RUNS["three"]["after"]),
             **e2e.controls("enabled", "disabled", e2e.IDLE_CHECKS)}
    # The run's end is asked of the page once a second, which costs next to nothing; the
    # screenshot that checks the scene comes after the figure is taken.
    while browser.do("eval", js="document.querySelector('[data-element=Command1]').disabled"):
        time.sleep(1)
    wall = time.monotonic() - started
    after = browser.do("metrics")
    wrong = e2e.mismatches(e2e.scene_state(page.shot()), final)
    page.close()
    if wrong:
        raise SystemExit("the run did not end as it should: " + "; ".join(wrong))
    return wall, after["TaskDuration"] - before["TaskDuration"], \
        after["ScriptDuration"] - before["ScriptDuration"]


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
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build, web = sys.argv[1], sys.argv[2]
    loads = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    page = os.path.join(web, "tent-lesson.html")
    url = "file://" + os.path.abspath(page)
    print(f"one file tent-lesson.html: {size(page)} bytes ({size(page) / 1024:.0f} KiB)")
    print(f"folder tent-lesson/: {size(os.path.join(web, 'tent-lesson'))} bytes, of which "
          f"the program's WebAssembly {size(os.path.join(web, 'tent-lesson.wasm'))} bytes")
    browser = Browser()
    try:
        anything, lesson = first_paints(browser, url, loads)
        print(f"load to first paint (median of {loads}): {anything:.0f} ms; "
              f"to the lesson's first frame: {lesson:.0f} ms")
        wall, busy, script = cpu_share(browser, url)
        print(f"three-per-tent run at \"10\": {wall:.1f} s; the page's main thread busy "
              f"{busy:.2f} s, {100 * busy / wall:.1f} % of a core (of it in scripts and "
              f"WebAssembly {script:.2f} s, {100 * script / wall:.1f} %)")
        total, differ, strong = pixel_difference(build, browser, url)
        print(f"start scene at 100 %: {100 * differ / total:.1f} % of {total} pixels differ "
              f"from the desktop's, {100 * strong / total:.1f} % by more than 48 in a channel")
    finally:
        browser.close()


if __name__ == "__main__":
    main()
