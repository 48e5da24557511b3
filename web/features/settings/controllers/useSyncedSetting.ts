// One field of the settings record as component state, kept in step with the
// store and written back when the component changes it.
import { useCallback, useEffect, useRef, useState } from 'react';
import { SETTINGS_BASE, type SettingsPatch, type SystemSettings } from '../../../core/settings';
import { getSystemSettingsStore } from '../stores/pageSettingsStore';
import type { SystemSettingsStore } from '../stores/systemSettingsStore';
import { ensureScatteredMigrated } from './pageSettings';

/** A copy of a field's default: a list entry by entry, an object one level deep. */
export function copyFieldDefault<K extends keyof SystemSettings>(field: K): SystemSettings[K] {
  const value: unknown = SETTINGS_BASE[field];
  if (Array.isArray(value))
    return value.map((entry: unknown) =>
      entry && typeof entry === 'object' ? { ...entry } : entry,
    ) as SystemSettings[K];
  if (value && typeof value === 'object') return { ...value } as SystemSettings[K];
  return value as SystemSettings[K];
}

function fieldPatch<K extends keyof SystemSettings>(field: K, value: SystemSettings[K]): SettingsPatch {
  // One field of the full record is always a valid patch for that field.
  return { [field]: value } as SettingsPatch;
}

export interface SyncedSettingOptions {
  store?: SystemSettingsStore;
  /** Awaited before the first load; the page's legacy import by default. */
  ready?: () => Promise<void>;
}

export type SyncedSetting<K extends keyof SystemSettings> = [
  value: SystemSettings[K],
  setValue: (value: SystemSettings[K]) => Promise<void>,
];

/**
 * Starts from the field's default; the stored value replaces it once loaded
 * unless the component set a value first. Every later write of this page (a
 * change elsewhere, or settings applied by a sync run) is adopted when it
 * differs.
 */
export function useSyncedSetting<K extends keyof SystemSettings>(
  field: K,
  options: SyncedSettingOptions = {},
): SyncedSetting<K> {
  const store = options.store ?? getSystemSettingsStore();
  const ready = options.ready ?? ensureScatteredMigrated;
  const [value, setState] = useState<SystemSettings[K]>(() => copyFieldDefault(field));
  const setByUser = useRef(false);
  const writing = useRef(0);

  useEffect(() => {
    let active = true;
    const adopt = (record: SystemSettings) => {
      // While this component's own writes are on their way, the news of an
      // earlier one would put back a value the user has already changed.
      if (!active || writing.current > 0) return;
      const next = record[field];
      setState((current) => (JSON.stringify(current) === JSON.stringify(next) ? current : next));
    };
    ready()
      .then(() => store.load())
      .then(
        (record) => {
          if (!setByUser.current) adopt(record);
        },
        // Without stored settings the default stays; the failure is the store's to report.
        () => undefined,
      );
    const unsubscribe = store.subscribe(adopt);
    return () => {
      active = false;
      unsubscribe();
    };
  }, [field, ready, store]);

  const setValue = useCallback(
    async (next: SystemSettings[K]) => {
      setByUser.current = true;
      setState(next);
      writing.current++;
      // Callers do not wait for the write; a failed one leaves the value in
      // force for this session.
      await store.update(fieldPatch(field, next)).catch(() => undefined);
      writing.current--;
    },
    [field, store],
  );

  return [value, setValue];
}
