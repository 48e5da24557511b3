// Importing several picked or dropped files, one after another, with progress
// and a summary of what was new, what the library already had and what failed.
import type { MessageKey } from '../../../i18n';
import type { ImportResult } from '../import/importBookFile';

export type ImportOne = (file: File) => Promise<ImportResult>;

export interface ImportProgress {
  done: number;
  total: number;
  /** The file being imported now. */
  name: string;
}

export interface ImportFailure {
  name: string;
  errorKey?: MessageKey;
  message?: string;
}

export interface ImportSummary {
  /** Hashes of books that are new to the library, in file order. */
  added: string[];
  /** Names of files whose book the library already held. */
  existing: string[];
  failed: ImportFailure[];
  /** The book of a one-file import, for opening it. */
  single?: { hash: string; audio: boolean };
}

/** More than anyone drops at once; the rest of a larger drop is left out. */
export const MAX_IMPORT_FILES = 500;

/**
 * Imports each file in turn; one failure does not stop the rest. A book whose
 * hash was in `knownHashes`, or came in earlier in the same batch, was already
 * in the library.
 */
export async function importFiles(
  files: readonly File[],
  importOne: ImportOne,
  options: { knownHashes: ReadonlySet<string>; onProgress?: (progress: ImportProgress) => void },
): Promise<ImportSummary> {
  const batch = files.slice(0, MAX_IMPORT_FILES);
  const known = new Set(options.knownHashes);
  const summary: ImportSummary = { added: [], existing: [], failed: [] };
  const successes: { hash: string; audio: boolean }[] = [];
  for (const [index, file] of batch.entries()) {
    options.onProgress?.({ done: index, total: batch.length, name: file.name });
    let result: ImportResult;
    try {
      result = await importOne(file);
    } catch (error) {
      result = { ok: false, message: error instanceof Error ? error.message : String(error) };
    }
    if (!result.ok) {
      summary.failed.push(
        'errorKey' in result
          ? { name: file.name, errorKey: result.errorKey }
          : { name: file.name, message: result.message },
      );
      continue;
    }
    successes.push({ hash: result.hash, audio: result.audio });
    if (known.has(result.hash)) summary.existing.push(file.name);
    else summary.added.push(result.hash);
    known.add(result.hash);
  }
  options.onProgress?.({ done: batch.length, total: batch.length, name: '' });
  if (batch.length === 1 && successes.length === 1) summary.single = successes[0];
  return summary;
}
