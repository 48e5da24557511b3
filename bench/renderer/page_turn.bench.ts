// Next-page latency in a long chapter, in WebKitGTK: from the call to the
// relocation that reports the new page on screen.

import { report } from '../lib/report';
import { openWebKit } from '../../e2e/renderer/lib/webkit';

const page = await openWebKit();
try {
  const samples = await page.run<number[]>(`
    const container = freshContainer(1000, 700);
    const book = await harness.engine.openBook({ container, file: fileOf(harness.fixtures.makeLongEpub(4, 300), 'book.epub') });
    const out = [];
    for (let i = 0; i < 41; i++) {
      const t0 = performance.now();
      const moved = new Promise((ok) => { const off = book.on('relocate', () => { off(); ok(performance.now() - t0); }); });
      const turned = book.next();
      const t = await moved;
      // The renderer holds further turns for a moment after each one; wait that out off the clock.
      await turned;
      if (i > 0) out.push(t);
    }
    book.destroy();
    return out;`);
  report(`page_turn (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', { kind: 'max', value: 50 });
} finally {
  await page.close();
}
