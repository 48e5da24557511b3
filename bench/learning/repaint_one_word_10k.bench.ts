// One word's state changed in a coloured chapter of 10,000 words, in
// WebKitGTK: from the call to its occurrences repainted in the highlight
// registry (the store write that follows is not timed). Words alternate
// between new and learning, so each change moves ranges between highlights.

import { report } from '../lib/report';
import { openColouringPage } from './vocabChapter';

const page = await openColouringPage();
try {
  const samples = await page.run<number[]>(`
    const { controller, registry, words, frame } = globalThis.bench;
    await controller.enable();
    const out = [];
    for (let i = 0; i < 41; i++) {
      // Common unknown words: each occurs many times in the chapter.
      const word = words[5000 + (i % 20)];
      const state = controller.stateOf(word) === 'learning' ? 'new' : 'learning';
      const t0 = performance.now();
      const written = controller.setState(word, state);
      const t1 = performance.now();
      await written;
      if (state === 'learning' && !registry.get('ovra-vocab-learning')?.size) throw new Error('nothing repainted');
      await frame();
      if (i > 0) out.push(t1 - t0);
    }
    return out;`);
  report(`repaint_one_word_10k (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', { kind: 'max', value: 16 });
} finally {
  await page.close();
}
