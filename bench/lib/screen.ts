// Watches the X screen the benchmark runs on (Xvfb), to tell when a window
// actually shows something: what a user sees, not what the page believes it
// painted. The watching is done by a small X client (bench/tools/xwait.c)
// that polls only the region, so it takes next to no CPU from the program
// being timed.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

export interface Region {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const XWAIT_BINARY = 'build/bench/xwait';

export interface RegionWatch {
  // When the region showed at least minNewColours more distinct colours than
  // when the watch started, in milliseconds since the epoch.
  shown: Promise<number>;
  // With changedPercent: when at least that share of the region's pixels
  // differed from what it showed at `shown`.
  changed: Promise<number>;
  stop(): void;
}

// Resolves once the watcher has read the region as it is now, so whatever
// starts afterwards is measured against that picture.
export async function watchRegion(
  region: Region,
  minNewColours: number,
  changedPercent?: number,
): Promise<RegionWatch> {
  const args = [region.x, region.y, region.width, region.height, minNewColours];
  if (changedPercent !== undefined) args.push(changedPercent);
  const watcher = spawn(XWAIT_BINARY, args.map(String), {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: watcher.stdout })[Symbol.asyncIterator]();
  const failed = new Promise<never>((_, reject) => {
    watcher.once('error', reject);
    watcher.once('exit', (code) => reject(new Error(`xwait exited with ${code} before the region changed`)));
  });
  const next = async (word: string): Promise<string> => {
    const line = await Promise.race([lines.next(), failed]);
    if (line.done || !line.value.startsWith(`${word} `)) throw new Error(`xwait said ${String(line.value)}`);
    return line.value.slice(word.length + 1);
  };
  await next('ready');
  const shown = next('shown').then(Number);
  const changed =
    changedPercent === undefined ? new Promise<number>(() => {}) : shown.then(() => next('changed')).then(Number);
  shown.catch(() => {});
  changed.catch(() => {});
  return { shown, changed, stop: () => watcher.kill() };
}
