// Opening a 2 MB EPUB to its first painted page, in WebKitGTK.

import { report } from '../lib/report';
import { openWebKit } from '../../e2e/renderer/lib/webkit';

const page = await openWebKit();
try {
  const samples = await page.run<number[]>(`
    const bytes = harness.fixtures.makeLongEpub(40, 140);
    const size = bytes.length;
    if (size < 1.9e6 || size > 2.3e6) throw new Error('fixture is ' + size + ' bytes');
    const out = [];
    for (let i = 0; i < 8; i++) {
      const container = freshContainer(1000, 700);
      const file = fileOf(bytes, 'book.epub');
      const t0 = performance.now();
      const book = await harness.engine.openBook({ container, file });
      await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
      const t = performance.now() - t0;
      book.destroy();
      if (i > 0) out.push(t);
    }
    return out;`);
  report(`open_2mb_epub (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', { kind: 'max', value: 500 });
} finally {
  await page.close();
}
