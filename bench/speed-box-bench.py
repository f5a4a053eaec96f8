#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""What a long text in the speed box costs, in both editions, printed, not asserted:

    bench/speed-box-bench.py BUILD_DIR WEB_BUILD_DIR [ROUNDS]

Each round, in each edition, once with the speed "10" typed and once with "10" followed by
10 MiB of letters pasted (the box keeps its first 32,767 units, which still read as 10):

- the paste: from the keys to the box holding the text;
- 終了's answer before a run: from the click on 終了 on the fresh scene to the program's end
  (the desktop's process gone, the page saying that the lesson has ended);
- the run's length: from the click on ３人ずつ to its end as the screen shows it (the last
  berths and leftovers drawn and the controls back), polled from screenshots;
- on the page, the longest task of the main thread during the run (chromium's long tasks,
  50 ms or more; none is 0);
- 終了's answer during a run, one second into a fresh run.

The desktop runs under an Xvfb of its own (tests/e2e), the page in headless chromium
(tests/web, after `npm ci` there). ROUNDS is 3 unless given; the medians are printed."""

import contextlib
import os
import statistics
import sys
import time

# The test modules it imports leave no compiled copies in the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

import lesson_e2e  # noqa: E402

# The desktop's own launch and 終了; the page's module puts its own in their place.
desktop_launch, desktop_press_quit = lesson_e2e.launch, lesson_e2e.press_quit

import web_e2e  # noqa: E402
from web_e2e import Browser, e2e, xsession  # noqa: E402

LONG = "10" + "x" * (10 << 20)
FINAL = {**e2e.scene(**e2e.RUNS["three"]["after"]),
         **e2e.controls("enabled", "disabled", e2e.IDLE_CHECKS)}


def put(app, long_text):
    started = time.monotonic()
    if long_text:
        app.paste_into(*e2e.SPEED_FIELD, LONG, LONG[:e2e.SPEED_TEXT_MAX])
    else:
        e2e.set_speed(app, "10")
    return time.monotonic() - started


def watch_long_tasks(app):
    if isinstance(app, web_e2e.Page):
        app.server.do("eval", js="""(() => { window.tentLongest = 0;
          new PerformanceObserver((l) => l.getEntries().forEach((e) => {
            window.tentLongest = Math.max(window.tentLongest, e.duration); }))
            .observe({ type: 'longtask' }); })()""")


def longest_task(app):
    return app.server.do("eval", js="window.tentLongest") / 1000


def quit(app):
    if isinstance(app, web_e2e.Page):
        return app.quit(lambda: web_e2e.press_quit(app))
    return app.quit(lambda: desktop_press_quit(app))


@contextlib.contextmanager
def fresh(launch, case):
    """The edition launched and its scene started, closed afterwards."""
    app = launch(case)
    try:
        e2e.fresh_scene(app)
        yield app
    finally:
        app.close()


def one_round(launch, long_text, figures):
    """The figures of one round of one edition and text, added to `figures`."""
    def add(name, value):
        figures.setdefault(name, []).append(value)

    with fresh(launch, "bench-before") as app:
        add("paste", put(app, long_text))
        add("quit before a run", quit(app))
    with fresh(launch, "bench-run") as app:
        put(app, long_text)
        watch_long_tasks(app)
        started = time.monotonic()
        e2e.press(app, "three")
        app.wait_for("the run's end", e2e.judge(FINAL), deadline=120)
        add("run", time.monotonic() - started)
        if isinstance(app, web_e2e.Page):
            add("longest task", longest_task(app))
    with fresh(launch, "bench-quit") as app:
        put(app, long_text)
        e2e.press(app, "three")
        time.sleep(1)
        add("quit during a run", quit(app))


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    build, web_build = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) == 4 else 3
    program = os.path.join(build, "tent-lesson")
    page = "file://" + os.path.abspath(os.path.join(web_build, "tent-lesson.html")) + "?writes"
    results = {}
    with xsession.XServer() as server:
        browser = Browser()
        try:
            editions = {
                "desktop": lambda case: desktop_launch(server, program, case),
                "web": lambda case: web_e2e.launch(browser, page, case),
            }
            for r in range(rounds):
                for edition, launch in editions.items():
                    for long_text in (False, True):
                        one_round(launch, long_text,
                                  results.setdefault((edition, long_text), {}))
                xsession.log(f"round {r + 1} of {rounds} done")
        finally:
            browser.close()

    names = ["paste", "quit before a run", "run", "longest task", "quit during a run"]
    print(f"\nMedians of {rounds} rounds, in seconds:")
    print(f"{'':22}" + "".join(f"{e + ' ' + t:>22}" for e in ("desktop", "web")
                               for t in ('"10"', "10 MiB")))
    for name in names:
        cells = []
        for edition in ("desktop", "web"):
            for long_text in (False, True):
                values = results[(edition, long_text)].get(name)
                cells.append(f"{statistics.median(values):.3f}" if values else "-")
        print(f"{name:22}" + "".join(f"{c:>22}" for c in cells))


if __name__ == "__main__":
    main()
