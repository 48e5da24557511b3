// The shelves of the library home: which show, in what order, and which of
// the owned items each holds.
import type { IconName } from '../navigation/iconNames';
import type { HomeSettings } from '../settings/libraryView';
import type { BookRecord } from './records';

export const SHELF_IDS = ['books', 'comics', 'audiobooks', 'podcasts', 'radio', 'news'] as const;
export type ShelfId = (typeof SHELF_IDS)[number];

export interface ShelfDefinition {
  id: ShelfId;
  labelKey: 'home.block.books' | 'nav.comics' | 'nav.audiobooks' | 'nav.podcasts' | 'nav.radio' | 'nav.news';
  icon: IconName;
  link: '/library/books' | '/comics' | '/audiobooks' | '/podcasts' | '/radio' | '/news';
  /** Shown while any of these modules is on. */
  modules: readonly string[];
}

export const HOME_SHELVES: readonly ShelfDefinition[] = [
  { id: 'books', labelKey: 'home.block.books', icon: 'bookOpen', link: '/library/books', modules: ['reading'] },
  { id: 'comics', labelKey: 'nav.comics', icon: 'columns', link: '/comics', modules: ['manga'] },
  {
    id: 'audiobooks',
    labelKey: 'nav.audiobooks',
    icon: 'headphonesLine',
    link: '/audiobooks',
    modules: ['audiobooks'],
  },
  { id: 'podcasts', labelKey: 'nav.podcasts', icon: 'podcast', link: '/podcasts', modules: ['podcasts'] },
  { id: 'radio', labelKey: 'nav.radio', icon: 'radioWaves', link: '/radio', modules: ['audiobooks', 'podcasts'] },
  { id: 'news', labelKey: 'nav.news', icon: 'newspaper', link: '/news', modules: ['news'] },
];

export const SHELF_ITEMS_MAX = 16;

/** Every shelf, ordered as `blockOrder` lists them and the rest in table order. */
export function orderedShelves(blockOrder: readonly string[]): ShelfDefinition[] {
  const position = (id: string) => {
    const at = blockOrder.indexOf(id);
    return at < 0 ? blockOrder.length : at;
  };
  return HOME_SHELVES.map((shelf, tableIndex) => ({ shelf, tableIndex }))
    .sort((a, b) => position(a.shelf.id) - position(b.shelf.id) || a.tableIndex - b.tableIndex)
    .map(({ shelf }) => shelf);
}

/** Not hidden, a module on, ordered as `blockOrder` lists them and the rest in table order. */
export function visibleShelves(
  home: Pick<HomeSettings, 'hiddenBlocks' | 'blockOrder'>,
  isModuleOn: (module: string) => boolean,
): ShelfDefinition[] {
  const hidden = new Set(home.hiddenBlocks);
  return orderedShelves(home.blockOrder).filter((shelf) => !hidden.has(shelf.id) && shelf.modules.some(isModuleOn));
}

/**
 * The order after moving shelf `id` one place up (-1) or down (+1) among the
 * shelves `listed` keeps (those the user sees to move): it jumps over its
 * listed neighbour and any unlisted ones between them. The result names every
 * shelf, so it no longer depends on the table's order; at either end, and for
 * an unlisted shelf, the order stays as it is.
 */
export function moveShelf(
  blockOrder: readonly string[],
  id: ShelfId,
  step: -1 | 1,
  listed: (shelf: ShelfDefinition) => boolean = () => true,
): ShelfId[] {
  const order = orderedShelves(blockOrder);
  const shown = order.filter(listed);
  const at = shown.findIndex((shelf) => shelf.id === id);
  const neighbour = shown[at + step];
  const ids = order.map((shelf) => shelf.id);
  if (at < 0 || !neighbour) return ids;
  const rest = ids.filter((entry) => entry !== id);
  const target = rest.indexOf(neighbour.id);
  rest.splice(step < 0 ? target : target + 1, 0, id);
  return rest;
}

/** Library books of a shelf; the other shelves own nothing kept in the library. */
export function shelfBooks(shelf: ShelfId, books: readonly BookRecord[]): BookRecord[] {
  switch (shelf) {
    case 'books':
      return books.filter((book) => book.format !== 'AUDIO' && book.format !== 'CBZ');
    case 'comics':
      return books.filter((book) => book.format === 'CBZ');
    case 'audiobooks':
      return books.filter((book) => book.format === 'AUDIO');
    default:
      return [];
  }
}

/** Items in a chosen language's primary subtag, and items without a language; everything without a choice. */
export function matchesLanguages(language: string | undefined, selected: readonly string[]): boolean {
  if (selected.length === 0) return true;
  const primary = language?.trim().toLowerCase().split(/[-_]/)[0];
  if (!primary) return true;
  return selected.some((code) => code.toLowerCase() === primary);
}

/** Hides a shown shelf or shows a hidden one. */
export function toggleHiddenShelf(hidden: readonly string[], id: string): string[] {
  return hidden.includes(id) ? hidden.filter((entry) => entry !== id) : [...hidden, id];
}

/** The language chips offered before the full list. */
export const HOME_LANGUAGE_CHIPS = ['zh', 'en', 'ja', 'fr', 'es', 'de'] as const;

export const HOME_ITEM_WIDTH = { comfortable: 124, compact: 100 } as const;
