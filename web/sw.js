// The page's offline copy: every file of one build, fetched whole when the build is new and
// served from the cache from then on. A new build names itself below, which makes the browser
// install this worker afresh and drop the old build's copy once the new one is complete.
'use strict';
const BUILD = '@BUILD@';
const FILES = ['./', 'index.html', 'manifest.webmanifest', 'dressup.js', 'dressup.wasm', 'dressup.data', 'fonts/DejaVuSans.ttf',
               'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
const CACHE = 'dressup-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('dressup-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
