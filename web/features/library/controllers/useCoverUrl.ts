// The stored cover thumbnail of a book as an object URL, owned by the
// component that shows it and revoked when it goes or the book changes.
import { useEffect, useState } from 'react';
import type { LibraryStore } from '../stores/libraryStore';

export function useCoverUrl(store: Pick<LibraryStore, 'getBookCover'>, hash: string): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let active = true;
    let created: string | null = null;
    store.getBookCover(hash).then(
      (blob) => {
        if (!active || !blob || blob.size === 0) return;
        created = URL.createObjectURL(blob);
        setUrl(created);
      },
      // A cover that cannot be read leaves the drawn tile.
      () => undefined,
    );
    return () => {
      active = false;
      if (created) URL.revokeObjectURL(created);
      setUrl(null);
    };
  }, [store, hash]);
  return url;
}
