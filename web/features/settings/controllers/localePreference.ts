import { loadSystemSettings, updateSystemSettings } from './pageSettings';

/** The interface language as kept in the settings record's `locale`. */
export const settingsLocalePreference = {
  async load(): Promise<string> {
    return (await loadSystemSettings()).locale;
  },
  async save(locale: string): Promise<void> {
    await updateSystemSettings({ locale });
  },
};
