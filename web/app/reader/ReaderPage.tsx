import { PendingPage } from '../shared/PendingPage';

export function ReaderPage() {
  return <PendingPage path="/reader" />;
}
