import { coverGradient } from '../../../core/librarySearch';
import type { BookRecord } from '../../../core/library';
import type { CoverFit } from '../../../core/settings/libraryView';
import type { LibraryStore } from '../stores/libraryStore';
import { useCoverUrl } from '../controllers/useCoverUrl';
import styles from './BookCover.module.css';

/** Remote covers are shown only from the web; anything else stays a tile. */
function remoteCover(url: string | undefined): string | null {
  return url && /^https:\/\//i.test(url) ? url : null;
}

export interface BookCoverProps {
  store: Pick<LibraryStore, 'getBookCover'>;
  book: Pick<BookRecord, 'hash' | 'title' | 'author' | 'coverImageUrl'>;
  fit: CoverFit;
  /** A small cover shows no title on its tile. */
  small?: boolean;
}

// The stored thumbnail, else the record's remote cover, else a drawn tile with
// the title and author. Book text is inserted as text only.
export function BookCover({ store, book, fit, small = false }: BookCoverProps) {
  const stored = useCoverUrl(store, book.hash);
  const src = stored ?? remoteCover(book.coverImageUrl);
  if (src)
    return (
      <img
        className={`${styles.cover} ${fit === 'fit' ? styles.fit : styles.crop}`}
        src={src}
        alt=""
        decoding="async"
        draggable={false}
        data-ovra-cover="image"
      />
    );
  return (
    // The caption beside the cover names the book; the tile repeats it only for the eye.
    <span
      className={styles.tile}
      style={{ background: coverGradient(book.hash) }}
      data-ovra-cover="tile"
      aria-hidden="true"
    >
      {!small && (
        <>
          <span className={styles.tileTitle} dir="auto">
            {book.title}
          </span>
          {book.author && (
            <span className={styles.tileAuthor} dir="auto">
              {book.author}
            </span>
          )}
        </>
      )}
    </span>
  );
}
