#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""How long a three-per-tent run at "10" takes on the web, in each engine, over its due
16.83 s (15 walks of eleven 100 ms passes and 3 walks of eleven 10 ms passes); printed,
not asserted:

    bench/web/run-length.py WEB_BUILD_DIR [RUNS] [--engines chromium,firefox,webkit]
                            [--no-timers] [--seed N]

For each engine (all three unless told), first the browser's own timers, measured by the
page's clock (performance.now()) in the lesson's page: its resolution, and how late a
chain of setTimeout(100), setTimeout(10) and setTimeout(1) fires, each armed from the
callback before it, as a run arms them (a chain's nesting level grows, and a nested timer
of under 4 ms waits 4 ms), and setTimeout(1) and (0) armed from a message task (nesting
level 0). Then RUNS runs (5 unless given) in each engine, the engines' browsers open
side by side and each round's runs in an order shuffled anew, so that no engine has the
quieter moments of the machine; each run from a fresh scene: the run's length from
the task of the click to the task of its last write, over the due time (median and
quartiles over the runs); per step pause, how much later than its due the next pass came
(median, quartiles and the worst, over every pause of every run); the page's timer wake-ups
per pause and those that wrote nothing (a pause that waits again); and the program's own
step, the time spent in the timers' callbacks per pause.

The page is probed from outside its code, by the web tests' PASS_PROBE: each element write
reaches the page through TentView.changed, and each timer through the global setTimeout;
the probe wraps both once the page has loaded, and stamps each task that writes once."""

import argparse
import os
import random
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))

from web_e2e import Browser, Page, probed_run  # noqa: E402

DUE_MS = 15 * 11 * 100 + 3 * 11 * 10
PAUSES = 15 * 11 + 3 * 11

TIMERS = r"""(async () => {
  const chain = (ms, n) => new Promise((done) => {
    const late = [];
    let armed = 0;
    const arm = () => { armed = performance.now(); setTimeout(fire, ms); };
    const fire = () => {
      late.push(performance.now() - armed - ms);
      if (late.length < n) arm(); else done(late);
    };
    arm();
  });
  // Armed from a message task, whose nesting level is 0, after a chain of timers.
  const fresh = (ms, n) => new Promise((done) => {
    const late = [];
    const channel = new MessageChannel();
    let armed = 0;
    channel.port1.onmessage = () => {
      armed = performance.now();
      setTimeout(fire, ms);
    };
    const fire = () => {
      late.push(performance.now() - armed - ms);
      if (late.length < n) setTimeout(() => channel.port2.postMessage(0), 10);
      else done(late);
    };
    channel.port2.postMessage(0);
  });
  const steps = [];
  let last = performance.now();
  const begin = last;
  while (last - begin < 20) {
    const now = performance.now();
    if (now !== last) steps.push(now - last);
    last = now;
  }
  steps.sort((a, b) => a - b);
  return { resolution: steps[steps.length >> 1], c100: await chain(100, 30),
           c10: await chain(10, 60), c1: await chain(1, 30), f1: await fresh(1, 30),
           f0: await fresh(0, 30) };
})()"""

def quartiles(values):
    if len(values) == 1:
        return values[0], values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return statistics.median(values), q[0], q[2]


def fmt(values, unit, digits=2):
    m, lo, hi = quartiles(values)
    return f"{m:.{digits}f}{unit} ({lo:.{digits}f}–{hi:.{digits}f})"


def timers(browser, url):
    page = Page(browser, url, "bench")
    r = browser.do("eval", js=TIMERS)
    page.close()
    print(f"  performance.now() steps by {r['resolution']:.3f} ms")
    for key, what in (("c100", "setTimeout(100), chained"), ("c10", "setTimeout(10), chained"),
                      ("c1", "setTimeout(1), chained"), ("f1", "setTimeout(1) from a message"),
                      ("f0", "setTimeout(0) from a message")):
        v = r[key]
        print(f"  {what:32} late by {fmt(v, ' ms')}, {min(v):+.2f} to {max(v):+.2f}")


def one_run(browser, url):
    """One probed run: its length in ms, each pass's lateness after its due, and per
    pause the timer wake-ups, those that wrote nothing and the time in their callbacks."""
    page = Page(browser, url, "bench")
    try:
        p = probed_run(page, "three", "10")
    finally:
        page.close()
    tasks = [t for t, _ in p["tasks"]]
    if len(tasks) != PAUSES + 1:
        raise SystemExit(f"{len(tasks)} writing tasks in the run, not {PAUSES + 1}")
    over = [b - a - (10 if b - a < 55 else 100) for a, b in zip(tasks, tasks[1:])]
    return {"length": tasks[-1] - tasks[0], "over": over, "wakes": p["fires"] / PAUSES,
            "idle": p["idle"] / PAUSES, "inside": p["inside"] / PAUSES}


def summary(got):
    lengths = [g["length"] for g in got]
    over = [x for g in got for x in g["over"]]
    ratio = [100 * (x / DUE_MS - 1) for x in lengths]
    print(f"  {len(got)} runs: {fmt([x / 1000 for x in lengths], ' s', 3)}, over the due "
          f"{DUE_MS / 1000:.2f} s: {fmt(ratio, ' %')} (goal ≤ +0.2 % in Chromium, +0.5 % in "
          f"Firefox and WebKitGTK)")
    print(f"  each pass after its due: {fmt(over, ' ms')}, worst {max(over):+.2f} ms, "
          f"least {min(over):+.2f} ms")
    print(f"  timer wake-ups per pause {fmt([g['wakes'] for g in got], '')} (goal ≤ 1.2), of "
          f"which without a pass {statistics.median([g['idle'] for g in got]):.2f}; in their "
          f"callbacks {fmt([g['inside'] for g in got], ' ms', 3)} per pause")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("web")
    parser.add_argument("runs", nargs="?", type=int, default=5)
    parser.add_argument("--engines", default="chromium,firefox,webkit")
    parser.add_argument("--no-timers", action="store_true")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    url = "file://" + os.path.abspath(os.path.join(args.web, "tent-lesson.html"))
    engines = args.engines.split(",")
    browsers = {}
    try:
        for engine in engines:
            browsers[engine] = Browser(engine)
        if not args.no_timers:
            for engine in engines:
                print(f"{engine}, its timers:", flush=True)
                timers(browsers[engine], url)
        got = {engine: [] for engine in engines}
        rng = random.Random(args.seed)
        for _ in range(args.runs):
            order = engines[:]
            rng.shuffle(order)
            for engine in order:
                got[engine].append(one_run(browsers[engine], url))
        for engine in engines:
            print(f"{engine}:")
            summary(got[engine])
    finally:
        for b in browsers.values():
            b.close()
    sys.stdout.flush()


if __name__ == "__main__":
    main()
