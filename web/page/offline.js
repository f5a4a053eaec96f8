// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The folder edition, served by a web server, keeps its files for use with no network: its
// service worker (sw.js) holds every file of the page. Opened as a file there is nothing to
// keep them for, and browsers allow service workers only on http(s) addresses.
'use strict';

if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without it the page still runs; it only needs the network the next time.
    });
  });
}
