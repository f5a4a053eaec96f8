#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""The speed and size goals of both editions, each beside its floor, in one run and one
table; printed, never asserted:

    bench/goals.py BUILD WEB_BUILD [BEFORE_BUILD BEFORE_WEB_BUILD]
                   [--quick] [--rounds N] [--runs N] [--loads N] [--launches N]
                   [--zoom N] [--only GROUP,...] [--floors BUILD] [--seed N]

BUILD is a desktop build (RelWithDebInfo, with its benchmarks), WEB_BUILD a web build as
shipped. With BEFORE_BUILD and BEFORE_WEB_BUILD, the two builds are measured in turn, every
comparison in an order shuffled anew each round (before, after and the floors alike), and
the table has a column for each. The floors that are no build's own (the bare page, the
Japanese window, the zoom floor) come from BUILD, or the desktop build given by --floors,
and serve both.

The groups (--only takes a comma-separated list of them), with their rounds:
  bytes     the one file's size; the folder's bytes over the wire, every file it serves
            compressed by brotli at quality 11
  start     the one file's first frame against the first paint of the same file made
            inert, at full speed and with the processor throttled 4 times: LOADS (9)
            pairs of loads per build and speed
  cpu       the web page's main thread and the whole browser during a three-per-tent run
            at "10", against the lesson's page moving one picture per step and against a
            bare page: ROUNDS (5) rounds
  length    a run's length over its due in Chromium, Firefox and WebKitGTK, the timer
            wake-ups per pause and the step's script time per pause: RUNS (3) per engine
            and build
  desktop   the processor time (and wall time) to the first paint against the Japanese
            window's: LAUNCHES (15) rounds; the zoom step to 300 % against the zoom floor:
            ZOOM (7) rounds
--quick takes 2 rounds of cpu, 2 runs, 5 loads, 7 launches and 3 zoom rounds (about a
third of the time). Figures are medians with quartiles, ratios taken per round or per pair
of loads; progress goes to the standard error, the table (markdown) to the standard output.
Run it on quiet cores, three of them: taskset -c 12-14 bench/goals.py ..."""

import argparse
import contextlib
import importlib.util
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, path))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


web_bench = load("web_bench", "web/web-bench.py")
run_length = load("run_length", "web/run-length.py")
from web_e2e import Browser  # noqa: E402

ENGINES = (("chromium", "Chromium", 0.2), ("firefox", "Firefox", 0.5),
           ("webkit", "WebKitGTK", 0.5))
ZOOM_KEYS = ["equal"] * 6 + ["0"]
ZOOM_300 = 5  # the sixth key: 250 % → 300 %


def log(*what):
    print(f"[{time.strftime('%H:%M:%S')}]", *what, file=sys.stderr, flush=True)


def quartiles(values):
    if len(values) == 1:
        return values[0], values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return statistics.median(values), q[0], q[2]


def spread(values, unit="", digits=2, sign=False):
    m, lo, hi = quartiles(values)
    f = f"{{:{'+' if sign else ''}.{digits}f}}"
    return f"{f.format(m)}{unit} ({f.format(lo)}–{f.format(hi)})"


# ---------------------------------------------------------------------------------------
# Bytes


def folder_files(folder):
    for d, _, names in os.walk(folder):
        for name in sorted(names):
            yield os.path.join(d, name)


def bytes_figures(web):
    import brotli  # Debian's python3-brotli, in /usr/bin/python3
    one = os.path.getsize(os.path.join(web, "tent-lesson.html"))
    folder = os.path.join(web, "tent-lesson")
    raw = wire = count = 0
    for path in folder_files(folder):
        with open(path, "rb") as f:
            data = f.read()
        raw += len(data)
        wire += len(brotli.compress(data, quality=11))
        count += 1
    return {"one": one, "raw": raw, "wire": wire, "files": count}


# ---------------------------------------------------------------------------------------
# The web edition in chromium: first frame, processor time


def start_figures(builds, loads, rng, tmp):
    """Per build and rate: the lesson's first frames, the inert file's first paints and the
    ratio per pair of loads; every load of a round (each build's lesson and inert file) in a
    shuffled order."""
    browser = Browser()
    got = {}
    try:
        pages = {}
        for b in builds:
            page = os.path.join(b["web"], "tent-lesson.html")
            folder = os.path.join(tmp, b["label"])
            os.makedirs(folder, exist_ok=True)
            pages[b["label"]] = ("file://" + os.path.abspath(page),
                                 "file://" + web_bench.inert_copy(page, folder))
        for rate in (1, 4):
            for b in builds:
                got[(b["label"], rate)] = {"frame": [], "floor": []}
            for i in range(loads):
                items = [(b["label"], lesson) for b in builds for lesson in (True, False)]
                rng.shuffle(items)
                for label, lesson in items:
                    url = pages[label][0 if lesson else 1]
                    paint, frame = web_bench.paint_times(browser, url, rate, lesson)
                    got[(label, rate)]["frame" if lesson else "floor"].append(
                        frame if lesson else paint)
            log(f"first frames ×{rate}: {loads} rounds done")
    finally:
        browser.close()
    for v in got.values():
        v["ratio"] = [a / b for a, b in zip(v["frame"], v["floor"])]
    return got


def cpu_figures(builds, rounds, rng):
    browser = Browser()
    try:
        urls = {b["label"]: "file://" + os.path.abspath(os.path.join(b["web"], "tent-lesson.html"))
                for b in builds}
        return web_bench.run_rounds(browser, urls, rounds, rng.random(), log=log)
    finally:
        browser.close()


def length_figures(builds, runs, rng):
    browsers = {}
    got = {(engine, b["label"]): [] for engine, _, _ in ENGINES for b in builds}
    try:
        for engine, _, _ in ENGINES:
            browsers[engine] = Browser(engine)
        for r in range(runs):
            items = [(engine, b) for engine, _, _ in ENGINES for b in builds]
            rng.shuffle(items)
            for engine, b in items:
                url = "file://" + os.path.abspath(os.path.join(b["web"], "tent-lesson.html"))
                got[(engine, b["label"])].append(run_length.one_run(browsers[engine], url))
            log(f"run lengths: round {r + 1} of {runs}: "
                + ", ".join(f"{e} {b['label']}" for e, b in items))
    finally:
        for browser in browsers.values():
            browser.close()
    return got


# ---------------------------------------------------------------------------------------
# The desktop edition under an X server of its own


class Display:
    """Xvfb with room for the window at 300 % (2574 × 1323), and no session bus: Qt's
    accessibility bridge then tries for one in vain, as on a machine without a session."""

    def __init__(self, tmp):
        self.tmp = tmp
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                      "2800x1600x24", "-nolisten", "tcp"], pass_fds=[write],
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise SystemExit("Xvfb did not start")
        self.env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        self.env.update(DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                        LC_ALL="C.UTF-8", TENT_BENCH_FIRST_PAINT="1", XDG_RUNTIME_DIR=tmp)

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()


WATCH = os.path.join(HERE, "desktop", "damage-watch.py")


def fields(line):
    words = line.split()
    return {k: (None if v == "none" else float(v) if v.replace(".", "").isdigit() else v)
            for k, v in zip(words[1::2], words[2::2])}


def launch_once(display, program):
    out = subprocess.run(["/usr/bin/python3", WATCH, "launch", program], env=display.env,
                         capture_output=True, text=True, check=True).stdout
    got = fields(out.strip())
    if got.get("report") is None or got.get("full") is None:
        raise SystemExit(f"{program} did not paint: {out.strip()}")
    return got


def zoom_once(display, program):
    """One fresh launch of program, its zoom keys pressed: the 300 % step's ms."""
    proc = subprocess.Popen([program], env=display.env, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    try:
        end = time.monotonic() + 20
        while not proc.stdout.readline().startswith("first-paint"):
            if time.monotonic() > end or proc.poll() is not None:
                raise SystemExit(f"{program} did not paint")
        time.sleep(1)
        wid = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                              str(proc.pid)], env=display.env, capture_output=True, text=True,
                             check=True).stdout.split()[0]
        out = subprocess.run(["/usr/bin/python3", WATCH, "keys", wid, *ZOOM_KEYS],
                             env=display.env, capture_output=True, text=True,
                             check=True).stdout.splitlines()
        step = out[ZOOM_300].split()
        if step[2] != "2574x1323" or step[4] == "none":
            raise SystemExit(f"{program}: the 300 % step was {out[ZOOM_300]}")
        return float(step[4])
    finally:
        proc.terminate()
        proc.wait()


def desktop_figures(builds, floor_build, launches, zooms, rng, tmp):
    japanese = os.path.join(floor_build, "bench", "desktop", "tent-bench-japanese")
    floor = os.path.join(floor_build, "bench", "desktop", "tent-bench-zoom-floor")
    lessons = {b["label"]: os.path.join(b["build"], "bench", "desktop", "tent-lesson-bench")
               for b in builds}
    for program in [japanese, floor, *lessons.values()]:
        if not os.access(program, os.X_OK):
            raise SystemExit(f"missing {program}: build it first")
    display = Display(tmp)
    got = {label: {"cpu": [], "wall": [], "cpu_ratio": [], "wall_ratio": [], "zoom": [],
                   "beyond": [], "zoom_ratio": []} for label in lessons}
    got["japanese"] = {"cpu": [], "wall": []}
    got["floor"] = {"zoom": []}
    try:
        # One launch of each first: the font and file caches filled before anything counts.
        for program in [japanese, *lessons.values()]:
            launch_once(display, program)
        for _ in range(launches):
            items = [*lessons, "japanese"]
            rng.shuffle(items)
            seen = {}
            for item in items:
                seen[item] = launch_once(display, lessons.get(item, japanese))
            ja = seen["japanese"]
            if ja.get("paintcpu") is None:
                raise SystemExit(f"{japanese} reports no processor time: a floor of a build "
                                 "before the report's, --floors names one with it")
            got["japanese"]["cpu"].append(ja["paintcpu"])
            got["japanese"]["wall"].append(ja["report"])
            for label in lessons:
                s = seen[label]
                got[label]["wall"].append(s["report"])
                got[label]["wall_ratio"].append(s["report"] / ja["report"])
                if s.get("paintcpu") is not None:
                    got[label]["cpu"].append(s["paintcpu"])
                    got[label]["cpu_ratio"].append(s["paintcpu"] / ja["paintcpu"])
        log(f"desktop first paints: {launches} rounds done")
        for r in range(zooms):
            items = [*lessons, "floor"]
            rng.shuffle(items)
            seen = {item: zoom_once(display, lessons.get(item, floor)) for item in items}
            got["floor"]["zoom"].append(seen["floor"])
            for label in lessons:
                got[label]["zoom"].append(seen[label])
                got[label]["beyond"].append(seen[label] - seen["floor"])
                got[label]["zoom_ratio"].append(seen[label] / seen["floor"])
            log(f"zoom: round {r + 1} of {zooms}: " + ", ".join(items))
    finally:
        display.close()
    return got


# ---------------------------------------------------------------------------------------
# The table


def table(builds, res):
    labels = [b["label"] for b in builds]
    head = ["Goal", "Floor", *[b["title"] for b in builds], "Bound"]
    rows = []

    def row(goal, floor, cell, bound):
        rows.append([goal, floor, *[cell(label) for label in labels], bound])

    def gain(goal, before, after):
        """With two builds, a row of after over before, taken round by round."""
        if len(labels) == 2:
            rows.append([goal, "the before build, beside it", "",
                         spread([a / b for a, b in zip(after, before)], "×"), ""])

    if "cpu" in res:
        c = res["cpu"]

        def share(label, kind, i):
            return [100 * r[kind][i] for r in c[label]]

        def over(label, kind, i):
            return [r["run"][i] / r[kind][i] for r in c[label]]

        row("Web main thread, a run at \"10\", over its floor",
            "the lesson's page, its program idle, one picture moved every 100 ms",
            lambda l: f"{spread(over(l, 'floor', 1), '×')}: {spread(share(l, 'run', 1), ' %')} "
                      f"over {spread(share(l, 'floor', 1), ' %')}", "≤ 1.2×")
        row("… over the bare page", "one SVG rectangle moved every 100 ms",
            lambda l: f"{spread(over(l, 'bare', 1), '×')} over "
                      f"{spread(share(l, 'bare', 1), ' %')}", "≤ 1.5×")
        row("… of it scripts and WebAssembly", "", lambda l: f"{spread(share(l, 'run', 2), ' %')}, "
            f"the page's floor {spread(share(l, 'floor', 2), ' %')}", "")
        row("Whole browser, a run at \"10\", over its floor", "the lesson's page, as above",
            lambda l: f"{spread(over(l, 'floor', 3), '×')}: {spread(share(l, 'run', 3), ' %')} "
                      f"over {spread(share(l, 'floor', 3), ' %')}", "≤ 1.2×")
        row("… over the bare page", "as above",
            lambda l: f"{spread(over(l, 'bare', 3), '×')} over "
                      f"{spread(share(l, 'bare', 3), ' %')}", "")
        if len(labels) == 2:
            gain("Web main thread, after over before, per round", *[share(l, "run", 1)
                                                                 for l in labels])
            gain("Whole browser, after over before, per round", *[share(l, "run", 3)
                                                               for l in labels])
    if "length" in res:
        g = res["length"]
        due = run_length.DUE_MS
        for engine, name, bound in ENGINES:
            row(f"Run at \"10\" over its due, {name}", f"due {due / 1000:.2f} s",
                lambda l, e=engine: spread([100 * (x["length"] / due - 1) for x in g[(e, l)]],
                                           " %", 2, True), f"≤ +{bound} %")
        for engine, name, _ in ENGINES:
            row(f"Timer wake-ups per pause, {name}", "one a pause",
                lambda l, e=engine: f"{spread([x['wakes'] for x in g[(e, l)]])}, of them "
                                    f"{statistics.median([x['idle'] for x in g[(e, l)]]):.2f}"
                                    " without a pass", "≤ 1.2")
        for engine, name, _ in ENGINES:
            row(f"The step's script time per pause, {name}", "",
                lambda l, e=engine: spread([x["inside"] for x in g[(e, l)]], " ms", 3), "")
    if "start" in res:
        s = res["start"]
        for rate, bound in ((1, "≤ 1.5×"), (4, "≤ 2×")):
            row("One file, the lesson's first frame" + ("" if rate == 1 else
                                                       f", throttled ×{rate}"),
                "the first paint of the same file, its scripts inert",
                lambda l, r=rate: f"{spread(s[(l, r)]['ratio'], '×')}: "
                                  f"{spread(s[(l, r)]['frame'], ' ms', 0)} over "
                                  f"{spread(s[(l, r)]['floor'], ' ms', 0)}", bound)
            if len(labels) == 2:
                gain(f"… the first frame, after over before{'' if rate == 1 else f', ×{rate}'}",
                     *[s[(l, rate)]["frame"] for l in labels])
    if "desktop" in res:
        d = res["desktop"]
        ja = d["japanese"]
        row("Desktop processor time to the first paint", "the Japanese window's",
            lambda l: (f"{spread(d[l]['cpu_ratio'], '×')}: {spread(d[l]['cpu'], ' ms', 1)} "
                       f"over {spread(ja['cpu'], ' ms', 1)}") if d[l]["cpu"] else
            "not reported by this build", "≤ 1.2×")
        if len(labels) == 2 and all(d[l]["cpu"] for l in labels):
            gain("… after over before, per round", *[d[l]["cpu"] for l in labels])
        row("… wall time to the first paint", "the Japanese window's",
            lambda l: f"{spread(d[l]['wall_ratio'], '×')}: {spread(d[l]['wall'], ' ms', 1)} "
                      f"over {spread(ja['wall'], ' ms', 1)}", "")
        row("Zoom 250 → 300 %, key to the whole window drawn, beyond the floor",
            "one window-sized picture stretched, the lesson's stretch",
            lambda l: f"{spread(d[l]['beyond'], ' ms', 1, True)}: "
                      f"{spread(d[l]['zoom'], ' ms', 1)} over "
                      f"{spread(d['floor']['zoom'], ' ms', 1)}", "≤ floor + 5 ms")
        if len(labels) == 2:
            gain("… the step, after over before, per round", *[d[l]["zoom"] for l in labels])
    if "bytes" in res:
        b = res["bytes"]
        row("`tent-lesson.html`", "", lambda l: f"{b[l]['one']:,} bytes", "≤ 400,000 bytes")
        row("The folder over the wire, brotli 11", "",
            lambda l: f"{b[l]['wire']:,} bytes ({b[l]['files']} files, "
                      f"{b[l]['raw']:,} uncompressed)", "≤ 200,000 bytes")
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return "\n".join(lines)


@contextlib.contextmanager
def tmp_folder():
    tmp = tempfile.mkdtemp(prefix="tent-goals-")
    try:
        yield tmp
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(usage=__doc__.split("\n\n")[1],
                                     description=__doc__.split("\n\n", 2)[2],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("web")
    parser.add_argument("before", nargs="?")
    parser.add_argument("before_web", nargs="?")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--rounds", type=int)
    parser.add_argument("--runs", type=int)
    parser.add_argument("--loads", type=int)
    parser.add_argument("--launches", type=int)
    parser.add_argument("--zoom", type=int)
    parser.add_argument("--only", default="bytes,start,cpu,length,desktop")
    parser.add_argument("--floors")
    parser.add_argument("--seed", type=int)
    args = parser.parse_args()
    if (args.before is None) != (args.before_web is None):
        parser.error("BEFORE_BUILD and BEFORE_WEB_BUILD go together")
    quick = {"rounds": 2, "runs": 2, "loads": 5, "launches": 7, "zoom": 3}
    full = {"rounds": 5, "runs": 3, "loads": 9, "launches": 15, "zoom": 7}
    for k, v in (quick if args.quick else full).items():
        if getattr(args, k) is None:
            setattr(args, k, v)
    groups = args.only.split(",")
    for g in groups:
        if g not in ("bytes", "start", "cpu", "length", "desktop"):
            parser.error(f"no group {g}")

    def described(path):
        # The program's commit: the last that changed anything but the benchmarks, which a
        # before build may carry newer than its program.
        return subprocess.run(["git", "-C", path, "log", "-1", "--format=%h", "--", ".",
                               ":(exclude)bench"], capture_output=True, text=True).stdout.strip()

    builds = []
    if args.before:
        builds.append({"label": "before", "build": args.before, "web": args.before_web})
    builds.append({"label": "after" if args.before else "this", "build": args.build,
                   "web": args.web})
    for b in builds:
        src = subprocess.run(["sed", "-n", "s/^CMAKE_HOME_DIRECTORY:INTERNAL=//p",
                              os.path.join(b["build"], "CMakeCache.txt")],
                             capture_output=True, text=True).stdout.strip()
        b["rev"] = described(src) if src else "?"
        b["title"] = (b["label"].capitalize() if b["label"] != "this" else "This build") + \
            (f" ({b['rev']})" if b["rev"] else "")
    rng = random.Random(args.seed)
    res = {}
    started = time.monotonic()
    log(f"goals of {', '.join(b['label'] + ' ' + b['build'] + ' ' + b['web'] for b in builds)}"
        f"; load {open('/proc/loadavg').read().split()[0]}")
    # What the shared helpers print on the way (a screenshot's name) is progress, not table.
    with contextlib.redirect_stdout(sys.stderr), tmp_folder() as tmp:
        if "bytes" in groups:
            res["bytes"] = {b["label"]: bytes_figures(b["web"]) for b in builds}
        if "start" in groups:
            res["start"] = start_figures(builds, args.loads, rng, tmp)
        if "cpu" in groups:
            res["cpu"] = cpu_figures(builds, args.rounds, rng)
        if "length" in groups:
            res["length"] = length_figures(builds, args.runs, rng)
        if "desktop" in groups:
            res["desktop"] = desktop_figures(builds, args.floors or args.build, args.launches,
                                             args.zoom, rng, tmp)
    minutes = (time.monotonic() - started) / 60
    print(f"Goals, {', '.join(b['title'] for b in builds)}; {minutes:.1f} min; rounds: cpu "
          f"{args.rounds}, runs {args.runs} per engine, loads {args.loads}, launches "
          f"{args.launches}, zoom {args.zoom}; load at the end "
          f"{open('/proc/loadavg').read().split()[0]}\n")
    print(table(builds, res))


if __name__ == "__main__":
    main()
