import { useCallback } from 'react';
import { useI18n, type MessageKey, type MessageParams } from '../../../i18n';

// Keys held as data (navigation tables, commands) are plain strings; the
// catalogue falls back to the key itself for one it does not know.
export function useText(): (key: string, params?: MessageParams) => string {
  const { t } = useI18n();
  return useCallback((key: string, params?: MessageParams) => t(key as MessageKey, params), [t]);
}
