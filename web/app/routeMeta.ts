// What the frame needs to know about each route: its title, the primary
// destination it highlights and the tab row shown with it.
import type { IconName } from '../core/navigation/iconNames';
import type { ClusterId, ShellActive } from '../core/navigation/navigation';
import type { RoutePath } from './routePaths';

export interface RouteMeta {
  titleKey: string;
  active?: ShellActive;
  cluster?: ClusterId;
  icon?: IconName;
}

export const ROUTE_META: Record<Exclude<RoutePath, '/'>, RouteMeta> = {
  '/library': { titleKey: 'nav.library', active: 'library', icon: 'bookOpen' },
  '/library/books': { titleKey: 'library.allBooks', active: 'library', icon: 'library' },
  '/search': { titleKey: 'page.search', active: 'library', icon: 'textSearch' },
  '/book': { titleKey: 'page.book', active: 'library', icon: 'bookOpen' },
  '/reader': { titleKey: 'page.reader', icon: 'bookOpen' },
  '/listen': { titleKey: 'page.listen', active: 'listen', icon: 'headphonesLine' },
  '/notebook': { titleKey: 'notebook.title', active: 'learn', cluster: 'learn', icon: 'notebookLines' },
  '/stats': { titleKey: 'nav.stats', active: 'stats', cluster: 'learn', icon: 'barChart' },
  '/audiobooks': { titleKey: 'nav.audiobooks', active: 'listen', cluster: 'listen', icon: 'headphonesLine' },
  '/podcasts': { titleKey: 'nav.podcasts', active: 'listen', cluster: 'listen', icon: 'podcast' },
  '/radio': { titleKey: 'nav.radio', active: 'listen', cluster: 'listen', icon: 'radioWaves' },
  '/opds': { titleKey: 'nav.browse', active: 'discover', cluster: 'discover', icon: 'compass' },
  '/news': { titleKey: 'nav.news', active: 'discover', cluster: 'discover', icon: 'newspaper' },
  '/comics': { titleKey: 'nav.comics', active: 'discover', cluster: 'discover', icon: 'columns' },
  '/manga/read': { titleKey: 'page.manga', active: 'discover', icon: 'columns' },
  '/papers': { titleKey: 'nav.papers', active: 'discover', cluster: 'discover', icon: 'fileLines' },
  '/send': { titleKey: 'nav.send', active: 'discover', cluster: 'discover', icon: 'paperPlane' },
  '/review': { titleKey: 'nav.review', active: 'learn', cluster: 'learn', icon: 'history' },
  '/study': { titleKey: 'nav.study', active: 'learn', cluster: 'learn', icon: 'gradCap' },
  '/video': { titleKey: 'videoLearn.nav', active: 'learn', cluster: 'learn', icon: 'videoCamera' },
  '/ask': { titleKey: 'ask.nav', active: 'learn', cluster: 'learn', icon: 'sparkles' },
  '/profile': { titleKey: 'nav.profile', active: 'learn', cluster: 'learn', icon: 'userLine' },
  '/lookups': { titleKey: 'page.lookups', active: 'learn', icon: 'history' },
  '/clubs': { titleKey: 'nav.social', active: 'social', cluster: 'community', icon: 'usersLine' },
  '/chat': { titleKey: 'chat.nav', active: 'social', cluster: 'community', icon: 'chatBubble' },
  '/login': { titleKey: 'page.login', icon: 'person' },
  '/onboarding': { titleKey: 'onboarding.title' },
  '/applock': { titleKey: 'settings.applock', icon: 'lock' },
  '/e2ee': { titleKey: 'e2ee.title', icon: 'lock' },
  '/settings': { titleKey: 'settings.title', active: 'settings', icon: 'gear' },
  '/settings/account': { titleKey: 'settings.account', active: 'settings', icon: 'person' },
  '/settings/storage': { titleKey: 'storageMgmt.title', active: 'settings', icon: 'cloudDownload' },
  '/settings/general': { titleKey: 'settings.general', active: 'settings', icon: 'sliders' },
  '/settings/privacy': { titleKey: 'settings.group.privacy', active: 'settings', icon: 'shield' },
  '/settings/modules': { titleKey: 'settings.modules', active: 'settings', icon: 'checkSquare' },
  '/settings/gestures': { titleKey: 'gestures.title', active: 'settings', icon: 'hand' },
  '/settings/dictionary': { titleKey: 'page.dictionaries', active: 'settings', icon: 'document' },
  '/settings/content': { titleKey: 'settings.contentTransform', active: 'settings', icon: 'pencil' },
  '/settings/vocabulary': { titleKey: 'settings.vocabulary', active: 'settings', icon: 'bookmark' },
  '/settings/learning': { titleKey: 'page.learningLanguages', active: 'settings', icon: 'gradCap' },
  '/settings/srs': { titleKey: 'srsIo.title', active: 'settings', icon: 'download' },
  '/settings/ai': { titleKey: 'page.aiSettings', active: 'settings', icon: 'sparkles' },
  '/settings/stats': { titleKey: 'stats.settings', active: 'settings', icon: 'barChart' },
  '/settings/sync': { titleKey: 'settings.syncCategories', active: 'settings', icon: 'refresh' },
  '/settings/integrations': { titleKey: 'settings.integrations', active: 'settings', icon: 'monitor' },
  '/admin/moderation': { titleKey: 'admin.console', active: 'settings', icon: 'shield' },
  '/soon': { titleKey: 'soon.title' },
  '/privacy': { titleKey: 'page.privacy', icon: 'shield' },
  '/terms': { titleKey: 'page.terms', icon: 'document' },
  '/impressum': { titleKey: 'page.impressum', icon: 'document' },
};
