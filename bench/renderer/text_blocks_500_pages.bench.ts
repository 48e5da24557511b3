// All text blocks of a 500-page book (about 125,000 words) through a
// headless book, in WebKitGTK.

import { report } from '../lib/report';
import { openWebKit } from '../../e2e/renderer/lib/webkit';

const page = await openWebKit();
try {
  const samples = await page.run<number[]>(`
    const bytes = harness.fixtures.makeLongEpub(50, 42, 60);
    const out = [];
    for (let i = 0; i < 6; i++) {
      const file = fileOf(bytes, 'book.epub');
      const t0 = performance.now();
      const book = await harness.engine.createHeadlessBook(file);
      let blocks = 0;
      for (let s = 0; s < book.sectionCount; s++) blocks += (await book.extractSectionBlocks(s)).length;
      const t = performance.now() - t0;
      book.destroy();
      if (blocks < 2000) throw new Error('only ' + blocks + ' blocks');
      if (i > 0) out.push(t);
    }
    return out;`);
  report(`text_blocks_500_pages (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', {
    kind: 'max',
    value: 2000,
  });
} finally {
  await page.close();
}
