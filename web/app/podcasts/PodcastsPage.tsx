import { PendingPage } from '../shared/PendingPage';

export function PodcastsPage() {
  return <PendingPage path="/podcasts" />;
}
