// The font tab's custom fonts: import, the last import's error, the list
// (each name shown in its own face) with delete buttons, and the hint.
import { useRef } from 'react';
import { FONT_FILE_ACCEPT } from '../../../../core/reader/settings';
import { Icon } from '../../../../ui';
import type { PanelContext } from './panelRows';
import styles from './ReaderSettingsPanel.module.css';

export function CustomFontsRow({ ctx }: { ctx: PanelContext }) {
  const { props, text } = ctx;
  const input = useRef<HTMLInputElement>(null);
  return (
    <div className={styles.block}>
      <button type="button" className={styles.textButton} onClick={() => input.current?.click()}>
        {text('readerSettings.importFont')}
      </button>
      <input
        ref={input}
        type="file"
        accept={FONT_FILE_ACCEPT}
        hidden
        onChange={(event) => {
          const file = event.currentTarget.files?.[0];
          event.currentTarget.value = '';
          if (file) props.onImportFont(file);
        }}
      />
      {props.importError && (
        <p role="alert" className={styles.error}>
          {text(props.importError === 'tooLarge' ? 'readerSettings.fontTooLarge' : 'readerSettings.unsupportedFont')}
        </p>
      )}
      {props.customFonts.length > 0 && (
        <ul className={styles.fontList}>
          {props.customFonts.map((font) => (
            <li key={font.id} className={styles.fontItem}>
              {/* The family went through the font rules; it is shown in its own face. */}
              <span style={{ fontFamily: `"${font.family}"` }}>{font.family}</span>
              <button
                type="button"
                className={styles.iconButton}
                aria-label={text('readerSettings.deleteFont', { name: font.family })}
                onClick={() => props.onDeleteFont(font.id)}
              >
                <Icon name="trash" size={16} />
              </button>
            </li>
          ))}
        </ul>
      )}
      <p className={styles.hint}>{text('readerSettings.fontHint')}</p>
    </div>
  );
}
