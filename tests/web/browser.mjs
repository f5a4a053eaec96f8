// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// One browser for the web edition's tests, in any of three engines, behind one command set:
//   node browser.mjs [chromium|firefox|webkit]        (chromium unless given, or TENT_BROWSER)
// It takes one command per line on stdin, as JSON, and answers each with one JSON line on
// stdout, so that the Python cases shared with the desktop's end-to-end tests drive a page
// as they drive a window, whatever engine draws it:
//   {"do": "open", "url": ..., "width": ..., "height": ..., "scale": ...}   a fresh page
//   {"do": "shot", "path": "x.ppm"}        a screenshot of the viewport, as binary PPM
//   {"do": "click", "x": ..., "y": ..., "count": 1}     {"do": "press", "key": "Tab"}
//   {"do": "drag", "from": [x, y], "to": [x, y]}   the mouse pressed, moved across, let go
//   {"do": "type", "text": ...}             key by key
//   {"do": "shortcut", "keys": ["Control", "a"]}         held down in turn, let go in reverse
//   {"do": "eval", "js": ...}               an expression; a promise is awaited
//   {"do": "writes", "from": 0}             the element writes the page logged ("?writes")
//   {"do": "errors"}   {"do": "reload"}   {"do": "engine"}   {"do": "close"}
//   {"do": "navigated", "until": ...}   after the page went to an address of its own (a
//       form's): waits for the document in which `until` holds, shown, its errors kept
//   {"do": "axe"}      axe-core's violations on the page as it stands
// "open" also takes "until", the expression it waits for (the lesson shown), "touch" (a
// touch screen, for "tap") and "mobile" (a phone's or a tablet's browser, which honours the
// page's viewport tag), and, where the engine has it, "prelude", a script run before the
// page's (chromium, firefox). Where the engine has them:
//   {"do": "viewport", "width": ..., "height": ..., "scale": ..., "touch", "mobile"}
//       the viewport resized (chromium, firefox)
//   {"do": "tap", "x": ..., "y": ...}       a finger's tap (chromium, firefox)
//   {"do": "cdp", "method": ..., "params": {...}}   a DevTools protocol call (chromium)
//   {"do": "axtree"}   the accessibility tree, as a screen reader is given it (chromium)
//   {"do": "metrics"}                       DevTools performance metrics (chromium)
//   {"do": "pdf", "path": "x.pdf", "format": "A4", "landscape": false}
//       the page printed to a PDF file, on a sheet of that size (chromium, firefox)
// Chromium and Firefox ask pages in Japanese, or in the languages TENT_BROWSER_LANGUAGES
// lists ("en-GB,en"), as their settings would; WebKitGTK in its locale's.
// Keys have the names of KeyboardEvent.key ("Tab", "ArrowUp", " ", "F11"). Each engine has
// an adapter in engines/ with the same methods; a command an engine lacks answers with an
// error that says so.
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { PNG } from 'pngjs';

const ENGINES = {
  chromium: () => import('./engines/chromium.mjs'),
  firefox: () => import('./engines/firefox.mjs'),
  webkit: () => import('./engines/webkit.mjs'),
};

const name = process.argv[2] || process.env.TENT_BROWSER || 'chromium';
if (!ENGINES[name]) {
  process.stderr.write(`browser.mjs: no engine ${name}; one of ${Object.keys(ENGINES).join(', ')}\n`);
  process.exit(2);
}
const engine = await (await ENGINES[name]()).launch();

// The lesson is on the page once the program has shown it. Before the program has built it,
// the bare #lesson has no inline style either; the caption, which Load sets before the
// lesson is shown, tells the two apart.
const SHOWN_YET = "document.getElementById('lesson')?.style.visibility === '' && document.title !== ''";

// Waits, in the page, until `until` holds, then until its faces have loaded; if it never
// holds, the failure says what the page has instead.
const settled = (until) => `(async () => {
  const end = Date.now() + 30000;
  while (!(${until})) {
    if (Date.now() > end) {
      const lesson = document.getElementById('lesson');
      throw new Error('not shown within 30 s: ' + ${JSON.stringify(until)} + '; the page has ' +
                      JSON.stringify({ readyState: document.readyState, title: document.title,
                                       lesson: lesson && lesson.style.visibility,
                                       text: (document.body?.innerText || '').slice(0, 300) }));
    }
    await new Promise((r) => setTimeout(r, 20));
  }
  await document.fonts.ready;
  return true;
})()`;

// axe-core from npm (the lockfile pins it), put into the page when a case asks for it.
const here = path.dirname(new URL(import.meta.url).pathname);
const axeSource = () => fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'),
                                        'utf8');

function ppm(pngBytes) {
  const png = PNG.sync.read(pngBytes);
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
    rgb[j] = png.data[i];
    rgb[j + 1] = png.data[i + 1];
    rgb[j + 2] = png.data[i + 2];
  }
  return { png, bytes: Buffer.concat([Buffer.from(`P6\n${png.width} ${png.height}\n255\n`), rgb]) };
}

const commands = {
  engine: async () => engine.name,
  open: async ({ url, width = 858, height = 441, scale = 1, touch = false, mobile = false,
                 until = SHOWN_YET, prelude }) => {
    const t0 = Date.now();
    for (let again = false; ; again = true) {
      const crashes = engine.crashes || 0;
      try {
        await engine.open({ url, width, height, scale, touch, mobile, prelude });
        await engine.evaluate(settled(until));
        return { loadMs: Date.now() - t0 };
      } catch (e) {
        // WebKitGTK's web process on Xvfb now and then crashes as a page loads under the
        // suite's load: a load that failed by such a crash is made once more, and said. Any
        // other failure, or a second crash, is the page's.
        if (again || !(await engine.crashed?.(crashes))) throw e;
        process.stderr.write(`the web process crashed opening ${url}: opened again\n`);
      }
    }
  },
  navigated: async ({ until }) => {
    // While the old document goes, a question to it may fail: it is asked again.
    const end = Date.now() + 30000;
    for (;;) {
      try {
        if (await engine.evaluate(`!!(${until}) && ${SHOWN_YET}`)) break;
      } catch { /* the document went while asked */ }
      if (Date.now() > end) throw new Error(`no document where ${until} within 30 s`);
      await new Promise((r) => setTimeout(r, 50));
    }
    if (engine.watch) await engine.watch();
    await engine.evaluate(settled(SHOWN_YET));
  },
  reload: async () => {
    await engine.reload();
    await engine.evaluate(settled(SHOWN_YET));
  },
  shot: async ({ path }) => {
    const { png, bytes } = ppm(await engine.screenshot());
    fs.writeFileSync(path, bytes);
    return { width: png.width, height: png.height };
  },
  click: async ({ x, y, count = 1 }) => engine.click(x, y, count),
  drag: async ({ from, to }) => engine.drag(from, to),
  // "Space" as puppeteer's chromium names it, " " as KeyboardEvent.key does.
  press: async ({ key }) => engine.press(key === 'Space' ? ' ' : key),
  // Key by key, each one a keydown, its character and a keyup, as a teacher types.
  type: async ({ text }) => engine.type(text),
  shortcut: async ({ keys }) => engine.chord(keys),
  eval: async ({ js }) => engine.evaluate(js),
  writes: async ({ from = 0 }) => engine.evaluate(`TentView.writes(${Number(from)})`),
  errors: async () => engine.errors(),
  axe: async () => {
    if (!(await engine.evaluate("typeof axe !== 'undefined'"))) await engine.run(axeSource());
    return engine.evaluate(`axe.run(document, { resultTypes: ['violations'] }).then((r) =>
      r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help,
                                 nodes: v.nodes.map((n) => n.target.join(' ')) })))`);
  },
};
// What only some engines have: the command is there, the adapter may lack the method.
for (const optional of ['viewport', 'tap', 'cdp', 'axtree', 'metrics', 'pdf']) {
  commands[optional] = async (c) => {
    if (typeof engine[optional] !== 'function') throw new Error(`${optional}: not in ${engine.name}`);
    return engine[optional](c);
  };
}

async function close() {
  await engine.close();
  process.exit(0);
}
commands.close = close;

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  let answer;
  try {
    const c = JSON.parse(line);
    if (!commands[c.do]) throw new Error(`no command ${c.do}`);
    answer = { ok: true, value: (await commands[c.do](c)) ?? null };
  } catch (e) {
    answer = { ok: false, error: String(e && e.stack || e) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
await close();
