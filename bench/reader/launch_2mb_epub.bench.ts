// `ovra BOOK.epub` to the book's first page in the reader, for a 2 MB EPUB
// the library already holds (it opens as it is) and for one it does not (it
// is imported first: read from the host, hashed, its metadata and cover
// read, stored). One profile throughout, as on a user's machine; each new
// book is another generated book of the same size. On a machine shared with
// other work the wall-clock figures grow with the load; the processor time
// the app's processes used on the way does not, and is reported beside them.

import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { makeTempHome } from '../../e2e/host/lib/hostApp';
import { report } from '../lib/report';
import { twoMegabyteEpub } from './lib/books';
import { launchUntilReading, quit } from './lib/launch';

const RUNS = 6;

async function launchOnce(env: NodeJS.ProcessEnv, file: string, title: string): Promise<[number, number]> {
  const { ms, cpuMs, app } = await launchUntilReading(env, [file], title);
  await quit(app);
  return [ms, cpuMs];
}

if (!process.env.DISPLAY) throw new Error('a display is needed (bench/run.sh starts Xvfb)');
const home = makeTempHome();
try {
  const known = join(home.dir, 'known.epub');
  writeFileSync(known, twoMegabyteEpub('Known Book'));
  // The first start makes the profile and imports the book; not timed.
  await launchOnce(home.env, known, 'Known Book');
  const inLibrary: [number, number][] = [];
  const fresh: [number, number][] = [];
  for (let run = 0; run < RUNS; run++) {
    inLibrary.push(await launchOnce(home.env, known, 'Known Book'));
    const title = `New Book ${run + 1}`;
    const file = join(home.dir, `new-${run + 1}.epub`);
    writeFileSync(file, twoMegabyteEpub(title));
    fresh.push(await launchOnce(home.env, file, title));
  }
  report(
    'launch_to_first_page_2mb_in_library',
    inLibrary.map(([ms]) => ms),
    'ms',
    { kind: 'max', value: 1000 },
  );
  report(
    'launch_to_first_page_2mb_new_book',
    fresh.map(([ms]) => ms),
    'ms',
    { kind: 'max', value: 1000 },
  );
  report(
    'launch_cpu_time_2mb_in_library',
    inLibrary.map(([, cpu]) => cpu),
    'ms',
  );
  report(
    'launch_cpu_time_2mb_new_book',
    fresh.map(([, cpu]) => cpu),
    'ms',
  );
} finally {
  home.remove();
}
