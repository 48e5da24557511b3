import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { SyncRow } from '../../../core/sync';
import { type StoredVocabState, type VocabRecord, vocabRecordKey } from '../../../core/vocab';
import { type VocabStore, createVocabStore } from '../stores/vocabStore';
import { MemoryReplicaDevice, MemoryReplicaServer } from './testing/memoryReplica';
import { createVocabSyncAdapter, vocabReplicaId } from './vocabSyncAdapter';

function word(lang: string, lemmaKey: string, state: StoredVocabState = 'known'): VocabRecord {
  return {
    key: vocabRecordKey(lang, lemmaKey),
    targetLang: lang,
    lemmaKey,
    displaySurface: lemmaKey,
    state,
    createdAt: 10,
    updatedAt: 10,
  };
}

interface Device {
  store: VocabStore;
  replica: MemoryReplicaDevice;
  changes: number;
  /** One run: collect, push, pull, apply. */
  sync(): Promise<void>;
}

function device(server: MemoryReplicaServer, id: string): Device {
  const store = createVocabStore({ factory: new IDBFactory(), now: () => 77 });
  const replica = new MemoryReplicaDevice(id, server);
  const d: Device = {
    store,
    replica,
    changes: 0,
    async sync() {
      await adapter.collect();
      replica.push();
      await adapter.apply(replica.pull());
    },
  };
  const adapter = createVocabSyncAdapter({ store, replica, now: () => 77, onChanged: () => d.changes++ });
  return d;
}

const wordsOf = async (d: Device) =>
  (await d.store.loadAll()).map((r) => `${r.targetLang}:${r.lemmaKey}:${r.state}`).sort();

describe('vocabulary sync between two devices', () => {
  it('carries marks over, and a word set back to new disappears on both', async () => {
    const server = new MemoryReplicaServer();
    const a = device(server, 'dev-a');
    const b = device(server, 'dev-b');
    await a.store.putMany([word('en', 'run'), word('ja', '勉強', 'learning')]);
    await a.sync();
    await b.sync();
    expect(await wordsOf(b)).toEqual(['en:run:known', 'ja:勉強:learning']);
    expect(b.changes).toBe(1);

    // B changes a state; A receives it.
    await b.store.put({ ...word('en', 'run', 'ignored'), updatedAt: 20 });
    await b.sync();
    await a.sync();
    expect(await wordsOf(a)).toEqual(['en:run:ignored', 'ja:勉強:learning']);

    await a.store.remove(vocabRecordKey('ja', '勉強'));
    await a.sync();
    await b.sync();
    expect(await wordsOf(a)).toEqual(['en:run:ignored']);
    expect(await wordsOf(b)).toEqual(['en:run:ignored']);
    expect(await a.store.loadRemovals()).toEqual([]);
  });

  it('deletes nothing remotely for rows that are merely missing locally', async () => {
    const server = new MemoryReplicaServer();
    const a = device(server, 'dev-a');
    await a.store.putMany([word('en', 'run'), word('en', 'cat')]);
    await a.sync();

    // A device whose replica holds the rows but whose word store is empty.
    const empty = device(server, 'dev-empty');
    empty.replica.pull();
    await empty.sync();
    // And one that holds only some of them locally.
    const partial = device(server, 'dev-partial');
    partial.replica.pull();
    await partial.store.put(word('en', 'dog'));
    await partial.sync();

    expect([...server.rows.values()].filter((row) => row.deletedAt !== null)).toEqual([]);
    await a.sync();
    expect(await wordsOf(a)).toEqual(['en:cat:known', 'en:dog:known', 'en:run:known']);
  });

  it('writes a row only when a field differs', async () => {
    const server = new MemoryReplicaServer();
    const a = device(server, 'dev-a');
    await a.store.put(word('en', 'run'));
    await a.sync();
    await a.sync();
    expect(a.replica.pendingRows()).toEqual([]);
    const adapter = createVocabSyncAdapter({ store: a.store, replica: a.replica });
    await adapter.collect();
    expect(a.replica.pendingRows()).toEqual([]);
    await a.store.put({ ...word('en', 'run'), displaySurface: 'Run' });
    await adapter.collect();
    expect(a.replica.pendingRows().map((r) => r.fields.surface?.v)).toEqual(['Run']);
  });
});

describe('applying pulled vocabulary rows', () => {
  const row = async (fields: Record<string, unknown>, deleted = false): Promise<SyncRow> => ({
    kind: 'vocab',
    replicaId: await vocabReplicaId(String(fields.lang), String(fields.lemma)),
    fields: Object.fromEntries(Object.entries(fields).map(([k, v]) => [k, { v, t: '1', s: 'x' }])),
    deletedAt: deleted ? '2' : null,
    reincarnation: 0,
    updatedAt: '1',
    schemaVersion: 1,
  });

  it('resolves what it receives and skips what it cannot use, one row at a time', async () => {
    const server = new MemoryReplicaServer();
    const d = device(server, 'dev');
    const adapter = createVocabSyncAdapter({ store: d.store, replica: d.replica, now: () => 5 });
    await d.store.put(word('de', 'haus'));
    await adapter.apply([
      await row({ lang: 'EN_us', lemma: 'Run', surface: 'Run', state: 'learning', createdAt: 3 }),
      await row({ lang: 'fr', lemma: 'ca\u00ADfe\u0301', state: 'known' }),
      await row({ lang: 'x'.repeat(5000), lemma: 'long', state: 'known' }),
      await row({ lang: 'auto', lemma: 'auto', state: 'known' }),
      await row({ lang: 'en', lemma: 'new', state: 'new' }),
      await row({ lang: 'en', lemma: 7, state: 'known' }),
      await row({ lang: 'de', lemma: 'haus', state: 'known' }, true),
      { kind: 'note', replicaId: 'n', fields: {}, deletedAt: null, reincarnation: 0, updatedAt: '1', schemaVersion: 1 },
      null as unknown as SyncRow,
    ]);
    const records = await d.store.loadAll();
    expect(records.map(({ key, ...rest }) => rest).sort((x, y) => x.lemmaKey.localeCompare(y.lemmaKey))).toEqual([
      { targetLang: 'fr', lemmaKey: 'café', displaySurface: 'café', state: 'known', createdAt: 5, updatedAt: 5 },
      { targetLang: 'en', lemmaKey: 'run', displaySurface: 'Run', state: 'learning', createdAt: 3, updatedAt: 5 },
    ]);
    // A removal from another device is not this device's removal to pass on.
    expect(await d.store.loadRemovals()).toEqual([]);
  });
});
