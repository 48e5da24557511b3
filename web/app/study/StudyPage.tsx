import { PendingPage } from '../shared/PendingPage';

export function StudyPage() {
  return <PendingPage path="/study" />;
}
