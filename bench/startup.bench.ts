// Cold start of build/ovra to the first contentful paint of /library, the
// executable's size and the resident memory of the app's processes after start.
//
// The app is started the way the test suites start it, through WebKitWebDriver
// in automation mode: the clock starts when the session is requested (which
// launches the executable) and stops at the page's first contentful paint.

import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { AppSession, OVRA_BINARY, canDriveApp } from '../e2e/lib/webdriver';
import { report } from './lib/report';

const RUNS = 7;

function tempEnv(): { env: NodeJS.ProcessEnv; dir: string } {
  const dir = mkdtempSync(join(tmpdir(), 'ovra-bench-'));
  return {
    dir,
    env: { ...process.env, HOME: dir, XDG_DATA_HOME: join(dir, 'data'), XDG_CONFIG_HOME: join(dir, 'config'), XDG_CACHE_HOME: join(dir, 'cache'), NO_AT_BRIDGE: '1' },
  };
}

function processTree(pid: number): number[] {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    const current = all[i] as number;
    try {
      for (const task of readdirSync(`/proc/${current}/task`)) {
        const text = readFileSync(`/proc/${current}/task/${task}/children`, 'utf8').trim();
        if (text) all.push(...text.split(/\s+/).map(Number));
      }
    } catch {
      // Gone already.
    }
  }
  return all;
}

function residentMiB(pid: number): number {
  try {
    const match = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
    return match ? Number(match[1]) / 1024 : 0;
  } catch {
    return 0;
  }
}

const FIRST_PAINT = `
  const entry = await new Promise((resolve) => {
    const found = performance.getEntriesByName('first-contentful-paint')[0];
    if (found) return resolve(found);
    new PerformanceObserver((list, observer) => {
      const fcp = list.getEntriesByName('first-contentful-paint')[0];
      if (fcp) { observer.disconnect(); resolve(fcp); }
    }).observe({ type: 'paint', buffered: true });
  });
  return { at: performance.timeOrigin + entry.startTime, path: location.pathname };
`;

async function main(): Promise<void> {
  if (!canDriveApp()) throw new Error('build/ovra, WebKitWebDriver and a display are needed');
  const startMs: number[] = [];
  const hostMiB: number[] = [];
  const totalMiB: number[] = [];
  for (let run = 0; run <= RUNS; run++) {
    const { env, dir } = tempEnv();
    const requestedAt = Date.now();
    const session = await AppSession.start({ env, url: 'ovra-app://localhost/index.html' });
    try {
      const paint = await session.run<{ at: number; path: string }>(FIRST_PAINT);
      if (paint.path !== '/library') throw new Error(`landed on ${paint.path}`);
      // The first run warms the disk cache and is not recorded.
      if (run > 0) startMs.push(paint.at - requestedAt);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      if (run > 0) {
        const tree = processTree(session.appPid);
        hostMiB.push(residentMiB(session.appPid));
        totalMiB.push(tree.reduce((sum, pid) => sum + residentMiB(pid), 0));
      }
    } finally {
      await session.close();
      rmSync(dir, { recursive: true, force: true, maxRetries: 10 });
    }
  }
  report('cold_start_to_first_paint_library', startMs, 'ms', { kind: 'max', value: 800 });
  report('resident_memory_host_process', hostMiB, 'MiB');
  report('resident_memory_all_processes', totalMiB, 'MiB');
  report('executable_size', [statSync(OVRA_BINARY).size / (1024 * 1024)], 'MiB');
}

await main();
