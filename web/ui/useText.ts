import { useI18n, type MessageKey, type MessageParams } from '../i18n';

// The text of a key in the current language, for screens that only read.
export function useText(): (key: MessageKey, params?: MessageParams) => string {
  return useI18n().t;
}
