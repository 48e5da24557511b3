// A chapter of 10,000 words in the real webview with 5,000 known words in
// the store, and a controller ready to colour it: the set-up both colouring
// benchmarks share, done outside the timed region.

import { openWebKit, type WebKitPage } from '../../e2e/renderer/lib/webkit';

export async function openColouringPage(): Promise<WebKitPage> {
  const page = await openWebKit(new URL('./harness.ts', import.meta.url));
  await page.run(`
    await new Promise((ok, fail) => { const r = indexedDB.deleteDatabase('ovra-vocab'); r.onsuccess = ok; r.onerror = fail; r.onblocked = ok; });
    const words = harness.bookWords(8000);
    const body = Array.from({ length: 100 }, (_, i) => '<p>' + harness.chapterText(words, 100, i) + '</p>').join('\\n');
    const store = harness.createVocabStore();
    await store.putMany(words.slice(0, 5000).map((w) => ({ key: 'en\\u0000' + w, targetLang: 'en', lemmaKey: w,
      displaySurface: w, state: 'known', createdAt: 1, updatedAt: 1 })));
    const file = fileOf(harness.fixtures.makeEpub3({ lang: 'en', chapters: [{ title: 'Chapter', body }] }), 'book.epub');
    const docs = {};
    const book = await harness.engine.openBook({ container: freshContainer(1000, 700), file,
      onSectionLoad: (doc, index) => { docs[index] = doc; } });
    await book.goTo(1);
    const doc = await until(() => docs[1], 'the chapter');
    const words10k = doc.body.textContent.split(/\\s+/).filter((w) => /\\p{L}/u.test(w)).length;
    if (words10k < 10000) throw new Error('only ' + words10k + ' words in the chapter');
    const controller = new harness.VocabController({ bridge: book.vocab, lang: 'en', store, onKnownStats: () => {} });
    const registry = doc.defaultView.CSS.highlights;
    const frame = () => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
    globalThis.bench = { book, doc, controller, registry, words, frame };
    return true;`);
  return page;
}
