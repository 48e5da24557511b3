// Asking several dictionaries about one word at once. Each dictionary tries
// the word's candidate forms in order and stops at the first that answers;
// online dictionaries see only the surface form, one request per lookup.
// The candidate forms come from the language layer and are passed in.

import { type DictionaryKind, type DictionaryRecord, orderedEnabled } from './catalog';

export interface DictionarySense {
  definition: string;
  examples?: string[];
}

export interface DictionaryEntry {
  word: string;
  phonetic?: string;
  partOfSpeech?: string;
  senses?: DictionarySense[];
  text?: string;
  html?: string;
  attribution?: { name: string; url?: string; licenseUrl?: string };
}

export interface DictionaryProvider {
  /** The id of the dictionary record it answers for. */
  id: string;
  lookup(word: string): Promise<DictionaryEntry[]>;
}

export interface LookupSection {
  dictionaryId: string;
  dictionaryName: string;
  kind: DictionaryKind;
  entries: DictionaryEntry[];
}

export interface AggregateLookupOptions {
  dictionaries: readonly DictionaryRecord[];
  /** Ask only the first N dictionaries. */
  limit?: number;
  /** Kinds asked for the first candidate only. */
  surfaceOnlyKinds?: readonly DictionaryKind[];
}

export const DEFAULT_SURFACE_ONLY_KINDS: readonly DictionaryKind[] = ['web', 'dict'];

const entryIdentity = (entry: DictionaryEntry): string =>
  JSON.stringify([
    entry.word ?? '',
    entry.phonetic ?? '',
    entry.partOfSpeech ?? '',
    entry.text ?? '',
    entry.html ?? '',
    entry.senses ?? null,
  ]);

/** Drops entries that repeat an earlier one in every field shown; the first is kept. */
export function dedupeEntries(entries: readonly DictionaryEntry[]): DictionaryEntry[] {
  const seen = new Set<string>();
  return entries.filter((entry) => {
    const identity = entryIdentity(entry);
    if (seen.has(identity)) return false;
    seen.add(identity);
    return true;
  });
}

async function askOne(provider: DictionaryProvider, candidates: readonly string[]): Promise<DictionaryEntry[]> {
  for (const candidate of candidates) {
    let entries: DictionaryEntry[];
    try {
      entries = dedupeEntries(await provider.lookup(candidate));
    } catch {
      // A dictionary that cannot answer this form may still answer the next.
      continue;
    }
    if (entries.length > 0) return entries;
  }
  return [];
}

export async function aggregateLookupMulti(
  candidates: readonly string[],
  providers: readonly DictionaryProvider[],
  options: AggregateLookupOptions,
): Promise<LookupSection[]> {
  const words = [...new Set(candidates.map((c) => c.trim()).filter((c) => c !== ''))];
  if (words.length === 0) return [];
  const byId = new Map(providers.map((provider) => [provider.id, provider]));
  let dictionaries = orderedEnabled(options.dictionaries).filter((record) => byId.has(record.id));
  if (options.limit !== undefined) dictionaries = dictionaries.slice(0, Math.max(0, options.limit));
  const surfaceOnly = new Set(options.surfaceOnlyKinds ?? DEFAULT_SURFACE_ONLY_KINDS);
  const answers = await Promise.all(
    dictionaries.map((record) =>
      askOne(byId.get(record.id) as DictionaryProvider, surfaceOnly.has(record.kind) ? words.slice(0, 1) : words),
    ),
  );
  return dictionaries.flatMap((record, i) => {
    const entries = answers[i] ?? [];
    return entries.length > 0
      ? [{ dictionaryId: record.id, dictionaryName: record.name, kind: record.kind, entries }]
      : [];
  });
}

/** A provider over a dictionary file, opened on its first lookup and kept open. */
export function lazyProvider(
  id: string,
  open: () => Promise<(word: string) => Promise<DictionaryEntry[]>>,
): DictionaryProvider {
  let opened: Promise<(word: string) => Promise<DictionaryEntry[]>> | undefined;
  return {
    id,
    async lookup(word) {
      opened ??= open();
      return (await opened)(word);
    },
  };
}
