// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// WebKitGTK: Debian's MiniBrowser driven by webkit2gtk-driver's WebKitWebDriver over
// classic WebDriver (plain HTTP and JSON on the loopback address). MiniBrowser is no
// headless browser: it gets an Xvfb of the adapter's own, the size of the viewport asked
// for, with matchbox-window-manager, without which its window never has the focus and
// :focus matches nothing. The window fills the screen, which is made to the viewport's
// size; a page opened at another size or pixel density gets a new screen and browser, and
// a page once open is not resized (no "viewport" command).
// This WebDriver has no console (MiniBrowser's own printing of it is off in automation):
// after each load the adapter has the page keep its errors, uncaught exceptions, unhandled
// rejections and console.error, where it reads them; one at start-up leaves the lesson
// unbuilt, which the open command reports. WebKit's own warnings go to the standard error
// (a crash of its web process shows there). Pages are drawn by the CPU: Skia's GPU worker
// over Mesa's software GL on Xvfb crashes the web process now and then (a few times in a
// hundred typed keys), which a real GPU does not.
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { spawn, execFileSync } from 'node:child_process';

const DRIVER = process.env.TENT_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';

function miniBrowser() {
  if (process.env.TENT_MINIBROWSER) return process.env.TENT_MINIBROWSER;
  for (const lib of ['/usr/lib', ...fs.readdirSync('/usr/lib').map((d) => path.join('/usr/lib', d))]) {
    for (const api of ['webkit2gtk-4.1', 'webkit2gtk-4.0']) {
      const file = path.join(lib, api, 'MiniBrowser');
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no MiniBrowser (apt-get install webkit2gtk-driver, or set TENT_MINIBROWSER)');
}

// KeyboardEvent.key names as WebDriver's key codes.
const KEYS = {
  Tab: '\uE004', Enter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', Delete: '\uE017',
  Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
  Pause: '\uE00B',
  // F1 … F12 are U+E031 … U+E03C.
  ...Object.fromEntries([...Array(12)].map((_, i) => [`F${i + 1}`, String.fromCharCode(0xe031 + i)])),
};
const code = (key) => {
  if (KEYS[key]) return KEYS[key];
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for ${key}`);
};

// What the other engines' drivers hear of a page's errors, kept on the page.
const KEEP_ERRORS = `(() => {
  if (window.tentTestErrors) return;
  const kept = window.tentTestErrors = [];
  addEventListener('error', (e) => kept.push(e.message));
  addEventListener('unhandledrejection', (e) => kept.push(String(e.reason?.message ?? e.reason)));
  const error = console.error;
  console.error = (...args) => {
    kept.push(args.map(String).join(' '));
    error.apply(console, args);
  };
})()`;

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, test, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await test();
    if (got) return got;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
    await pause(20);
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.unref();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function ended(proc) {
  return new Promise((resolve) => {
    if (proc.exitCode !== null || proc.signalCode !== null) resolve();
    else proc.once('exit', resolve);
  });
}

async function stop(proc) {
  if (!proc || proc.exitCode !== null || proc.signalCode !== null) return;
  proc.kill('SIGTERM');
  const late = setTimeout(() => proc.kill('SIGKILL'), 5000);
  await ended(proc);
  clearTimeout(late);
}

// An Xvfb on the first free display, told by -displayfd, with the window manager on it.
async function screen(width, height) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`,
                              '-nolisten', 'tcp', '-noreset'],
                     { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const number = await new Promise((resolve, reject) => {
    let got = '';
    xvfb.stdio[3].on('data', (d) => {
      got += d;
      if (got.endsWith('\n')) resolve(got.trim());
    });
    xvfb.once('exit', () => reject(new Error('Xvfb ended before it was ready')));
  });
  const display = `:${number}`;
  const env = { ...process.env, DISPLAY: display };
  const wm = spawn('matchbox-window-manager', ['-use_titlebar', 'no', '-use_cursor', 'no'],
                   { env, stdio: 'ignore' });
  // The manager is there once it has put its check window on the root window.
  await until('matchbox-window-manager', () => {
    if (wm.exitCode !== null) throw new Error('matchbox-window-manager ended');
    try {
      const out = execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env }).toString();
      return /window id/.test(out);
    } catch {
      return false;
    }
  });
  return { display, env, xvfb, wm };
}

class WebKit {
  constructor() {
    this.name = 'webkit';
    this.bar = 38; // CSS pixels of MiniBrowser's tool bar, until a window tells
    this.size = null; // [width, height, scale] of the screen now up
  }

  // MiniBrowser's window fills the screen, under its tool bar: the screen is the viewport
  // asked for and the bar, whose height the first window tells. A viewport as large as the
  // screen would be a browser in full screen, and the page fits itself to it.
  async up(width, height, scale) {
    for (;;) {
      await this.down();
      this.screen = await screen(width * scale, (height + this.bar) * scale);
      await this.browse(scale);
      const [w, h] = await until('MiniBrowser maximised', async () => {
        const got = await this.evaluate('[innerWidth, innerHeight]');
        return got[0] === width && got;
      });
      if (h === height) break;
      this.bar += h - height;
    }
    this.size = [width, height, scale];
  }

  async browse(scale) {
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn(DRIVER, [`--port=${port}`, '--host=local'],
                        { env: { ...this.screen.env, GDK_SCALE: String(scale),
                                 WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' },
                          stdio: ['ignore', 'ignore', 'pipe'] });
    // Its standard error (and MiniBrowser's) goes on to ours. A crash of the web process is
    // counted, for the open command to know a load that failed by it; the driver ends the
    // session with the crashed page, so the next page opens in a new browser.
    this.driver.stderr.on('data', (d) => {
      process.stderr.write(d);
      const crashes = (String(d).match(/WebProcess CRASHED/g) || []).length;
      this.crashes += crashes;
      if (crashes) this.size = null;
    });
    await until('WebKitWebDriver', async () => {
      if (this.driver.exitCode !== null) throw new Error('WebKitWebDriver ended');
      try {
        return (await fetch(`${this.base}/status`)).ok;
      } catch {
        return false;
      }
    });
    const session = await this.wd('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] },
    } } });
    this.session = `/session/${session.sessionId}`;
    await this.wd('POST', `${this.session}/timeouts`, { script: 120000, pageLoad: 60000 });
  }

  async down() {
    if (this.session) {
      try {
        await this.wd('DELETE', this.session);
      } catch { /* the browser is gone already */ }
    }
    this.session = null;
    await stop(this.driver);
    if (this.screen) {
      await stop(this.screen.wm);
      await stop(this.screen.xvfb);
    }
    this.driver = this.screen = null;
    this.size = null;
  }

  // Crashes of the web process seen on the driver's standard error.
  crashes = 0;

  // Whether the page went with a crash of its web process since the count `since`. The
  // driver may answer a command before MiniBrowser's word of the crash comes through, but it
  // has ended the session by then ("page crash or hang"): the word is then waited for, so
  // that a page that hangs is never taken for a crash.
  async crashed(since) {
    if (this.crashes > since) return true;
    try {
      await this.wd('GET', `${this.session}/url`);
      return false;
    } catch (e) {
      if (!/page crash/.test(e.message)) return false;
    }
    try {
      await until('word of the crash', () => this.crashes > since, 5000);
      return true;
    } catch {
      return false;
    }
  }

  async wd(method, where, body) {
    const r = await fetch(this.base + where, {
      method, headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (!r.ok) {
      const v = answer.value || {};
      throw new Error(`WebDriver ${method} ${where}: ${v.error}: ${v.message}`);
    }
    return answer.value;
  }

  async open({ url, width, height, scale, prelude }) {
    if (prelude) throw new Error('prelude: not in webkit, whose WebDriver runs nothing before a page');
    const [w, h, s] = this.size || [];
    if (w !== width || h !== height || s !== scale) await this.up(width, height, scale);
    // A new document each time, even for the address already shown.
    await this.wd('POST', `${this.session}/url`, { url: 'about:blank' });
    await this.wd('POST', `${this.session}/url`, { url });
    await this.evaluate(KEEP_ERRORS);
  }

  async reload() {
    await this.wd('POST', `${this.session}/refresh`, {});
    await this.evaluate(KEEP_ERRORS);
  }

  // A document the page went to by itself keeps its errors from now on, as one opened does.
  async watch() { await this.evaluate(KEEP_ERRORS); }

  async screenshot() {
    return Buffer.from(await this.wd('GET', `${this.session}/screenshot`), 'base64');
  }

  async actions(source) { await this.wd('POST', `${this.session}/actions`, { actions: [source] }); }

  async click(x, y, count) {
    const steps = [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }];
    for (let k = 0; k < count; ++k) {
      steps.push({ type: 'pointerDown', button: 0 }, { type: 'pause', duration: 10 },
                 { type: 'pointerUp', button: 0 });
    }
    await this.actions({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                         actions: steps });
  }

  // In steps, as a hand moves: a selection follows the pointer through what it crosses.
  async drag([x0, y0], [x1, y1]) {
    const at = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y),
                            origin: 'viewport', duration: 20 });
    const steps = [at(x0, y0), { type: 'pointerDown', button: 0 }];
    for (let k = 1; k <= 10; ++k)
      steps.push(at(x0 + (x1 - x0) * k / 10, y0 + (y1 - y0) * k / 10));
    steps.push({ type: 'pointerUp', button: 0 });
    await this.actions({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                         actions: steps });
  }

  async keys(steps) { await this.actions({ type: 'key', id: 'keyboard', actions: steps }); }

  async press(key) {
    const k = code(key);
    await this.keys([{ type: 'keyDown', value: k }, { type: 'keyUp', value: k }]);
  }

  async type(text) {
    const steps = [];
    for (const c of text) {
      steps.push({ type: 'keyDown', value: c }, { type: 'keyUp', value: c },
                 { type: 'pause', duration: 30 });
    }
    await this.keys(steps);
  }

  async chord(keys) {
    const codes = keys.map(code);
    await this.keys([...codes.map((value) => ({ type: 'keyDown', value })),
                     ...codes.reverse().map((value) => ({ type: 'keyUp', value }))]);
  }

  // An expression, evaluated in the page; a promise is awaited.
  // A failure tells its message before its stack: JavaScriptCore's stack of an async
  // function's frame after an await is only "@".
  async evaluate(js) {
    const got = await this.wd('POST', `${this.session}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
        const failed = (e) => done({ ok: false, e: e && e.stack ? e + '\\n' + e.stack : String(e) });
        try {
          Promise.resolve((
${js}
          )).then((v) => done({ ok: true, v: v === undefined ? null : v }),
                  failed);
        } catch (e) {
          failed(e);
        }`,
      args: [],
    });
    if (!got.ok) throw new Error(got.e);
    return got.v;
  }

  // A script of statements, run in the page for what it defines.
  async run(script) {
    await this.wd('POST', `${this.session}/execute/sync`, { script, args: [] });
  }

  async errors() { return this.evaluate('window.tentTestErrors || []'); }

  async close() { await this.down(); }
}

export async function launch() {
  if (!fs.existsSync(DRIVER)) {
    throw new Error(`no ${DRIVER} (apt-get install webkit2gtk-driver, or set TENT_WEBKIT_DRIVER)`);
  }
  // The screen and the browser come with the first page, at its size: most cases ask for
  // another than the lesson's own, and a screen of the wrong size is started again.
  return new WebKit();
}
