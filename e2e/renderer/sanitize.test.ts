// Section preparation in a real browser's parsers: each trick a book might
// play, and the document the section frame would get from it.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { openHarness, type HarnessPage } from './lib/chromium';
import { MARKUP_CASES, MARKUP_INVARIANTS, MARKUP_REPORT } from './lib/hostileMarkup';

let h: HarnessPage;
beforeAll(async () => {
  h = await openHarness();
  await h.page.evaluate(MARKUP_REPORT);
});
afterAll(async () => h?.close());

it.each(MARKUP_CASES)('$name', async ({ text, type, expect: own }) => {
  const report = await h.page.evaluate(
    ([text, type]) =>
      (globalThis as unknown as { markupReport: (t: string, y: string) => unknown }).markupReport(text, type),
    [text, type] as const,
  );
  expect(report).toMatchObject({ ...MARKUP_INVARIANTS, ...own });
});
