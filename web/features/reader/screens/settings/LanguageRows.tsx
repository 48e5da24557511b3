// The language tab: the content transforms that the settings record keeps,
// and the ways to the application's language and dictionary settings.
import { CHINESE_CONVERT_MODES, type ChineseConvertMode } from '../../../../core/settings';
import type { MessageKey } from '../../../../i18n';
import { heading, type PanelRow } from './panelRows';
import styles from './ReaderSettingsPanel.module.css';
import { SelectControl, SwitchControl } from './SettingsControls';

const CONVERT_LABELS: Record<ChineseConvertMode, MessageKey> = {
  off: 'readerSettings.convert.off',
  s2t: 'readerSettings.convert.s2t',
  t2s: 'readerSettings.convert.t2s',
  s2tw: 'readerSettings.convert.s2tw',
  tw2s: 'readerSettings.convert.tw2s',
  s2hk: 'readerSettings.convert.s2hk',
  hk2s: 'readerSettings.convert.hk2s',
};

const isConvertMode = (value: string): value is ChineseConvertMode =>
  (CHINESE_CONVERT_MODES as readonly string[]).includes(value);

export const CHINESE_CONVERT_ROW: PanelRow = {
  id: 'chineseConvert',
  labelKey: 'readerSettings.chineseConvert',
  render: ({ props, text }) => (
    <SelectControl
      label={text('readerSettings.chineseConvert')}
      value={props.chineseConvert}
      options={CHINESE_CONVERT_MODES.map((mode) => ({ value: mode, label: text(CONVERT_LABELS[mode]) }))}
      onChange={(value) => {
        if (isConvertMode(value)) props.onChineseConvertChange(value);
      }}
    />
  ),
};

export const QUOTES_ROW: PanelRow = {
  id: 'quotes',
  labelKey: 'readerSettings.replaceQuotes',
  render: ({ props, text }) => (
    <SwitchControl
      label={text('readerSettings.replaceQuotes')}
      checked={props.quotes}
      onChange={props.onQuotesChange}
    />
  ),
};

export const MORE_IN_SETTINGS_ROWS: readonly PanelRow[] = [
  heading('moreHeading', 'readerSettings.moreInSettings'),
  {
    id: 'translationSettings',
    labelKey: 'readerSettings.translationSettings',
    render: ({ props, text }) => (
      <button type="button" className={styles.linkButton} onClick={props.onOpenLanguageSettings}>
        {text('readerSettings.translationSettings')}
      </button>
    ),
  },
  {
    id: 'dictionaryManagement',
    labelKey: 'readerSettings.dictionaryManagement',
    render: ({ props, text }) => (
      <button type="button" className={styles.linkButton} onClick={props.onOpenDictionarySettings}>
        {text('readerSettings.dictionaryManagement')}
      </button>
    ),
  },
];
