// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Where the page's main thread spends a three-per-tent run at "10", from chromium's own
// trace (the devtools.timeline categories), printed, not asserted:
//   node bench/web/web-trace.mjs [--floor] PAGE.html [TRACE.json]
// It plays the run as a teacher would (スタート, "10" typed into the speed box, ３人ずつ),
// traces it to its end, and prints the main thread's processor time over the run: the
// frames' stages (style, layout, the hover's hit test, pre-paint, paint, layerize, commit,
// accessibility) in all and per frame, the timers that run the steps, the 25 costliest kinds
// of event, and the page's other threads (compositor, raster).
// With TRACE.json the trace is kept, for chrome://tracing or the DevTools' Performance tab.
// The floors are traced the same way for as long as a run: with --floor, the lesson's own
// page brought to the scene as for the run, its program idle, one of the scene's pictures
// moved by a transform every 100 ms (web-bench.py's floor of a run); and web-bench.py's
// bare page that moves one SVG rectangle every 100 ms ("bare" for PAGE.html).
import fs from 'node:fs';
import { launch } from '../../tests/web/engines/chromium.mjs';

const args = process.argv.slice(2);
const floor = args[0] === '--floor';
const [target, keep] = floor ? args.slice(1) : args;
if (!target) {
  process.stderr.write('usage: node bench/web/web-trace.mjs [--floor] PAGE.html|bare [TRACE.json]\n');
  process.exit(2);
}
const BARE = `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#008000"><div id="lesson" style="width:858px;height:441px">
<svg width="858" height="441"><rect id="r" width="20" height="20" fill="red"/></svg></div>
<script>let x = 0; (function step() { x = (x + 7) % 800;
document.getElementById('r').setAttribute('x', x); setTimeout(step, 100); })();</script>
</body></html>`;
const BARE_SECONDS = 17;
// As web-bench.py's LESSON_FLOOR: a child moved a step every 100 ms, for a run's due.
const FLOOR = `new Promise((done) => {
  const shown = [...document.querySelectorAll('#lesson img.sprite')]
    .filter((n) => n.style.display !== 'none' && n.getAttribute('src'));
  const n = shown[shown.length - 1];
  const [, x, y] = /translate\\(([-\\d.]+)px, ([-\\d.]+)px\\)/.exec(n.style.transform) || [0, 0, 0];
  const start = performance.now();
  let k = 0;
  (function step() {
    k = (k + 1) % 12;
    n.style.transform = \`translate(\${Number(x) - 6 * k}px, \${Number(y)}px)\`;
    if (performance.now() - start >= 16830) done(k); else setTimeout(step, 100);
  })();
})`;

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
    if (floor) {
      await page.evaluate(FLOOR);
    } else {
      await page.click('[data-element=Command3]');
      await until("document.querySelector('[data-element=Command1]').disabled");
      // The page tells the run's end itself, so that questions do not fill the trace.
      await page.evaluate(`new Promise((done) => {
        const start = document.querySelector('[data-element=Command1]');
        new MutationObserver((_, watch) => {
          if (!start.disabled) { watch.disconnect(); done(); }
        }).observe(start, { attributes: true, attributeFilter: ['disabled'] });
      })`);
    }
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
  const names = new Map();
  for (const e of events) {
    if (e.ph === 'M' && e.name === 'thread_name') names.set(`${e.pid}:${e.tid}`, e.args.name);
  }
  // Processor time where the trace has it (thread time), else wall time.
  const cpu = (e) => e.tdur ?? e.dur ?? 0;
  // The page's main thread: the renderer's main thread that ran the most.
  const busiest = new Map();
  for (const e of events) {
    const key = `${e.pid}:${e.tid}`;
    if (names.get(key) === 'CrRendererMain' && e.ph === 'X' && e.name === 'RunTask')
      busiest.set(key, (busiest.get(key) || 0) + cpu(e));
  }
  const main = [...busiest.entries()].sort((a, b) => b[1] - a[1])[0][0];
  const total = new Map();
  const count = new Map();
  for (const e of events) {
    if (`${e.pid}:${e.tid}` !== main || e.ph !== 'X') continue;
    total.set(e.name, (total.get(e.name) || 0) + cpu(e));
    count.set(e.name, (count.get(e.name) || 0) + 1);
  }
  const ms = (us) => (us / 1000).toFixed(1);
  const frames = count.get('ProxyMain::BeginMainFrame') || 0;
  const tasks = total.get('RunTask') || 0;
  console.log(`${wall.toFixed(2)} s traced; the main thread's tasks ${ms(tasks)} ms ` +
              `(${(100 * tasks / 1e6 / wall).toFixed(2)} % of a core, with the trace's own cost); ` +
              `${frames} frames`);
  // A frame's stages, and the timers that run the lesson's steps.
  const stages = [['frame', 'ProxyMain::BeginMainFrame'], ['style', 'Blink.Style.UpdateTime'],
                  ['layout', 'Blink.Layout.UpdateTime'],
                  ['hover', 'EventHandler::handleMouseMoveEvent'], ['pre-paint', 'PrePaint'],
                  ['paint', 'Blink.Paint.UpdateTime'], ['layerize', 'Layerize'],
                  ['commit', 'Commit'], ['accessibility', 'Blink.Accessibility.UpdateTime'],
                  ['timers', 'TimerBase::run']];
  console.log(stages.map(([label, name]) => `${label} ${ms(total.get(name) || 0)} ms`).join(', '));
  console.log(`per frame: ${stages.slice(0, -1).map(([label, name]) =>
    `${label} ${((total.get(name) || 0) / 1000 / Math.max(1, frames)).toFixed(3)}`).join(', ')} ms`);
  for (const [name, dur] of [...total.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25)) {
    console.log(`  ${ms(dur).padStart(8)} ms ${String(count.get(name)).padStart(6)}×  ${name}`);
  }
  // The other threads of the page's process: the compositor's and the raster workers'.
  const pid = main.split(':')[0];
  const threads = new Map();
  for (const e of events) {
    if (String(e.pid) !== pid || e.ph !== 'X' || e.name !== 'RunTask') continue;
    const n = names.get(`${e.pid}:${e.tid}`) || String(e.tid);
    if (n !== 'CrRendererMain') threads.set(n, (threads.get(n) || 0) + cpu(e));
  }
  for (const [n, dur] of threads) console.log(`  thread ${n}: ${ms(dur)} ms of tasks`);
}
