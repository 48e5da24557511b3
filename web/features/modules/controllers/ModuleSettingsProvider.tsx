import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import {
  DEFAULT_MODULE_SETTINGS,
  applyWorkspaceProfile,
  setModuleEnabled,
  type ModuleSettings,
  type WorkspaceProfile,
} from '../../../core/modules/modules';
import { browserStorage } from '../../../ui';
import { loadInitialModuleSettings, type ModuleSettingsPersistence } from './moduleSettingsLoad';

export interface ModuleSettingsValue {
  settings: ModuleSettings;
  setProfile: (profile: WorkspaceProfile) => void;
  toggleModule: (module: string, on: boolean) => void;
}

const ModuleSettingsContext = createContext<ModuleSettingsValue | null>(null);

export interface ModuleSettingsProviderProps {
  persistence?: ModuleSettingsPersistence;
  // Changes after every completed sync, to read the switches again.
  reloadToken?: number;
  children: ReactNode;
}

export function ModuleSettingsProvider({ persistence, reloadToken = 0, children }: ModuleSettingsProviderProps) {
  const [settings, setSettingsState] = useState<ModuleSettings>(DEFAULT_MODULE_SETTINGS);
  const current = useRef(settings);
  const setSettings = useCallback((next: ModuleSettings) => {
    current.current = next;
    setSettingsState(next);
  }, []);
  // Set once the user changed a switch: a load that finishes later must not
  // overwrite the change.
  const touched = useRef(false);
  const firstLoadDone = useRef(false);
  // Only the newest write's stored result is shown.
  const writes = useRef(0);

  useEffect(() => {
    if (!persistence) return;
    let cancelled = false;
    const load = firstLoadDone.current ? persistence.load() : loadInitialModuleSettings(persistence, browserStorage());
    load.then(
      (loaded) => {
        firstLoadDone.current = true;
        if (cancelled || (touched.current && reloadToken === 0)) return;
        setSettings(loaded);
      },
      () => undefined,
    );
    return () => {
      cancelled = true;
    };
  }, [persistence, reloadToken, setSettings]);

  const apply = useCallback(
    (change: (settings: ModuleSettings) => ModuleSettings) => {
      touched.current = true;
      setSettings(change(current.current));
      if (!persistence) return;
      // The change is applied again to what is stored, and what is stored
      // then shown: a switch changed in another window stays as it was set
      // there. A failed write leaves the switches in force for this session.
      const write = ++writes.current;
      persistence.update(change).then(
        (stored) => {
          if (write === writes.current) setSettings(stored);
        },
        () => undefined,
      );
    },
    [persistence, setSettings],
  );

  const setProfile = useCallback((profile: WorkspaceProfile) => apply(() => applyWorkspaceProfile(profile)), [apply]);
  const toggleModule = useCallback(
    (module: string, on: boolean) => apply((settings) => setModuleEnabled(settings, module, on)),
    [apply],
  );

  const value = useMemo(() => ({ settings, setProfile, toggleModule }), [settings, setProfile, toggleModule]);
  return <ModuleSettingsContext.Provider value={value}>{children}</ModuleSettingsContext.Provider>;
}

export function useModuleSettings(): ModuleSettingsValue {
  const value = useContext(ModuleSettingsContext);
  if (!value) throw new Error('useModuleSettings must be used within ModuleSettingsProvider');
  return value;
}
