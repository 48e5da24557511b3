// Importing a 5 MB EPUB with a 1200×1800 cover in WebKitGTK: hashing,
// metadata through the headless engine, the cover scaled to a thumbnail, and
// the file, record and cover stored. Each run removes the book afterwards,
// off the clock, so every run imports a new book.

import { openWebKit } from '../../e2e/renderer/lib/webkit';
import { report } from '../lib/report';

const ENTRY = new URL('../../e2e/library/lib/importEntry.ts', import.meta.url);

const page = await openWebKit(ENTRY);
try {
  const samples = await page.run<number[]>(`
    const bytes = harness.makeSizedEpub(5 * 1024 * 1024);
    if (bytes.length < 5 * 1024 * 1024) throw new Error('book of only ' + bytes.length + ' bytes');
    const store = harness.createWebLibraryStore();
    const out = [];
    for (let i = 0; i < 8; i++) {
      const file = new File([bytes], 'novel.epub', { type: 'application/epub+zip' });
      const t0 = performance.now();
      const result = await harness.importBookFile(store, file, { enrichOnline: false });
      const t = performance.now() - t0;
      if (!result.ok) throw new Error('import failed: ' + (result.message || result.errorKey));
      const [book, cover] = await Promise.all([store.getBook(result.hash), store.getBookCover(result.hash)]);
      if (!book || book.title !== 'A Sized Book') throw new Error('no record stored');
      if (!cover || cover.type !== 'image/jpeg') throw new Error('no thumbnail stored');
      await store.deleteBook(result.hash);
      if (i > 0) out.push(t);
    }
    store.close();
    return out;`);
  report(`import_5mb_epub (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', { kind: 'max', value: 1000 });
} finally {
  await page.close();
}
