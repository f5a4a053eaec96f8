// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Debian's chromium, headless, over the DevTools protocol. Found on PATH or named by
// TENT_CHROMIUM.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { PuppeteerEngine, languages, onPath, removing } from './puppeteer.mjs';

class Chromium extends PuppeteerEngine {
  // The DevTools performance metrics, which the web benchmark reads.
  async metrics() { return this.page.metrics(); }

  // Every node a screen reader is given (the ignored ones left out), with its parent, role,
  // name, description and states.
  async axtree() {
    const cdp = await this.page.createCDPSession();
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
  }

  // What only chromium's protocol can tell or do: installability, a cut network.
  async cdp({ method, params = {} }) {
    if (!this.page.tentSession) this.page.tentSession = await this.page.createCDPSession();
    return this.page.tentSession.send(method, params);
  }
}

export async function launch() {
  const executablePath = onPath(['chromium', 'chromium-browser'], 'TENT_CHROMIUM', 'chromium');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tent-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`, '--hide-scrollbars', '--mute-audio'];
  // The languages the browser asks pages in, as a classroom's is set up (browser.mjs).
  args.push(`--lang=${languages()[0]}`, `--accept-lang=${languages().join(',')}`);
  // Chromium will not sandbox itself as root (CI's user); any other user keeps the sandbox,
  // made of a user namespace or, where none can be made, chromium-sandbox's setuid helper.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  // On a screen (TENT_CHROMIUM_SCREEN, with DISPLAY): a window a screen reader can reach
  // through AT-SPI, which a headless chromium has none of.
  const onScreen = !!process.env.TENT_CHROMIUM_SCREEN;
  if (onScreen) {
    args.splice(args.indexOf('--headless'), 1);
    args.push('--force-renderer-accessibility', '--disable-features=Translate',
              '--window-position=0,0', '--window-size=1000,700');
  }
  const browser = await puppeteer.launch({ executablePath, args, headless: !onScreen,
                                           userDataDir: profile });
  return new Chromium('chromium', browser, removing(profile));
}
