import type { ReactNode } from 'react';
import { BrowserRouter, Route, Routes, StaticRouter } from 'react-router';
import { AppLock } from '../features/applock';
import { ThemeProvider, WelcomeOverlay } from '../features/frame';
import { KeyboardProvider, ReaderCommandsProvider } from '../features/keyboard';
import { LaunchFiles, pageLaunchDeps } from '../features/launch';
import { ModuleSettingsProvider } from '../features/modules';
import { ROUTE_PATHS } from '../core/routes/routes';
import { I18nProvider } from '../i18n';
import { NotFoundPage } from './notFound/NotFoundPage';
import { AppServiceProvider } from './providers/AppServiceProvider';
import { LOCALE_PREFERENCE, MODULE_SETTINGS_PERSISTENCE, SHORTCUT_PERSISTENCE } from './providers/settingsPersistence';
import { ServiceWorkerRegistration } from './providers/ServiceWorkerRegistration';
import { routeElement } from './routes';

export interface AppProps {
  // Renders one fixed location instead of following the window's: the build
  // draws the start page this way for the document's first paint.
  location?: string;
  win?: Window;
}

function AppRouter({ location, children }: { location?: string; children: ReactNode }) {
  return location === undefined ? (
    <BrowserRouter>{children}</BrowserRouter>
  ) : (
    <StaticRouter location={location}>{children}</StaticRouter>
  );
}

// The root layout: every page inside the same chain of providers, outermost
// first. Providers of features that are not built yet have their place
// marked where they will go.
export function App({ location, win }: AppProps = {}) {
  return (
    <AppServiceProvider win={win}>
      <AppRouter location={location}>
        <I18nProvider preference={LOCALE_PREFERENCE}>
          <ThemeProvider>
            {/* AuthProvider: the account session and sign-in deep links. */}
            <ServiceWorkerRegistration />
            {/* OPDS auto-download checker. */}
            {/* E2eeProvider: end-to-end encryption keys. */}
            {/* SyncProvider: sync runs; passes a reload token to the module and shortcut providers below. */}
            <ModuleSettingsProvider persistence={MODULE_SETTINGS_PERSISTENCE}>
              <ReaderCommandsProvider>
                <KeyboardProvider persistence={SHORTCUT_PERSISTENCE}>
                  <AppLock>
                    <Routes>
                      {ROUTE_PATHS.map((path) => (
                        <Route key={path} path={path} element={routeElement(path)} />
                      ))}
                      {/* The host opens the root document by its file name. */}
                      <Route path="/index.html" element={routeElement('/')} />
                      <Route path="*" element={<NotFoundPage />} />
                    </Routes>
                    <WelcomeOverlay />
                    {/* Opened once unlocked: a locked app shows no book. */}
                    <LaunchFiles deps={pageLaunchDeps()} />
                  </AppLock>
                </KeyboardProvider>
              </ReaderCommandsProvider>
            </ModuleSettingsProvider>
          </ThemeProvider>
        </I18nProvider>
      </AppRouter>
    </AppServiceProvider>
  );
}
