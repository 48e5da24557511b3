// Our passes over one section, in WebKitGTK: leaf blocks, CFIs of 100
// spans and the text runs, over a section nested 10,000 elements deep and
// one of 200,000 paragraphs. The documents are built in the page, since the
// browser's parsers keep neither that deep nor, quickly, that wide.

import { report } from '../lib/report';
import { openWebKit } from '../../e2e/renderer/lib/webkit';

const RUNS = 3;
const page = await openWebKit();
try {
  await page.run(`
    const make = (kind) => {
      const doc = document.implementation.createHTMLDocument('section');
      if (kind === 'deep') {
        let parent = doc.body;
        for (let i = 0; i < 10000; i++) {
          const div = doc.createElement('div');
          div.append('Deeper words at level ' + i + '. ');
          parent.append(div);
          parent = div;
        }
        const p = doc.createElement('p');
        p.append('The innermost paragraph.');
        parent.append(p);
      } else {
        const parts = [];
        for (let i = 0; i < 200000; i++) parts.push('<p>Paragraph ' + i + ' has a few words.</p>');
        doc.body.innerHTML = parts.join('');
      }
      return doc;
    };
    // A book of one section whose document is made once, outside the timing.
    globalThis.sectionBooks = {};
    for (const kind of ['deep', 'wide']) {
      const doc = make(kind);
      globalThis.sectionBooks[kind] = { sections: [{ id: 0, load: async () => '', createDocument: async () => doc }] };
    }`);
  for (const kind of ['deep', 'wide']) {
    const samples: Record<string, number[]> = { blocks: [], cfis: [], text: [] };
    for (let i = 0; i <= RUNS; i++) {
      const t = await page.run<Record<string, number>>(
        `
        const book = globalThis.sectionBooks[arguments[0]];
        const out = {};
        let t0 = performance.now();
        const blocks = await harness.extractSectionBlocks(book, 0);
        out.blocks = performance.now() - t0;
        const spans = blocks.slice(0, 100).map((b, i) => ({ blockIndex: i, start: 0, end: Math.min(5, b.length) }));
        while (spans.length < 100) spans.push({ blockIndex: 0, start: spans.length % 5, end: 5 + (spans.length % 5) });
        t0 = performance.now();
        const cfis = await harness.cfisForSection(book, 0, spans);
        out.cfis = performance.now() - t0;
        if (cfis.some((c) => !c)) throw new Error('a span without a CFI');
        t0 = performance.now();
        for await (const text of harness.extractText(book)) if (!text) throw new Error('no text');
        out.text = performance.now() - t0;
        return out;`,
        kind,
      );
      // The first run warms the engine up and is not counted.
      if (i > 0) for (const [name, ms] of Object.entries(t)) samples[name]?.push(ms);
    }
    const label = kind === 'deep' ? '10k_deep' : '200k_wide';
    report(`section_blocks_${label}`, samples.blocks ?? [], 'ms');
    report(`section_100_cfis_${label}`, samples.cfis ?? [], 'ms');
    report(`section_text_runs_${label}`, samples.text ?? [], 'ms');
  }
} finally {
  await page.close();
}
