import { PendingPage } from '../shared/PendingPage';

export function ProfilePage() {
  return <PendingPage path="/profile" />;
}
