// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The adapter for the engines that puppeteer-core drives: chromium over the DevTools
// protocol, firefox-esr over WebDriver BiDi. Both speak puppeteer's own API, so one class
// serves them; each engine's module gives only its launch.
import fs from 'node:fs';
import { execFileSync } from 'node:child_process';

export function onPath(names, variable, install) {
  if (process.env[variable]) return process.env[variable];
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* not this one */ }
  }
  throw new Error(`no ${names[0]} on PATH (apt-get install ${install}, or set ${variable})`);
}

export class PuppeteerEngine {
  constructor(name, browser, cleanup = () => {}) {
    this.name = name;
    this.browser = browser;
    this.cleanup = cleanup;
    this.page = null;
    this.failures = [];
  }

  async open({ url, width, height, scale, touch, mobile, prelude }) {
    // The new page is made before the old one closes: chromium, asked for a page while the
    // sessions of a closing one (its service worker's, in the folder edition) go, now and
    // then answers that a session is not found.
    const old = this.page;
    this.failures = [];
    this.page = await this.browser.newPage();
    if (old) await old.close();
    await this.viewport({ width, height, scale, touch, mobile });
    if (prelude) await this.page.evaluateOnNewDocument(prelude);
    this.page.on('console', (m) => {
      if (m.type() === 'error') this.failures.push(m.text());
    });
    this.page.on('pageerror', (e) => this.failures.push(e.message));
    await this.page.goto(url);
  }

  async reload() { await this.page.reload(); }

  // Chromium's quicker PNG (less compression, the same pixels): the cases poll screenshots
  // while they wait, and BiDi (firefox) refuses the option.
  async screenshot() {
    const optimizeForSpeed = this.name === 'chromium';
    return Buffer.from(await this.page.screenshot({ type: 'png', optimizeForSpeed }));
  }

  async click(x, y, count) { await this.page.mouse.click(x, y, { count, delay: 10 }); }

  // In steps, as a hand moves: a selection follows the pointer through what it crosses.
  async drag([x0, y0], [x1, y1]) {
    await this.page.mouse.move(x0, y0);
    await this.page.mouse.down();
    await this.page.mouse.move(x1, y1, { steps: 10 });
    await this.page.mouse.up();
  }

  async press(key) { await this.page.keyboard.press(key); }

  async type(text) { await this.page.keyboard.type(text, { delay: 30 }); }

  async chord(keys) {
    for (const k of keys) await this.page.keyboard.down(k);
    for (const k of [...keys].reverse()) await this.page.keyboard.up(k);
  }

  async evaluate(js) { return this.page.evaluate(js); }

  // A script of statements, run in the page for what it defines.
  async run(script) { await this.page.evaluate(script); }

  async errors() { return this.failures; }

  async viewport({ width, height, scale = 1, touch = false, mobile = false }) {
    await this.page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: touch,
                                  isMobile: mobile });
  }

  async tap({ x, y }) { await this.page.touchscreen.tap(x, y); }

  // The page printed to a PDF file, on a sheet of a named size ("A4", "Letter") either way
  // round, with the printer's defaults: no background graphics but what the page asks to
  // keep, and the margins of the page's own @page rule.
  async pdf({ path, format, landscape = false }) {
    await this.page.pdf({ path, format, landscape, printBackground: false });
  }

  async close() {
    try {
      await this.browser.close();
    } finally {
      this.cleanup();
    }
  }
}

// The languages the browser asks pages in, most wanted first: TENT_BROWSER_LANGUAGES
// ("en-GB,en"), else Japanese, as a Japanese classroom's browser.
export function languages() {
  return (process.env.TENT_BROWSER_LANGUAGES || 'ja').split(',').filter(Boolean);
}

export function removing(dir) {
  return () => fs.rmSync(dir, { recursive: true, force: true });
}
