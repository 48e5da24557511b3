// The reading screen's dependencies in the running app.
import { openBook } from '@ovra/renderer';
import { BUILD_SETTINGS } from '../../../core/buildSettings';
import { isDesktopHost } from '../../../core/platform';
import { getHostClient, openUrl } from '../../host';
import { getLibraryStore, notifyLibraryChange } from '../../library';
import { browserStorage } from '../../../ui';
import { createFontStore } from '../stores/fontStore';
import type { ReaderDeps } from './readerDeps';

function openExternal(href: string): void {
  // The engine hands over only http, https and mailto links.
  if (isDesktopHost) void openUrl(getHostClient(BUILD_SETTINGS.platform), href).catch(() => undefined);
  else window.open(href, '_blank', 'noopener,noreferrer');
}

let deps: ReaderDeps | undefined;

export function pageReaderDeps(): ReaderDeps {
  deps ??= {
    store: getLibraryStore(),
    openBook,
    notifyLibraryChange,
    openExternal,
    storage: browserStorage(),
    fonts: typeof indexedDB === 'undefined' ? undefined : createFontStore(indexedDB),
  };
  return deps;
}
