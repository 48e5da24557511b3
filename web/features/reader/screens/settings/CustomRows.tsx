// The custom tab's rows: reading presets and the two style text areas.
import { useId, useState } from 'react';
import {
  applyPreset,
  createPreset,
  deletePreset,
  loadPresets,
  MAX_CUSTOM_CSS_CHARS,
  MAX_PRESET_NAME_CHARS,
  type ReadingPreset,
} from '../../../../core/reader/settings';
import type { MessageKey } from '../../../../i18n';
import { browserStorage, Icon } from '../../../../ui';
import type { PanelContext } from './panelRows';
import styles from './ReaderSettingsPanel.module.css';

export function PresetsRow({ ctx }: { ctx: PanelContext }) {
  const { props, text, settings } = ctx;
  const [presets, setPresets] = useState<ReadingPreset[]>(() => loadPresets(browserStorage()));
  const [naming, setNaming] = useState(false);
  const [name, setName] = useState('');
  const nameId = useId();

  const save = () => {
    setPresets(createPreset(browserStorage(), name, settings));
    setNaming(false);
    setName('');
  };

  return (
    <div className={styles.block}>
      {presets.length > 0 && (
        <ul className={styles.chips}>
          {presets.map((preset) => (
            <li key={preset.id} className={styles.chip}>
              <button
                type="button"
                className={styles.chipApply}
                onClick={() => props.onReplace(applyPreset(settings, preset))}
              >
                {preset.name}
              </button>
              <button
                type="button"
                className={styles.iconButton}
                aria-label={text('readerSettings.deletePreset', { name: preset.name })}
                onClick={() => setPresets(deletePreset(browserStorage(), preset.id))}
              >
                <Icon name="close" size={14} />
              </button>
            </li>
          ))}
        </ul>
      )}
      {naming ? (
        <div className={styles.presetForm}>
          <label htmlFor={nameId} className={styles.visuallyHidden}>
            {text('readerSettings.presetName')}
          </label>
          <input
            id={nameId}
            className={styles.textInput}
            placeholder={text('readerSettings.presetName')}
            maxLength={MAX_PRESET_NAME_CHARS}
            value={name}
            // biome-ignore lint/a11y/noAutofocus: the field appears because the reader asked to name a preset
            autoFocus
            onChange={(event) => setName(event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') save();
              if (event.key === 'Escape') {
                // Escape leaves the field, not the panel.
                event.stopPropagation();
                setNaming(false);
              }
            }}
          />
          <button type="button" className={styles.textButton} onClick={save}>
            {text('readerSettings.save')}
          </button>
        </div>
      ) : (
        <button type="button" className={styles.textButton} onClick={() => setNaming(true)}>
          {text('readerSettings.saveCurrent')}
        </button>
      )}
    </div>
  );
}

// Style text cannot sit in a catalogue message, whose braces are its own.
const CSS_EXAMPLE = 'p { color: #333 }';

export function CssRow({
  ctx,
  field,
  labelKey,
  hintKey,
}: {
  ctx: PanelContext;
  field: 'customContentCss' | 'customUiCss';
  labelKey: MessageKey;
  hintKey: MessageKey;
}) {
  const id = useId();
  const { props, text, settings } = ctx;
  return (
    <div className={styles.block}>
      <label htmlFor={id} className={styles.rowLabel}>
        {text(labelKey)}
      </label>
      <textarea
        id={id}
        className={styles.textArea}
        spellCheck={false}
        maxLength={MAX_CUSTOM_CSS_CHARS}
        rows={4}
        value={settings[field]}
        onChange={(event) => props.onChange(field, event.currentTarget.value)}
      />
      <p className={styles.hint}>{text(hintKey, { example: CSS_EXAMPLE })}</p>
    </div>
  );
}
