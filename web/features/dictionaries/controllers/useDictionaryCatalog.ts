// The dictionaries page's state: the catalogue as stored, and the import,
// enable and remove actions, each reloading the list when it is done.
import { useCallback, useEffect, useState } from 'react';
import { DictionaryImportError, type DictionaryRecord } from '../../../core/dictionary';
import type { DictionaryStore } from '../stores/dictionaryStore';
import { loadCatalog } from '../stores/dictionaryStore';
import { type ImportStage, importDictionary } from './importDictionary';

export type ImportProblem = 'incomplete' | 'failed';

/** Which message an import failure shows. */
export function importProblem(error: unknown): ImportProblem {
  return error instanceof DictionaryImportError && error.code === 'incomplete' ? 'incomplete' : 'failed';
}

export interface DictionaryCatalogState {
  records: DictionaryRecord[] | undefined;
  loadFailed: boolean;
  /** The stage of the import under way, if any. */
  importing: ImportStage | undefined;
  problem: ImportProblem | undefined;
  importFiles(files: readonly File[]): Promise<void>;
  setEnabled(record: DictionaryRecord, enabled: boolean): Promise<void>;
  remove(record: DictionaryRecord): Promise<void>;
}

export function useDictionaryCatalog(store: DictionaryStore): DictionaryCatalogState {
  const [records, setRecords] = useState<DictionaryRecord[]>();
  const [loadFailed, setLoadFailed] = useState(false);
  const [importing, setImporting] = useState<ImportStage>();
  const [problem, setProblem] = useState<ImportProblem>();

  const reload = useCallback(async () => {
    try {
      setRecords(await loadCatalog(store));
      setLoadFailed(false);
    } catch {
      setLoadFailed(true);
    }
  }, [store]);

  useEffect(() => {
    void reload();
  }, [reload]);

  return {
    records,
    loadFailed,
    importing,
    problem,
    async importFiles(files) {
      if (files.length === 0 || importing) return;
      setProblem(undefined);
      try {
        await importDictionary(store, files, { onStage: setImporting });
      } catch (error) {
        setProblem(importProblem(error));
      } finally {
        setImporting(undefined);
      }
      await reload();
    },
    async setEnabled(record, enabled) {
      await store.put({ ...record, enabled });
      await reload();
    },
    async remove(record) {
      await store.remove(record.id);
      await reload();
    },
  };
}
