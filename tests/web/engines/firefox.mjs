// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Debian's firefox-esr, headless, over WebDriver BiDi (puppeteer-core 24 speaks it to
// Firefox itself; no driver in between). Found on PATH or named by TENT_FIREFOX.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { PuppeteerEngine, languages, onPath, removing } from './puppeteer.mjs';

// On a screen (TENT_FIREFOX_SCREEN, with DISPLAY): a window that Firefox puts on the AT-SPI
// bus for a screen reader, which a headless Firefox does not. TENT_FIREFOX_PREFS, a JSON
// object, gives preferences of a case's own (a reader's colours in place of the page's),
// which Firefox reads only as it starts.
const options = () => ({
  browser: 'firefox', headless: !process.env.TENT_FIREFOX_SCREEN,
  executablePath: onPath(['firefox-esr', 'firefox'], 'TENT_FIREFOX', 'firefox-esr'),
  ...(process.env.TENT_FIREFOX_SCREEN ? { args: ['--width=1000', '--height=700'] } : {}),
  // The languages it asks pages in, as a classroom's browser is set up (browser.mjs).
  extraPrefsFirefox: { 'intl.accept_languages': languages().join(','),
                       ...JSON.parse(process.env.TENT_FIREFOX_PREFS || '{}') },
});

export async function launch() {
  // A profile made once for the suite (TENT_FIREFOX_PROFILE, by makeProfile) is copied for
  // each browser: Firefox's first start in an empty profile costs about 1.6 s of processor
  // time more, for every case. Otherwise puppeteer makes a fresh profile of its own, with
  // Firefox's updates, telemetry and safe-browsing lookups off, and removes it on close.
  const template = process.env.TENT_FIREFOX_PROFILE;
  if (!template) return new PuppeteerEngine('firefox', await puppeteer.launch(options()));
  if (!fs.existsSync(path.join(template, 'prefs.js')))
    throw new Error(`TENT_FIREFOX_PROFILE: ${template} holds no profile`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tent-firefox-'));
  fs.cpSync(template, profile, { recursive: true });
  const browser = await puppeteer.launch({ ...options(), userDataDir: profile });
  return new PuppeteerEngine('firefox', browser, removing(profile));
}

// Makes the profile that launch copies: puppeteer's preferences, and what Firefox writes at
// its first start, without what belongs to one run of it.
export async function makeProfile(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const browser = await puppeteer.launch({ ...options(), userDataDir: dir });
  const page = await browser.newPage();
  await page.goto('about:blank');
  await browser.close();
  for (const name of ['lock', '.parentlock', 'sessionstore.jsonlz4', 'sessionstore-backups',
                      'sessionCheckpoints.json', 'cache2', 'crashes', 'minidumps'])
    fs.rmSync(path.join(dir, name), { recursive: true, force: true });
}

// node engines/firefox.mjs --make-profile DIR
if (process.argv[1] === new URL(import.meta.url).pathname && process.argv[2] === '--make-profile') {
  if (!process.argv[3]) {
    process.stderr.write('usage: firefox.mjs --make-profile DIR\n');
    process.exit(2);
  }
  await makeProfile(path.resolve(process.argv[3]));
}
