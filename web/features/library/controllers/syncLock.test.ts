import { describe, expect, it } from 'vitest';
import { createSyncLock, INTEGRATION_SYNC_LOCK, type LockRequester } from './syncLock';

function deferred() {
  let resolve!: () => void;
  const promise = new Promise<void>((r) => {
    resolve = r;
  });
  return { promise, resolve };
}

describe('withSyncLock', () => {
  it('runs tasks one at a time in call order, and a failure does not break the chain', async () => {
    const withLock = createSyncLock(() => undefined);
    const log: string[] = [];
    const slow = deferred();
    const first = withLock(async () => {
      log.push('first start');
      await slow.promise;
      log.push('first end');
      throw new Error('first failed');
    });
    const second = withLock(async () => {
      log.push('second');
      return 2;
    });
    await Promise.resolve();
    expect(log).toEqual(['first start']);
    slow.resolve();
    await expect(first).rejects.toThrow('first failed');
    expect(await second).toBe(2);
    expect(log).toEqual(['first start', 'first end', 'second']);
  });

  it('holds the named Web Lock while a task runs, where there is one', async () => {
    const held: string[] = [];
    const locks: LockRequester = {
      async request(name, callback) {
        held.push(name);
        try {
          return await callback();
        } finally {
          held.pop();
        }
      },
    };
    const withLock = createSyncLock(() => locks);
    expect(await withLock(async () => [...held])).toEqual([INTEGRATION_SYNC_LOCK]);
    expect(held).toEqual([]);
  });
});
