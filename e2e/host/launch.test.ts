// Book files named on the command line: the first start imports its file and
// shows it in the reader, a later start hands its files to the running
// window, and files that cannot be opened are reported in the window while
// nothing of them is stored.

import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { makeEpub3 } from '@ovra/renderer/testing';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { DESKTOP, describeWith } from '../lib/requirements';
import { AppSession, OVRA_BINARY, waitFor } from '../lib/webdriver';
import { makeTempHome, type TempHome } from './lib/hostApp';

function book(title: string): Uint8Array {
  const body = Array.from({ length: 40 }, (_, i) => `<p>${title}, paragraph ${i + 1}. The mill turned all day.</p>`);
  return makeEpub3({ title, chapters: [{ title: 'One', body: `<h1>One</h1>\n${body.join('\n')}` }] });
}

// The reader once it shows the book of that title, or what the page shows
// after twenty seconds.
const READING = `
  const deadline = Date.now() + 20000;
  for (;;) {
    const reading = location.pathname === '/reader' && document.title === args[0] &&
      document.querySelector('[role="slider"]') !== null;
    if (reading || Date.now() > deadline) {
      return { path: location.pathname, title: document.title, alerts: [...document.querySelectorAll('[role="alert"]')].map((a) => a.textContent) };
    }
    await new Promise((r) => setTimeout(r, 25));
  }`;

// The launch notices once there are args[0] of them.
const NOTICES = `
  const deadline = Date.now() + 20000;
  const texts = () => [...document.querySelectorAll('[data-launch-notice] span')].map((n) => n.textContent);
  while (texts().length < args[0] && Date.now() < deadline) await new Promise((r) => setTimeout(r, 25));
  return texts();`;

const BOOK_COUNT = `
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('ovra');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const count = await new Promise((resolve) => {
    const request = db.transaction('books').objectStore('books').count();
    request.onsuccess = () => resolve(request.result);
  });
  db.close();
  return count;`;

// The title of the app's window as the X server has it.
function windowTitle(): string | undefined {
  const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
  // GTK's client leader has the app's class too, and is named after it.
  const titles = [...tree.matchAll(/"([^"]*)": \("ai\.ovra\.app"/g)].map((match) => match[1]);
  return titles.find((title) => title !== 'ai.ovra.app');
}

// Starts the executable as a desktop would, and waits for it to hand over and exit.
async function startAgain(home: TempHome, args: string[]): Promise<number | null> {
  const second = spawn(OVRA_BINARY, args, { env: home.env, cwd: home.dir, stdio: 'ignore' });
  return new Promise((resolve) => second.on('exit', (code) => resolve(code)));
}

describeWith(DESKTOP, 'opening book files from the command line', () => {
  let home: TempHome;
  let app: AppSession;

  beforeAll(async () => {
    home = makeTempHome();
    writeFileSync(join(home.dir, 'mill.epub'), book('The Mill Book'));
    writeFileSync(join(home.dir, 'second.epub'), book('The Second Book'));
    writeFileSync(join(home.dir, 'damaged.epub'), 'PK\u0003\u0004 not really a book');
    writeFileSync(join(home.dir, 'notes.docx'), 'not a book either');
    mkdirSync(join(home.dir, 'shelf.epub'));
    app = await AppSession.start({ env: home.env, args: [join(home.dir, 'mill.epub')] });
  });
  afterAll(async () => {
    await app?.close();
    home?.remove();
  });

  it('imports the file named at start and shows it in the reader, the window titled by the book', async () => {
    expect(await app.run(READING, 'The Mill Book')).toEqual({ path: '/reader', title: 'The Mill Book', alerts: [] });
    await waitFor(() => windowTitle() === 'The Mill Book', 'the window to take the book title');
    expect(await app.run(BOOK_COUNT)).toBe(1);
  });

  it("opens a second start's file in the running window, by relative path or file URI, and the second start exits", async () => {
    expect(await startAgain(home, ['second.epub'])).toBe(0);
    expect(await app.run(READING, 'The Second Book')).toMatchObject({ path: '/reader', title: 'The Second Book' });
    await waitFor(() => windowTitle() === 'The Second Book', 'the window to take the second title');
    expect(await app.windowHandles()).toHaveLength(1);

    // A book the library has already opens as it is.
    expect(await startAgain(home, [pathToFileURL(join(home.dir, 'mill.epub')).href])).toBe(0);
    expect(await app.run(READING, 'The Mill Book')).toMatchObject({ path: '/reader', title: 'The Mill Book' });
    expect(await app.run(BOOK_COUNT)).toBe(2);

    // Leaving the reader gives the window the app's name back.
    await app.run(`document.querySelector('header a[href="/library"]').click();`);
    await waitFor(() => windowTitle() === 'Ovra', 'the app name as the window title');
  });

  it('says in the window why each file did not open, and stores none of them', async () => {
    expect(
      await startAgain(home, ['missing.epub', 'shelf.epub', 'notes.docx', 'damaged.epub', 'https://x/y.epub']),
    ).toBe(0);
    expect(await app.run(NOTICES, 4)).toEqual([
      'Couldn’t open “missing.epub”: the file doesn’t exist.',
      'Couldn’t open “shelf.epub”: it’s a folder or something else that isn’t a file.',
      'Couldn’t open “notes.docx”: Ovra doesn’t read this kind of file.',
      'Couldn’t open “damaged.epub”: the file is damaged or isn’t a book Ovra can read.',
    ]);
    expect(await app.run(BOOK_COUNT)).toBe(2);
    expect(await app.run(`return location.pathname;`)).toBe('/library');
  });
});
