// Word states across devices (kind "vocab"). Collect writes a row for every
// record that differs from its row, and tombstones only the words the user
// set back to "new" on this device: a row that is merely missing locally (a
// fresh device, a store that failed to load, a pull not yet applied) is never
// taken for a deletion.

import {
  type SyncAdapter,
  type SyncReplicaAccess,
  type SyncRow,
  hashReplicaId,
  isRowDeleted,
} from '../../../core/sync';
import { type VocabRecord, resolveVocabRecord } from '../../../core/vocab';
import type { VocabStore } from '../stores/vocabStore';

export const VOCAB_SYNC_KIND = 'vocab';

export interface VocabSyncAdapterOptions {
  store: VocabStore;
  replica: SyncReplicaAccess;
  now?: () => number;
  /** Called after applied rows changed the store, so open readers reload. */
  onChanged?: () => void;
}

export function vocabReplicaId(lang: string, lemmaKey: string): Promise<string> {
  return hashReplicaId([VOCAB_SYNC_KIND, lang, lemmaKey]);
}

function rowFields(record: VocabRecord): Record<string, unknown> {
  return {
    lang: record.targetLang,
    lemma: record.lemmaKey,
    surface: record.displaySurface,
    state: record.state,
    createdAt: record.createdAt,
  };
}

function differs(row: SyncRow, fields: Record<string, unknown>): boolean {
  return Object.entries(fields).some(([name, value]) => JSON.stringify(row.fields[name]?.v) !== JSON.stringify(value));
}

export function createVocabSyncAdapter(options: VocabSyncAdapterOptions): SyncAdapter {
  const { store, replica } = options;
  const now = options.now ?? Date.now;

  async function vocabRows(): Promise<Map<string, SyncRow>> {
    const rows = new Map<string, SyncRow>();
    for (const row of await replica.allRows()) if (row.kind === VOCAB_SYNC_KIND) rows.set(row.replicaId, row);
    return rows;
  }

  return {
    async collect() {
      const [records, removals, rows] = await Promise.all([store.loadAll(), store.loadRemovals(), vocabRows()]);
      for (const record of records) {
        const id = await vocabReplicaId(record.targetLang, record.lemmaKey);
        const row = rows.get(id);
        const fields = rowFields(record);
        if (!row || isRowDeleted(row) || differs(row, fields)) await replica.update(VOCAB_SYNC_KIND, id, fields);
      }
      const local = new Set(records.map((r) => r.key));
      for (const removal of removals) {
        if (local.has(removal.key)) continue;
        const row = rows.get(await vocabReplicaId(removal.targetLang, removal.lemmaKey));
        if (row && !isRowDeleted(row)) await replica.remove(VOCAB_SYNC_KIND, row.replicaId);
      }
      await store.clearRemovals(removals.map((r) => r.key));
    },

    async apply(rows) {
      const writes: VocabRecord[] = [];
      const deletions: string[] = [];
      const at = now();
      for (const row of rows) {
        if (row?.kind !== VOCAB_SYNC_KIND) continue;
        const value = (name: string) => row.fields?.[name]?.v;
        const record = resolveVocabRecord(
          {
            targetLang: value('lang'),
            lemmaKey: value('lemma'),
            displaySurface: value('surface'),
            state: value('state'),
            createdAt: value('createdAt'),
            updatedAt: at,
          },
          at,
        );
        if (!record) continue;
        if (isRowDeleted(row)) deletions.push(record.key);
        else writes.push(record);
      }
      let changed = false;
      try {
        await store.removeMany(deletions);
        changed ||= deletions.length > 0;
      } catch {
        // A failed store keeps what it had; the next run applies again.
      }
      try {
        await store.putMany(writes);
        changed ||= writes.length > 0;
      } catch {
        // One bad record must not cost the others: write them one by one.
        for (const record of writes) {
          try {
            await store.put(record);
            changed = true;
          } catch {
            // Skipped; the row stays in the replica for the next run.
          }
        }
      }
      if (changed) options.onChanged?.();
    },
  };
}
