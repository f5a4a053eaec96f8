// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Headless chromium for the web edition's tests, driven over the DevTools protocol by
// puppeteer-core. It takes one command per line on stdin, as JSON, and answers each with
// one JSON line on stdout, so that the Python cases shared with the desktop's end-to-end
// tests can drive a page as they drive a window:
//   {"do": "open", "url": ..., "width": ..., "height": ..., "scale": ...}
//   {"do": "shot", "path": "x.ppm"}        a screenshot of the viewport, as binary PPM
//   {"do": "click", "x": ..., "y": ...}     {"do": "press", "key": "Tab"}
//   {"do": "type", "text": ...}             key by key
//   {"do": "eval", "js": ...}               {"do": "writes"}  the writes logged so far
//   {"do": "reload"}                        {"do": "metrics"}    {"do": "close"}
//   {"do": "tap", "x": ..., "y": ...}       a finger's tap (the page opened with "touch")
//   {"do": "cdp", "method": ..., "params": {...}}   a DevTools protocol call on the page
//   {"do": "axe"}      axe-core's violations on the page as it stands
//   {"do": "axtree"}   the browser's accessibility tree, as a screen reader is given it
// "open" and "viewport" also take "touch" (a touch screen) and "mobile" (a phone's or a
// tablet's browser, which honours the page's viewport tag); "open" takes "until", the
// expression it waits for (the lesson shown), and "prelude", a script run before the page's.
// The browser is Debian's chromium, found on PATH or named by TENT_CHROMIUM.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { execFileSync } from 'node:child_process';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

function chromium() {
  if (process.env.TENT_CHROMIUM) return process.env.TENT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set TENT_CHROMIUM)');
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tent-chromium-'));
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              `--user-data-dir=${profile}`,
              '--hide-scrollbars', '--mute-audio'];
if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');

const browser = await puppeteer.launch({ executablePath: chromium(), args, headless: true,
                                         userDataDir: profile });
// axe-core from npm (the lockfile pins it), put into the page when a case asks for it.
const here = path.dirname(new URL(import.meta.url).pathname);
const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'),
                                  'utf8');
let page = null;
let writes = [];
let errors = [];

// The lesson is on the page once the program has shown it. Before the program has built it,
// the bare #lesson has no inline style either; the caption, which Load sets before the
// lesson is shown, tells the two apart.
const shownYet = "document.getElementById('lesson')?.style.visibility === '' && document.title !== ''";
const viewport = ({ width, height, scale = 1, touch = false, mobile = false }) =>
  page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: mobile });

async function open({ url, width = 858, height = 441, scale = 1, touch, mobile, until = shownYet,
                      prelude }) {
  if (page) await page.close();
  writes = [];
  errors = [];
  page = await browser.newPage();
  await viewport({ width, height, scale, touch, mobile });
  if (prelude) await page.evaluateOnNewDocument(prelude);
  page.on('console', (m) => {
    const t = m.text();
    if (t.startsWith('write ')) writes.push(t.slice(6));
    else if (m.type() === 'error') errors.push(t);
  });
  page.on('pageerror', (e) => errors.push(e.message));
  const shown = page.waitForFunction(until, { timeout: 30000 });
  const t0 = Date.now();
  await page.goto(url);
  await shown;
  // Fonts and pictures settle before the first probe.
  await page.evaluate(() => document.fonts.ready);
  return { loadMs: Date.now() - t0 };
}

async function reload() {
  writes = [];
  await page.reload();
  await page.waitForFunction(shownYet, { timeout: 30000 });
  await page.evaluate(() => document.fonts.ready);
}

async function shot({ path: file }) {
  const png = PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' })));
  const rgb = Buffer.alloc(png.width * png.height * 3);
  for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) {
    rgb[j] = png.data[i];
    rgb[j + 1] = png.data[i + 1];
    rgb[j + 2] = png.data[i + 2];
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${png.width} ${png.height}\n255\n`), rgb]));
  return { width: png.width, height: png.height };
}

const commands = {
  open,
  reload,
  shot,
  click: async ({ x, y, count = 1 }) => page.mouse.click(x, y, { count, delay: 10 }),
  press: async ({ key }) => page.keyboard.press(key),
  // Key by key, each one a keydown, its character and a keyup, as a teacher types.
  type: async ({ text }) => page.keyboard.type(text, { delay: 30 }),
  shortcut: async ({ keys }) => {
    for (const k of keys) await page.keyboard.down(k);
    for (const k of [...keys].reverse()) await page.keyboard.up(k);
  },
  eval: async ({ js }) => page.evaluate(js),
  tap: async ({ x, y }) => page.touchscreen.tap(x, y),
  // What only the browser can tell or do: installability, a cut network.
  cdp: async ({ method, params = {} }) => {
    if (!page.tentSession) page.tentSession = await page.target().createCDPSession();
    return page.tentSession.send(method, params);
  },
  writes: async () => writes,
  errors: async () => errors,
  metrics: async () => page.metrics(),
  axe: async () => {
    if (!(await page.evaluate(() => typeof axe !== 'undefined'))) await page.evaluate(axeSource);
    return page.evaluate(async () => {
      const r = await axe.run(document, { resultTypes: ['violations'] });
      return r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help,
                                        nodes: v.nodes.map((n) => n.target.join(' ')) }));
    });
  },
  // Every node a screen reader is given (the ignored ones left out), with its parent, role,
  // name, description and states.
  axtree: async () => {
    const cdp = await page.createCDPSession();
    try {
      const { nodes } = await cdp.send('Accessibility.getFullAXTree');
      return nodes.filter((n) => !n.ignored).map((n) => ({
        id: n.nodeId, parent: n.parentId ?? null, role: n.role?.value ?? '',
        name: n.name?.value ?? '', description: n.description?.value ?? '',
        states: Object.fromEntries((n.properties || []).map((p) => [p.name, p.value.value])),
      }));
    } finally {
      await cdp.detach();
    }
  },
  viewport,
  close: async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
    process.exit(0);
  },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  let answer;
  try {
    const c = JSON.parse(line);
    answer = { ok: true, value: (await commands[c.do](c)) ?? null };
  } catch (e) {
    answer = { ok: false, error: String(e && e.stack || e) };
  }
  process.stdout.write(JSON.stringify(answer) + '\n');
}
await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
