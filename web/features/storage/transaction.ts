// One IndexedDB transaction as a promise that settles when it is done.

/**
 * Runs `work` inside one transaction over `names`. `work` issues its requests
 * synchronously or from request callbacks, reports its result with `finish`,
 * or gives up with `fail`, which aborts the transaction so nothing it wrote
 * stays. The promise settles when the transaction completes (never earlier,
 * so a resolved write is on disk), and rejects with the failure or the
 * transaction's error when it aborts.
 */
export function runTransaction<T, Name extends string>(
  db: IDBDatabase,
  names: readonly Name[],
  mode: IDBTransactionMode,
  work: (stores: Record<Name, IDBObjectStore>, finish: (value: T) => void, fail: (error: unknown) => void) => void,
): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction([...names], mode);
    let result: { value: T } | undefined;
    let failure: { error: unknown } | undefined;
    const fail = (error: unknown) => {
      failure ??= { error };
      tx.abort();
    };
    tx.oncomplete = () => {
      if (result) resolve(result.value);
      else reject(new Error(`Transaction on ${names.join(', ')} finished without a result`));
    };
    tx.onabort = () => reject(failure ? failure.error : (tx.error ?? new Error('Transaction aborted')));
    const stores = {} as Record<Name, IDBObjectStore>;
    for (const name of names) stores[name] = tx.objectStore(name);
    try {
      work(stores, (value) => (result = { value }), fail);
    } catch (error) {
      fail(error);
    }
  });
}
