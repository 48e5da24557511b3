// A review session in the browser build, driven only by the keyboard: the
// deck's counts, rating with the intervals shown, a forgotten card coming
// back at the end, burying, the session surviving a reload, and every
// rating stored before the next card shows.
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { collectPageErrors, launchChromium, type ChromiumSession } from '../lib/chromium';
import { startStaticServer, type StaticServer } from '../lib/staticServer';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const BUILD = `${ROOT}build/web-browser`;
const SCREENSHOTS = `${ROOT}build/screenshots`;
const BOOK = 'c'.repeat(64);
const DAY = 86_400_000;

const newCard = (id: string, noteId: string, type: string, createdAt: number) => ({
  id,
  noteId,
  lang: 'en',
  type,
  createdAt,
  state: 'new',
  stability: 0,
  difficulty: 0,
  due: createdAt,
  lastReview: null,
  reps: 0,
  lapses: 0,
});

const NOTES = [
  {
    id: 'n-cat',
    lang: 'en',
    headword: 'cat',
    definition: 'Katze',
    // Stored text is shown as text, never as markup.
    sentence: 'The cat sat on the <b>mat</b>.',
    bookHash: BOOK,
    cfi: 'epubcfi(/6/4!/4/2:0)',
    createdAt: 1,
    dedupKey: 'en cat',
  },
  { id: 'n-dog', lang: 'en', headword: 'dog', createdAt: 2, dedupKey: 'en dog' },
];
const CARDS = [
  newCard('cat-rec', 'n-cat', 'recognition', 1),
  newCard('cat-prod', 'n-cat', 'production', 2),
  newCard('dog-rec', 'n-dog', 'recognition', 3),
];

/** Every record of one store of the review database, read in the page. */
function readStore(page: Page, store: string): Promise<Record<string, unknown>[]> {
  return page.evaluate(
    (name) =>
      new Promise<Record<string, unknown>[]>((resolve, reject) => {
        const open = indexedDB.open('ovra-srs');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const request = open.result.transaction(name).objectStore(name).getAll();
          request.onsuccess = () => {
            open.result.close();
            resolve(request.result);
          };
        };
      }),
    store,
  );
}

describe('review by keyboard', () => {
  let server: StaticServer;
  let browser: ChromiumSession;
  let page: Page;
  let errors: string[];

  beforeAll(async () => {
    if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
    server = await startStaticServer({ root: BUILD });
    browser = await launchChromium({ viewport: { width: 1000, height: 800 } });
    page = await browser.newPage();
    errors = collectPageErrors(page);
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  const headword = () => page.locator('article [class*="headword"]').first().innerText();

  it('starts empty, then shows the counts of a stored deck', async () => {
    await page.goto(`${server.origin}/review`);
    await page.getByRole('heading', { name: 'No cards yet' }).waitFor();
    await page.evaluate(
      ({ notes, cards }) =>
        new Promise<void>((resolve, reject) => {
          const open = indexedDB.open('ovra-srs');
          open.onsuccess = () => {
            const tx = open.result.transaction(['notes', 'cards'], 'readwrite');
            for (const note of notes) tx.objectStore('notes').put(note);
            for (const card of cards) tx.objectStore('cards').put(card);
            tx.oncomplete = () => {
              open.result.close();
              resolve();
            };
            tx.onerror = () => reject(tx.error);
          };
        }),
      { notes: NOTES, cards: CARDS },
    );
    await page.reload();
    await page.getByText('0 due · 3 new').waitFor();
    await page.getByText('New 3').waitFor();
  });

  it('saves the card types and study options at once', async () => {
    await page.getByRole('button', { name: 'Production' }).click();
    await page.getByText('0 due · 2 new').waitFor();
    await page.getByLabel('New cards / session').selectOption('0');
    await page.getByRole('button', { name: 'All caught up — review complete.' }).waitFor();
    await page.reload();
    await page.getByText('0 due · 2 new').waitFor();
    expect(await page.getByLabel('New cards / session').inputValue()).toBe('0');
    await page.getByRole('button', { name: 'Production' }).click();
    await page.getByLabel('New cards / session').selectOption('20');
    await page.getByText('0 due · 3 new').waitFor();
    // Moving the focus back where a fresh page has it, so Enter starts.
    await page.reload();
  });

  it('reveals and rates by keyboard, storing each rating before the next card shows', async () => {
    await page.getByRole('button', { name: 'Start review' }).waitFor();
    await page.keyboard.press('Enter');
    await page.getByText('3 left').waitFor();
    expect(await headword()).toBe('cat');
    await page.getByText('The cat sat on the <b>mat</b>.').waitFor();
    expect(await page.locator('article b').count()).toBe(0);

    await page.keyboard.press(' ');
    await page.getByText('Katze').waitFor();
    const labels = await page.locator('[data-ovra-rating]').allInnerTexts();
    expect(labels.map((label) => label.replace(/\s+/g, ' ').trim())).toEqual([
      '1 Again <10m',
      '2 Hard 1d',
      '3 Good 3d',
      '4 Easy 16d',
    ]);
    expect(await page.getByRole('link', { name: 'Open in book' }).getAttribute('href')).toBe(
      `/reader?book=${BOOK}&loc=epubcfi%28%2F6%2F4%21%2F4%2F2%3A0%29`,
    );

    await page.keyboard.press('1');
    await page.getByText('dog', { exact: true }).waitFor();
    // Read at once: the rating was written before this card appeared.
    const logs = await readStore(page, 'logs');
    expect(logs.map((log) => [log.cardId, log.rating, log.state])).toEqual([['cat-rec', 1, 'new']]);
    const cat = (await readStore(page, 'cards')).find((card) => card.id === 'cat-rec');
    expect(cat).toMatchObject({ state: 'learning', reps: 1 });
    // Forgotten, so it comes back at the end: still three to go.
    await page.getByText('3 left').waitFor();
  });

  it('resumes the session after a reload', async () => {
    await page.reload();
    await page.getByText('3 left').waitFor();
    expect(await headword()).toBe('dog');
    await page.keyboard.press('Enter');
    await page.locator('[data-ovra-answer]').waitFor();
    await page.keyboard.press('3');
    await page.getByText('Recall the word').waitFor();
    await page.getByText('2 left').waitFor();
  });

  it('buries a card and finishes with the forgotten one', async () => {
    await page.keyboard.press('b');
    await page.getByText('1 left').waitFor();
    expect(await headword()).toBe('cat');
    await page.keyboard.press(' ');
    await page.locator('[data-ovra-answer]').waitFor();
    await mkdir(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: `${SCREENSHOTS}/web-review.png` });
    await page.keyboard.press(' ');
    await page.getByRole('button', { name: 'Review again' }).waitFor();

    const cards = Object.fromEntries((await readStore(page, 'cards')).map((card) => [card.id, card]));
    expect(cards['dog-rec']).toMatchObject({ state: 'review', reps: 1 });
    expect((cards['dog-rec']?.due as number) - (cards['dog-rec']?.lastReview as number)).toBe(3 * DAY);
    expect((cards['cat-prod']?.buriedUntil as number) % DAY).toBe(0);
    expect(cards['cat-rec']).toMatchObject({ state: 'review', reps: 2 });
    expect((await readStore(page, 'logs')).map((log) => log.rating).sort()).toEqual([1, 3, 3]);

    await page.keyboard.press('Enter');
    await page.getByText('0 due · 0 new').waitFor();
    await page.getByRole('button', { name: 'All caught up — review complete.' }).waitFor();
    expect(errors).toEqual([]);
  });
});
