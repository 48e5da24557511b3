// The module switches: which features the user has turned on, loaded from
// and written to the settings record, read by every screen that offers a
// destination, tab or command.
export {
  ModuleSettingsProvider,
  useModuleSettings,
  type ModuleSettingsValue,
} from './controllers/ModuleSettingsProvider';
export type { ModuleSettingsPersistence } from './controllers/moduleSettingsLoad';
