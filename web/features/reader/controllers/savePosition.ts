// Writes a reading position into the library: the book's state record and
// the book record's progress, each as a patch of only the fields the position
// holds, so notes, pairings and anything else another writer stored since the
// book opened stay as they are.
import type { LibraryStore } from '../../library';
import type { ReadingPosition } from './positionSaver';

export interface SavePositionDeps {
  store: Pick<LibraryStore, 'updateConfig' | 'updateBook'>;
  /** Tells the rest of the app that the library changed. */
  notify(): void;
}

export async function savePosition(deps: SavePositionDeps, hash: string, position: ReadingPosition): Promise<void> {
  await deps.store.updateConfig(hash, {
    lastMode: 'read',
    ...(position.cfi ? { location: position.cfi } : {}),
    ...(position.progress ? { progress: position.progress } : {}),
  });
  const progress = position.progress;
  // A book removed meanwhile stays removed: no patch for a missing record.
  await deps.store.updateBook(hash, (current) => (current ? (progress ? { progress } : {}) : undefined));
  deps.notify();
}
