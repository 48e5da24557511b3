// One IndexedDB database of a feature, opened lazily once and kept. The
// connection closes itself when another window asks for a newer version, so
// that window's upgrade is not held up, and the next use opens afresh; a
// failed or blocked open is forgotten the same way.

export interface DatabaseSchema {
  name: string;
  version: number;
  /** Creates what the stored version lacks; runs inside the upgrade transaction. */
  upgrade(db: IDBDatabase, oldVersion: number): void;
  /** The error for an upgrade that an older connection in another window holds up; it names the store. */
  blocked(): Error;
  /** The error for an open that failed without saying why. */
  failed(): Error;
}

export interface DatabaseConnection {
  /** The open database, opening it on first use. */
  get(): Promise<IDBDatabase>;
  close(): void;
}

function openDatabase(factory: IDBFactory, schema: DatabaseSchema, onClosedByUpgrade: () => void) {
  return new Promise<IDBDatabase>((resolve, reject) => {
    let settled = false;
    const request = factory.open(schema.name, schema.version);
    request.onupgradeneeded = (event) => schema.upgrade(request.result, event.oldVersion);
    request.onblocked = () => {
      settled = true;
      reject(schema.blocked());
    };
    request.onerror = () => {
      if (settled) return;
      settled = true;
      reject(request.error ?? schema.failed());
    };
    request.onsuccess = () => {
      const db = request.result;
      // The caller already gave up on a blocked open; do not keep a stray connection.
      if (settled) {
        db.close();
        return;
      }
      settled = true;
      db.onversionchange = () => {
        db.close();
        onClosedByUpgrade();
      };
      resolve(db);
    };
  });
}

export function createDatabaseConnection(factory: IDBFactory, schema: DatabaseSchema): DatabaseConnection {
  let pending: Promise<IDBDatabase> | null = null;
  return {
    get() {
      if (!pending) {
        const opening = openDatabase(factory, schema, () => {
          if (pending === opening) pending = null;
        });
        pending = opening;
        // A failed open is tried again on the next use.
        opening.catch(() => {
          if (pending === opening) pending = null;
        });
      }
      return pending;
    },
    close() {
      const current = pending;
      pending = null;
      current?.then(
        (db) => db.close(),
        () => undefined,
      );
    },
  };
}
