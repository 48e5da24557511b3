// The view settings in the plain-browser build: the panel opened from the
// reader's toolbar changes the open book's colours and text size at once,
// keeps them for the book after a reload, and keeps the reader's own
// style text inside the book's pages.
import { createHash } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { makeEpub3 } from '@ovra/renderer/testing';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type ChromiumSession, collectPageErrors, launchChromium } from '../lib/chromium';
import { eventually } from '../lib/eventually';
import { type StaticServer, startStaticServer } from '../lib/staticServer';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const BUILD = `${ROOT}build/web-browser`;
const SCREENSHOTS = `${ROOT}build/screenshots`;

const BOOK = makeEpub3({
  title: 'The Settings Book',
  chapters: [1, 2].map((n) => ({
    title: `Chapter ${n}`,
    body: `<h1>Chapter ${n}</h1>\n${'<p>The lamp was lit and the pages were turned one by one.</p>\n'.repeat(40)}`,
  })),
});
const hash = createHash('sha256').update(BOOK).digest('hex');

/** How the book's shown section documents look: root background and font size, body colour. */
function bookLooks(page: Page): Promise<string[]> {
  return Promise.all(
    page
      .frames()
      .filter((frame) => frame !== page.mainFrame())
      .map((frame) =>
        frame
          .evaluate(() => {
            if (!document.body?.textContent?.includes('lamp')) return '';
            const root = getComputedStyle(document.documentElement);
            return `${root.backgroundColor} ${root.fontSize} ${getComputedStyle(document.body).color}`;
          })
          .catch(() => ''),
      ),
  ).then((looks) => [...new Set(looks.filter(Boolean))]);
}

async function openPanel(page: Page) {
  await page.getByRole('button', { name: 'View options' }).click();
  await page.getByRole('dialog', { name: 'Reader settings' }).waitFor();
}

describe('reader settings', () => {
  let server: StaticServer;
  let browser: ChromiumSession;
  let page: Page;
  let errors: string[];

  beforeAll(async () => {
    if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
    await mkdir(SCREENSHOTS, { recursive: true });
    server = await startStaticServer({ root: BUILD });
    browser = await launchChromium({ viewport: { width: 1280, height: 800 } });
    page = await browser.newPage();
    errors = collectPageErrors(page);
    await page.addInitScript(() => localStorage.setItem('ovra:welcome-seen', '1'));
    await page.goto(`${server.origin}/library/books`);
    await page.getByRole('button', { name: 'Import' }).first().click();
    const [chooser] = await Promise.all([
      page.waitForEvent('filechooser'),
      page.getByRole('button', { name: 'Import files…' }).click(),
    ]);
    await chooser.setFiles({ name: 'settings.epub', mimeType: 'application/epub+zip', buffer: Buffer.from(BOOK) });
    await page.getByText('The Settings Book').first().waitFor({ timeout: 20_000 });
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  it('changes theme and text size in the open book, and keeps them after a reload', async () => {
    await page.goto(`${server.origin}/reader?book=${hash}`);
    await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
    await eventually(() => bookLooks(page), ['rgb(250, 250, 250) 16px rgb(26, 26, 26)']);

    await openPanel(page);
    const panel = page.getByRole('dialog', { name: 'Reader settings' });
    // The font tab opens first; its stepper moves the size by one pixel a press.
    for (let i = 0; i < 4; i++) await panel.getByRole('button', { name: 'Increase Text size' }).click();
    await expect(panel.getByRole('group', { name: 'Text size' }).locator('output').textContent()).resolves.toBe('20px');
    await panel.getByRole('tab', { name: 'Color' }).click();
    await panel.getByRole('radio', { name: 'Sepia' }).click();
    await eventually(() => bookLooks(page), ['rgb(244, 236, 216) 20px rgb(91, 70, 54)']);

    // Escape closes the panel and gives focus back to the button that opened it.
    await page.keyboard.press('Escape');
    await eventually(() => panel.count(), 0);
    await expect(page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).resolves.toBe('View options');

    await page.reload();
    await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
    await eventually(() => bookLooks(page), ['rgb(244, 236, 216) 20px rgb(91, 70, 54)']);
    await openPanel(page);
    await expect(panel.getByRole('group', { name: 'Text size' }).locator('output').textContent()).resolves.toBe('20px');
    await page.keyboard.press('Escape');
  });

  it('finds settings by name across tabs, and puts content style inside the book only', async () => {
    await page.goto(`${server.origin}/reader?book=${hash}`);
    await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
    await openPanel(page);
    const panel = page.getByRole('dialog', { name: 'Reader settings' });
    await panel.getByRole('button', { name: 'Search settings' }).click();
    await page.keyboard.type('spacing');
    // Rows of several tabs show together, without the tabs; others are left out.
    for (const name of ['Line spacing', 'Paragraph spacing', 'Word spacing', 'Letter spacing'])
      await panel.getByRole('group', { name }).waitFor();
    await eventually(() => panel.getByRole('tablist').count(), 0);
    await expect(panel.getByRole('switch').count()).resolves.toBe(0);
    await page.keyboard.type(' nothing like this');
    await panel.getByText('No matching settings').waitFor();

    await panel.getByRole('button', { name: 'Search settings' }).click();
    await panel.getByRole('tab', { name: 'Custom' }).click();
    const style = 'body { color: rgb(1, 2, 3) !important; } </style><img src=x onerror=alert(1)>';
    await panel.getByLabel('Book content CSS').fill(style);
    await eventually(async () => (await bookLooks(page))[0]?.endsWith('rgb(1, 2, 3)'), true);
    // The app's own document never takes the book's style, as style or as markup.
    await expect(
      page.evaluate(() => ({
        styles: [...document.querySelectorAll('style')].some((el) => el.textContent?.includes('rgb(1, 2, 3)')),
        images: document.querySelectorAll('img[src="x"]').length,
      })),
    ).resolves.toEqual({ styles: false, images: 0 });
    await expect(page.evaluate(() => getComputedStyle(document.body).color)).resolves.not.toBe('rgb(1, 2, 3)');
    await panel.getByLabel('Book content CSS').fill('');
    await page.keyboard.press('Escape');
  });

  it('imports a font into the book as one blob face, offers it in the menus, and refuses other files', async () => {
    await page.goto(`${server.origin}/reader?book=${hash}`);
    await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
    await openPanel(page);
    const panel = page.getByRole('dialog', { name: 'Reader settings' });
    const pick = async (name: string) => {
      const [chooser] = await Promise.all([
        page.waitForEvent('filechooser'),
        panel.getByRole('button', { name: '+ Import font' }).click(),
      ]);
      await chooser.setFiles({ name, mimeType: 'font/ttf', buffer: Buffer.from('not really a font') });
    };
    await pick('notes.txt');
    await panel.getByRole('alert').getByText('Unsupported font format').waitFor();

    await pick('Lamp"Face.ttf');
    await panel.getByRole('button', { name: 'Delete LampFace' }).waitFor();
    await expect(panel.getByRole('alert').count()).resolves.toBe(0);
    await panel.getByRole('combobox', { name: 'Font', exact: true }).selectOption({ label: 'LampFace' });
    // Every shown section gets the face from one blob URL and sets its text in it.
    const faces = () =>
      Promise.all(
        page
          .frames()
          .filter((frame) => frame !== page.mainFrame())
          .map((frame) =>
            frame
              .evaluate(() => {
                if (!document.body?.textContent?.includes('lamp')) return '';
                const rules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules]);
                const face = rules.find((rule): rule is CSSFontFaceRule => rule instanceof CSSFontFaceRule);
                const src = face?.style.getPropertyValue('src') ?? '';
                return `${face?.style.getPropertyValue('font-family')} ${src.startsWith('url("blob:') ? 'blob' : src.slice(0, 20)} ${getComputedStyle(document.body).fontFamily}`;
              })
              .catch(() => ''),
          ),
      ).then((all) => [...new Set(all.filter(Boolean))]);
    await eventually(faces, ['LampFace blob LampFace']);

    await panel.getByRole('button', { name: 'Delete LampFace' }).click();
    await eventually(() => panel.getByRole('button', { name: 'Delete LampFace' }).count(), 0);
    await panel.getByRole('combobox', { name: 'Font', exact: true }).selectOption({ label: 'Default' });
    await page.keyboard.press('Escape');
  });

  it('fits 800×600 and full HD, light and dark, with the panel open', async () => {
    await page.goto(`${server.origin}/reader?book=${hash}`);
    await page.getByRole('slider', { name: 'Reading progress' }).waitFor();
    for (const [width, height] of [
      [800, 600],
      [1920, 1080],
    ] as const) {
      for (const scheme of ['light', 'dark'] as const) {
        await page.setViewportSize({ width, height });
        await page.emulateMedia({ colorScheme: scheme });
        await openPanel(page);
        const box = await page.getByRole('dialog', { name: 'Reader settings' }).boundingBox();
        // The sheet stays inside the window and leaves the page beside it at full HD.
        expect(box?.height).toBeLessThanOrEqual(height);
        expect((box?.x ?? 0) + (box?.width ?? 0)).toBeLessThanOrEqual(width);
        await page.screenshot({ path: `${SCREENSHOTS}/reader-settings-${width}x${height}-${scheme}.png` });
        await page.keyboard.press('Escape');
        await page.screenshot({ path: `${SCREENSHOTS}/reader-themed-${width}x${height}-${scheme}.png` });
      }
    }
    await page.emulateMedia({ colorScheme: 'light' });
    expect(errors).toEqual([]);
  });
});
