// The list of dictionaries with their switches, and the import button. Names
// come from the files and are shown as text only.
import { useRef } from 'react';
import { type DictionaryRecord, FREE_DICTIONARY_ID, isAwaitingFiles } from '../../../core/dictionary';
import type { MessageKey } from '../../../i18n';
import { SettingsGroup, SettingsNote, settingsStyles, useText } from '../../../ui';
import { IMPORT_STAGES } from '../controllers/importDictionary';
import { useDictionaryCatalog } from '../controllers/useDictionaryCatalog';
import type { DictionaryStore } from '../stores/dictionaryStore';
import styles from './DictionarySettings.module.css';

const ACCEPT = '.ifo,.idx,.dz,.syn,.mdx,.mdd';

function kindLabel(record: DictionaryRecord): MessageKey {
  if (record.kind === 'web') return 'dictionaries.kindOnline';
  if (record.kind === 'mdict') return 'dictionaries.kindMdx';
  return 'dictionaries.kindStardict';
}

export function DictionarySettings({ store }: { store: DictionaryStore }) {
  const text = useText();
  const picker = useRef<HTMLInputElement>(null);
  const catalog = useDictionaryCatalog(store);
  const stage = catalog.importing;

  return (
    <>
      <SettingsGroup>
        {catalog.loadFailed && <p className={settingsStyles.note}>{text('dictionaries.loadFailed')}</p>}
        {catalog.records?.map((record) => (
          <div className={settingsStyles.row} key={record.id} data-dictionary={record.id}>
            <span className={settingsStyles.text}>
              <span className={settingsStyles.label}>{record.name}</span>
              <span className={settingsStyles.hint}>
                {isAwaitingFiles(record)
                  ? text('dictionaries.kindAwaiting', { kind: text(kindLabel(record)) })
                  : text(kindLabel(record))}
              </span>
            </span>
            {record.id !== FREE_DICTIONARY_ID && (
              <button type="button" className={styles.remove} onClick={() => void catalog.remove(record)}>
                {text('dictionaries.remove')}
              </button>
            )}
            <input
              type="checkbox"
              role="switch"
              className={settingsStyles.switch}
              aria-label={text('dictionaries.enabledLabel', { name: record.name })}
              checked={record.enabled}
              aria-checked={record.enabled}
              onChange={(event) => void catalog.setEnabled(record, event.target.checked)}
            />
          </div>
        ))}
      </SettingsGroup>
      <div className={styles.actions}>
        <button
          type="button"
          className={styles.import}
          disabled={stage !== undefined}
          onClick={() => picker.current?.click()}
        >
          {text(stage ? 'dictionaries.importing' : 'dictionaries.import')}
        </button>
        {stage && (
          <progress
            className={styles.progress}
            max={IMPORT_STAGES.length}
            value={IMPORT_STAGES.indexOf(stage)}
            aria-label={text('dictionaries.importing')}
          />
        )}
        <input
          ref={picker}
          type="file"
          multiple
          hidden
          accept={ACCEPT}
          data-testid="dictionary-files"
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = '';
            void catalog.importFiles(files);
          }}
        />
      </div>
      {catalog.problem && (
        <p role="alert" className={styles.problem}>
          {text(catalog.problem === 'incomplete' ? 'dictionaries.incomplete' : 'dictionaries.importFailed')}
        </p>
      )}
      <SettingsNote>{text('dictionaries.importHint')}</SettingsNote>
    </>
  );
}
