// The known-percent of a whole 2 MB book in WebKitGTK: every word segmented,
// keyed and looked up in a vocabulary of 5,000 known and 1,000 learning words.

import { openWebKit } from '../../e2e/renderer/lib/webkit';
import { report } from '../lib/report';

const page = await openWebKit(new URL('./harness.ts', import.meta.url));
try {
  const { samples, percent } = await page.run<{ samples: number[]; percent: number }>(`
    const words = harness.bookWords(8000);
    const paragraphs = [];
    let bytes = 0;
    for (let i = 0; bytes < 2 * 1024 * 1024; i++) {
      const paragraph = harness.chapterText(words, 120, i);
      paragraphs.push(paragraph);
      bytes += new TextEncoder().encode(paragraph).length;
    }
    const states = new Map();
    words.slice(0, 5000).forEach((w) => states.set(w, 'known'));
    words.slice(5000, 6000).forEach((w) => states.set(w, 'learning'));
    const stateOf = (key) => states.get(key) ?? 'new';
    const samples = [];
    let percent = -1;
    for (let i = 0; i < 8; i++) {
      const t0 = performance.now();
      percent = harness.textKnownStats(paragraphs, 'en', stateOf).percent;
      if (i > 0) samples.push(performance.now() - t0);
    }
    return { samples, percent };`);
  if (!(percent > 0 && percent < 100)) throw new Error(`implausible known percent ${percent}`);
  report(`known_percent_2mb_book (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', {
    kind: 'max',
    value: 300,
  });
} finally {
  await page.close();
}
