// The application frame: the page shell, navigation pieces, theme, module
// switches, keyboard commands and the app lock.
export { AppShell, type AppShellProps, type ShellWidth } from './screens/AppShell';
export { AppLock } from './screens/AppLock';
export { BrandMark, WordMark } from './screens/BrandMark';
export { ClusterTabs, type ClusterTabsProps } from './screens/ClusterTabs';
export { Icon, type IconProps } from './screens/Icon';
export { PendingFeature } from './screens/PendingFeature';
export { PinPad } from './screens/PinPad';
export {
  SettingsField,
  SettingsGroup,
  SettingsLink,
  SettingsNote,
  SettingsSwitch,
  settingsStyles,
} from './screens/SettingsList';
export { useText } from './screens/useText';
export { WelcomeOverlay } from './screens/WelcomeOverlay';
export { KeyboardProvider, type ShortcutPersistence } from './controllers/KeyboardProvider';
export { ModuleSettingsProvider, useModuleSettings, type ModuleSettingsValue } from './controllers/ModuleSettingsProvider';
export { type ModuleSettingsPersistence } from './controllers/moduleSettingsLoad';
export { ReaderCommandsProvider, useReaderActions, useRegisterReaderActions } from './controllers/ReaderCommandsProvider';
export { ThemeProvider, useTheme, type ThemeValue } from './controllers/ThemeProvider';
export { usePinAttempt } from './controllers/usePinAttempt';
export {
  APPLOCK_PROMPTS,
  appLockPinEntered,
  initialAppLockState,
  needsVerification,
  type AppLockFlowState,
} from './controllers/appLockFlow';
export { type ThemeMode } from './stores/themeStore';
