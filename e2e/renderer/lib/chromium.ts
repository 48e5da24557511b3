// Headless Chromium with a fresh profile, pointed at the harness page.

import type { Page } from 'playwright-core';
import { launchChromium } from '../../lib/chromium';
import { bundleHarness } from './bundle';
import { PAGE_HELPERS } from './pageHelpers';
import { startServer, type HarnessServer } from './server';

export interface HarnessPage {
  page: Page;
  close(): Promise<void>;
}

/** The page with the engine's harness, or with another module bundled from `entry`. */
export async function openHarness(entry?: URL): Promise<HarnessPage> {
  const bundle = await bundleHarness('esm', entry);
  const server: HarnessServer = await startServer(bundle);
  const session = await launchChromium({ viewport: { width: 1000, height: 700 } });
  const page = session.context.pages()[0] ?? (await session.newPage());
  await page.goto(server.url);
  // A string, so the test runner's transform leaves the dynamic import alone.
  await page.evaluate("import('/harness.js').then((m) => { globalThis.harness = m; })");
  await page.evaluate(PAGE_HELPERS);
  return {
    page,
    async close() {
      await session.close();
      await server.close();
    },
  };
}
