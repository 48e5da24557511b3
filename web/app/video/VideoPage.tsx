import { PendingPage } from '../shared/PendingPage';

export function VideoPage() {
  return <PendingPage path="/video" />;
}
