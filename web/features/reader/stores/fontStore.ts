// The reader's own fonts: the "ovra-fonts" database, one record per imported
// font file, opened lazily once per page and closed when another window
// upgrades it.
import { type CustomFont, resolveCustomFont } from '../../../core/reader/settings';

export const FONTS_DB_NAME = 'ovra-fonts';
export const FONTS_DB_VERSION = 1;
export const FONTS_STORE = 'fonts';
export const FONTS_UPGRADE_BLOCKED_MESSAGE = 'Ovra fonts database upgrade blocked by another tab';

export class FontStoreError extends Error {
  override name = 'FontStoreError';
}

export interface FontStore {
  /** Every readable font, oldest first. */
  list(): Promise<CustomFont[]>;
  put(font: CustomFont): Promise<void>;
  delete(id: string): Promise<void>;
  close(): void;
}

function openDatabase(factory: IDBFactory, onClosedByUpgrade: () => void): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let settled = false;
    const request = factory.open(FONTS_DB_NAME, FONTS_DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(FONTS_STORE)) db.createObjectStore(FONTS_STORE, { keyPath: 'id' });
    };
    request.onblocked = () => {
      settled = true;
      reject(new FontStoreError(FONTS_UPGRADE_BLOCKED_MESSAGE));
    };
    request.onerror = () => {
      if (settled) return;
      settled = true;
      reject(request.error ?? new FontStoreError('Ovra fonts database failed to open'));
    };
    request.onsuccess = () => {
      const db = request.result;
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

function request<T>(db: IDBDatabase, mode: IDBTransactionMode, make: (store: IDBObjectStore) => IDBRequest<T>) {
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction(FONTS_STORE, mode);
    const req = make(tx.objectStore(FONTS_STORE));
    tx.oncomplete = () => resolve(req.result);
    tx.onabort = () => reject(tx.error ?? new FontStoreError('Fonts transaction aborted'));
  });
}

export function createFontStore(factory: IDBFactory): FontStore {
  let pending: Promise<IDBDatabase> | null = null;
  const db = () => {
    if (!pending) {
      const opening = openDatabase(factory, () => {
        pending = null;
      });
      pending = opening;
      // A failed open is tried again on the next use.
      opening.catch(() => {
        if (pending === opening) pending = null;
      });
    }
    return pending;
  };
  return {
    async list() {
      const rows = await request(await db(), 'readonly', (store) => store.getAll());
      return rows
        .map(resolveCustomFont)
        .filter((font): font is CustomFont => font !== undefined)
        .sort((a, b) => a.createdAt - b.createdAt);
    },
    async put(font) {
      const resolved = resolveCustomFont(font);
      if (!resolved) throw new FontStoreError('Not a font record');
      await request(await db(), 'readwrite', (store) => store.put(resolved));
    },
    async delete(id) {
      await request(await db(), 'readwrite', (store) => store.delete(id));
    },
    close() {
      const current = pending;
      pending = null;
      current?.then(
        (open) => open.close(),
        () => undefined,
      );
    },
  };
}
