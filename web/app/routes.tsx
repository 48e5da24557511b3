import type { ReactElement } from 'react';
import { Navigate } from 'react-router';
import { AdminModerationPage } from './admin/moderation/AdminModerationPage';
import { AppLockPage } from './applock/AppLockPage';
import { AskPage } from './ask/AskPage';
import { AudiobooksPage } from './audiobooks/AudiobooksPage';
import { BookPage } from './book/BookPage';
import { ChatPage } from './chat/ChatPage';
import { ClubsPage } from './clubs/ClubsPage';
import { ComicsPage } from './comics/ComicsPage';
import { E2eePage } from './e2ee/E2eePage';
import { ImpressumPage } from './impressum/ImpressumPage';
import { LibraryBooksPage } from './library/books/LibraryBooksPage';
import { LibraryPage } from './library/LibraryPage';
import { ListenPage } from './listen/ListenPage';
import { LoginPage } from './login/LoginPage';
import { LookupsPage } from './lookups/LookupsPage';
import { MangaReadPage } from './manga/read/MangaReadPage';
import { NewsPage } from './news/NewsPage';
import { NotebookPage } from './notebook/NotebookPage';
import { OnboardingPage } from './onboarding/OnboardingPage';
import { OpdsPage } from './opds/OpdsPage';
import { PapersPage } from './papers/PapersPage';
import { PodcastsPage } from './podcasts/PodcastsPage';
import { PrivacyPage } from './privacy/PrivacyPage';
import { ProfilePage } from './profile/ProfilePage';
import { RadioPage } from './radio/RadioPage';
import { ReaderPage } from './reader/ReaderPage';
import type { RoutePath } from './routePaths';
import { ReviewPage } from './review/ReviewPage';
import { SearchPage } from './search/SearchPage';
import { SendPage } from './send/SendPage';
import { SettingsAccountPage } from './settings/account/SettingsAccountPage';
import { SettingsAiPage } from './settings/ai/SettingsAiPage';
import { SettingsContentPage } from './settings/content/SettingsContentPage';
import { SettingsDictionaryPage } from './settings/dictionary/SettingsDictionaryPage';
import { GeneralSettingsPage } from './settings/general/GeneralSettingsPage';
import { SettingsGesturesPage } from './settings/gestures/SettingsGesturesPage';
import { SettingsIntegrationsPage } from './settings/integrations/SettingsIntegrationsPage';
import { SettingsLearningPage } from './settings/learning/SettingsLearningPage';
import { ModulesSettingsPage } from './settings/modules/ModulesSettingsPage';
import { PrivacySettingsPage } from './settings/privacy/PrivacySettingsPage';
import { SettingsPage } from './settings/SettingsPage';
import { SettingsSrsPage } from './settings/srs/SettingsSrsPage';
import { SettingsStatsPage } from './settings/stats/SettingsStatsPage';
import { SettingsStoragePage } from './settings/storage/SettingsStoragePage';
import { SettingsSyncPage } from './settings/sync/SettingsSyncPage';
import { SettingsVocabularyPage } from './settings/vocabulary/SettingsVocabularyPage';
import { SoonPage } from './soon/SoonPage';
import { StatsPage } from './stats/StatsPage';
import { StudyPage } from './study/StudyPage';
import { TermsPage } from './terms/TermsPage';
import { VideoPage } from './video/VideoPage';

// The page of every route; the type makes a route without a page a build error.
export const ROUTE_ELEMENTS: Record<RoutePath, ReactElement> = {
  '/': <Navigate to="/library" replace />,
  '/library': <LibraryPage />,
  '/library/books': <LibraryBooksPage />,
  '/search': <SearchPage />,
  '/book': <BookPage />,
  '/reader': <ReaderPage />,
  '/listen': <ListenPage />,
  '/notebook': <NotebookPage />,
  '/stats': <StatsPage />,
  '/audiobooks': <AudiobooksPage />,
  '/podcasts': <PodcastsPage />,
  '/radio': <RadioPage />,
  '/opds': <OpdsPage />,
  '/news': <NewsPage />,
  '/comics': <ComicsPage />,
  '/manga/read': <MangaReadPage />,
  '/papers': <PapersPage />,
  '/send': <SendPage />,
  '/review': <ReviewPage />,
  '/study': <StudyPage />,
  '/video': <VideoPage />,
  '/ask': <AskPage />,
  '/profile': <ProfilePage />,
  '/lookups': <LookupsPage />,
  '/clubs': <ClubsPage />,
  '/chat': <ChatPage />,
  '/login': <LoginPage />,
  '/onboarding': <OnboardingPage />,
  '/applock': <AppLockPage />,
  '/e2ee': <E2eePage />,
  '/settings': <SettingsPage />,
  '/settings/account': <SettingsAccountPage />,
  '/settings/storage': <SettingsStoragePage />,
  '/settings/general': <GeneralSettingsPage />,
  '/settings/privacy': <PrivacySettingsPage />,
  '/settings/modules': <ModulesSettingsPage />,
  '/settings/gestures': <SettingsGesturesPage />,
  '/settings/dictionary': <SettingsDictionaryPage />,
  '/settings/content': <SettingsContentPage />,
  '/settings/vocabulary': <SettingsVocabularyPage />,
  '/settings/learning': <SettingsLearningPage />,
  '/settings/srs': <SettingsSrsPage />,
  '/settings/ai': <SettingsAiPage />,
  '/settings/stats': <SettingsStatsPage />,
  '/settings/sync': <SettingsSyncPage />,
  '/settings/integrations': <SettingsIntegrationsPage />,
  '/admin/moderation': <AdminModerationPage />,
  '/soon': <SoonPage />,
  '/privacy': <PrivacyPage />,
  '/terms': <TermsPage />,
  '/impressum': <ImpressumPage />,
};
