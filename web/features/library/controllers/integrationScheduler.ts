// Pushes library changes to the user's external services: a burst of changes
// becomes one pass a few seconds after the last of them, and passes keep a
// minimum distance so a busy session does not hammer the services.
import { withSyncLock } from './syncLock';

export const INTEGRATION_DEBOUNCE_MS = 5_000;
export const INTEGRATION_MIN_INTERVAL_MS = 60_000;
/** The longest wait a timer is ever set for: the interval plus the debounce. */
export const INTEGRATION_MAX_DELAY_MS = 65_000;

export interface IntegrationScheduler {
  /** Records a change; a pass follows when the timing allows. */
  notify(): void;
  dispose(): void;
}

export interface IntegrationSchedulerOptions {
  /** The pass; its failures are swallowed here. */
  runPass: () => Promise<void>;
  now?: () => number;
}

export function createIntegrationScheduler(options: IntegrationSchedulerOptions): IntegrationScheduler {
  const now = options.now ?? (() => Date.now());
  let lastNotifiedAt = Number.NEGATIVE_INFINITY;
  let lastRunEndedAt = Number.NEGATIVE_INFINITY;
  let running = false;
  let wanted = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let disposed = false;

  function schedule(): void {
    if (timer !== undefined) clearTimeout(timer);
    const due = Math.max(lastNotifiedAt + INTEGRATION_DEBOUNCE_MS, lastRunEndedAt + INTEGRATION_MIN_INTERVAL_MS);
    const delay = Math.min(INTEGRATION_MAX_DELAY_MS, Math.max(0, due - now()));
    timer = setTimeout(fire, delay);
  }

  async function fire(): Promise<void> {
    timer = undefined;
    if (running || disposed) return;
    wanted = false;
    running = true;
    try {
      await options.runPass();
    } catch {
      // Background work: a failed pass contributes nothing and the next change tries again.
    } finally {
      running = false;
      lastRunEndedAt = now();
      if (wanted && !disposed) schedule();
    }
  }

  return {
    notify() {
      if (disposed) return;
      lastNotifiedAt = now();
      if (running) wanted = true;
      else schedule();
    },
    dispose() {
      disposed = true;
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}

/** One service's share of the pass; it decides itself whether it is enabled. */
export type IntegrationStep = () => Promise<unknown>;

let steps: readonly IntegrationStep[] = [];

/** Sets the services the page's pass runs, in order. */
export function setIntegrationSteps(next: readonly IntegrationStep[]): void {
  steps = next;
}

/** Runs each step under the sync lock; one failing step does not stop the next. */
export function runIntegrationPass(passSteps: readonly IntegrationStep[] = steps): Promise<void> {
  return withSyncLock(async () => {
    for (const step of passSteps) {
      try {
        await step();
      } catch {
        // Swallowed service by service; each service records its own outcome.
      }
    }
  });
}

let pageScheduler: IntegrationScheduler | undefined;

/** The page's scheduler, created on first use and kept for the life of the page. */
export function getIntegrationScheduler(): IntegrationScheduler {
  pageScheduler ??= createIntegrationScheduler({ runPass: () => runIntegrationPass() });
  return pageScheduler;
}
