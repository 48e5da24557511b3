// From the reader's route to its first painted page of a 2 MB EPUB, in the
// real app: the route change, the library lookups, the engine opening the
// book and laying out its first page, the screen rendering around it, and
// the frames that paint it. The book was imported once, outside the clock.

import { report } from '../lib/report';
import { openReaderApp } from './lib/readerApp';

const RUNS = 8;

const reader = await openReaderApp();
try {
  const samples = await reader.app.run<number[]>(
    `
    const [readerUrl, runs] = args;
    // React Router follows the address as the browser's back and forward buttons move it.
    const go = (url) => { history.pushState(null, '', url); dispatchEvent(new PopStateEvent('popstate')); };
    const painted = () => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
    // Resolves as soon as the document holds (or no longer holds) the footer of an open book.
    const footer = (present) => new Promise((ok) => {
      const done = () => (document.querySelector('footer [role="slider"]') !== null) === present;
      if (done()) return ok();
      const observer = new MutationObserver(() => { if (done()) { observer.disconnect(); ok(); } });
      observer.observe(document.body, { childList: true, subtree: true });
    });
    const out = [];
    for (let i = 0; i <= runs; i++) {
      go('/library');
      await footer(false);
      await painted();
      const t0 = performance.now();
      go(readerUrl);
      await footer(true);
      await painted();
      // The first opening also loads the screen's code and warms the engine.
      if (i > 0) out.push(performance.now() - t0);
    }
    return out;`,
    reader.readerUrl,
    RUNS,
  );
  report('reader_route_to_first_page_2mb_epub', samples, 'ms', { kind: 'max', value: 700 });
} finally {
  await reader.close();
}
