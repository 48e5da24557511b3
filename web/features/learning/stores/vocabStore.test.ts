import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { type StoredVocabState, type VocabRecord, vocabRecordKey } from '../../../core/vocab';
import { VOCAB_DB_NAME, WORDS_STORE, createVocabStore } from './vocabStore';

function word(lang: string, lemmaKey: string, state: StoredVocabState = 'known', at = 10): VocabRecord {
  return {
    key: vocabRecordKey(lang, lemmaKey),
    targetLang: lang,
    lemmaKey,
    displaySurface: lemmaKey,
    state,
    createdAt: at,
    updatedAt: at,
  };
}

const keysOf = (records: VocabRecord[]) => records.map((r) => r.key).sort();

describe('createVocabStore', () => {
  it('loads by exact language and writes a batch in one transaction', async () => {
    const store = createVocabStore({ factory: new IDBFactory(), now: () => 99 });
    await store.putMany([word('en', 'run'), word('zh-CN', '读书'), word('zh-TW', '讀書'), word('en', 'cat')]);
    expect(keysOf(await store.loadByLang('en'))).toEqual(keysOf([word('en', 'cat'), word('en', 'run')]));
    expect(keysOf(await store.loadByLang('zh-TW'))).toEqual([vocabRecordKey('zh-TW', '讀書')]);
    expect(await store.loadByLang('zh')).toEqual([]);
    expect(await store.loadAll()).toHaveLength(4);

    // One bad record aborts the whole batch: nothing of it is stored.
    const broken = { ...word('en', 'dog'), key: undefined } as unknown as VocabRecord;
    await expect(store.putMany([word('en', 'bird'), broken])).rejects.toThrow();
    expect(keysOf(await store.loadByLang('en'))).toEqual(keysOf([word('en', 'cat'), word('en', 'run')]));
  });

  it('remembers words set back to new until sync clears them, and forgets them when marked again', async () => {
    const store = createVocabStore({ factory: new IDBFactory(), now: () => 500 });
    await store.putMany([word('en', 'run'), word('en', 'cat')]);
    await store.remove(vocabRecordKey('en', 'run'));
    await store.remove(vocabRecordKey('en', 'never-stored'));
    expect(keysOf(await store.loadAll())).toEqual([vocabRecordKey('en', 'cat')]);
    expect(await store.loadRemovals()).toEqual([
      { key: vocabRecordKey('en', 'run'), targetLang: 'en', lemmaKey: 'run', removedAt: 500 },
    ]);

    // A removal that came from another device leaves no trace.
    await store.removeMany([vocabRecordKey('en', 'cat')]);
    expect(await store.loadRemovals()).toHaveLength(1);

    await store.put(word('en', 'run', 'learning'));
    expect(await store.loadRemovals()).toEqual([]);
    await store.remove(vocabRecordKey('en', 'run'));
    await store.clearRemovals([vocabRecordKey('en', 'run')]);
    expect(await store.loadRemovals()).toEqual([]);
  });

  it('leaves out stored records that do not resolve', async () => {
    const factory = new IDBFactory();
    const store = createVocabStore({ factory, now: () => 1 });
    await store.put(word('en', 'fine'));
    store.close();
    const db = await new Promise<IDBDatabase>((resolve) => {
      const request = factory.open(VOCAB_DB_NAME);
      request.onsuccess = () => resolve(request.result);
    });
    await new Promise<void>((resolve) => {
      const tx = db.transaction(WORDS_STORE, 'readwrite');
      const words = tx.objectStore(WORDS_STORE);
      words.put({ ...word('en', 'new-state'), state: 'new' });
      words.put({ ...word('en', 'moved'), key: vocabRecordKey('de', 'moved') });
      words.put({ key: 'junk', targetLang: 'en' });
      tx.oncomplete = () => resolve();
    });
    db.close();
    const reopened = createVocabStore({ factory, now: () => 1 });
    expect(keysOf(await reopened.loadByLang('en'))).toEqual([vocabRecordKey('en', 'fine')]);
  });

  it('closes for another window’s deletion or upgrade and reopens on the next call', async () => {
    const factory = new IDBFactory();
    const store = createVocabStore({ factory });
    await store.put(word('en', 'run'));
    // Deleting waits for every open connection: it completes only because the store closed its own.
    await new Promise<void>((resolve, reject) => {
      const request = factory.deleteDatabase(VOCAB_DB_NAME);
      request.onsuccess = () => resolve();
      request.onerror = () => reject(request.error);
    });
    expect(await store.loadAll()).toEqual([]);
    await store.put(word('en', 'cat'));
    expect(keysOf(await store.loadAll())).toEqual([vocabRecordKey('en', 'cat')]);
  });
});
