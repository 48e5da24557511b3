import { useState } from 'react';
import type { BookRecord } from '../../../core/library';
import { useText } from '../../../ui';
import { removeBookFromLibrary } from '../controllers/libraryBooks';
import { notifyLibraryChange } from '../controllers/libraryChange';
import type { LibraryStore } from '../stores/libraryStore';
import type { UserListsStore } from '../stores/userListsStore';
import { ConfirmDialog } from './ConfirmDialog';
import controls from './Controls.module.css';
import styles from './BooksScreen.module.css';

export interface SelectionBarProps {
  store: LibraryStore;
  lists: UserListsStore;
  removeFromSearchIndex: (hash: string) => Promise<unknown>;
  /** The filtered books, which select-all covers. */
  visible: readonly BookRecord[];
  selection: ReadonlySet<string>;
  onSelect: (selection: Set<string>) => void;
  onDone: () => void;
  onRemoved: () => void;
}

// Select all or none of the shown books, remove the chosen ones, or leave.
export function SelectionBar({
  store,
  lists,
  removeFromSearchIndex,
  visible,
  selection,
  onSelect,
  onDone,
  onRemoved,
}: SelectionBarProps) {
  const text = useText();
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);
  const allSelected = visible.length > 0 && visible.every((book) => selection.has(book.hash));

  const remove = async () => {
    setConfirming(false);
    setBusy(true);
    for (const hash of selection) {
      // One book that cannot be removed does not keep the others.
      await removeBookFromLibrary(store, hash, { lists, removeFromSearchIndex }).catch(() => undefined);
    }
    setBusy(false);
    onSelect(new Set());
    notifyLibraryChange();
    onRemoved();
  };

  return (
    <div className={styles.selectionBar} role="toolbar" aria-label={text('library.select')}>
      <span className={styles.selectionCount}>{text('library.selected', { n: selection.size })}</span>
      <button
        type="button"
        className={controls.button}
        onClick={() => onSelect(allSelected ? new Set() : new Set(visible.map((book) => book.hash)))}
      >
        {text(allSelected ? 'library.deselectAll' : 'library.selectAll')}
      </button>
      <button
        type="button"
        className={controls.danger}
        disabled={selection.size === 0 || busy}
        onClick={() => setConfirming(true)}
      >
        {text('library.deleteCount', { n: selection.size })}
      </button>
      <button type="button" className={controls.primary} onClick={onDone}>
        {text('common.done')}
      </button>
      {confirming && (
        <ConfirmDialog
          title={text('library.deleteTitle')}
          message={text('library.deleteConfirm', { n: selection.size })}
          confirmLabel={text('common.delete')}
          onConfirm={() => void remove()}
          onCancel={() => setConfirming(false)}
        />
      )}
    </div>
  );
}
