// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Debian's firefox-esr, headless, over WebDriver BiDi (puppeteer-core 24 speaks it to
// Firefox itself; no driver in between). Found on PATH or named by TENT_FIREFOX.
import puppeteer from 'puppeteer-core';
import { PuppeteerEngine, onPath } from './puppeteer.mjs';

export async function launch() {
  const executablePath = onPath(['firefox-esr', 'firefox'], 'TENT_FIREFOX', 'firefox-esr');
  // puppeteer makes a fresh profile of its own, with Firefox's updates, telemetry and
  // safe-browsing lookups off, and removes it on close.
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath, headless: true });
  return new PuppeteerEngine('firefox', browser);
}
