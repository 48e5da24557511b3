// Importing several books at once in the browser build, finding them among
// all books, importing one again, and removing one in selection mode.
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { convertTextToEpub } from '../../web/core/bookImport/textToEpub';
import { collectPageErrors, launchChromium, type ChromiumSession } from '../lib/chromium';
import { startStaticServer, type StaticServer } from '../lib/staticServer';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const BUILD = `${ROOT}build/web-browser`;
const SCREENSHOTS = `${ROOT}build/screenshots`;

const utf8 = (text: string) => new TextEncoder().encode(text);

const EPUB = convertTextToEpub(utf8('Harbour Lights\n\nThe boats came in at dusk.\n'), 'harbour.txt', 'txt');
const TXT = {
  name: 'orchard-notes.txt',
  mimeType: 'text/plain',
  buffer: Buffer.from('Orchard Notes\n\nApples ripen late.\n'),
};

describe('importing several books at once', () => {
  let server: StaticServer;
  let browser: ChromiumSession;
  let page: Page;
  let errors: string[];

  beforeAll(async () => {
    if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
    server = await startStaticServer({ root: BUILD });
    browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
    page = await browser.newPage();
    errors = collectPageErrors(page);
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  const bookLinks = () => page.locator('a[href^="/book?hash="]');

  it('imports an EPUB and a text file picked together and lists both', async () => {
    await page.goto(`${server.origin}/library/books`);
    await page.getByRole('heading', { name: 'Your library is empty' }).waitFor();
    await page
      .locator('input[data-ovra-import-input]')
      .setInputFiles([{ name: 'harbour.epub', mimeType: EPUB.type, buffer: Buffer.from(EPUB.bytes) }, TXT]);
    await page.getByText('2 books added to your library.').waitFor();
    await page.getByRole('heading', { name: '2 books' }).waitFor();
    const titles = (await bookLinks().allInnerTexts()).map((title) => title.split('\n')[0]);
    expect(titles.sort()).toEqual(['harbour', 'orchard-notes']);
  });

  it('says when a picked book is already in the library', async () => {
    await page.locator('input[data-ovra-import-input]').setInputFiles([TXT]);
    await page.getByText('Already in your library: orchard-notes.txt').waitFor();
    await page.getByRole('heading', { name: '2 books' }).waitFor();
  });

  it('removes a book chosen in selection mode', async () => {
    await page.getByRole('button', { name: 'Select', exact: true }).click();
    await page.getByRole('button', { name: /orchard-notes/ }).click();
    await page.getByRole('button', { name: 'Delete (1)' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('heading', { name: '1 book' }).waitFor();
    await page.getByRole('button', { name: 'Done' }).click();
    expect((await bookLinks().allInnerTexts()).map((title) => title.split('\n')[0])).toEqual(['harbour']);
    await mkdir(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: `${SCREENSHOTS}/web-library-books.png` });
    expect(errors).toEqual([]);
  });
});
