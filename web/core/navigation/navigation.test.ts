import { describe, expect, it } from 'vitest';
import { applyWorkspaceProfile, setModuleEnabled, type ModuleSettings } from '../modules/modules';
import type { ClusterId } from '../routes/routes';
import { CLUSTERS, PRIMARY, activeNavHref, destVisible } from './navigation';

describe('activeNavHref', () => {
  it.each<[string, string | undefined]>([
    ['/settings/sync', '/settings'],
    ['/settings', '/settings'],
    ['/book', '/library'],
    ['/book/extra', '/library'],
    ['/listen', '/audiobooks'],
    ['/listen/anything', '/audiobooks'],
    ['/libraryx', undefined],
    ['/bookshelf', undefined],
    ['/library', '/library'],
    ['/library/books', '/library'],
    ['/podcasts', '/podcasts'],
    ['/opds/x/y', '/opds'],
    ['/reader', undefined],
    ['/', undefined],
    ['', undefined],
  ])('%s → %s', (path, expected) => {
    expect(activeNavHref(path)).toBe(expected);
  });
});

const only = (...modules: string[]): ModuleSettings => ({ workspaceProfile: 'custom', enabledModules: modules });
const visiblePrimary = (s: ModuleSettings) => PRIMARY.filter((d) => destVisible(d, s)).map((d) => d.id);
const visibleTabs = (c: ClusterId, s: ModuleSettings) =>
  CLUSTERS[c].filter((t) => destVisible(t, s)).map((t) => t.href);

describe('destVisible', () => {
  it.each<[string, ModuleSettings, string[]]>([
    ['reading only', applyWorkspaceProfile('reader'), ['library', 'stats']],
    ['podcasts without audiobooks still shows listen', only('podcasts'), ['library', 'listen', 'stats']],
    ['any discover module shows discover', only('academic'), ['library', 'discover', 'stats']],
    [
      'study shows learn',
      setModuleEnabled(applyWorkspaceProfile('reader'), 'study', true),
      ['library', 'learn', 'stats'],
    ],
  ])('primary destinations with %s', (_name, settings, ids) => {
    expect(visiblePrimary(settings)).toEqual(ids);
  });

  it.each<[string, ClusterId, ModuleSettings, string[]]>([
    ['community without social', 'community', only(), []],
    ['listen with only podcasts', 'listen', only('podcasts'), ['/podcasts', '/radio']],
    ['learn with reading only', 'learn', only(), ['/ask', '/notebook', '/stats']],
  ])('cluster tabs: %s', (_name, cluster, settings, hrefs) => {
    expect(visibleTabs(cluster, settings)).toEqual(hrefs);
  });
});
