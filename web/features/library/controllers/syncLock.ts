// Runs the integration pass one at a time: in order within the page, and
// across pages through a Web Lock where the browser has them.

export const INTEGRATION_SYNC_LOCK = 'ovra:integration-sync';

/** The part of `navigator.locks` used here. */
export interface LockRequester {
  request(name: string, callback: () => Promise<unknown>): Promise<unknown>;
}

export type SyncLock = <T>(task: () => Promise<T>) => Promise<T>;

export function createSyncLock(locks: () => LockRequester | undefined): SyncLock {
  let tail: Promise<unknown> = Promise.resolve();
  return <T>(task: () => Promise<T>) => {
    const run = () => {
      const manager = locks();
      return (manager ? manager.request(INTEGRATION_SYNC_LOCK, task) : task()) as Promise<T>;
    };
    const result = tail.then(run);
    // A failed task is its caller's to handle; the next one still runs.
    tail = result.catch(() => undefined);
    return result;
  };
}

/** The page's lock, on `navigator.locks` when present. */
export const withSyncLock: SyncLock = createSyncLock(() =>
  typeof navigator === 'undefined' ? undefined : (navigator.locks as LockRequester | undefined),
);
