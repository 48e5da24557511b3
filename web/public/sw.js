// The offline shell. Browsers that run service workers on the app's origin
// keep the shell and its static files available without a network; the
// desktop webview does not run service workers on its own scheme and never
// registers this worker.
const CACHE = 'ovra-shell-v1';
const PRECACHE = ['/library', '/manifest.webmanifest', '/icon-192.png', '/icon-512.png'];

// Content-hashed build output and large engine and data folders never change
// under the same URL: served from the cache first.
const IMMUTABLE_PREFIXES = ['/static/', '/kuromoji/', '/pdfjs/', '/libarchive/', '/stress/', '/wordfreq/', '/sqlite/'];

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      // One missing file must not abort the install.
      .then((cache) => Promise.allSettled(PRECACHE.map((url) => cache.add(url))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

function remember(request, response) {
  if (response && response.ok) {
    const copy = response.clone();
    caches
      .open(CACHE)
      .then((cache) => cache.put(request, copy))
      .catch(() => undefined);
  }
  return response;
}

async function networkFirst(request) {
  try {
    return remember(request, await fetch(request));
  } catch {
    const cache = await caches.open(CACHE);
    return (await cache.match(request)) || (await cache.match('/library')) || Response.error();
  }
}

async function cacheFirst(request) {
  const cached = await caches.match(request);
  if (cached) return cached;
  return remember(request, await fetch(request));
}

async function staleWhileRevalidate(request) {
  const cached = await caches.match(request);
  const fresh = fetch(request).then((response) => remember(request, response));
  if (cached) {
    fresh.catch(() => undefined);
    return cached;
  }
  return fresh;
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || url.pathname.startsWith('/api/')) return;
  if (request.mode === 'navigate') {
    event.respondWith(networkFirst(request));
  } else if (IMMUTABLE_PREFIXES.some((prefix) => url.pathname.startsWith(prefix)) || url.pathname.endsWith('.wasm')) {
    event.respondWith(cacheFirst(request));
  } else {
    event.respondWith(staleWhileRevalidate(request));
  }
});
