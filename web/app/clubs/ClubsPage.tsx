import { PendingPage } from '../shared/PendingPage';

export function ClubsPage() {
  return <PendingPage path="/clubs" />;
}
