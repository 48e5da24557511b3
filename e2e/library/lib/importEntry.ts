// The page-side harness for import journeys: the import controllers and the
// library store as the app has them, the engine's book builders, and a small
// EPUB of any size for the benchmark.

import { epub3Entries, makePng, writeZip } from '@ovra/renderer/testing';

export * as fixtures from '@ovra/renderer/testing';
export { buildCbz, hashBlob } from '../../../web/core/bookImport';
// The modules themselves, not the feature's door, which also brings its screens and styles.
export { importBookFile } from '../../../web/features/library/import';
export { createWebLibraryStore } from '../../../web/features/library/stores/libraryStore';

const WORDS = 'the sea was calm and the ship sailed on through the long night towards a distant shore'.split(' ');

/**
 * An EPUB of about `bytes` bytes, stored uncompressed: chapters of
 * deterministic prose and a 1200×1800 cover, as a typical novel has.
 */
export function makeSizedEpub(bytes: number): Uint8Array {
  const paragraph = `<p>${Array.from({ length: 80 }, (_, i) => WORDS[i % WORDS.length]).join(' ')}.</p>`;
  const chapters = Array.from({ length: 40 }, (_, c) => ({
    title: `Chapter ${c + 1}`,
    body: paragraph.repeat(Math.ceil(bytes / 40 / paragraph.length)),
  }));
  const entries = epub3Entries({ title: 'A Sized Book', chapters }).map((entry) =>
    entry.name.endsWith('cover.png') ? { ...entry, data: makePng(1200, 1800, [30, 90, 160]) } : entry,
  );
  return writeZip(entries);
}
