// Where the user can go: the top-level destinations, every navigation target
// grouped by section (these feed the command palette) and the tab rows shown
// under page titles. Every entry names the modules it belongs to.

import { isModuleEnabled, type ModuleId, type ModuleSettings } from '../modules/modules';
import type { IconName } from './iconNames';

export type PrimaryId = 'library' | 'listen' | 'discover' | 'learn' | 'stats' | 'social';
export type ShellActive = PrimaryId | 'settings';

export interface NavEntry {
  href: string;
  labelKey: string;
  icon: IconName;
  modules: readonly ModuleId[];
}

export interface PrimaryDest extends NavEntry {
  id: PrimaryId;
}

export interface NavItem extends NavEntry {
  // Only three items carry an explicit command id; the rest derive it from the href.
  id?: string;
}

export interface NavSection {
  titleKey: string;
  items: readonly NavItem[];
}

export const PRIMARY: readonly PrimaryDest[] = [
  { id: 'library', modules: ['reading'], href: '/library', labelKey: 'nav.library', icon: 'bookOpen' },
  { id: 'listen', modules: ['audiobooks', 'podcasts'], href: '/audiobooks', labelKey: 'nav.listen', icon: 'headphonesLine' },
  { id: 'discover', modules: ['sources', 'news', 'academic', 'manga'], href: '/opds', labelKey: 'nav.discover', icon: 'compass' },
  { id: 'learn', modules: ['language-learning', 'study'], href: '/review', labelKey: 'nav.learn', icon: 'gradCap' },
  { id: 'stats', modules: ['reading'], href: '/stats', labelKey: 'nav.stats', icon: 'barChart' },
  { id: 'social', modules: ['social'], href: '/clubs', labelKey: 'nav.social', icon: 'usersLine' },
];

export const NAV_SECTIONS: readonly NavSection[] = [
  {
    titleKey: 'nav.section.library',
    items: [
      { href: '/library', labelKey: 'nav.library', icon: 'bookOpen', modules: ['reading'] },
      { href: '/notebook', labelKey: 'notebook.title', icon: 'notebookLines', modules: ['reading'] },
      { href: '/stats', labelKey: 'nav.stats', icon: 'barChart', modules: ['reading'] },
    ],
  },
  {
    titleKey: 'nav.section.listen',
    items: [
      { href: '/audiobooks', labelKey: 'nav.audiobooks', icon: 'headphonesLine', modules: ['audiobooks'] },
      { href: '/podcasts', labelKey: 'nav.podcasts', icon: 'podcast', modules: ['podcasts'] },
      { href: '/radio', labelKey: 'nav.radio', icon: 'radioWaves', modules: ['audiobooks', 'podcasts'] },
    ],
  },
  {
    titleKey: 'nav.section.discover',
    items: [
      { href: '/opds', labelKey: 'nav.browse', icon: 'compass', modules: ['sources'], id: 'nav.discover' },
      { href: '/news', labelKey: 'nav.news', icon: 'newspaper', modules: ['news'] },
      { href: '/comics', labelKey: 'nav.comics', icon: 'columns', modules: ['manga'] },
      { href: '/papers', labelKey: 'nav.papers', icon: 'fileLines', modules: ['academic'] },
      { href: '/send', labelKey: 'nav.send', icon: 'paperPlane', modules: ['sources'] },
    ],
  },
  {
    titleKey: 'nav.section.learn',
    items: [
      { href: '/review', labelKey: 'nav.review', icon: 'history', modules: ['language-learning'] },
      { href: '/study', labelKey: 'nav.study', icon: 'gradCap', modules: ['study'] },
      { href: '/video', labelKey: 'videoLearn.nav', icon: 'videoCamera', modules: ['language-learning'] },
      { href: '/ask', labelKey: 'ask.nav', icon: 'sparkles', modules: ['reading'] },
      { href: '/profile', labelKey: 'nav.profile', icon: 'userLine', modules: ['language-learning'], id: 'nav.learn' },
    ],
  },
  {
    titleKey: 'nav.section.community',
    items: [
      { href: '/clubs', labelKey: 'nav.social', icon: 'usersLine', modules: ['social'], id: 'nav.social' },
      { href: '/chat', labelKey: 'chat.nav', icon: 'chatBubble', modules: ['social'] },
    ],
  },
];

export type ClusterId = 'listen' | 'discover' | 'learn' | 'community';

const CLUSTER_HREFS: Record<ClusterId, readonly string[]> = {
  listen: ['/audiobooks', '/podcasts', '/radio'],
  discover: ['/opds', '/news', '/comics', '/papers', '/send'],
  learn: ['/review', '/study', '/video', '/ask', '/notebook', '/stats', '/profile'],
  community: ['/clubs', '/chat'],
};

export const CLUSTER_LABEL_KEYS: Record<ClusterId, string> = {
  listen: 'nav.listen',
  discover: 'nav.discover',
  learn: 'nav.learn',
  community: 'nav.section.community',
};

const ALL_NAV_ITEMS: readonly NavItem[] = NAV_SECTIONS.flatMap((s) => s.items);

function navItemFor(href: string): NavItem {
  const item = ALL_NAV_ITEMS.find((i) => i.href === href);
  if (!item) throw new Error(`No navigation item for cluster tab ${href}`);
  return item;
}

function clusterTabs(id: ClusterId): readonly NavEntry[] {
  return CLUSTER_HREFS[id].map((href) => {
    const { labelKey, icon, modules } = navItemFor(href);
    return { href, labelKey, icon, modules };
  });
}

// Tabs share the label keys and modules of the matching section items.
export const CLUSTERS: Record<ClusterId, readonly NavEntry[]> = {
  listen: clusterTabs('listen'),
  discover: clusterTabs('discover'),
  learn: clusterTabs('learn'),
  community: clusterTabs('community'),
};

export function destVisible(entry: { modules: readonly string[] }, settings: ModuleSettings): boolean {
  return entry.modules.some((m) => isModuleEnabled(settings, m));
}

const ACTIVE_CANDIDATES: readonly string[] = [...new Set([...ALL_NAV_ITEMS.map((i) => i.href), '/settings'])];

function isUnder(path: string, base: string): boolean {
  return path === base || path.startsWith(base + '/');
}

// The destination the current path belongs to, for marking it in the
// palette; undefined when the path belongs to none.
export function activeNavHref(pathname: string): string | undefined {
  if (isUnder(pathname, '/book')) return '/library';
  if (isUnder(pathname, '/listen')) return '/audiobooks';
  let best: string | undefined;
  for (const candidate of ACTIVE_CANDIDATES) {
    if (isUnder(pathname, candidate) && (!best || candidate.length > best.length)) best = candidate;
  }
  return best;
}
