import type { ReactElement } from 'react';
import { Navigate } from 'react-router';
import { isBuiltRoute, type BuiltRoutePath, type RoutePath } from '../core/routes/routes';
import { AppLockPage } from './applock/AppLockPage';
import { BookPage } from './book/BookPage';
import { BooksPage } from './library/books/BooksPage';
import { LibraryPage } from './library/LibraryPage';
import { OnboardingPage } from './onboarding/OnboardingPage';
import { PendingPage } from './pending/PendingPage';
import { DictionarySettingsPage } from './settings/dictionary/DictionarySettingsPage';
import { GeneralSettingsPage } from './settings/general/GeneralSettingsPage';
import { ModulesSettingsPage } from './settings/modules/ModulesSettingsPage';
import { PrivacySettingsPage } from './settings/privacy/PrivacySettingsPage';
import { ReaderPage } from './reader/ReaderPage';
import { ReviewPage } from './review/ReviewPage';
import { SettingsPage } from './settings/SettingsPage';
import { SearchPage } from './search/SearchPage';
import { SoonPage } from './soon/SoonPage';

// The page of every route the table calls built; the type makes a built
// route without a page a build error. Pending routes share one page.
const ROUTE_ELEMENTS: Record<BuiltRoutePath, ReactElement> = {
  '/': <Navigate to="/library" replace />,
  '/library': <LibraryPage />,
  '/library/books': <BooksPage />,
  '/search': <SearchPage />,
  '/settings': <SettingsPage />,
  '/book': <BookPage />,
  '/settings/general': <GeneralSettingsPage />,
  '/settings/privacy': <PrivacySettingsPage />,
  '/settings/modules': <ModulesSettingsPage />,
  '/settings/dictionary': <DictionarySettingsPage />,
  '/applock': <AppLockPage />,
  '/onboarding': <OnboardingPage />,
  '/reader': <ReaderPage />,
  '/review': <ReviewPage />,
  '/soon': <SoonPage />,
};

export function routeElement(path: RoutePath): ReactElement {
  return isBuiltRoute(path) ? ROUTE_ELEMENTS[path] : <PendingPage path={path} />;
}
