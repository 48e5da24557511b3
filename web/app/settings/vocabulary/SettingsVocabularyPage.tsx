import { PendingPage } from '../../shared/PendingPage';

export function SettingsVocabularyPage() {
  return <PendingPage path="/settings/vocabulary" />;
}
