// Colouring a chapter of 10,000 words with 5,000 known words, in WebKitGTK:
// from switching colouring on (the chapter segmented and keyed, its new
// words' highlights registered) to the highlights in the registry, and to the
// frame after them, where the engine has drawn them. The states come from a
// store already read, as when a book's chapters follow one another; reading
// the 5,000 records from IndexedDB, done once per opened book, is timed on
// its own.

import { report } from '../lib/report';
import { openColouringPage } from './vocabChapter';

interface Figures {
  registered: number[];
  painted: number[];
  loads: number[];
}

const page = await openColouringPage();
try {
  const { registered, painted, loads } = await page.run<Figures>(`
    const { book, registry, frame } = globalThis.bench;
    const store = harness.createVocabStore();
    const records = await store.loadByLang('en');
    const read = { loadByLang: async () => records, putMany: async () => {}, remove: async () => {} };
    const controller = new harness.VocabController({ bridge: book.vocab, lang: 'en', store: read, onKnownStats: () => {} });
    const registered = [];
    const painted = [];
    for (let i = 0; i < 16; i++) {
      controller.disable();
      await frame();
      const t0 = performance.now();
      await controller.enable();
      const t1 = performance.now();
      if (!(registry.get('ovra-vocab-new')?.size > 1000)) throw new Error('the chapter was not coloured');
      await frame();
      const t2 = performance.now();
      if (i > 0) { registered.push(t1 - t0); painted.push(t2 - t0); }
    }
    controller.destroy();
    const loads = [];
    for (let i = 0; i < 6; i++) {
      const t0 = performance.now();
      const loaded = await store.loadByLang('en');
      if (loaded.length !== 5000) throw new Error('read ' + loaded.length + ' records');
      if (i > 0) loads.push(performance.now() - t0);
    }
    return { registered, painted, loads };`);
  report(`colour_10k_words (to registry, ${page.usingApp ? 'app' : 'MiniBrowser'})`, registered, 'ms', {
    kind: 'max',
    value: 100,
  });
  report('colour_10k_words (to next frame)', painted, 'ms', { kind: 'max', value: 100 });
  report('vocab_load_5k_words (IndexedDB)', loads, 'ms');
} finally {
  await page.close();
}
