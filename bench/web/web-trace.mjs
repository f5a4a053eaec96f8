// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Where the page's main thread spends a three-per-tent run at "10", from chromium's own
// trace (the devtools.timeline categories), printed, not asserted:
//   node bench/web/web-trace.mjs PAGE.html [TRACE.json]
// It plays the run as a teacher would (スタート, "10" typed into the speed box, ３人ずつ),
// traces it to its end, and prints per kind of event the main thread's time over the run
// (top-level tasks and the frame's stages: style, layout, pre-paint, paint, layerize,
// hit-testing, accessibility), the frames committed and the main thread's time per frame.
// With TRACE.json the trace is kept, for chrome://tracing or the DevTools' Performance tab.
// A bare page that moves one SVG rectangle every 100 ms ("bare" for PAGE.html) is traced
// the same way for as long, for the floor.
import fs from 'node:fs';
import { launch } from '../../tests/web/engines/chromium.mjs';

const [target, keep] = process.argv.slice(2);
if (!target) {
  process.stderr.write('usage: node bench/web/web-trace.mjs PAGE.html|bare [TRACE.json]\n');
  process.exit(2);
}
const BARE = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#008000"><div id="lesson" style="width:858px;height:441px">
<svg width="858" height="441"><rect id="r" width="20" height="20" fill="red"/></svg></div>
<script>let x = 0; (function step() { x = (x + 7) % 800;
document.getElementById('r').setAttribute('x', x); setTimeout(step, 100); })();</script>
</body></html>`;
const BARE_SECONDS = 17;

const categories = ['-*', 'devtools.timeline', 'disabled-by-default-devtools.timeline',
                    'disabled-by-default-devtools.timeline.frame', 'toplevel', 'blink',
                    'cc', 'viz', 'benchmark', 'accessibility'];

const engine = await launch();
try {
  const bare = target === 'bare';
  const url = bare ? `data:text/html;charset=utf-8,${encodeURIComponent(BARE)}`
    : new URL(target, `file://${process.cwd()}/`).href;
  await engine.open({ url, width: 858, height: 497, scale: 1 });
  const page = engine.page;
  const until = async (js) => {
    const end = Date.now() + 60000;
    while (!(await page.evaluate(js))) {
      if (Date.now() > end) throw new Error(`not so within 60 s: ${js}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  let wall;
  if (bare) {
    await new Promise((r) => setTimeout(r, 500));
    await page.tracing.start({ categories });
    const t0 = Date.now();
    await new Promise((r) => setTimeout(r, BARE_SECONDS * 1000));
    wall = (Date.now() - t0) / 1000;
  } else {
    const enabled = (name) =>
      `!document.querySelector('[data-element=${name}]')?.disabled && ` +
      `!document.querySelector('[data-element=${name}]')?.hidden`;
    await until("document.getElementById('lesson')?.style.visibility === ''");
    await page.click('[data-element=Command1]');
    await until(enabled('Command3'));
    const field = '[data-element=Combo1] input';
    await page.click(field, { clickCount: 3 });
    await page.keyboard.type('10', { delay: 30 });
    await new Promise((r) => setTimeout(r, 300));
    await page.tracing.start({ categories });
    const t0 = Date.now();
    await page.click('[data-element=Command3]');
    await until("document.querySelector('[data-element=Command1]').disabled");
    await until("!document.querySelector('[data-element=Command1]').disabled");
    wall = (Date.now() - t0) / 1000;
  }
  const trace = Buffer.from(await page.tracing.stop());
  if (keep) fs.writeFileSync(keep, trace);
  summarise(JSON.parse(trace.toString()), wall);
} finally {
  await engine.close();
}

function summarise(trace, wall) {
  const events = trace.traceEvents || trace;
  // The renderer's main thread: the one named CrRendererMain of the process that ran the page.
  const names = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  }
  const busiest = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (names.get(key) === 'CrRendererMain' && e.ph === 'X' && e.name === 'RunTask')
      busiest.set(key, (busiest.get(key) || 0) + (e.dur || 0));
  }
  const main = [...busiest.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
  const onMain = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X');
  const total = new Map();
  const count = new Map();
  for (const e of onMain) {
    total.set(e.name, (total.get(e.name) || 0) + (e.dur || 0));
    count.set(e.name, (count.get(e.name) || 0) + 1);
  }
  const tasks = total.get('RunTask') || 0;
  const frames = count.get('UpdateLifecycle') || count.get('LocalFrameView::UpdateLifecyclePhases') || 0;
  console.log(`run ${wall.toFixed(2)} s; main thread's top-level tasks ${(tasks / 1000).toFixed(1)} ms: ` +
              `${(100 * tasks / 1e6 / wall).toFixed(2)} % of a core`);
  console.log(`frames (lifecycle updates) ${frames}: ${(tasks / 1000 / Math.max(1, frames)).toFixed(2)} ms ` +
              'of tasks per frame');
  const rows = [...total.entries()].sort((a, b) => b[1] - a[1]).slice(0, 40);
  for (const [name, dur] of rows) {
    console.log(`  ${(dur / 1000).toFixed(1).padStart(9)} ms ${String(count.get(name)).padStart(6)}×  ` +
                `${(dur / 1000 / count.get(name)).toFixed(3).padStart(7)} ms each  ${name}`);
  }
  // The compositor and raster threads of the same process, which the whole browser pays.
  const pid = main.split(':')[0];
  const perThread = new Map();
  for (const e of events) {
    if (String(e.pid) !== pid || e.ph !== 'X' || e.name !== 'RunTask' && e.name !== 'ThreadControllerImpl::RunTask') continue;
    const n = names.get(`${e.pid}:${e.tid}`) || e.tid;
    perThread.set(n, (perThread.get(n) || 0) + (e.dur || 0));
  }
  for (const [n, dur] of perThread) console.log(`  thread ${n}: ${(dur / 1000).toFixed(1)} ms of tasks`);
}
