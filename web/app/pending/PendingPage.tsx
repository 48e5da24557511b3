import { ROUTES, type PendingRoutePath } from '../../core/routes/routes';
import { useText } from '../../ui';
import { AppShell, ClusterTabs, PendingFeature } from '../../features/frame';

// Any route whose feature is not built yet: its place in the frame, its
// title and tab row from the route table, and a notice saying so.
export function PendingPage({ path }: { path: PendingRoutePath }) {
  const text = useText();
  const route = ROUTES[path];
  const tabs = route.cluster ? <ClusterTabs cluster={route.cluster} active={path} /> : undefined;
  const back = route.active === 'settings' ? '/settings' : undefined;
  return (
    <AppShell active={route.active} title={text(route.titleKey)} subnav={tabs} headerContent={tabs} back={back}>
      <PendingFeature icon={route.icon} />
    </AppShell>
  );
}
