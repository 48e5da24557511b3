import { PendingPage } from '../../shared/PendingPage';

export function SettingsGesturesPage() {
  return <PendingPage path="/settings/gestures" />;
}
