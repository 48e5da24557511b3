// Where the user can go: the primary destinations of the bottom bar, the tab
// rows shown under page titles and the destination a path belongs to, all
// read from the route table.

import type { MessageKey } from '../../i18n/messageKey';
import { isModuleEnabled, type ModuleId, type ModuleSettings } from '../modules/modules';
import { ROUTES, ROUTE_PATHS, type ClusterId, type PrimaryId, type RoutePath } from '../routes/routes';
import type { IconName } from './iconNames';

export interface NavEntry {
  href: RoutePath;
  labelKey: MessageKey;
  icon: IconName;
  // Offered while one of these modules is on; always when absent.
  modules?: readonly ModuleId[];
}

export interface PrimaryDest extends NavEntry {
  id: PrimaryId;
  modules: readonly ModuleId[];
}

function primary(
  id: PrimaryId,
  href: RoutePath,
  modules: readonly ModuleId[],
  labelKey?: MessageKey,
  icon?: IconName,
): PrimaryDest {
  const route = ROUTES[href];
  return { id, href, modules, labelKey: labelKey ?? route.titleKey, icon: icon ?? route.icon };
}

// Each opens its first page. A group of pages is shown while any of its
// modules is on; learning is not shown for reading alone, although the
// reading companion and the notebook sit among its tabs.
export const PRIMARY: readonly PrimaryDest[] = [
  primary('library', '/library', ['reading']),
  primary('listen', '/audiobooks', ['audiobooks', 'podcasts'], 'nav.listen'),
  primary('discover', '/opds', ['sources', 'news', 'academic', 'manga'], 'nav.discover'),
  primary('learn', '/review', ['language-learning', 'study'], 'nav.learn', 'gradCap'),
  primary('stats', '/stats', ['reading']),
  primary('social', '/clubs', ['social']),
];

export const CLUSTER_LABEL_KEYS: Record<ClusterId, MessageKey> = {
  listen: 'nav.listen',
  discover: 'nav.discover',
  learn: 'nav.learn',
  community: 'nav.section.community',
};

function clusterTabs(cluster: ClusterId): readonly NavEntry[] {
  return ROUTE_PATHS.flatMap((href) => {
    const route = ROUTES[href];
    if (route.cluster !== cluster) return [];
    return [{ href, labelKey: route.titleKey, icon: route.icon, modules: route.modules }];
  });
}

// The tabs of each row, in the table's order.
export const CLUSTERS: Record<ClusterId, readonly NavEntry[]> = {
  listen: clusterTabs('listen'),
  discover: clusterTabs('discover'),
  learn: clusterTabs('learn'),
  community: clusterTabs('community'),
};

export function destVisible(entry: { modules?: readonly string[] }, settings: ModuleSettings): boolean {
  return !entry.modules || entry.modules.some((m) => isModuleEnabled(settings, m));
}

// The places the palette can mark: every primary destination, every tab and
// the settings index.
const DESTINATIONS: readonly RoutePath[] = [
  ...new Set<RoutePath>([
    ...PRIMARY.map((d) => d.href),
    ...ROUTE_PATHS.filter((path) => ROUTES[path].cluster !== undefined),
    '/settings',
  ]),
];

function isUnder(path: string, base: string): boolean {
  return path === base || path.startsWith(`${base}/`);
}

// The destination the current path belongs to, for marking it in the
// palette; undefined when the path belongs to none.
export function activeNavHref(pathname: string): RoutePath | undefined {
  for (const path of ROUTE_PATHS) {
    const destination = ROUTES[path].destination;
    if (destination && isUnder(pathname, path)) return destination;
  }
  let best: RoutePath | undefined;
  for (const candidate of DESTINATIONS) {
    if (isUnder(pathname, candidate) && (!best || candidate.length > best.length)) best = candidate;
  }
  return best;
}
