import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { createDatabaseConnection, type DatabaseSchema } from './databaseConnection';

const schema = (version = 1): DatabaseSchema => ({
  name: 'ovra-test',
  version,
  upgrade(db) {
    if (!db.objectStoreNames.contains('items')) db.createObjectStore('items');
  },
  blocked: () => new Error('Ovra test store upgrade blocked by another tab'),
  failed: () => new Error('Ovra test store failed to open'),
});

function openRaw(factory: IDBFactory, version: number): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const request = factory.open('ovra-test', version);
    request.onupgradeneeded = () => schema().upgrade(request.result, 0);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('the raw open was blocked'));
  });
}

describe('database connection', () => {
  it('opens once, upgrades to its version and hands out the same database', async () => {
    const connection = createDatabaseConnection(new IDBFactory(), schema(2));
    const [first, second] = await Promise.all([connection.get(), connection.get()]);
    expect(first).toBe(second);
    expect(first.version).toBe(2);
    expect([...first.objectStoreNames]).toEqual(['items']);
  });

  it('fails a blocked upgrade with the schema’s message and opens afresh once the old window is gone', async () => {
    const factory = new IDBFactory();
    const old = await openRaw(factory, 1);
    const connection = createDatabaseConnection(factory, schema(2));
    await expect(connection.get()).rejects.toThrow('Ovra test store upgrade blocked by another tab');
    old.close();
    expect((await connection.get()).version).toBe(2);
  });

  it('closes for another window’s upgrade and opens again on the next use', async () => {
    const factory = new IDBFactory();
    const connection = createDatabaseConnection(factory, schema(1));
    await connection.get();
    // The newer open succeeds only because the connection let go of the database.
    (await openRaw(factory, 2)).close();
    await expect(connection.get()).rejects.toMatchObject({ name: 'VersionError' });
  });

  it('forgets a failed open, naming it when the browser gives no reason, and tries again on the next use', async () => {
    const real = new IDBFactory();
    let opens = 0;
    const factory = {
      open(name: string, version?: number) {
        opens++;
        if (opens > 1) return real.open(name, version);
        const request = { error: null } as unknown as IDBOpenDBRequest;
        queueMicrotask(() => request.onerror?.(new Event('error')));
        return request;
      },
    } as IDBFactory;
    const connection = createDatabaseConnection(factory, schema(1));
    await expect(connection.get()).rejects.toThrow('Ovra test store failed to open');
    expect((await connection.get()).version).toBe(1);
    expect(opens).toBe(2);
  });
});
