// Providers over the dictionary files of a catalogue record. Files open on
// the first lookup and stay open for the life of the provider. MDict entries
// are rich HTML; they must pass the sanitiser before anything shows them.

import type { DictionaryRecord } from './catalog';
import { type DictionaryEntry, type DictionaryProvider, lazyProvider } from './lookup';
import { openMDict } from './mdict/openMDict';
import { openStarDict } from './stardict/openStarDict';

const attributed = (name: string | undefined) => (name ? { attribution: { name } } : {});

/** A provider for a StarDict or MDict record that has its files, or undefined. */
export function createFileProvider(record: DictionaryRecord): DictionaryProvider | undefined {
  const { files, mdict } = record;
  if (record.kind === 'stardict' && files) {
    return lazyProvider(record.id, async () => {
      const dict = await openStarDict(files);
      return async (word) =>
        (await dict.lookup(word)).map(
          (item): DictionaryEntry => ({
            word: item.word,
            ...(item.type === 'h' ? { html: item.body } : { text: item.body }),
            ...attributed(dict.attribution),
          }),
        );
    });
  }
  if (record.kind === 'mdict' && mdict) {
    return lazyProvider(record.id, async () => {
      const dict = await openMDict(mdict.mdx, mdict.mdd);
      return async (word) =>
        (await dict.lookup(word)).map(
          (item): DictionaryEntry => ({ word: item.word, html: item.text, ...attributed(dict.attribution) }),
        );
    });
  }
  return undefined;
}
