import { PendingPage } from '../shared/PendingPage';

export function ImpressumPage() {
  return <PendingPage path="/impressum" />;
}
