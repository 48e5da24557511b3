// The reading screen in the plain-browser build: a book imported through the
// library opens, turns pages by keys, taps and the edge strips, jumps through
// its contents, and opens again where the reader left it, after leaving the
// screen and after a reload. Books the library cannot open say why.
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { type Chapter, makeEpub3 } from '@ovra/renderer/testing';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type ChromiumSession, collectPageErrors, launchChromium } from '../lib/chromium';
import { eventually } from '../lib/eventually';
import { type StaticServer, startStaticServer } from '../lib/staticServer';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const BUILD = `${ROOT}build/web-browser`;
const SCREENSHOTS = `${ROOT}build/screenshots`;

// Chapters long enough to fill several pages each, so positions inside a
// chapter differ from its start.
function chapter(title: string, paragraphs: number): Chapter {
  const body = Array.from(
    { length: paragraphs },
    (_, i) =>
      `<p>${title}, paragraph ${i + 1}. The river ran past the mill and the miller counted the sacks of grain.</p>`,
  ).join('\n');
  return { title, body: `<h1>${title}</h1>\n${body}` };
}

const CHAPTERS = [chapter('Chapter One', 150), chapter('Chapter Two', 150), chapter('Chapter Three', 150)];
const BOOK = makeEpub3({ title: 'The Mill Book', chapters: CHAPTERS });
const RTL_BOOK = makeEpub3({ title: 'The Right To Left Book', chapters: CHAPTERS.slice(0, 2), rtl: true });
const sha256 = (bytes: Uint8Array) => createHash('sha256').update(bytes).digest('hex');

/** Imports files through the library's own import control and waits until each is stored. */
async function importBooks(page: Page, origin: string, books: { name: string; bytes: Uint8Array }[]) {
  await page.goto(`${origin}/library/books`);
  await page.getByRole('button', { name: 'Import' }).first().click();
  const [chooser] = await Promise.all([
    page.waitForEvent('filechooser'),
    page.getByRole('button', { name: 'Import files…' }).click(),
  ]);
  await chooser.setFiles(
    books.map(({ name, bytes }) => ({ name, mimeType: 'application/epub+zip', buffer: Buffer.from(bytes) })),
  );
  for (const { bytes } of books) await eventually(() => storedFile(page, sha256(bytes)), true, 20_000);
}

/** Reads the library database as it is stored, past the app. */
function readRecord(page: Page, store: 'books' | 'configs' | 'files', key: string): Promise<unknown> {
  return page.evaluate(
    ([store, key]) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('ovra');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const request = db.transaction(store, 'readonly').objectStore(store).get(key);
          request.onsuccess = () => {
            const value = request.result;
            db.close();
            resolve(value instanceof Blob ? { blobSize: value.size } : value);
          };
          request.onerror = () => reject(request.error);
        };
      }),
    [store, key] as const,
  );
}

const storedFile = async (page: Page, hash: string) => (await readRecord(page, 'files', hash)) !== undefined;

/** Writes records the way another version or a damaged sync might have left them. */
function writeRaw(page: Page, entries: { store: 'books' | 'files'; value: unknown; key?: string }[]) {
  return page.evaluate(
    (entries) =>
      new Promise<void>((resolve, reject) => {
        const open = indexedDB.open('ovra');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(['books', 'files'], 'readwrite');
          for (const { store, value, key } of entries) {
            const stored = store === 'files' ? new Blob([String(value)], { type: 'application/epub+zip' }) : value;
            tx.objectStore(store).put(stored, key);
          }
          tx.oncomplete = () => {
            db.close();
            resolve();
          };
          tx.onerror = () => reject(tx.error);
        };
      }),
    entries,
  );
}

interface Shown {
  percent: string | null;
  chapter: string;
}

/** What the footer says about the position. */
async function shown(page: Page): Promise<Shown> {
  const slider = page.getByRole('slider', { name: 'Reading progress' });
  return {
    percent: await slider.getAttribute('aria-valuenow'),
    chapter: ((await page.locator('footer bdi').first().textContent()) ?? '').trim(),
  };
}

async function openReader(page: Page, url: string) {
  await page.goto(url);
  await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
}

/** Presses a key and waits until the footer has moved off where it was. */
async function pressAndMove(page: Page, key: string): Promise<Shown> {
  const before = await shown(page);
  await page.keyboard.press(key);
  const deadline = Date.now() + 10_000;
  for (;;) {
    const now = await shown(page);
    if (now.percent !== before.percent || now.chapter !== before.chapter) return now;
    if (Date.now() > deadline) throw new Error(`${key} did not move from ${JSON.stringify(before)}`);
    await page.waitForTimeout(25);
  }
}

describe('reading screen', () => {
  let server: StaticServer;
  let browser: ChromiumSession;
  let page: Page;
  let errors: string[];
  const hash = sha256(BOOK);
  const rtlHash = sha256(RTL_BOOK);

  beforeAll(async () => {
    if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
    server = await startStaticServer({ root: BUILD });
    browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
    page = await browser.newPage();
    errors = collectPageErrors(page);
    await page.addInitScript(() => localStorage.setItem('ovra:welcome-seen', '1'));
    await importBooks(page, server.origin, [
      { name: 'mill.epub', bytes: BOOK },
      { name: 'rtl.epub', bytes: RTL_BOOK },
    ]);
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  it('opens the book, turns pages by keys and strips, and jumps through the contents', async () => {
    await openReader(page, `${server.origin}/reader?book=${hash}`);
    await expect(page.getByRole('heading', { level: 1 }).textContent()).resolves.toContain('The Mill Book');
    await eventually(() => page.title(), 'The Mill Book');
    const start = await shown(page);

    const forward = await pressAndMove(page, 'ArrowRight');
    expect(Number(forward.percent)).toBeGreaterThan(Number(start.percent));
    const further = await pressAndMove(page, 'PageDown');
    expect(Number(further.percent)).toBeGreaterThan(Number(forward.percent));
    await pressAndMove(page, 'ArrowLeft');
    await eventually(() => shown(page), forward);

    // The strip on the right edge turns forward in a left-to-right book.
    await page.getByRole('button', { name: 'Next page' }).click();
    await eventually(() => shown(page), further);

    const contents = page.getByRole('navigation', { name: 'Contents' });
    await contents.getByRole('button', { name: 'Chapter Three' }).click();
    await eventually(async () => (await shown(page)).chapter, 'Chapter Three');
    await eventually(() => contents.locator('[aria-current="location"]').textContent(), 'Chapter Three');
    await expect(page.locator('[aria-live="polite"]').textContent()).resolves.toMatch(/^Chapter Three · \d+%$/);
    await mkdir(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: `${SCREENSHOTS}/reader-1280x800-light.png` });
    expect(errors).toEqual([]);
  });

  it('keeps the keys once the reader clicks into the text, where a middle tap hides and shows the bars', async () => {
    await openReader(page, `${server.origin}/reader?book=${hash}&frac=0.05`);
    const main = await page.locator('main').boundingBox();
    if (!main) throw new Error('no page area');
    const middle = { x: main.x + main.width / 2, y: main.y + main.height / 2 };
    const header = page.locator('header');
    await page.mouse.click(middle.x, middle.y);
    await eventually(() => header.evaluate((el) => getComputedStyle(el).opacity), '0');
    await page.mouse.click(middle.x, middle.y);
    await eventually(() => header.evaluate((el) => getComputedStyle(el).opacity), '1');

    // The clicks left the focus in the book's own document: the app's window
    // never sees the key, and the page turns all the same.
    await page.evaluate(() => {
      const seen = { keys: 0 };
      Object.assign(globalThis, { seenByWindow: seen });
      window.addEventListener('keydown', () => seen.keys++);
    });
    const start = await shown(page);
    const moved = await pressAndMove(page, 'PageDown');
    expect(Number(moved.percent)).toBeGreaterThan(Number(start.percent));
    expect(
      await page.evaluate(() => (globalThis as unknown as { seenByWindow: { keys: number } }).seenByWindow.keys),
    ).toBe(0);

    // F11 from inside the text puts the window in full screen, and takes it out again.
    const fullScreen = () => page.evaluate(() => document.fullscreenElement !== null);
    await page.keyboard.press('F11');
    await eventually(fullScreen, true);
    await page.keyboard.press('F11');
    await eventually(fullScreen, false);

    // The progress bar takes its own keys.
    await page.getByRole('slider', { name: 'Reading progress' }).focus();
    await page.keyboard.press('End');
    await eventually(async () => (await shown(page)).chapter, 'Chapter Three');
    await page.keyboard.press('Home');
    await eventually(async () => (await shown(page)).percent, '0');
  });

  it('saves the position on leaving, even right after a turn, and opens there again', async () => {
    await openReader(page, `${server.origin}/reader?book=${hash}`);
    await pressAndMove(page, 'ArrowRight');
    const left = await pressAndMove(page, 'ArrowRight');
    // Back to the library at once, well inside the save delay.
    await page.getByRole('link', { name: 'Library' }).click();
    await page.waitForURL(`${server.origin}/library`);
    const saved = (await readRecord(page, 'configs', hash)) as Record<string, unknown>;
    expect(saved).toMatchObject({ bookHash: hash, lastMode: 'read' });
    expect(saved.location).toMatch(/^epubcfi\(/);
    expect(await readRecord(page, 'books', hash)).toMatchObject({ readingStatus: 'reading', progress: saved.progress });

    await page.goBack();
    await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
    await eventually(() => shown(page), left);

    await openReader(page, `${server.origin}/reader?book=${hash}`);
    await eventually(() => shown(page), left);
    expect(errors).toEqual([]);
  });

  it('opens at a fraction given in the address before the saved position', async () => {
    await openReader(page, `${server.origin}/reader?book=${hash}&frac=0.5`);
    await eventually(async () => Math.abs(Number((await shown(page)).percent) - 50) <= 8, true);
  });

  it('turns a right-to-left book forward with the left arrow and the left strip', async () => {
    await openReader(page, `${server.origin}/reader?book=${rtlHash}`);
    const start = await shown(page);
    const forward = await pressAndMove(page, 'ArrowLeft');
    expect(Number(forward.percent)).toBeGreaterThan(Number(start.percent));
    expect(
      await page.getByRole('button', { name: 'Next page' }).evaluate((el) => el.getBoundingClientRect().left),
    ).toBe(await page.locator('main').evaluate((el) => el.getBoundingClientRect().left));
  });

  it('says why a book cannot be opened and leads back to the library', async () => {
    const broken = 'c'.repeat(64);
    const fileless = 'd'.repeat(64);
    const record = (h: string, title: string) => ({ hash: h, format: 'EPUB', title, createdAt: 1, updatedAt: 1 });
    await writeRaw(page, [
      { store: 'books', value: record(broken, 'Broken') },
      { store: 'files', value: 'PK\u0003\u0004 not really a zip archive', key: broken },
      { store: 'books', value: record(fileless, 'Fileless') },
    ]);
    const cases: [string, RegExp][] = [
      [`/reader?book=${'e'.repeat(64)}`, /^This book isn’t in your library\.$/],
      ['/reader?book=not-a-hash', /^This book isn’t in your library\.$/],
      [`/reader?book=${fileless}`, /^This book’s file is no longer in local storage\. Re-import it\.$/],
      [`/reader?book=${broken}`, /^Couldn’t open this file: .+/],
    ];
    for (const [path, message] of cases) {
      await page.goto(`${server.origin}${path}`);
      await expect(page.getByRole('alert').textContent(), path).resolves.toMatch(message);
    }
    await page.getByRole('link', { name: 'Library' }).click();
    await page.waitForURL(`${server.origin}/library`);

    await page.goto(`${server.origin}/reader`);
    await page.waitForURL(`${server.origin}/library`);
  });

  it('floats the contents over the page in a narrow window and closes them after a jump', async () => {
    await page.setViewportSize({ width: 700, height: 600 });
    await openReader(page, `${server.origin}/reader?book=${hash}&frac=0`);
    const contents = page.getByRole('navigation', { name: 'Contents' });
    expect(await contents.count()).toBe(0);
    await page.getByRole('button', { name: 'Toggle contents' }).click();
    await contents.getByRole('button', { name: 'Chapter Two' }).click();
    await eventually(async () => (await shown(page)).chapter, 'Chapter Two');
    expect(await contents.count()).toBe(0);
    await page.getByRole('button', { name: 'Toggle contents' }).click();
    await page.keyboard.press('Escape');
    await eventually(() => contents.count(), 0);
  });

  it('colours words while language learning is on, cycles a tapped word and keeps both on reopening', async () => {
    await openReader(page, `${server.origin}/reader?book=${hash}&frac=0.05`);
    const toggle = page.getByRole('button', { name: 'Language learning' });
    await expect(page.getByRole('note').textContent()).resolves.toContain('Language learning');
    await toggle.click();
    await eventually(() => toggle.getAttribute('aria-pressed'), 'true');
    expect(await page.getByRole('note').count()).toBe(0);

    // The words of the shown section, by highlight, as the section's own window holds them.
    const painted = async (name: string) => {
      const lists = await Promise.all(
        page.frames().map((frame) =>
          frame
            .evaluate((n) => {
              const h = (CSS as unknown as { highlights?: Map<string, Iterable<AbstractRange>> }).highlights?.get(n);
              return h
                ? [...h].map((r: AbstractRange) => (r.startContainer as Text).data.slice(r.startOffset, r.endOffset))
                : [];
            }, name)
            .catch(() => [] as string[]),
        ),
      );
      return lists.flat();
    };
    await eventually(async () => (await painted('ovra-vocab-new')).includes('river'), true);
    await eventually(() => page.locator('[data-known-percent]').textContent(), '0% known');

    const frame = page.frames().find((f) => f !== page.mainFrame() && f.url().startsWith('blob:'));
    if (!frame) throw new Error('no book frame');
    // Every "river" of the section; the one to tap is the first on the page shown.
    const rivers = await frame.evaluate(() => {
      const out: { x: number; y: number }[] = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const text = node as Text;
        for (let i = text.data.indexOf('river'); i >= 0; i = text.data.indexOf('river', i + 1)) {
          const range = document.createRange();
          range.setStart(text, i);
          range.setEnd(text, i + 5);
          const r = range.getBoundingClientRect();
          if (r.width > 0) out.push({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
        }
      }
      return out;
    });
    const box = await (await frame.frameElement()).boundingBox();
    const view = await page.locator('main').boundingBox();
    if (!box || !view) throw new Error('no book frame on screen');
    const at = rivers
      .map((r) => ({ x: box.x + r.x, y: box.y + r.y }))
      .find((p) => p.x > view.x + 60 && p.x < view.x + view.width - 60 && p.y > view.y && p.y < view.y + view.height);
    if (!at) throw new Error('no "river" on the page shown');
    const before = await shown(page);
    await page.mouse.click(at.x, at.y);
    await eventually(async () => (await painted('ovra-vocab-learning')).filter((w) => w === 'river').length > 0, true);
    expect(await painted('ovra-vocab-new')).not.toContain('river');
    // A tap on a word never turns the page.
    expect(await shown(page)).toEqual(before);
    await mkdir(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: `${SCREENSHOTS}/reader-learning-1280x800-light.png` });

    await openReader(page, `${server.origin}/reader?book=${hash}&frac=0.05`);
    await eventually(() => toggle.getAttribute('aria-pressed'), 'true');
    await eventually(async () => (await painted('ovra-vocab-learning')).includes('river'), true);
    await toggle.click();
    await eventually(async () => (await painted('ovra-vocab-new')).length, 0);
    expect(await page.locator('[data-known-percent]').count()).toBe(0);
    expect(errors).toEqual([]);
  });

  it('fits 800×600 and full HD, light and dark', async () => {
    for (const [width, height] of [
      [800, 600],
      [1920, 1080],
    ] as const) {
      for (const scheme of ['light', 'dark'] as const) {
        await page.setViewportSize({ width, height });
        await page.emulateMedia({ colorScheme: scheme });
        await openReader(page, `${server.origin}/reader?book=${hash}`);
        const box = await page.locator('main').boundingBox();
        // The page keeps most of the window beside the contents and between the bars.
        expect(box?.width).toBeGreaterThan(width * 0.6);
        expect(box?.height).toBeGreaterThan(height * 0.75);
        await page.screenshot({ path: `${SCREENSHOTS}/reader-${width}x${height}-${scheme}.png` });
      }
    }
    await page.emulateMedia({ colorScheme: 'light' });
  });
});
