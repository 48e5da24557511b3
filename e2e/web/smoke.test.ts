// The plain-browser build in headless Chromium: the app starts, the root
// redirects to the library, and the browser platform keeps service calls on
// the page's own origin.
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

describe('browser build', () => {
  let server: StaticServer;
  let browser: ChromiumSession;
  let page: Page;
  let errors: string[];

  beforeAll(async () => {
    if (!existsSync(`${BUILD}/index.html`)) throw new Error(`No browser build at ${BUILD}: run "make build" first`);
    server = await startStaticServer({ root: BUILD });
    browser = await launchChromium();
    page = await browser.newPage();
    errors = collectPageErrors(page);
  });

  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });

  it('opens at / and lands on the library', async () => {
    await page.goto(`${server.origin}/`);
    await page.waitForURL(`${server.origin}/library`);
    await page.getByRole('heading', { level: 1 }).first().waitFor();
    await page.locator('#main').waitFor();
    await mkdir(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: `${SCREENSHOTS}/web-library.png` });
    expect(errors).toEqual([]);
  });

  it('serves nested routes from their own documents like the host', async () => {
    const response = await page.goto(`${server.origin}/settings/srs`);
    expect(response?.headers()['content-type']).toContain('text/html');
    expect(server.requests).toContain('/settings/srs');
  });

  it('keeps relative service calls on the page origin, with no host routing', async () => {
    await page.goto(`${server.origin}/library`);
    const status = await page.evaluate(async () => (await fetch('/api/ping')).status);
    expect(status).toBe(200);
    expect(server.requests).toContain('/api/ping');
  });
});
