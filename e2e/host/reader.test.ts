// The reading screen in the real webview: a library book opens, turns pages,
// and after leaving the screen and quitting the app opens again where the
// reader left it.

import { createHash } from 'node:crypto';
import { type Chapter, makeEpub3 } from '@ovra/renderer/testing';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { DESKTOP, describeWith } from '../lib/requirements';
import { AppSession } from '../lib/webdriver';
import { makeTempHome, type TempHome } from './lib/hostApp';

function chapter(title: string, paragraphs: number): Chapter {
  const body = Array.from(
    { length: paragraphs },
    (_, i) => `<p>${title}, paragraph ${i + 1}. The river ran past the mill and the miller counted the sacks.</p>`,
  ).join('\n');
  return { title, body: `<h1>${title}</h1>\n${body}` };
}

const BOOK = makeEpub3({
  title: 'The Mill Book',
  chapters: [chapter('Chapter One', 150), chapter('Chapter Two', 150)],
});
const HASH = createHash('sha256').update(BOOK).digest('hex');
const READER = `ovra-app://localhost/reader?book=${HASH}`;

// Stores the book as an import leaves it: its record and its file.
const SEED = `
  const [hash, base64] = args;
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  // The library page creates the database; wait until it has.
  let db;
  for (;;) {
    db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('ovra');
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    if (db.objectStoreNames.contains('books')) break;
    db.close();
    await new Promise((r) => setTimeout(r, 25));
  }
  await new Promise((resolve, reject) => {
    const tx = db.transaction(['books', 'files'], 'readwrite');
    const now = Date.now();
    tx.objectStore('books').put({ hash, format: 'EPUB', title: 'The Mill Book', createdAt: now, updatedAt: now });
    tx.objectStore('files').put(new Blob([bytes], { type: 'application/epub+zip' }), hash);
    tx.oncomplete = resolve;
    tx.onerror = () => reject(tx.error);
  });
  db.close();`;

// What the footer says, once the book is open.
const SHOWN = `
  const slider = () => document.querySelector('[role="slider"]');
  while (!slider()) await new Promise((r) => setTimeout(r, 25));
  return { percent: slider().getAttribute('aria-valuenow'), chapter: document.querySelector('footer bdi').textContent };`;

// The footer once it says what `args[0]` says, or what it says after ten seconds:
// the book may lay itself out again as the window settles after opening.
const SHOWN_AS = `
  const expected = JSON.stringify(args[0]);
  const deadline = Date.now() + 10000;
  for (;;) {
    const slider = document.querySelector('[role="slider"]');
    const shown = slider && {
      percent: slider.getAttribute('aria-valuenow'),
      chapter: document.querySelector('footer bdi').textContent,
    };
    if ((shown && JSON.stringify(shown) === expected) || Date.now() > deadline) return shown;
    await new Promise((r) => setTimeout(r, 25));
  }`;

// Turns a page with the strip on the forward side and waits for the footer to move.
const TURN = `
  const slider = document.querySelector('[role="slider"]');
  const before = slider.getAttribute('aria-valuenow') + document.querySelector('footer bdi').textContent;
  document.querySelector('button[data-turn="next"]').click();
  const now = () => slider.getAttribute('aria-valuenow') + document.querySelector('footer bdi').textContent;
  while (now() === before) await new Promise((r) => setTimeout(r, 25));`;

// Leaves for the library and waits for the save that leaving makes: the
// first write after `args[1]`, the moment the last turn showed. A turn
// restarts the save delay, so nothing older can be written after it.
const LEAVE = `
  document.querySelector('header a[href="/library"]').click();
  while (document.querySelector('[role="slider"]')) await new Promise((r) => setTimeout(r, 25));
  const read = () => new Promise((resolve, reject) => {
    const open = indexedDB.open('ovra');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const request = open.result.transaction('configs').objectStore('configs').get(args[0]);
      request.onsuccess = () => { open.result.close(); resolve(request.result); };
    };
  });
  let config;
  while (!((config = await read())?.updatedAt >= args[1])) await new Promise((r) => setTimeout(r, 25));
  return config;`;

describeWith(DESKTOP, 'reading in the app', () => {
  let home: TempHome;
  beforeAll(() => {
    home = makeTempHome();
  });
  afterAll(() => home?.remove());

  it('opens a library book, turns pages and opens it again where the reader left it after a restart', async () => {
    let left: { percent: string; chapter: string };
    const first = await AppSession.start({ env: home.env });
    try {
      await first.navigate('ovra-app://localhost/library/books');
      await first.run(SEED, HASH, Buffer.from(BOOK).toString('base64'));
      await first.navigate(READER);
      const start = await first.run<{ percent: string; chapter: string }>(SHOWN);
      for (let i = 0; i < 3; i++) await first.run(TURN);
      const turned = await first.run<number>('return Date.now();');
      left = await first.run(SHOWN);
      expect(Number(left.percent)).toBeGreaterThan(Number(start.percent));
      const saved = await first.run<{ location: string; lastMode: string }>(LEAVE, HASH, turned);
      expect(saved).toMatchObject({ lastMode: 'read', location: expect.stringMatching(/^epubcfi\(/) });
    } finally {
      await first.close();
    }

    const second = await AppSession.start({ env: home.env, url: READER });
    try {
      expect(await second.run(SHOWN_AS, left)).toEqual(left);
    } finally {
      await second.close();
    }
  });
});
