// Memory of all the app's processes (the host, WebKit's web and network
// processes and whatever else it started) with a 2 MB EPUB open in the
// reader, a few seconds after it opened. Two sums: resident set sizes,
// which count shared libraries once per process and so overstate, and
// proportional set sizes, which share them out and add up to what the app
// really holds.

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeTempHome } from '../../e2e/host/lib/hostApp';
import { report } from '../lib/report';
import { twoMegabyteEpub } from './lib/books';
import { launchUntilReading, memoryMiB, processTree, quit } from './lib/launch';

const RUNS = 3;
const SETTLE_MS = 3000;

if (!process.env.DISPLAY) throw new Error('a display is needed (bench/run.sh starts Xvfb)');
const home = makeTempHome();
try {
  const book = join(home.dir, 'book.epub');
  writeFileSync(book, twoMegabyteEpub('Memory Book'));
  const rss: number[] = [];
  const pss: number[] = [];
  const processes: number[] = [];
  // The first start imports the book; the others open it from the library.
  for (let run = 0; run <= RUNS; run++) {
    const { app } = await launchUntilReading(home.env, [book], 'Memory Book');
    try {
      await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
      const tree = processTree(app.pid ?? 0);
      if (run === 0) continue;
      rss.push(tree.reduce((sum, pid) => sum + memoryMiB(pid, 'Rss'), 0));
      pss.push(tree.reduce((sum, pid) => sum + memoryMiB(pid, 'Pss'), 0));
      processes.push(tree.length);
    } finally {
      await quit(app);
    }
  }
  report('memory_all_processes_2mb_open_pss', pss, 'MiB', { kind: 'max', value: 400 });
  report('memory_all_processes_2mb_open_rss', rss, 'MiB', { kind: 'max', value: 400 });
  report('app_processes_counted', processes, 'count');
} finally {
  home.remove();
}
