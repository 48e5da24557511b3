// The bar above the book: the way back to the library, the contents toggle,
// the book's title and author, and the view options.
import { Link } from 'react-router';
import { Icon, useText } from '../../../ui';
import styles from './ReaderToolbar.module.css';

export interface ReaderToolbarProps {
  className?: string;
  title?: string;
  titleDir?: 'ltr' | 'rtl' | 'auto';
  author?: string;
  contentsOpen: boolean;
  /** Absent until the book is open. */
  onToggleContents?: () => void;
  /** The language-learning switch; absent for fixed-layout books. */
  learning?: { on: boolean; onToggle: () => void; hint?: { onDismiss: () => void } };
  settingsOpen: boolean;
  onOpenSettings(): void;
}

export const CONTENTS_ID = 'reader-contents';

export function ReaderToolbar({
  className,
  title,
  titleDir,
  author,
  contentsOpen,
  onToggleContents,
  learning,
  settingsOpen,
  onOpenSettings,
}: ReaderToolbarProps) {
  const text = useText();
  return (
    <header className={`${styles.toolbar} ${className ?? ''}`}>
      <Link to="/library" className={styles.button} aria-label={text('reader.library')} title={text('reader.library')}>
        <Icon name="chevronLeft" size={20} className={styles.back} />
      </Link>
      {onToggleContents && (
        <button
          type="button"
          className={styles.button}
          aria-label={text('reader.toggleContents')}
          title={text('reader.toggleContents')}
          aria-expanded={contentsOpen}
          aria-controls={contentsOpen ? CONTENTS_ID : undefined}
          onClick={onToggleContents}
        >
          <Icon name="menu" size={20} />
        </button>
      )}
      <h1 className={styles.title}>
        {/* Book text keeps its own direction inside the interface's. */}
        <bdi dir={titleDir ?? 'auto'}>{title}</bdi>
        {author && (
          <span className={styles.author}>
            {' — '}
            <bdi>{author}</bdi>
          </span>
        )}
      </h1>
      {/* The search field and read-aloud join before language learning. */}
      {learning && (
        <button
          type="button"
          className={styles.button}
          aria-label={text('reader.languageLearning')}
          title={text('reader.languageLearning')}
          aria-pressed={learning.on}
          onClick={learning.onToggle}
        >
          <Icon name="learn" size={20} />
        </button>
      )}
      {learning?.hint && (
        <div role="note" className={styles.hint}>
          <p>{text('reader.vocabHint')}</p>
          <button type="button" className={styles.hintButton} onClick={learning.hint.onDismiss}>
            {text('reader.vocabHintDismiss')}
          </button>
        </div>
      )}
      <button
        type="button"
        className={`${styles.button} ${styles.textButton}`}
        aria-label={text('reader.viewOptions')}
        title={text('reader.viewOptions')}
        aria-haspopup="dialog"
        aria-expanded={settingsOpen}
        onClick={onOpenSettings}
      >
        Aa
      </button>
      {/* The bookmark button follows. */}
    </header>
  );
}
