// Merging two versions of one row, field by field, the way the service does:
// a higher generation replaces the row wholesale; within a generation each
// field keeps its latest write and the later tombstone stands.

import { maxHLC } from './hlc';
import { rowCursor, type SyncField, type SyncRow } from './row';

export interface SyncConflict {
  kind: string;
  replicaId: string;
  field: string;
  /** The losing write. */
  value: unknown;
  t: string;
  s: string;
}

export interface MergeResult {
  row: SyncRow;
  conflicts: SyncConflict[];
}

export class MergeRowError extends Error {
  override name = 'MergeRowError';
}

/**
 * Whether write b beats write a. Later time wins. Canonical times carry the
 * writer's id, so equal times are the same write; should a malformed peer
 * send two different writes under one time, the writer id and then the value
 * decide, so every replica still picks the same one whatever the order.
 */
function wins(b: SyncField, a: SyncField): boolean {
  if (b.t !== a.t) return b.t > a.t;
  if (b.s !== a.s) return b.s > a.s;
  return JSON.stringify(b.v) > JSON.stringify(a.v);
}

function sameValue(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

export function mergeRow(a: SyncRow, b: SyncRow, conflictFields: readonly string[] = []): MergeResult {
  if (a.kind !== b.kind || a.replicaId !== b.replicaId) {
    throw new MergeRowError('mergeRow: rows must share kind + replicaId');
  }
  if (a.reincarnation !== b.reincarnation) {
    return { row: a.reincarnation > b.reincarnation ? a : b, conflicts: [] };
  }
  const fields: Record<string, SyncField> = { ...a.fields };
  const conflicts: SyncConflict[] = [];
  for (const [name, theirs] of Object.entries(b.fields)) {
    const mine = fields[name];
    if (!mine) {
      fields[name] = theirs;
      continue;
    }
    const theirsWin = wins(theirs, mine);
    if (conflictFields.includes(name) && !sameValue(mine.v, theirs.v)) {
      const loser = theirsWin ? mine : theirs;
      conflicts.push({ kind: a.kind, replicaId: a.replicaId, field: name, value: loser.v, t: loser.t, s: loser.s });
    }
    if (theirsWin) fields[name] = theirs;
  }
  const deletedAt = maxHLC(a.deletedAt, b.deletedAt);
  const cursor = rowCursor(fields, deletedAt ?? '');
  return {
    row: {
      kind: a.kind,
      replicaId: a.replicaId,
      fields,
      deletedAt,
      reincarnation: a.reincarnation,
      updatedAt: cursor === '' ? (maxHLC(a.updatedAt, b.updatedAt) ?? a.updatedAt) : cursor,
      schemaVersion: Math.max(a.schemaVersion, b.schemaVersion),
    },
    conflicts,
  };
}

/**
 * The row to keep when a row arrives from the service, by pull or as the
 * service's answer to a push: merged with the local row, never written over
 * it, so a local write made while the push was in flight survives.
 */
export function mergeIncoming(local: SyncRow | undefined, incoming: SyncRow): SyncRow {
  return local ? mergeRow(local, incoming).row : incoming;
}
