// Journeys through the application frame in the plain-browser build: the
// command palette, the bottom bar and cluster tabs, feature modules, theme,
// the app lock, the shortcut editor and the welcome overlay.
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { collectPageErrors, launchChromiumBrowser } from '../lib/chromium';
import { eventually } from '../lib/eventually';
import { startStaticServer, type StaticServer } from '../lib/staticServer';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const BUILD = `${ROOT}build/web-browser`;
const SCREENSHOTS = `${ROOT}build/screenshots`;

let server: StaticServer;
let browser: Browser;
const contexts: BrowserContext[] = [];
let errors: string[] = [];

// One browser for the file; every journey gets a fresh context, so storage
// and databases start empty each time.
beforeAll(async () => {
  if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
  server = await startStaticServer({ root: BUILD });
  browser = await launchChromiumBrowser();
  await mkdir(SCREENSHOTS, { recursive: true });
});

afterEach(async () => {
  expect(errors).toEqual([]);
  await Promise.all(contexts.splice(0).map((c) => c.close()));
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

interface OpenOptions {
  viewport?: { width: number; height: number };
  // The first-run overlay covers the library; most journeys start after it.
  welcomeSeen?: boolean;
}

// The start page's documents carry a build-time picture of the page until
// the app's first render replaces it; the app is up once it has gone.
async function appRendered(page: Page): Promise<void> {
  await page.locator('[data-ovra-boot]').waitFor({ state: 'detached' });
  await page.locator('#main').waitFor();
}

// A fresh browser profile on the given route, with the page settled.
async function open(path: string, { viewport, welcomeSeen = true }: OpenOptions = {}): Promise<Page> {
  const context = await browser.newContext({ viewport: viewport ?? { width: 1280, height: 800 } });
  contexts.push(context);
  const page = await context.newPage();
  errors = collectPageErrors(page);
  if (welcomeSeen) await page.addInitScript(() => localStorage.setItem('ovra:welcome-seen', '1'));
  await page.goto(server.origin + path);
  await appRendered(page);
  return page;
}

const palette = (page: Page) => page.getByRole('dialog', { name: 'Command palette' });
const paletteRows = (page: Page) => palette(page).getByRole('option');

async function shot(page: Page, name: string) {
  await page.screenshot({ path: `${SCREENSHOTS}/shell-${name}.png` });
}

describe('routes', () => {
  it('sends / to the library and shows the not-found page for unknown paths', async () => {
    const page = await open('/');
    await page.waitForURL(`${server.origin}/library`);
    // The router renders the new page in a transition, after the URL changes.
    await page.getByRole('heading', { level: 1, name: 'My Studio' }).waitFor();

    await page.goto(`${server.origin}/library/nowhere`);
    await page.getByText('This page could not be found.').waitFor();
    await page.goto(`${server.origin}/settings/privacy`);
    await page.getByRole('heading', { level: 1, name: 'Privacy & security' }).waitFor();
  });

  it('shows pending features inside the frame with their title and an honest notice', async () => {
    const page = await open('/podcasts');
    await page.getByRole('heading', { level: 1, name: 'Podcasts' }).waitFor();
    await page.getByText('Not available yet').waitFor();
    await page.getByRole('button', { name: 'Command palette' }).waitFor();
  });
});

describe('command palette', () => {
  it('opens from the header and its chord, filters, moves with the arrows and runs', async () => {
    const page = await open('/library');
    await page.getByRole('button', { name: 'Command palette' }).click();
    await palette(page).waitFor();
    // The current destination is marked and the first row selected.
    const current = palette(page).locator('[data-active-destination]');
    await eventually(() => current.getAttribute('data-command-id'), 'nav.library');
    await shot(page, 'palette-grouped');

    await page.keyboard.press('Escape');
    await palette(page).waitFor({ state: 'hidden' });

    await page.keyboard.press('Control+Shift+P');
    await palette(page).waitFor();
    await page.keyboard.type('pod');
    await eventually(() => paletteRows(page).first().innerText(), 'Podcasts');
    await page.keyboard.type('x');
    await palette(page).getByText('No results').waitFor();
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('gs');
    // Settings ranks right above AI settings once the rows show the new query.
    const rankOfAiAfterSettings = async () => {
      const titles = await paletteRows(page).allInnerTexts();
      return titles.includes('Go to Settings')
        ? titles.indexOf('Go to AI settings') - titles.indexOf('Go to Settings')
        : null;
    };
    await eventually(rankOfAiAfterSettings, 1);

    // Down from the first row, wrapping from the top to the bottom with Up.
    await page.keyboard.press('ArrowUp');
    await eventually(() => paletteRows(page).last().getAttribute('aria-selected'), 'true');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await eventually(() => paletteRows(page).nth(1).getAttribute('aria-selected'), 'true');
    const target = await paletteRows(page).nth(1).getAttribute('data-command-id');
    expect(target).toBe('nav.settings');
    await page.keyboard.press('Enter');
    await page.waitForURL(`${server.origin}/settings`);
    await palette(page).waitFor({ state: 'hidden' });

    // The chord toggles it closed again.
    await page.keyboard.press('Control+Shift+P');
    await palette(page).waitFor();
    await page.keyboard.press('Control+Shift+P');
    await palette(page).waitFor({ state: 'hidden' });
  });

  it('closes on a press outside and runs a row on a click', async () => {
    const page = await open('/settings', { viewport: { width: 800, height: 600 } });
    await page.keyboard.press('Control+Shift+P');
    await palette(page).waitFor();
    await page.mouse.click(10, 590);
    await palette(page).waitFor({ state: 'hidden' });
    await page.keyboard.press('Control+Shift+P');
    await paletteRows(page).filter({ hasText: 'Radio' }).click();
    await page.waitForURL(`${server.origin}/radio`);
  });
});

describe('narrow windows', () => {
  const phone = { width: 390, height: 844 };

  it('moves through the bottom bar and the cluster tabs', async () => {
    const page = await open('/library', { viewport: phone });
    const bar = page.getByRole('navigation', { name: 'Main navigation' });
    await eventually(
      () => bar.getByRole('link').allInnerTexts(),
      ['My Studio', 'Listen', 'Discover', 'Learn', 'Clubs'],
    );
    await eventually(() => bar.getByRole('link', { name: 'My Studio' }).getAttribute('aria-current'), 'page');
    await shot(page, 'phone-library');

    await bar.getByRole('link', { name: 'Listen' }).click();
    await page.waitForURL(`${server.origin}/audiobooks`);
    // The router renders the new page in a transition, after the URL changes.
    await bar.getByRole('link', { name: 'Listen' }).and(page.locator('[aria-current="page"]')).waitFor();

    const tabs = page.getByRole('navigation', { name: 'Listen' });
    await eventually(() => tabs.getByRole('link').allInnerTexts(), ['Audiobooks', 'Podcasts', 'Radio']);
    await tabs.getByRole('link', { name: 'Podcasts' }).click();
    await page.waitForURL(`${server.origin}/podcasts`);
    await tabs.getByRole('link', { name: 'Podcasts' }).and(page.locator('[aria-current="page"]')).waitFor();
    await shot(page, 'phone-podcasts');
  });

  it('has no bottom bar on wide windows', async () => {
    const page = await open('/library', { viewport: { width: 1280, height: 800 } });
    await eventually(() => page.getByRole('navigation', { name: 'Main navigation' }).isVisible(), false);
  });
});

describe('feature modules', () => {
  it('hides destinations, tabs and commands of switched-off modules, and remembers it', async () => {
    const page = await open('/settings/modules', { viewport: { width: 390, height: 844 } });
    for (const name of ['Audiobooks', 'Language learning', 'Clubs & community']) {
      await page.getByRole('switch', { name }).uncheck();
    }
    const bar = page.getByRole('navigation', { name: 'Main navigation' });
    await eventually(() => bar.getByRole('link').allInnerTexts(), ['My Studio', 'Listen', 'Discover', 'Learn']);

    // Listening stays through podcasts; its tab row loses audiobooks.
    await bar.getByRole('link', { name: 'Listen' }).click();
    const tabs = page.getByRole('navigation', { name: 'Listen' });
    await eventually(() => tabs.getByRole('link').allInnerTexts(), ['Podcasts', 'Radio']);

    await page.reload();
    await appRendered(page);
    await eventually(() => tabs.getByRole('link').allInnerTexts(), ['Podcasts', 'Radio']);
    await page.keyboard.press('Control+Shift+P');
    await palette(page).waitFor();
    const ids = await paletteRows(page).evaluateAll((rows) => rows.map((r) => r.getAttribute('data-command-id')));
    for (const hidden of [
      'nav.audiobooks',
      'nav.lookups',
      'nav.review',
      'nav.settingsVocabulary',
      'nav.social',
      'nav.chat',
    ]) {
      expect(ids).not.toContain(hidden);
    }
    expect(ids).toContain('nav.podcasts');
  });

  it('applies a workspace profile from onboarding', async () => {
    const page = await open('/onboarding', { viewport: { width: 390, height: 844 } });
    await page.getByRole('button', { name: /Listener/ }).click();
    await page.waitForURL(`${server.origin}/library`);
    const bar = page.getByRole('navigation', { name: 'Main navigation' });
    await bar.getByRole('link', { name: 'Listen' }).waitFor();
    await eventually(() => bar.getByRole('link').allInnerTexts(), ['My Studio', 'Listen']);
    await page.goto(`${server.origin}/settings/general`);
    await page
      .getByRole('link', { name: /Workspace/ })
      .getByText('Listener')
      .waitFor();
  });
});

describe('theme', () => {
  it('switches light and dark, keeps the choice and follows the system in "system"', async () => {
    const page = await open('/settings/general');
    const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
    await page.emulateMedia({ colorScheme: 'light' });
    await eventually(() => theme(), 'light');

    await page.getByRole('radio', { name: 'Dark' }).click();
    await eventually(() => theme(), 'dark');
    await shot(page, 'general-dark');
    await page.reload();
    await appRendered(page);
    await eventually(() => theme(), 'dark');

    await page.getByRole('radio', { name: 'System' }).click();
    await eventually(() => theme(), 'light');
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    await page.emulateMedia({ colorScheme: 'light' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
  });
});

async function typePin(page: Page, pin: string) {
  for (const digit of pin) await page.getByRole('button', { name: digit, exact: true }).click();
}

describe('app lock', () => {
  it('sets a PIN, locks the app on reload, refuses a wrong PIN and turns off', async () => {
    const page = await open('/applock', { viewport: { width: 800, height: 600 } });
    await typePin(page, '1234');
    await page.getByText('Enter the new PIN again').waitFor();
    await typePin(page, '9999');
    await page.getByText('The PINs did not match. Try again.').waitFor();
    await typePin(page, '1234');
    await typePin(page, '1234');
    await page.waitForURL(`${server.origin}/settings`);

    await page.reload();
    await page.getByRole('heading', { name: 'Ovra is locked' }).waitFor();
    await eventually(() => page.locator('#main').count(), 0);
    await shot(page, 'locked');
    // Commands stay asleep behind the lock.
    await page.keyboard.press('Control+Shift+P');
    await page.keyboard.press('?');
    await eventually(() => page.getByRole('dialog').count(), 0);
    await typePin(page, '4321');
    await page.getByText('Wrong PIN. Try again.').waitFor();
    await eventually(
      () => page.locator('[data-ovra-applock] [role="img"]').getAttribute('aria-label'),
      '0 of 4 digits entered',
    );
    await page.keyboard.type('1234');
    await page.getByRole('heading', { level: 1, name: 'Settings' }).waitFor();

    // Moving inside the app: a new document would lock it again.
    await page.getByRole('link', { name: 'Privacy & security' }).click();
    await page
      .getByRole('link', { name: /App lock/ })
      .getByText('On')
      .waitFor();
    await page.getByRole('link', { name: /App lock/ }).click();
    await page.getByRole('button', { name: 'Turn off app lock' }).click();
    await typePin(page, '1234');
    await page.waitForURL(`${server.origin}/settings`);
    await page.reload();
    await page.getByRole('heading', { level: 1, name: 'Settings' }).waitFor();
  });

  it('makes every try after the fifth wrong PIN wait', async () => {
    const page = await open('/library');
    await page.evaluate(async () => {
      // A PIN record for "0000" set through the page's own Web Crypto.
      const salt = crypto.getRandomValues(new Uint8Array(16));
      const key = await crypto.subtle.importKey('raw', new TextEncoder().encode('0000'), 'PBKDF2', false, [
        'deriveBits',
      ]);
      const bits = await crypto.subtle.deriveBits(
        { name: 'PBKDF2', hash: 'SHA-256', salt, iterations: 100000 },
        key,
        256,
      );
      const hex = Array.from(new Uint8Array(bits), (b) => b.toString(16).padStart(2, '0')).join('');
      localStorage.setItem(
        'ovra.applock.v1',
        JSON.stringify({ saltB64: btoa(String.fromCharCode(...salt)), hashHex: hex, iterations: 100000 }),
      );
    });
    await page.reload();
    await page.getByRole('heading', { name: 'Ovra is locked' }).waitFor();
    for (let i = 0; i < 5; i++) {
      await page.keyboard.type('1111');
      await page.getByText(/Wrong PIN|Try again in/).waitFor();
    }
    // The wait is announced and the pad refuses digits in the same frame;
    // read both at once, since the wait lasts only a second.
    await page.waitForFunction(
      () =>
        /Try again in 1 second/.test(document.body.textContent ?? '') &&
        (document.querySelector('[data-ovra-applock] button') as HTMLButtonElement).disabled,
    );
    await page.waitForFunction(
      () => !(document.querySelector('[data-ovra-applock] button') as HTMLButtonElement).disabled,
    );
    await page.keyboard.type('0000');
    await page.getByRole('heading', { level: 1, name: 'My Studio' }).waitFor();
  });

  it('treats a damaged lock record as no lock', async () => {
    const page = await open('/library');
    await page.evaluate(() =>
      localStorage.setItem(
        'ovra.applock.v1',
        JSON.stringify({ saltB64: 'AAAA', hashHex: 'ab'.repeat(32), iterations: 1e12 }),
      ),
    );
    await page.reload();
    await page.getByRole('heading', { level: 1, name: 'My Studio' }).waitFor();
  });
});

describe('shortcut reference', () => {
  it('records, refuses a conflict, unbinds and resets, and the new chord works after a reload', async () => {
    const page = await open('/settings');
    await page.keyboard.press('?');
    const dialog = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
    await dialog.waitFor();

    const statsChord = dialog.getByRole('button', { name: /^Reading stats: Not set/ });
    await statsChord.click();
    await dialog.getByText('Press the new shortcut.', { exact: false }).waitFor();
    await page.keyboard.press('Shift+?');
    await dialog.getByText('Already used by “Keyboard shortcuts”').waitFor();
    await page.keyboard.press('Alt+s');
    await dialog.getByRole('button', { name: /^Reading stats: Alt\+S/ }).waitFor();
    await dialog.locator('[data-command-id="nav.stats"]').getByRole('button', { name: 'Reset' }).waitFor();

    // Unbind the reference's own chord, then put it back.
    await dialog.getByRole('button', { name: /^Keyboard shortcuts: \?/ }).click();
    await page.keyboard.press('Backspace');
    await dialog.getByRole('button', { name: /^Keyboard shortcuts: Not set/ }).waitFor();
    await shot(page, 'shortcuts');
    await dialog.locator('[data-command-id="general.shortcuts"]').getByRole('button', { name: 'Reset' }).click();
    await dialog.getByRole('button', { name: /^Keyboard shortcuts: \?/ }).waitFor();

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'hidden' });
    // The binding is read back from the settings database after the reload.
    await page.reload();
    await appRendered(page);
    await page.waitForFunction(async () => {
      const db = await new Promise<IDBDatabase>((done, fail) => {
        const request = indexedDB.open('ovra-settings');
        request.onsuccess = () => done(request.result);
        request.onerror = () => fail(request.error);
      });
      const record = await new Promise<{ customShortcuts?: Record<string, string> }>((done) => {
        const get = db.transaction('kv').objectStore('kv').get('system');
        get.onsuccess = () => done(get.result ?? {});
      });
      db.close();
      return record.customShortcuts?.['nav.stats'] === 'Alt+s';
    });
    await page.keyboard.press('Alt+s');
    await page.waitForURL(`${server.origin}/stats`);
  });
});

describe('start page', () => {
  const outline = (page: Page) => page.locator('[data-ovra-boot]');

  // A page whose application bundle never arrives: only the document and its
  // pre-paint script run, as in the moments before the app starts.
  async function withoutApp(viewport = { width: 800, height: 600 }): Promise<Page> {
    const context = await browser.newContext({ viewport });
    contexts.push(context);
    await context.route(/\/static\/[^/]+\.js$/, (route) => route.abort());
    return context.newPage();
  }

  it('paints an outline of the frame without words before the app runs, then hands over to the app', async () => {
    const still = await withoutApp();
    await still.goto(`${server.origin}/library`);
    await outline(still).locator('header').waitFor();
    await eventually(() => outline(still).locator('header').isVisible(), true);
    // Nothing the app could contradict: no text, in any language.
    await eventually(() => outline(still).innerText(), '');
    // A picture only: nothing in it can be focused or read out.
    await eventually(() => outline(still).getAttribute('aria-hidden'), 'true');
    await eventually(() => outline(still).evaluate((boot) => (boot as HTMLElement).inert), true);
    await shot(still, 'start-before-app');
    const narrow = await withoutApp({ width: 390, height: 844 });
    await narrow.goto(`${server.origin}/library`);
    await eventually(() => outline(narrow).locator('nav').isVisible(), true);
    await shot(narrow, 'start-before-app-narrow');

    const page = await open('/library');
    await eventually(() => outline(page).count(), 0);
    await eventually(() => page.getByRole('banner').count(), 1);
    await eventually(() => page.getByRole('heading', { level: 1, name: 'My Studio' }).count(), 1);
  });

  it('keeps the picture hidden while the app is locked', async () => {
    const page = await withoutApp();
    await page.goto(`${server.origin}/library`);
    await page.evaluate(() => localStorage.setItem('ovra.applock.v1', '{"v":1}'));
    await page.reload();
    await outline(page).locator('header').waitFor({ state: 'attached' });
    await eventually(() => outline(page).locator('header').isVisible(), false);
  });
});

describe('welcome overlay', () => {
  it('greets a first start on the library once', async () => {
    const page = await open('/library', { welcomeSeen: false });
    const dialog = page.getByRole('dialog', { name: 'Welcome' });
    await dialog.getByRole('heading', { name: 'Welcome to Ovra' }).waitFor();
    await shot(page, 'welcome');
    await dialog.getByRole('button', { name: 'Start exploring' }).click();
    await dialog.waitFor({ state: 'hidden' });
    await page.reload();
    await appRendered(page);
    await eventually(() => dialog.count(), 0);
  });
});
