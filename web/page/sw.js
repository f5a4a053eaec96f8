// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The folder edition's service worker. It keeps every file of the page in a cache named by
// a hash of those files, so that after one visit the page opens and runs with no network.
// A new build has another hash, hence another sw.js: the browser installs it beside the
// old one, and once it takes over, the old build's cache goes.
'use strict';

const BUILD = '@@BUILD@@';
const FILES = @@FILES@@;
// Caches are per address; two copies of the lesson on one server keep theirs apart.
const PREFIX = `tent-lesson ${self.registration.scope} `;
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  // Past the browser's own HTTP cache: the files of this build, not an older copy.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // Looked up by name, never opened: opening would make this build's cache again, empty,
  // after a newer build's worker has taken over and removed it, and it would stay.
  const kept = (r) => caches.match(r, { cacheName: CACHE, ignoreSearch: true });
  event.respondWith((async () => {
    // "index.html?a=4&b=3&c=6&d=-1" (a problem's address) is index.html; the folder's own
    // address, with a problem's or not, is its index.html.
    const hit = await kept(request) ||
      (request.mode === 'navigate' && new URL(request.url).pathname.endsWith('/') &&
       await kept('index.html'));
    return hit || fetch(request);
  })());
});
