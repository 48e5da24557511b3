// The library pages with 2,000 books in the store, in the browser build under
// headless Chromium: from navigation to the first screen of covers painted
// (every cover slot in the window holds its decoded thumbnail).
//
// What it times: a full page load at 1920x1080 served by the tests' static
// file server on loopback (its response time included), the app's start-up,
// the database reads, React's render and the covers' decoding. What it does
// not time: the desktop host and WebKitGTK, a cold disk cache, or a move
// between pages inside the running app, which skips the start-up.

import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../../e2e/lib/chromium';
import { startStaticServer } from '../../e2e/lib/staticServer';
import { BOOKS_STORE, COVERS_STORE, LIBRARY_DB_NAME } from '../../web/features/library/stores/libraryDatabase';
import { report } from '../lib/report';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const BUILD = `${ROOT}build/web-browser`;
const BOOKS = 2000;
const RUNS = 10;

// Installed before any page script: watches every frame until each cover
// slot inside the window shows a loaded image, and notes the time since
// navigation started.
const WATCH_COVERS = `
  window.__coversPainted = new Promise((resolve) => {
    const check = () => {
      const slots = [...document.querySelectorAll('[data-ovra-cover]')].filter((slot) => {
        const box = slot.getBoundingClientRect();
        return box.bottom > 0 && box.top < innerHeight && box.right > 0 && box.left < innerWidth && box.width > 0;
      });
      const painted = slots.length > 0 && slots.every((slot) => slot.tagName === 'IMG' && slot.complete && slot.naturalWidth > 0);
      if (painted) requestAnimationFrame(() => resolve(performance.now()));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });`;

// Thumbnails as the importer stores them: small JPEGs, each a little different.
const SEED = `async ({ dbName, booksStore, coversStore, count }) => {
  const db = await new Promise((ok, fail) => {
    const request = indexedDB.open(dbName);
    request.onsuccess = () => ok(request.result);
    request.onerror = () => fail(request.error);
  });
  const canvas = new OffscreenCanvas(160, 240);
  const g = canvas.getContext('2d');
  const covers = [];
  for (let i = 0; i < 32; i++) {
    g.fillStyle = 'hsl(' + i * 11 + ' 45% 35%)';
    g.fillRect(0, 0, 160, 240);
    g.fillStyle = '#f4f1ea';
    g.fillRect(16, 150, 128, 10);
    covers.push(await canvas.convertToBlob({ type: 'image/jpeg', quality: 0.8 }));
  }
  const tx = db.transaction([booksStore, coversStore], 'readwrite');
  for (let i = 0; i < count; i++) {
    const hash = i.toString(16).padStart(64, '0');
    tx.objectStore(booksStore).put({
      hash, format: 'EPUB', title: 'Book ' + i, author: 'Author ' + (i % 97),
      createdAt: 1700000000000 + i, updatedAt: 1700000000000 + i,
      readingStatus: i % 5 === 0 ? 'reading' : 'unread', progress: [i % 100, 100],
    });
    tx.objectStore(coversStore).put(covers[i % covers.length], hash);
  }
  await new Promise((ok, fail) => { tx.oncomplete = ok; tx.onerror = () => fail(tx.error); });
  db.close();
}`;

if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
const server = await startStaticServer({ root: BUILD });
const browser = await launchChromium({ viewport: { width: 1920, height: 1080 } });
try {
  const page = await browser.newPage();
  page.on('crash', () => console.error('the page crashed'));
  // The app creates its database on the first visit; the books go in afterwards.
  await page.goto(`${server.origin}/library/books`);
  await page.getByRole('heading', { name: 'Your library is empty' }).waitFor();
  await page.evaluate(
    `(${SEED})(${JSON.stringify({ dbName: LIBRARY_DB_NAME, booksStore: BOOKS_STORE, coversStore: COVERS_STORE, count: BOOKS })})`,
  );
  await page.addInitScript(WATCH_COVERS);

  for (const path of ['/library/books', '/library']) {
    const samples: number[] = [];
    for (let run = 0; run <= RUNS; run++) {
      await page.goto(`${server.origin}${path}`);
      const painted = await page.evaluate(
        'Promise.race([window.__coversPainted, new Promise((_, no) => setTimeout(() => no(new Error("covers never painted")), 20000))])',
      );
      if (run > 0) samples.push(Number(painted));
    }
    if (path === '/library/books') {
      const shown = await page.locator('[data-ovra-cover]').count();
      if (shown >= BOOKS) throw new Error(`the list rendered ${shown} covers for ${BOOKS} books`);
    }
    report(`library_2000_books ${path}`, samples, 'ms', { kind: 'max', value: 300 });
  }
} finally {
  await browser.close();
  await server.close();
}
