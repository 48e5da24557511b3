// The stored cover thumbnail of a book as a data URL. Browsers load a blob
// read from IndexedDB through its object URL several times slower than the
// same bytes inline (the blob lives in a file of the database), which held
// a screen of covers back by a fifth of a second; a thumbnail is small, and
// an inline address needs no revoking.
import { useEffect, useState } from 'react';
import type { LibraryStore } from '../stores/libraryStore';

function readAsDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(reader.error));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(blob);
  });
}

export function useCoverUrl(store: Pick<LibraryStore, 'getBookCover'>, hash: string): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let active = true;
    store
      .getBookCover(hash)
      .then((blob) => (blob && blob.size > 0 ? readAsDataUrl(blob) : null))
      .then(
        (read) => {
          if (active && read) setUrl(read);
        },
        // A cover that cannot be read leaves the drawn tile.
        () => undefined,
      );
    return () => {
      active = false;
      setUrl(null);
    };
  }, [store, hash]);
  return url;
}
