// An in-memory stand-in for the sync engine, its local replica and the
// server, for adapter tests: writes stamp fields with HLC-shaped times from a
// shared clock, push and pull merge field by field, later write wins.

import type { SyncReplicaAccess, SyncRow } from '../../../../core/sync';

const rowKey = (row: Pick<SyncRow, 'kind' | 'replicaId'>) => `${row.kind}:${row.replicaId}`;
const later = (a: string | null, b: string | null) => (a === null ? b : b === null || a >= b ? a : b);
const copy = (row: SyncRow): SyncRow => structuredClone(row);

export function mergeRows(a: SyncRow, b: SyncRow): SyncRow {
  if (a.reincarnation !== b.reincarnation) return copy(a.reincarnation > b.reincarnation ? a : b);
  const fields = { ...a.fields };
  for (const [name, field] of Object.entries(b.fields)) {
    const mine = fields[name];
    if (!mine || field.t > mine.t) fields[name] = field;
  }
  return {
    ...a,
    fields: structuredClone(fields),
    deletedAt: later(a.deletedAt, b.deletedAt),
    updatedAt: later(a.updatedAt, b.updatedAt) ?? a.updatedAt,
    schemaVersion: Math.max(a.schemaVersion, b.schemaVersion),
  };
}

export class MemoryReplicaServer {
  readonly rows = new Map<string, SyncRow>();
  private ms = 1_700_000_000_000;

  /** A strictly increasing time shared by every device of the test. */
  hlc(device: string): string {
    this.ms += 1;
    return `${this.ms.toString(16).padStart(13, '0')}-00000000-${device}`;
  }

  push(rows: readonly SyncRow[]): void {
    for (const row of rows) {
      const stored = this.rows.get(rowKey(row));
      this.rows.set(rowKey(row), stored ? mergeRows(stored, row) : copy(row));
    }
  }

  pull(): SyncRow[] {
    return [...this.rows.values()].map(copy);
  }
}

export class MemoryReplicaDevice implements SyncReplicaAccess {
  readonly rows = new Map<string, SyncRow>();
  private readonly pending = new Map<string, SyncRow>();

  constructor(
    readonly device: string,
    private readonly server: MemoryReplicaServer,
  ) {}

  async allRows(): Promise<SyncRow[]> {
    return [...this.rows.values()].map(copy);
  }

  private stored(kind: string, replicaId: string): SyncRow {
    const existing = this.rows.get(`${kind}:${replicaId}`);
    if (existing) return copy(existing);
    const t = this.server.hlc(this.device);
    return { kind, replicaId, fields: {}, deletedAt: null, reincarnation: 0, updatedAt: t, schemaVersion: 1 };
  }

  private keep(row: SyncRow): void {
    this.rows.set(rowKey(row), row);
    this.pending.set(rowKey(row), copy(row));
  }

  async update(kind: string, replicaId: string, values: Record<string, unknown>): Promise<void> {
    const row = this.stored(kind, replicaId);
    for (const [name, v] of Object.entries(values)) {
      const t = this.server.hlc(this.device);
      row.fields[name] = { v, t, s: this.device };
      row.updatedAt = t;
    }
    this.keep(row);
  }

  async remove(kind: string, replicaId: string): Promise<void> {
    const row = this.stored(kind, replicaId);
    row.deletedAt = this.server.hlc(this.device);
    row.updatedAt = row.deletedAt;
    this.keep(row);
  }

  /** Rows this device changed and has not pushed yet. */
  pendingRows(): SyncRow[] {
    return [...this.pending.values()].map(copy);
  }

  push(): void {
    this.server.push([...this.pending.values()]);
    this.pending.clear();
  }

  /** Merges every server row into the local replica and returns the merged rows. */
  pull(): SyncRow[] {
    const merged: SyncRow[] = [];
    for (const incoming of this.server.pull()) {
      const local = this.rows.get(rowKey(incoming));
      const row = local ? mergeRows(local, incoming) : incoming;
      this.rows.set(rowKey(row), row);
      merged.push(copy(row));
    }
    return merged;
  }
}
