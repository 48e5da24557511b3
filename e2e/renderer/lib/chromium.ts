// Headless Chromium with a fresh profile, pointed at the harness page.

import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { bundleHarness } from './bundle';
import { PAGE_HELPERS } from './pageHelpers';
import { startServer, type HarnessServer } from './server';

export interface HarnessPage {
  page: Page;
  close(): Promise<void>;
}

export async function openHarness(): Promise<HarnessPage> {
  const bundle = await bundleHarness();
  const server: HarnessServer = await startServer(bundle);
  const profile = mkdtempSync(join(tmpdir(), 'ovra-chromium-'));
  const context: BrowserContext = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1000, height: 700 },
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(server.url);
  // A string, so the test runner's transform leaves the dynamic import alone.
  await page.evaluate("import('/harness.js').then((m) => { globalThis.harness = m; })");
  await page.evaluate(PAGE_HELPERS);
  return {
    page,
    async close() {
      await context.close();
      await server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
