// Start of build/ovra to the start page showing in its window, the
// executable's size and the resident memory of the app's processes after
// start. The app starts as a user starts it (no automation); the clock stops
// when the window's header shows on the X screen, which is later than the
// page's own first paint: the frame still has to reach the window.
// Two figures, since the start documents carry a build-time outline of the
// frame (header, placeholders, no text) painted before the app's code loads:
// when that outline is on screen, and when the app itself has rendered. For
// the second, a fresh profile opens with the welcome dialog over the
// library, which only the app draws, and its backdrop dims the header.
// "Warm" as in the budget: the disk and graphics shader caches are kept
// between runs, while each run gets a fresh, empty profile.

import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { OVRA_BINARY } from '../e2e/lib/webdriver';
import { report } from './lib/report';
import { watchRegion } from './lib/screen';

const RUNS = 7;
const HEADER = { x: 0, y: 0, width: 400, height: 60 };
// Share of the header's pixels the welcome dialog's backdrop changes.
const DIMMED_PERCENT = 50;

function processTree(pid: number): number[] {
  const all = [pid];
  for (let i = 0; i < all.length; i++) {
    try {
      for (const task of readdirSync(`/proc/${all[i]}/task`)) {
        const text = readFileSync(`/proc/${all[i]}/task/${task}/children`, 'utf8').trim();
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

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

interface Start {
  ms: number;
  appMs: number;
  hostMiB: number;
  totalMiB: number;
}

async function startOnce(cache: string): Promise<Start> {
  const home = mkdtempSync(join(tmpdir(), 'ovra-start-'));
  const env = {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CONFIG_HOME: join(home, 'config'),
    XDG_CACHE_HOME: cache,
    // The accessibility bus is started on demand by the test session's bus;
    // on a desktop it already runs, so it is kept out of the figure.
    NO_AT_BRIDGE: '1',
  };
  const watch = await watchRegion(HEADER, 40, DIMMED_PERCENT);
  const started = Date.now();
  const app = spawn(OVRA_BINARY, [], { env, stdio: 'ignore' });
  const exited = new Promise<never>((_, reject) =>
    app.once('exit', (code) => reject(new Error(`ovra exited with ${code}`))),
  );
  const timeout = setTimeout(() => watch.stop(), 30_000);
  try {
    const ms = (await Promise.race([watch.shown, exited])) - started;
    const appMs = (await Promise.race([watch.changed, exited])) - started;
    await sleep(1500);
    const tree = processTree(app.pid ?? 0);
    return {
      ms,
      appMs,
      hostMiB: residentMiB(app.pid ?? 0),
      totalMiB: tree.reduce((sum, pid) => sum + residentMiB(pid), 0),
    };
  } finally {
    clearTimeout(timeout);
    watch.stop();
    if (app.exitCode === null) {
      app.kill('SIGTERM');
      await new Promise((resolve) => app.once('exit', resolve));
    }
    rmSync(home, { recursive: true, force: true, maxRetries: 10 });
  }
}

async function main(): Promise<void> {
  if (!process.env.DISPLAY) throw new Error('a display is needed (bench/run.sh starts Xvfb)');
  const cache = mkdtempSync(join(tmpdir(), 'ovra-start-cache-'));
  try {
    const first = await startOnce(cache);
    const runs = [];
    for (let run = 0; run < RUNS; run++) runs.push(await startOnce(cache));
    report('first_start_cold_caches', [first.ms], 'ms');
    report(
      'start_to_outline_shown_warm',
      runs.map((r) => r.ms),
      'ms',
      { kind: 'max', value: 800 },
    );
    report(
      'start_to_app_rendered_warm',
      runs.map((r) => r.appMs),
      'ms',
    );
    report(
      'resident_memory_host_process',
      runs.map((r) => r.hostMiB),
      'MiB',
    );
    report(
      'resident_memory_all_processes',
      runs.map((r) => r.totalMiB),
      'MiB',
    );
    report('executable_size', [statSync(OVRA_BINARY).size / (1024 * 1024)], 'MiB');
  } finally {
    rmSync(cache, { recursive: true, force: true, maxRetries: 10 });
  }
}

await main();
