// The page's service worker: keeps the page's files, so that after one visit the quiz loads and
// plays with no network. Each build names its own cache, so a new build replaces the old files.
'use strict';

var kCache = 'quorvel-@SITE_VERSION@';
var kFiles = ['./', 'index.html', 'quorvel.js', 'quorvel.wasm', 'quorvel.webmanifest',
              'quorvel-icon.svg'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache)
                      .then(function(cache) {
                        // Past the browser's own cache, which may hold an older build.
                        return cache.addAll(kFiles.map(function(file) {
                          return new Request(file, {cache: 'reload'});
                        }));
                      })
                      .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys()
                      .then(function(names) {
                        return Promise.all(names.filter(function(name) {
                          return name.indexOf('quorvel-') === 0 && name !== kCache;
                        }).map(function(name) { return caches.delete(name); }));
                      })
                      .then(function() { return self.clients.claim(); }));
});

// The kept files first; the rest (the source archive) from the network.
self.addEventListener('fetch', function(event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(kCache).then(function(cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function(kept) {
      return kept || fetch(event.request);
    });
  }));
});
