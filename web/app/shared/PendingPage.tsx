import { AppShell, ClusterTabs, PendingFeature, useText } from '../../features/shell';
import { ROUTE_META } from '../routeMeta';
import type { RoutePath } from '../routePaths';

// A route whose feature is not built yet: its place in the frame, its title
// and a notice saying so.
export function PendingPage({ path }: { path: Exclude<RoutePath, '/'> }) {
  const text = useText();
  const meta = ROUTE_META[path];
  const tabs = meta.cluster ? <ClusterTabs cluster={meta.cluster} active={path} /> : undefined;
  const back = meta.active === 'settings' && path !== '/settings' ? '/settings' : undefined;
  return (
    <AppShell active={meta.active} title={text(meta.titleKey)} subnav={tabs} headerContent={tabs} back={back}>
      <PendingFeature icon={meta.icon} />
    </AppShell>
  );
}
