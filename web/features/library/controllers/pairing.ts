// Pairing an ebook with its audiobook: each one's state record names the other
// as its companion. Every write is a patch of one state record inside its own
// transaction, so the reader's and player's fields are never touched.
import { type BookStatePatch, type BookStateRecord, withCompanion, withoutCompanion } from '../../../core/library';
import type { LibraryStore } from '../stores/libraryStore';

// A whole record as a patch: a companion it no longer has is removed.
function asPatch(next: BookStateRecord): BookStatePatch {
  return { ...next, companionHash: next.companionHash };
}

/** Unpairs `hash` from `partner`, if `hash` still names it; a missing record stays missing. */
async function detach(store: LibraryStore, hash: string, partner: string, time: number): Promise<void> {
  await store.updateConfig(hash, (current) =>
    current?.companionHash === partner ? asPatch(withoutCompanion(current, time)) : undefined,
  );
}

/** Pairs two books, leaving each one's former partner unpaired. */
export async function pairBooks(store: LibraryStore, a: string, b: string, time = Date.now()): Promise<void> {
  if (a === b) throw new Error('A book cannot be paired with itself');
  const former = new Map<string, string | undefined>();
  for (const [hash, partner] of [
    [a, b],
    [b, a],
  ] as const) {
    await store.updateConfig(hash, (current) => {
      former.set(hash, current?.companionHash);
      return asPatch(withCompanion(current ?? { bookHash: hash, updatedAt: time }, partner, time));
    });
  }
  const formerOfA = former.get(a);
  const formerOfB = former.get(b);
  if (formerOfA && formerOfA !== b) await detach(store, formerOfA, a, time);
  if (formerOfB && formerOfB !== a) await detach(store, formerOfB, b, time);
}

/** Removes the pairing from the book and from its partner. */
export async function unpairBook(store: LibraryStore, hash: string, time = Date.now()): Promise<void> {
  let partner: string | undefined;
  await store.updateConfig(hash, (current) => {
    partner = current?.companionHash;
    return current && partner ? asPatch(withoutCompanion(current, time)) : undefined;
  });
  if (partner) await detach(store, partner, hash, time);
}
