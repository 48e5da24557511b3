// The open book's view settings as screen state: loaded once for the book,
// and every change written to the book's record and as the last used.
import { useCallback, useState } from 'react';
import {
  changeViewSetting,
  DEFAULT_VIEW_SETTINGS,
  loadViewSettings,
  type StringStorage,
  saveViewSettings,
  type ViewSettings,
} from '../../../core/reader/settings';

export interface ViewSettingsState {
  settings: ViewSettings;
  change<K extends keyof ViewSettings>(key: K, value: ViewSettings[K]): void;
  /** Replaces several fields at once, as applying a preset does. */
  replace(next: ViewSettings): void;
  reset(): void;
}

export function useViewSettings(storage: StringStorage | undefined, bookHash: string): ViewSettingsState {
  const [settings, setSettings] = useState(() => loadViewSettings(storage, bookHash));
  const commit = useCallback(
    (next: ViewSettings) => {
      setSettings(next);
      // A refused write keeps the change for this session only.
      saveViewSettings(storage, bookHash, next);
    },
    [storage, bookHash],
  );
  const change = useCallback(
    <K extends keyof ViewSettings>(key: K, value: ViewSettings[K]) => {
      setSettings((current) => {
        const next = changeViewSetting(current, key, value);
        saveViewSettings(storage, bookHash, next);
        return next;
      });
    },
    [storage, bookHash],
  );
  const reset = useCallback(() => commit({ ...DEFAULT_VIEW_SETTINGS }), [commit]);
  return { settings, change, replace: commit, reset };
}
