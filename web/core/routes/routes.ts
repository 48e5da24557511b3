// Every route of the application and what the rest of the app knows about it:
// the router, the frame (title, marked destination, tab row), the command
// palette, the settings index and the build, which writes one document per
// path so the host can serve each directly, all read this table.

import type { MessageKey } from '../../i18n/messageKey';
import type { ModuleId } from '../modules/modules';
import type { IconName } from '../navigation/iconNames';

// In the order the palette and the shortcut reference list them, and in
// which each tab row shows its tabs: the destinations first, then the other
// places the palette goes to, then the pages reached only by links.
export const ROUTE_PATHS = [
  '/',
  '/library',
  '/audiobooks',
  '/podcasts',
  '/radio',
  '/opds',
  '/news',
  '/comics',
  '/papers',
  '/send',
  '/review',
  '/study',
  '/video',
  '/ask',
  '/notebook',
  '/stats',
  '/profile',
  '/clubs',
  '/chat',
  '/library/books',
  '/search',
  '/lookups',
  '/settings',
  '/settings/account',
  '/settings/general',
  '/settings/privacy',
  '/settings/modules',
  '/settings/ai',
  '/settings/dictionary',
  '/settings/content',
  '/settings/gestures',
  '/settings/vocabulary',
  '/settings/learning',
  '/settings/srs',
  '/settings/stats',
  '/settings/storage',
  '/settings/sync',
  '/e2ee',
  '/applock',
  '/settings/integrations',
  '/book',
  '/reader',
  '/listen',
  '/manga/read',
  '/login',
  '/onboarding',
  '/admin/moderation',
  '/soon',
  '/privacy',
  '/terms',
  '/impressum',
] as const;

export type RoutePath = (typeof ROUTE_PATHS)[number];

export type PrimaryId = 'library' | 'listen' | 'discover' | 'learn' | 'stats' | 'social';
// The primary destination the frame marks; the settings pages mark none of
// the bottom bar's but still belong together.
export type ShellActive = PrimaryId | 'settings';
export type ClusterId = 'listen' | 'discover' | 'learn' | 'community';

// The headings of the palette's places, in the palette's order.
export const NAV_SECTIONS = [
  'nav.section.library',
  'nav.section.listen',
  'nav.section.discover',
  'nav.section.learn',
  'nav.section.community',
  'cmd.section.settings',
] as const satisfies readonly MessageKey[];

export type NavSection = (typeof NAV_SECTIONS)[number];

export interface RouteEntry {
  // The page's title and its label wherever the route is listed.
  titleKey: MessageKey;
  icon: IconName;
  // The primary destination marked while the page is open.
  active?: ShellActive;
  // The tab row shown with the page; the page is one of its tabs.
  cluster?: ClusterId;
  // Listed, tabbed and offered as a command only while one of these modules
  // is on; always when absent.
  modules?: readonly ModuleId[];
  // Offered by the palette under this heading.
  nav?: NavSection;
  // The command's id when it is not the one derived from the path. Stored
  // shortcuts refer to command ids, so an id never changes.
  commandId?: string;
  // The command's label when it reads differently from the title.
  commandKey?: MessageKey;
  // The destination the palette marks while this page or one below it is open.
  destination?: RoutePath;
  // A pending route has no page of its own yet: the frame shows its title
  // and says the feature is not in this version.
  page: 'built' | 'pending';
}

const LEARNING = ['language-learning'] as const;

const TABLE = {
  '/': { titleKey: 'nav.library', icon: 'bookOpen', page: 'built' },
  '/library': {
    titleKey: 'nav.library',
    icon: 'bookOpen',
    active: 'library',
    modules: ['reading'],
    nav: 'nav.section.library',
    page: 'built',
  },
  '/audiobooks': {
    titleKey: 'nav.audiobooks',
    icon: 'headphonesLine',
    active: 'listen',
    cluster: 'listen',
    modules: ['audiobooks'],
    nav: 'nav.section.listen',
    page: 'pending',
  },
  '/podcasts': {
    titleKey: 'nav.podcasts',
    icon: 'podcast',
    active: 'listen',
    cluster: 'listen',
    modules: ['podcasts'],
    nav: 'nav.section.listen',
    page: 'pending',
  },
  '/radio': {
    titleKey: 'nav.radio',
    icon: 'radioWaves',
    active: 'listen',
    cluster: 'listen',
    modules: ['audiobooks', 'podcasts'],
    nav: 'nav.section.listen',
    page: 'pending',
  },
  '/opds': {
    titleKey: 'nav.browse',
    icon: 'compass',
    active: 'discover',
    cluster: 'discover',
    modules: ['sources'],
    nav: 'nav.section.discover',
    commandId: 'nav.discover',
    page: 'pending',
  },
  '/news': {
    titleKey: 'nav.news',
    icon: 'newspaper',
    active: 'discover',
    cluster: 'discover',
    modules: ['news'],
    nav: 'nav.section.discover',
    page: 'pending',
  },
  '/comics': {
    titleKey: 'nav.comics',
    icon: 'columns',
    active: 'discover',
    cluster: 'discover',
    modules: ['manga'],
    nav: 'nav.section.discover',
    page: 'pending',
  },
  '/papers': {
    titleKey: 'nav.papers',
    icon: 'fileLines',
    active: 'discover',
    cluster: 'discover',
    modules: ['academic'],
    nav: 'nav.section.discover',
    page: 'pending',
  },
  '/send': {
    titleKey: 'nav.send',
    icon: 'paperPlane',
    active: 'discover',
    cluster: 'discover',
    modules: ['sources'],
    nav: 'nav.section.discover',
    page: 'pending',
  },
  '/review': {
    titleKey: 'nav.review',
    icon: 'history',
    active: 'learn',
    cluster: 'learn',
    modules: LEARNING,
    nav: 'nav.section.learn',
    page: 'built',
  },
  '/study': {
    titleKey: 'nav.study',
    icon: 'gradCap',
    active: 'learn',
    cluster: 'learn',
    modules: ['study'],
    nav: 'nav.section.learn',
    page: 'pending',
  },
  '/video': {
    titleKey: 'videoLearn.nav',
    icon: 'videoCamera',
    active: 'learn',
    cluster: 'learn',
    modules: LEARNING,
    nav: 'nav.section.learn',
    page: 'pending',
  },
  '/ask': {
    titleKey: 'ask.nav',
    icon: 'sparkles',
    active: 'learn',
    cluster: 'learn',
    modules: ['reading'],
    nav: 'nav.section.learn',
    page: 'pending',
  },
  '/notebook': {
    titleKey: 'notebook.title',
    icon: 'notebookLines',
    active: 'learn',
    cluster: 'learn',
    modules: ['reading'],
    nav: 'nav.section.library',
    page: 'pending',
  },
  '/stats': {
    titleKey: 'nav.stats',
    icon: 'barChart',
    active: 'stats',
    cluster: 'learn',
    modules: ['reading'],
    nav: 'nav.section.library',
    page: 'pending',
  },
  '/profile': {
    titleKey: 'nav.profile',
    icon: 'userLine',
    active: 'learn',
    cluster: 'learn',
    modules: LEARNING,
    nav: 'nav.section.learn',
    commandId: 'nav.learn',
    page: 'pending',
  },
  '/clubs': {
    titleKey: 'nav.social',
    icon: 'usersLine',
    active: 'social',
    cluster: 'community',
    modules: ['social'],
    nav: 'nav.section.community',
    commandId: 'nav.social',
    page: 'pending',
  },
  '/chat': {
    titleKey: 'chat.nav',
    icon: 'chatBubble',
    active: 'social',
    cluster: 'community',
    modules: ['social'],
    nav: 'nav.section.community',
    page: 'pending',
  },
  '/library/books': {
    titleKey: 'library.allBooks',
    icon: 'library',
    active: 'library',
    nav: 'nav.section.library',
    page: 'built',
  },
  '/search': {
    titleKey: 'page.search',
    icon: 'textSearch',
    active: 'library',
    nav: 'nav.section.library',
    commandKey: 'cmd.goSearch',
    page: 'built',
  },
  '/lookups': {
    titleKey: 'page.lookups',
    icon: 'history',
    active: 'learn',
    modules: LEARNING,
    nav: 'nav.section.learn',
    commandKey: 'cmd.goLookups',
    page: 'pending',
  },
  '/settings': {
    titleKey: 'settings.title',
    icon: 'gear',
    active: 'settings',
    nav: 'cmd.section.settings',
    commandKey: 'cmd.goSettings',
    page: 'built',
  },
  '/settings/account': {
    titleKey: 'settings.account',
    icon: 'person',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/general': {
    titleKey: 'settings.general',
    icon: 'sliders',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'built',
  },
  '/settings/privacy': {
    titleKey: 'settings.group.privacy',
    icon: 'shield',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'built',
  },
  '/settings/modules': {
    titleKey: 'settings.modules',
    icon: 'checkSquare',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'built',
  },
  '/settings/ai': {
    titleKey: 'page.aiSettings',
    icon: 'sparkles',
    active: 'settings',
    nav: 'cmd.section.settings',
    commandKey: 'cmd.goSettingsAi',
    page: 'pending',
  },
  '/settings/dictionary': {
    titleKey: 'page.dictionaries',
    icon: 'document',
    active: 'settings',
    nav: 'cmd.section.settings',
    commandKey: 'cmd.goSettingsDictionary',
    page: 'built',
  },
  '/settings/content': {
    titleKey: 'settings.contentTransform',
    icon: 'pencil',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/gestures': {
    titleKey: 'gestures.title',
    icon: 'hand',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/vocabulary': {
    titleKey: 'settings.vocabulary',
    icon: 'bookmark',
    active: 'settings',
    modules: LEARNING,
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/learning': {
    titleKey: 'page.learningLanguages',
    icon: 'gradCap',
    active: 'settings',
    modules: LEARNING,
    nav: 'cmd.section.settings',
    commandKey: 'cmd.goSettingsLearning',
    page: 'pending',
  },
  '/settings/srs': {
    titleKey: 'srsIo.title',
    icon: 'download',
    active: 'settings',
    modules: LEARNING,
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/stats': {
    titleKey: 'stats.settings',
    icon: 'barChart',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/storage': {
    titleKey: 'storageMgmt.title',
    icon: 'cloudDownload',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/settings/sync': {
    titleKey: 'settings.syncCategories',
    icon: 'refresh',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/e2ee': { titleKey: 'e2ee.title', icon: 'lock', nav: 'cmd.section.settings', page: 'pending' },
  '/applock': { titleKey: 'settings.applock', icon: 'lock', nav: 'cmd.section.settings', page: 'built' },
  '/settings/integrations': {
    titleKey: 'settings.integrations',
    icon: 'monitor',
    active: 'settings',
    nav: 'cmd.section.settings',
    page: 'pending',
  },
  '/book': { titleKey: 'page.book', icon: 'bookOpen', active: 'library', destination: '/library', page: 'built' },
  '/reader': { titleKey: 'page.reader', icon: 'bookOpen', page: 'built' },
  '/listen': {
    titleKey: 'page.listen',
    icon: 'headphonesLine',
    active: 'listen',
    destination: '/audiobooks',
    page: 'pending',
  },
  '/manga/read': { titleKey: 'page.manga', icon: 'columns', active: 'discover', page: 'pending' },
  '/login': { titleKey: 'page.login', icon: 'person', page: 'pending' },
  '/onboarding': { titleKey: 'onboarding.title', icon: 'userLine', page: 'built' },
  '/admin/moderation': { titleKey: 'admin.console', icon: 'shield', active: 'settings', page: 'pending' },
  '/soon': { titleKey: 'soon.title', icon: 'sparkle', page: 'built' },
  '/privacy': { titleKey: 'page.privacy', icon: 'shield', page: 'pending' },
  '/terms': { titleKey: 'page.terms', icon: 'document', page: 'pending' },
  '/impressum': { titleKey: 'page.impressum', icon: 'document', page: 'pending' },
} as const satisfies Record<RoutePath, RouteEntry>;

export const ROUTES: Readonly<Record<RoutePath, RouteEntry>> = TABLE;

// The routes whose page exists; the router needs an element for each.
export type BuiltRoutePath = { [P in RoutePath]: (typeof TABLE)[P]['page'] extends 'built' ? P : never }[RoutePath];
export type PendingRoutePath = Exclude<RoutePath, BuiltRoutePath>;

export function isBuiltRoute(path: RoutePath): path is BuiltRoutePath {
  return ROUTES[path].page === 'built';
}

// "/settings/account" → "nav.settingsAccount".
export function navCommandId(path: RoutePath): string {
  const words = path.split('/').filter(Boolean);
  return `nav.${words.map((word, i) => (i === 0 ? word : word.charAt(0).toUpperCase() + word.slice(1))).join('')}`;
}
