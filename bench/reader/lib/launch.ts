// Starts build/ovra as a user does (no automation, no driver) with files on
// its command line, and times it to the moment the window is titled by the
// book: the reader sets the title in the same render that shows the opened
// book, after the engine has laid out its first page, so what follows is
// that frame reaching the screen. The title is read from the X server, whose
// property notifications the watcher waits on without polling.
import { type ChildProcess, execFileSync, spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { OVRA_BINARY } from '../../../e2e/lib/webdriver';

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

// The app's top-level window, once the X server has it.
async function appWindow(app: ChildProcess, timeoutMs: number): Promise<string> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
    // GTK's client leader has the app's class too, and is 10 × 10.
    for (const [, id, width] of tree.matchAll(/^\s*(0x[0-9a-f]+) "[^"]*": \("ai\.ovra\.app" "[^"]*"\)\s+(\d+)x/gm)) {
      if (Number(width) > 100) return id as string;
    }
    if (app.exitCode !== null) throw new Error(`ovra exited with ${app.exitCode}`);
    if (Date.now() > deadline) throw new Error('no app window');
    await sleep(20);
  }
}

// When the window's title became `title`, in ms since the epoch.
async function titled(id: string, title: string, timeoutMs: number): Promise<number> {
  const spy = spawn('xprop', ['-spy', '-id', id, '_NET_WM_NAME'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const timer = setTimeout(() => spy.kill(), timeoutMs);
  try {
    for await (const line of createInterface({ input: spy.stdout })) {
      if (line.endsWith(`= ${JSON.stringify(title)}`)) return Date.now();
    }
    throw new Error(`the window was not titled ${title}`);
  } finally {
    clearTimeout(timer);
    spy.kill();
  }
}

export interface Launched {
  /** From the start of the process to the book open in its window. */
  ms: number;
  /** Processor time the app's processes had used by then, in ms. */
  cpuMs: number;
  app: ChildProcess;
}

export async function launchUntilReading(env: NodeJS.ProcessEnv, args: string[], title: string): Promise<Launched> {
  const started = Date.now();
  const app = spawn(OVRA_BINARY, args, { env, stdio: 'ignore' });
  try {
    const id = await appWindow(app, 30_000);
    const at = await titled(id, title, 60_000);
    const cpuMs = processTree(app.pid ?? 0).reduce((sum, pid) => sum + processorMs(pid), 0);
    return { ms: at - started, cpuMs, app };
  } catch (error) {
    await quit(app);
    throw error;
  }
}

export async function quit(app: ChildProcess): Promise<void> {
  if (app.exitCode !== null || app.signalCode !== null) return;
  const exited = new Promise((resolve) => app.once('exit', resolve));
  app.kill('SIGTERM');
  await exited;
}

/** The process and every process it started, from procfs. */
export function processTree(pid: number): number[] {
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

// Clock ticks per second of procfs's times; 100 on Linux on every architecture we build for.
const CLOCK_TICKS = 100;

/** User and system time a process has used, in ms; 0 when it is gone. */
export function processorMs(pid: number): number {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // Fields after the command name, which may hold spaces: utime and stime are the 12th and 13th.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return ((Number(fields[11]) + Number(fields[12])) * 1000) / CLOCK_TICKS;
  } catch {
    return 0;
  }
}

/** A memory figure of a process in MiB: "Rss" or "Pss" from its smaps rollup, 0 when it is gone. */
export function memoryMiB(pid: number, field: 'Rss' | 'Pss'): number {
  try {
    const match = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) / 1024 : 0;
  } catch {
    return 0;
  }
}
