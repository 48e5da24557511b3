import { PendingPage } from '../shared/PendingPage';

export function NewsPage() {
  return <PendingPage path="/news" />;
}
