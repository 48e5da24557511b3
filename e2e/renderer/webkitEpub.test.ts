// EPUB features on WebKitGTK, the engine of the real window: how
// fixed-layout pages are sized from their viewport meta.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

describeWith(webkitRequirements(), 'WebKit EPUB', () => {
  beforeAll(async () => {
    w = await openWebKit();
  }, 120_000);
  afterAll(async () => w?.close());

  // A 400×300 view showing one page at a time.
  it.each<[string, string, [number, number]]>([
    ['fills the view with device-width and device-height', 'width=device-width, height=device-height', [400, 300]],
    ['keeps the first of a repeated key', 'width=500, height=250, width=1000, height=900', [400, 200]],
    ['takes one side from the view', 'width=device-width, height=600', [200, 300]],
  ])('%s', async (_, viewport, [width, height]) => {
    const r = await w.run<{ frame: [number, number]; inner: [number, number] }>(
      `
      globalThis.book?.destroy();
      const docs = [];
      const file = fileOf(harness.fixtures.makeEpub3({ fixedLayout: true, viewport: args[0] }), 'fixed.epub');
      globalThis.book = await harness.engine.openBook({ container: freshContainer(400, 300), file,
        manga: { dir: 'ltr', spread: 'none', zoom: 'fit-page' }, onSectionLoad: (doc) => docs.push(doc) });
      const frame = await until(() => {
        const f = docs[0]?.defaultView?.frameElement?.getBoundingClientRect();
        return f && f.width > 0 && f.height > 0 ? f : null;
      }, 'the first page laid out');
      const win = docs[0].defaultView;
      return { frame: [Math.round(frame.width), Math.round(frame.height)], inner: [win.innerWidth, win.innerHeight] };`,
      viewport,
    );
    expect(r.frame).toEqual([width, height]);
    // The page is laid out at the size it names, then scaled.
    expect(r.inner[0] / r.inner[1]).toBeCloseTo(width / height, 2);
  });
});
