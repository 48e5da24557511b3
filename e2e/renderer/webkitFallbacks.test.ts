// Books that lean on manifest fallbacks, or hold sections that cannot be
// shown, in the real webview: the book opens, every section shows what can
// be shown in its place or a page saying it could not be shown, and no
// navigation waits forever.

import { afterAll, beforeAll, expect, it } from 'vitest';
import { describeWith } from '../lib/requirements';
import { FALLBACK_SPINE, fallbackBook } from './lib/fallbackBook';
import { openWebKit, webkitRequirements, type WebKitPage } from './lib/webkit';

let w: WebKitPage;

const OPEN = `
  const [entries, pngs] = args;
  const files = entries.map((e) => {
    const png = pngs.find((p) => p.name === e.name);
    return png ? { name: e.name, data: harness.fixtures.makePng(png.size[0], png.size[1], [0, 120, 0]) } : e;
  });
  const docs = {};
  const book = await harness.engine.openBook({ container: freshContainer(800, 600),
    file: fileOf(harness.fixtures.writeZip(files), 'fallbacks.epub'), onSectionLoad: (doc, index) => { docs[index] = doc; } });
  globalThis.fallbacks = { book, docs, show: async (target) => {
    await book.goTo(target);
    const i = book.getCurrentIndex();
    const doc = await until(() => docs[i], 'section ' + i);
    await until(() => doc.readyState === 'complete', 'section ' + i + ' to finish loading');
    return { index: i, doc };
  } };
  return book.getCurrentIndex();
`;

describeWith(webkitRequirements(), 'manifest fallbacks in WebKit', () => {
  beforeAll(async () => {
    w = await openWebKit();
  }, 120_000);
  afterAll(async () => w?.close());

  it('opens the book at its first section, shown through its fallback', async () => {
    const book = fallbackBook();
    expect(await w.run<number>(OPEN, book.entries, book.pngs)).toBe(0);
  });

  it.each(FALLBACK_SPINE.map((s, index) => ({ ...s, index })))(
    'shows section $index ($idref) as "$reads"',
    async ({ index, reads }) => {
      const text = await w.run<string>(
        `const { doc } = await fallbacks.show(args[0]); return doc.body.textContent.trim();`,
        index,
      );
      expect(text.startsWith(reads)).toBe(true);
    },
  );

  it('draws the PNG an image and an object name in place of a format no webview draws', async () => {
    const r = await w.run<{ img: number[]; object: { type: string; size: number } }>(`
      const { doc } = await fallbacks.show(2);
      const img = doc.getElementById('psd');
      await until(() => img.complete, 'the image to load');
      const data = await (await fetch(doc.getElementById('obj').data)).blob();
      return { img: [img.naturalWidth, img.naturalHeight], object: { type: data.type, size: data.size } };`);
    expect(r.img).toEqual([20, 10]);
    expect(r.object.type).toBe('image/png');
    expect(r.object.size).toBeGreaterThan(0);
  });

  it('reads a fallback page from its own folder and leads the link of the contents to the item it replaces there', async () => {
    const r = await w.run<{ href: string; index: number; near: number }>(`
      await fallbacks.show(0);
      const { href } = fallbacks.book.toc[0];
      const { index, doc } = await fallbacks.show(href);
      const img = doc.getElementById('near');
      await until(() => img.complete, 'the image to load');
      return { href, index, near: img.naturalWidth };`);
    expect(r).toEqual({ href: 'OEBPS/data.xml', index: 1, near: 7 });
  });
});
