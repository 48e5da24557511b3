// Next-page latency in a long Chinese chapter with a reading painted over
// every character, in WebKitGTK: ruby changes line boxes, so this is the
// page turn a learner with reading aids switched on gets.

import { report } from '../lib/report';
import { openWebKit } from '../../e2e/renderer/lib/webkit';

const page = await openWebKit();
try {
  const samples = await page.run<number[]>(`
    const sentence = '我们今天在图书馆里读了一本很有意思的书。';
    const body = Array.from({ length: 300 }, () => '<p>' + sentence.repeat(4) + '</p>').join('\\n');
    const file = fileOf(harness.fixtures.makeEpub3({ lang: 'zh', chapters: [{ title: '一', body }] }), 'book.epub');
    const container = freshContainer(1000, 700);
    const docs = [];
    const book = await harness.engine.openBook({ container, file, onSectionLoad: (doc) => docs.push(doc) });
    const painted = new Promise((ok) => {
      book.readingAids.observe({ onSection: (index, runs) => {
        book.readingAids.paint(index, runs.map((run) => ({ runIndex: run.runIndex,
          chars: Array.from(run.text, (c, i) => ({ start: i, end: i + 1, reading: 'pīn' })).filter((c) => /\\p{Script=Han}/u.test(run.text[c.start])) })));
        ok();
      } });
    });
    await painted;
    const rubies = docs.reduce((n, doc) => n + doc.querySelectorAll('ruby').length, 0);
    if (rubies < 20000) throw new Error('only ' + rubies + ' readings painted');
    const out = [];
    for (let i = 0; i < 31; i++) {
      const t0 = performance.now();
      const moved = new Promise((ok) => { const off = book.on('relocate', () => { off(); ok(performance.now() - t0); }); });
      const turned = book.next();
      const t = await moved;
      await turned;
      if (i > 0) out.push(t);
    }
    book.destroy();
    return out;`);
  report(`page_turn_with_readings (${page.usingApp ? 'app' : 'MiniBrowser'})`, samples, 'ms', {
    kind: 'max',
    value: 50,
  });
} finally {
  await page.close();
}
