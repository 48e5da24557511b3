// The reader's own fonts: the "ovra-fonts" database, one record per imported
// font file, opened lazily once per page and closed when another window
// upgrades it.
import { type CustomFont, resolveCustomFont } from '../../../core/reader/settings';
import { createDatabaseConnection } from '../../storage';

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

function request<T>(db: IDBDatabase, mode: IDBTransactionMode, make: (store: IDBObjectStore) => IDBRequest<T>) {
  return new Promise<T>((resolve, reject) => {
    const tx = db.transaction(FONTS_STORE, mode);
    const req = make(tx.objectStore(FONTS_STORE));
    tx.oncomplete = () => resolve(req.result);
    tx.onabort = () => reject(tx.error ?? new FontStoreError('Fonts transaction aborted'));
  });
}

export function createFontStore(factory: IDBFactory): FontStore {
  const connection = createDatabaseConnection(factory, {
    name: FONTS_DB_NAME,
    version: FONTS_DB_VERSION,
    upgrade(db) {
      if (!db.objectStoreNames.contains(FONTS_STORE)) db.createObjectStore(FONTS_STORE, { keyPath: 'id' });
    },
    blocked: () => new FontStoreError(FONTS_UPGRADE_BLOCKED_MESSAGE),
    failed: () => new FontStoreError('Ovra fonts database failed to open'),
  });
  const db = () => connection.get();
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
      connection.close();
    },
  };
}
