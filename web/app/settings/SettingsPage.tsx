import { ROUTES, type RoutePath } from '../../core/routes/routes';
import type { MessageKey } from '../../i18n';
import { SettingsGroup, SettingsLink, useText } from '../../ui';
import { AppShell } from '../../features/frame';

interface IndexGroup {
  titleKey?: MessageKey;
  paths: readonly RoutePath[];
}

// The settings index: each row is a route, named and drawn as the route
// table says. Account and cloud storage join the first group once the
// account is part of the app and the user is signed in.
const INDEX: readonly IndexGroup[] = [
  { paths: ['/settings/general', '/settings/privacy', '/settings/modules'] },
  {
    titleKey: 'settings.group.reading',
    paths: ['/settings/gestures', '/settings/dictionary', '/settings/content', '/notebook', '/stats'],
  },
  {
    titleKey: 'settings.group.learning',
    paths: ['/settings/vocabulary', '/settings/learning', '/settings/ai', '/lookups'],
  },
];

export function SettingsPage() {
  const text = useText();
  return (
    <AppShell active="settings" title={text(ROUTES['/settings'].titleKey)} width="reading">
      {INDEX.map((group, i) => (
        <SettingsGroup key={group.titleKey ?? i} title={group.titleKey && text(group.titleKey)}>
          {group.paths.map((path) => (
            <SettingsLink key={path} to={path} icon={ROUTES[path].icon} label={text(ROUTES[path].titleKey)} />
          ))}
        </SettingsGroup>
      ))}
    </AppShell>
  );
}
