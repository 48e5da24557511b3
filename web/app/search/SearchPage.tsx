import { PendingPage } from '../shared/PendingPage';

export function SearchPage() {
  return <PendingPage path="/search" />;
}
