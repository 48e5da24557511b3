// The outermost provider: where the interface runs, the host client, and the
// two network hooks (web-service calls through the host, external links to
// the desktop's browser), installed during the first render so that the
// first requests of the providers inside already take the right path.
import { createContext, useContext, useState, type ReactNode } from 'react';
import { BUILD_SETTINGS } from '../../core/buildSettings';
import {
  APP_PLATFORM,
  apiBase as BUILD_API_BASE,
  apiUrl,
  detectOs,
  type AppPlatform,
  type OsKind,
} from '../../core/platform';
import { getHostClient, installHostHooks, type HostClient } from '../../features/host';

export interface AppService {
  platform: AppPlatform;
  isDesktopHost: boolean;
  os: OsKind;
  apiBase: string;
  apiUrl: (path: string) => string;
  host: HostClient;
}

const AppServiceContext = createContext<AppService | null>(null);

export interface AppServiceProviderProps {
  children: ReactNode;
  // Tests run the provider for either platform in a page of their own.
  platform?: AppPlatform;
  win?: Window;
}

function startAppService(platform: AppPlatform, win: Window): AppService {
  const host = getHostClient(platform, win);
  installHostHooks({
    platform,
    apiBase: BUILD_API_BASE,
    storageHostSuffix: BUILD_SETTINGS.storageHostSuffix,
    client: host,
    win,
  });
  return {
    platform,
    isDesktopHost: platform === 'desktop-host',
    os: detectOs(win.navigator.userAgent),
    apiBase: BUILD_API_BASE,
    apiUrl,
    host,
  };
}

export function AppServiceProvider({ children, platform = APP_PLATFORM, win = window }: AppServiceProviderProps) {
  // Computed once; the hooks guard themselves against a second install when
  // a strict-mode render runs this initialiser twice.
  const [service] = useState(() => startAppService(platform, win));
  return <AppServiceContext.Provider value={service}>{children}</AppServiceContext.Provider>;
}

export function useAppService(): AppService {
  const service = useContext(AppServiceContext);
  if (!service) throw new Error('useAppService must be used within AppServiceProvider');
  return service;
}
