import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { CustomFont } from '../../../core/reader/settings';
import { dataUrlToBlob, FontImportError, fileToDataUrl, fontRecordFromFile } from './fontFiles';
import { createFontStore, FONTS_DB_NAME, FONTS_STORE } from './fontStore';

const font = (id: string, createdAt: number, extra: Partial<CustomFont> = {}): CustomFont => ({
  id,
  family: id.toUpperCase(),
  dataUrl: 'data:font/ttf;base64,AAEC',
  format: 'truetype',
  createdAt,
  ...extra,
});

/** Writes rows the way an older version or a damaged sync might have left them. */
async function putRaw(factory: IDBFactory, rows: unknown[]) {
  const store = createFontStore(factory);
  await store.list(); // creates the database
  store.close();
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const open = factory.open(FONTS_DB_NAME);
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction(FONTS_STORE, 'readwrite');
    for (const row of rows) tx.objectStore(FONTS_STORE).put(row);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  db.close();
}

describe('font store', () => {
  it('lists fonts oldest first and deletes by id', async () => {
    const store = createFontStore(new IDBFactory());
    await store.put(font('b', 200));
    await store.put(font('a', 100));
    await store.put(font('c', 300, { contentHash: 'f'.repeat(64) }));
    expect((await store.list()).map((f) => f.id)).toEqual(['a', 'b', 'c']);
    expect((await store.list())[2]?.contentHash).toBe('f'.repeat(64));
    await store.delete('b');
    expect((await store.list()).map((f) => f.id)).toEqual(['a', 'c']);
  });

  it('reads stored rows through the font rules', async () => {
    const factory = new IDBFactory();
    await putRaw(factory, [
      font('quoted', 1, { family: 'A"; } body { x' }),
      font('remote', 2, { dataUrl: 'https://tracker.example/f.ttf' }),
      font('hash', 3, { contentHash: 'not a hash' }),
      { id: 'format', family: 'F', dataUrl: '', format: 'svg', createdAt: 4 },
      { id: 5, family: 'F', format: 'woff' },
    ]);
    const listed = await createFontStore(factory).list();
    expect(listed.map((f) => [f.id, f.family, f.dataUrl, f.contentHash])).toEqual([
      ['quoted', 'A body x', 'data:font/ttf;base64,AAEC', undefined],
      ['remote', 'REMOTE', '', undefined],
      ['hash', 'HASH', 'data:font/ttf;base64,AAEC', undefined],
    ]);
  });
});

describe('font files', () => {
  it.each<[string, number, string | null]>([
    ['Literata.TTF', 3, null],
    ['notes.txt', 3, 'unsupportedFormat'],
    ['font', 3, 'unsupportedFormat'],
    ['huge.woff2', 31 * 1024 * 1024, 'tooLarge'],
  ])('importing %s (%d bytes) fails with %s', async (name, size, failure) => {
    const file = new File([new Uint8Array(size)], name, { type: 'font/ttf' });
    const result = fontRecordFromFile(file, 1234);
    if (failure) {
      await expect(result).rejects.toBeInstanceOf(FontImportError);
      await expect(result).rejects.toMatchObject({ code: failure });
    } else {
      expect(await result).toMatchObject({ family: 'Literata', format: 'truetype', createdAt: 1234 });
    }
  });

  it('keeps the bytes through a data URL and back', async () => {
    const bytes = Uint8Array.from({ length: 40_000 }, (_, i) => (i * 7) % 256);
    const dataUrl = await fileToDataUrl(new Blob([bytes], { type: 'font/woff2' }));
    expect(dataUrl.startsWith('data:font/woff2;base64,')).toBe(true);
    const blob = dataUrlToBlob(dataUrl);
    expect(blob?.type).toBe('font/woff2');
    expect(Buffer.from(await (blob as Blob).arrayBuffer()).equals(Buffer.from(bytes))).toBe(true);
    expect(dataUrlToBlob('data:font/ttf,plain')).toBeUndefined();
    expect(dataUrlToBlob('data:font/ttf;base64,%%%')).toBeUndefined();
  });
});
