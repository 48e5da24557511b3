// What the review page runs on: this page's store, the settings record and
// the window's session storage.
import { loadSystemSettings, updateSystemSettings } from '../../settings';
import { getSrsStore } from '../stores/pageSrsStore';
import type { ReviewSessionDeps } from './useReviewSession';

export function pageReviewDeps(): ReviewSessionDeps {
  return {
    store: getSrsStore(),
    loadSettings: async () => {
      const settings = await loadSystemSettings();
      return { scheduling: settings.srsScheduling, cardTypes: settings.srsCardTypes };
    },
    saveSettings: async ({ scheduling, cardTypes }) => {
      await updateSystemSettings({
        ...(scheduling && { srsScheduling: scheduling }),
        ...(cardTypes && { srsCardTypes: cardTypes }),
      });
    },
    storage: () => {
      try {
        return globalThis.sessionStorage;
      } catch {
        return undefined;
      }
    },
  };
}
