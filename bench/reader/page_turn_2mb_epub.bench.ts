// Page turns through the whole reading screen of a 2 MB EPUB in the real
// app: a key press goes through the screen's key handling and turn queue to
// the engine, the relocation comes back and the footer shows it, and the
// next frame paints. Turns crossing into a new chapter load it on the way.

import { report } from '../lib/report';
import { openReaderApp } from './lib/readerApp';

const TURNS = 60;
const WARMUP = 5;

const reader = await openReaderApp();
try {
  const samples = await reader.app.run<number[]>(
    `
    const [turns, warmup] = args;
    // The progress bar's fill takes the fraction of every relocation.
    const fill = document.querySelector('footer [role="slider"] div[style*="inline-size"]');
    if (!fill) throw new Error('no progress bar');
    const relocated = () => new Promise((ok) => {
      const observer = new MutationObserver(() => { observer.disconnect(); ok(); });
      observer.observe(fill, { attributes: true, attributeFilter: ['style'] });
    });
    const frame = () => new Promise((ok) => requestAnimationFrame(ok));
    const out = [];
    for (let i = 0; i < turns + warmup; i++) {
      const moved = relocated();
      const t0 = performance.now();
      document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true, cancelable: true }));
      await moved;
      await frame();
      if (i >= warmup) out.push(performance.now() - t0);
    }
    return out;`,
    TURNS,
    WARMUP,
  );
  report('page_turn_reader_screen_2mb_epub', samples, 'ms', { kind: 'max', value: 50 });
} finally {
  await reader.close();
}
