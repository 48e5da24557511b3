import type { ChineseConvertMode } from '../../../../core/settings';
import type { CustomFont, ViewSettings } from '../../../../core/reader/settings';
import type { FontImportFailure } from '../../stores/fontFiles';
import type { ChoiceOption } from './SettingsControls';

export interface ReaderSettingsPanelProps {
  open: boolean;
  onClose(): void;
  settings: ViewSettings;
  onChange<K extends keyof ViewSettings>(key: K, value: ViewSettings[K]): void;
  /** Several fields at once: a preset applied. */
  onReplace(next: ViewSettings): void;
  onReset(): void;
  /** The font menu, labels already in the interface's language. */
  fontMenu: readonly ChoiceOption<string>[];
  customFonts: readonly CustomFont[];
  onImportFont(file: File): void;
  onDeleteFont(id: string): void;
  importError: FontImportFailure | null;
  /** The book's language when it has reading aids ("zh", "ja", "ko" or "ru"). */
  readingAidsLang?: 'zh' | 'ja' | 'ko' | 'ru';
  glossesAvailable: boolean;
  speedReadingModule: boolean;
  speedReadingPossible: boolean;
  onStartSpeedReading?(): void;
  paragraphFocusPossible: boolean;
  quotes: boolean;
  onQuotesChange(on: boolean): void;
  chineseConvert: ChineseConvertMode;
  onChineseConvertChange(mode: ChineseConvertMode): void;
  onOpenLanguageSettings(): void;
  onOpenDictionarySettings(): void;
}
