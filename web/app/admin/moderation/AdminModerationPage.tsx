import { PendingPage } from '../../shared/PendingPage';

export function AdminModerationPage() {
  return <PendingPage path="/admin/moderation" />;
}
