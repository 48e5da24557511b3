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

it.each(MARKUP_CASES)('$name', async ({ text, type, options, expect: own }) => {
  const report = await h.page.evaluate(
    ([text, type, options]) =>
      (globalThis as unknown as { markupReport: (t: string, y: string, o: unknown) => unknown }).markupReport(
        text,
        type,
        options,
      ),
    [text, type, options ?? {}] as const,
  );
  expect(report).toMatchObject({ ...MARKUP_INVARIANTS, ...own });
});

it('neutralises the style sheets another reader made into blob: URLs of its own', async () => {
  const r = await h.page.evaluate(async () => {
    const blob = (text: string, type: string) => URL.createObjectURL(new Blob([text], { type }));
    const css = blob('body { background: url(http://h.test/bg.png) }', 'text/css');
    const html = blob(
      `<!DOCTYPE html><html><head><link rel="stylesheet" href="${css}"></head><body><p>x</p></body></html>`,
      'text/html',
    );
    const book = { sections: [{ id: 0, size: 1, load: () => html }], resolveHref: () => null };
    const revoke = (globalThis as any).harness.guardSectionLoads(book);
    const shown = await (await fetch(await book.sections[0]!.load())).text();
    const linked = new DOMParser().parseFromString(shown, 'text/html').querySelector('link')?.getAttribute('href');
    const sheet = linked ? await (await fetch(linked)).text() : '';
    revoke();
    return { policy: shown.includes("script-src 'none'"), sheet };
  });
  expect(r.policy).toBe(true);
  expect(r.sheet).toContain('body { background:');
  expect(r.sheet).not.toContain('h.test');
});
