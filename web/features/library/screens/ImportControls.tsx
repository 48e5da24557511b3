import { type DragEvent, type ReactNode, useRef, useState } from 'react';
import { Link } from 'react-router';
import { BOOK_ACCEPT } from '../../../core/bookImport/formats';
import { Icon, useText } from '../../../ui';
import type { ImportState } from '../controllers/useImportFiles';
import controls from './Controls.module.css';
import styles from './ImportControls.module.css';
import { Popover } from './Popover';

// The import menu: several files from this computer at once, or a catalogue.
export function ImportMenu({ onFiles }: { onFiles: (files: File[]) => void }) {
  const text = useText();
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <Popover
        label={text('library.import')}
        button={
          <>
            <Icon name="plus" size={16} />
            <span>{text('library.import')}</span>
          </>
        }
      >
        {(close) => (
          <div className={styles.menu}>
            <button
              type="button"
              className={styles.menuItem}
              onClick={() => {
                close();
                input.current?.click();
              }}
            >
              <Icon name="document" size={18} />
              {text('library.importLocal')}
            </button>
            <Link to="/opds" className={styles.menuItem}>
              <Icon name="compass" size={18} />
              {text('opds.title')}
            </Link>
          </div>
        )}
      </Popover>
      <input
        ref={input}
        type="file"
        multiple
        accept={BOOK_ACCEPT}
        hidden
        data-ovra-import-input=""
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = '';
          onFiles(files);
        }}
      />
    </>
  );
}

function hasFiles(event: DragEvent): boolean {
  return Array.from(event.dataTransfer?.types ?? []).includes('Files');
}

// Accepts files dropped anywhere on its content and shows where they go.
export function ImportDropZone({ onFiles, children }: { onFiles: (files: File[]) => void; children: ReactNode }) {
  const text = useText();
  const [over, setOver] = useState(false);
  return (
    // Dropping is a pointer gesture by nature; the import menu is its keyboard way.
    // biome-ignore lint/a11y/noStaticElementInteractions: a drop target, not a control
    <div
      className={styles.dropZone}
      onDragOver={(event) => {
        if (!hasFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
        setOver(true);
      }}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOver(false);
      }}
      onDrop={(event) => {
        if (!hasFiles(event)) return;
        event.preventDefault();
        setOver(false);
        onFiles(Array.from(event.dataTransfer.files));
      }}
    >
      {children}
      {over && (
        <div className={styles.dropOverlay} aria-hidden="true">
          <Icon name="download" size={32} />
          {text('library.dropHint')}
        </div>
      )}
    </div>
  );
}

// Progress while importing, then what came of it.
export function ImportStatus({ state }: { state: ImportState }) {
  const text = useText();
  const { progress, summary } = state;
  if (progress)
    return (
      <div className={controls.notice} role="status">
        <div>
          {text('library.importing', {
            done: Math.min(progress.done + 1, progress.total),
            total: progress.total,
            name: progress.name,
          })}
        </div>
        <div className={controls.progress} style={{ marginTop: 'var(--space-2)' }}>
          <div
            className={controls.progressFill}
            style={{ width: `${(progress.done / Math.max(1, progress.total)) * 100}%` }}
          />
        </div>
      </div>
    );
  if (!summary) return null;
  return (
    <div
      className={`${controls.notice} ${summary.failed.length > 0 ? controls.noticeError : ''} ${styles.summary}`}
      role="status"
    >
      <div className={styles.summaryLines}>
        {summary.added.length > 0 && <p>{text('library.importAdded', { n: summary.added.length })}</p>}
        {summary.existing.length > 0 && (
          <p>{text('library.alreadyInLibrary', { names: summary.existing.join(', ') })}</p>
        )}
        {summary.failed.map((failure) => (
          <p key={failure.name}>
            {text('library.importFailed', {
              name: failure.name,
              reason: failure.errorKey ? text(failure.errorKey) : (failure.message ?? text('common.error')),
            })}
          </p>
        ))}
      </div>
      <button type="button" className={styles.dismiss} aria-label={text('common.close')} onClick={state.dismiss}>
        <Icon name="close" size={16} />
      </button>
    </div>
  );
}
