import { PendingPage } from '../shared/PendingPage';

export function ComicsPage() {
  return <PendingPage path="/comics" />;
}
