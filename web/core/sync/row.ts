// The replicated row as adapters see it: fields stamped with hybrid logical
// clock times, a tombstone, and the generation that replaces a row wholesale.

import { maxHLC } from './hlc';

export interface SyncField {
  v: unknown;
  /** HLC time of the write; HLC texts order as plain strings. */
  t: string;
  /** Device id of the writer. */
  s: string;
}

export interface SyncRow {
  kind: string;
  replicaId: string;
  fields: Record<string, SyncField>;
  deletedAt: string | null;
  reincarnation: number;
  updatedAt: string;
  schemaVersion: number;
}

/** Deleted while no field was written after the tombstone; a later write brings the row back. */
export function isRowDeleted(row: SyncRow): boolean {
  const { deletedAt } = row;
  if (deletedAt === null) return false;
  return Object.values(row.fields).every((field) => field.t <= deletedAt);
}

export function emptyRow(kind: string, replicaId: string, time: string, schemaVersion = 1): SyncRow {
  return { kind, replicaId, fields: {}, deletedAt: null, reincarnation: 0, updatedAt: time, schemaVersion };
}

export function setField(row: SyncRow, name: string, value: unknown, time: string, device: string): SyncRow {
  return {
    ...row,
    fields: { ...row.fields, [name]: { v: value, t: time, s: device } },
    updatedAt: maxHLC(row.updatedAt, time) ?? time,
  };
}

export function tombstone(row: SyncRow, time: string): SyncRow {
  return { ...row, deletedAt: time, updatedAt: maxHLC(row.updatedAt, time) ?? time };
}

/** A new generation: replaces the row wholesale on every replica, whatever its fields' times. */
export function reincarnate(row: SyncRow, time: string): SyncRow {
  return { ...row, fields: {}, deletedAt: null, reincarnation: row.reincarnation + 1, updatedAt: time };
}

/** The latest of start and every field's time. */
export function rowCursor(fields: Record<string, SyncField>, start: string): string {
  let latest = start;
  for (const field of Object.values(fields)) if (field.t > latest) latest = field.t;
  return latest;
}

/** What an adapter needs from a sync run: the local replica's rows, and writes through the engine. */
export interface SyncReplicaAccess {
  allRows(): Promise<SyncRow[]>;
  update(kind: string, replicaId: string, values: Record<string, unknown>): Promise<void>;
  remove(kind: string, replicaId: string): Promise<void>;
}

/** One kind's bridge between a feature store and the replica. */
export interface SyncAdapter {
  /** Copies local changes into rows. */
  collect(): Promise<void>;
  /** Copies merged rows back into the local store; never throws. */
  apply(rows: readonly SyncRow[]): Promise<void>;
}

/** Lower-case hex SHA-256 of the parts joined by NUL: the replica id of derived kinds. */
export async function hashReplicaId(parts: readonly string[]): Promise<string> {
  const bytes = new TextEncoder().encode(parts.join('\u0000'));
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  let hex = '';
  for (const byte of digest) hex += byte.toString(16).padStart(2, '0');
  return hex;
}
