// Imports one dictionary from the files a person picked: sorts them into a
// set, opens it once to prove it reads, and stores it last in the catalogue.
// Nothing is stored unless every step succeeded.
import {
  type DictionaryRecord,
  isMDictUpload,
  nextDictionaryOrder,
  openMDict,
  openStarDict,
  parseMDictUpload,
  parseStarDictUpload,
} from '../../../core/dictionary';
import type { DictionaryStore } from '../stores/dictionaryStore';

export type ImportStage = 'checking' | 'opening' | 'storing';
export const IMPORT_STAGES: readonly ImportStage[] = ['checking', 'opening', 'storing'];

export interface ImportDictionaryOptions {
  onStage?: (stage: ImportStage) => void;
  randomUUID?: () => string;
}

export async function importDictionary(
  store: DictionaryStore,
  files: readonly File[],
  options: ImportDictionaryOptions = {},
): Promise<DictionaryRecord> {
  options.onStage?.('checking');
  const upload = isMDictUpload(files) ? await parseMDictUpload(files) : await parseStarDictUpload(files);
  options.onStage?.('opening');
  if (upload.kind === 'mdict') await openMDict(upload.mdict.mdx, upload.mdict.mdd);
  else await openStarDict(upload.files);
  options.onStage?.('storing');
  const existing = await store.list();
  const record: DictionaryRecord = {
    id: (options.randomUUID ?? (() => crypto.randomUUID()))(),
    kind: upload.kind,
    name: upload.name,
    enabled: true,
    order: nextDictionaryOrder(existing),
    ...(upload.kind === 'mdict' ? { mdict: upload.mdict } : { files: upload.files }),
  };
  await store.put(record);
  return record;
}
