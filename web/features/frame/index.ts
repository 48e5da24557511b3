// The frame every page sits in: the page shell with its header, bottom bar
// and tab rows, the brand, the colour theme, the first-run welcome and the
// notice of a feature that is not built yet.
export { AppShell, type AppShellProps, type ShellWidth } from './screens/AppShell';
export { BrandMark, WordMark } from './screens/BrandMark';
export { ClusterTabs, type ClusterTabsProps } from './screens/ClusterTabs';
export { PendingFeature } from './screens/PendingFeature';
export { WelcomeOverlay } from './screens/WelcomeOverlay';
export { ThemeProvider, useTheme, type ThemeValue } from './controllers/ThemeProvider';
export type { ThemeMode } from './stores/themeStore';
