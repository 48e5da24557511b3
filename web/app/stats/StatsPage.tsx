import { PendingPage } from '../shared/PendingPage';

export function StatsPage() {
  return <PendingPage path="/stats" />;
}
