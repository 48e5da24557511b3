// The dictionary catalogue: one ordered list of the online dictionary and the
// dictionaries imported as files. Records read from storage or from another
// device pass through `resolveDictionaryRecord` before use.

export const DICTIONARY_KINDS = ['builtin', 'stardict', 'mdict', 'dict', 'slob', 'web', 'learner'] as const;
export type DictionaryKind = (typeof DICTIONARY_KINDS)[number];

export const FREE_DICTIONARY_ID = 'free-dictionary';

export interface StarDictFileSet {
  ifo: Blob;
  idx: Blob;
  dict: Blob;
  syn?: Blob;
}

export interface MDictFileSet {
  mdx: Blob;
  mdd?: Blob;
}

export type DictionaryBlobRole = 'ifo' | 'idx' | 'dict' | 'syn' | 'mdx' | 'mdd';

export interface DictionaryRecord {
  id: string;
  kind: DictionaryKind;
  name: string;
  enabled: boolean;
  order: number;
  lang?: string;
  files?: StarDictFileSet;
  mdict?: MDictFileSet;
  blobHashes?: Partial<Record<DictionaryBlobRole, string>>;
}

export const DEFAULT_CATALOG: readonly DictionaryRecord[] = [
  { id: FREE_DICTIONARY_ID, kind: 'web', name: 'Free Dictionary', enabled: true, order: 0 },
];

const BLOB_ROLES: readonly DictionaryBlobRole[] = ['ifo', 'idx', 'dict', 'syn', 'mdx', 'mdd'];
const MAX_NAME_LENGTH = 500;

export function isDictionaryKind(value: unknown): value is DictionaryKind {
  return typeof value === 'string' && (DICTIONARY_KINDS as readonly string[]).includes(value);
}

const isBlob = (value: unknown): value is Blob => typeof Blob !== 'undefined' && value instanceof Blob;

function resolveFileSet<K extends string>(value: unknown, required: readonly K[], optional: readonly K[]) {
  if (typeof value !== 'object' || value === null) return undefined;
  const source = value as Record<string, unknown>;
  const out: Partial<Record<K, Blob>> = {};
  for (const role of required) {
    const blob = source[role];
    if (!isBlob(blob)) return undefined;
    out[role] = blob;
  }
  for (const role of optional) {
    const blob = source[role];
    if (isBlob(blob)) out[role] = blob;
  }
  return out as Record<K, Blob>;
}

/** A stored or received record made safe to use, or undefined when it has no identity. */
export function resolveDictionaryRecord(value: unknown): DictionaryRecord | undefined {
  if (typeof value !== 'object' || value === null) return undefined;
  const raw = value as Record<string, unknown>;
  if (typeof raw.id !== 'string' || raw.id === '' || !isDictionaryKind(raw.kind)) return undefined;
  const record: DictionaryRecord = {
    id: raw.id,
    kind: raw.kind,
    name: typeof raw.name === 'string' ? raw.name.slice(0, MAX_NAME_LENGTH) : '',
    enabled: raw.enabled !== false,
    order: typeof raw.order === 'number' && Number.isFinite(raw.order) ? raw.order : 0,
  };
  if (typeof raw.lang === 'string' && raw.lang) record.lang = raw.lang;
  const files = resolveFileSet(raw.files, ['ifo', 'idx', 'dict'] as const, ['syn'] as const);
  if (files) record.files = files;
  const mdict = resolveFileSet(raw.mdict, ['mdx'] as const, ['mdd'] as const);
  if (mdict) record.mdict = mdict;
  if (typeof raw.blobHashes === 'object' && raw.blobHashes !== null) {
    const hashes: Partial<Record<DictionaryBlobRole, string>> = {};
    for (const role of BLOB_ROLES) {
      const hash = (raw.blobHashes as Record<string, unknown>)[role];
      if (typeof hash === 'string' && /^[0-9a-f]{64}$/.test(hash)) hashes[role] = hash;
    }
    if (Object.keys(hashes).length > 0) record.blobHashes = hashes;
  }
  return record;
}

/** By position, then by name as people read it. */
export function sortDictionaries(records: readonly DictionaryRecord[]): DictionaryRecord[] {
  return [...records].sort((a, b) => a.order - b.order || a.name.localeCompare(b.name));
}

export function orderedEnabled(records: readonly DictionaryRecord[]): DictionaryRecord[] {
  return sortDictionaries(records.filter((record) => record.enabled));
}

/** Imports go last: one above the highest position, 0 for the first. */
export function nextDictionaryOrder(records: readonly DictionaryRecord[]): number {
  return records.length === 0 ? 0 : Math.max(...records.map((record) => record.order)) + 1;
}

/** Known on this device only by the hashes another device stored. */
export function isAwaitingFiles(record: DictionaryRecord): boolean {
  return !record.files && !record.mdict && record.blobHashes !== undefined && record.kind !== 'web';
}
