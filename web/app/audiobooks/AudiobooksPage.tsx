import { PendingPage } from '../shared/PendingPage';

export function AudiobooksPage() {
  return <PendingPage path="/audiobooks" />;
}
