// What the screens of every feature are built from: glyphs, settings rows,
// the dialog frame, focus keeping, interface texts and Web Storage access.
// It knows no feature; every feature may use it.
export { browserStorage } from './browserStorage';
export { default as dialogStyles } from './Dialog.module.css';
export { trapTab } from './focusTrap';
export { Icon, type IconProps } from './Icon';
export {
  SettingsField,
  SettingsGroup,
  SettingsLink,
  SettingsNote,
  SettingsSwitch,
  settingsStyles,
  type SettingsLinkProps,
  type SettingsSwitchProps,
} from './SettingsList';
export { useText } from './useText';
