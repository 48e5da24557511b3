// Comic archives as fixed-layout books: one page per image, in the order a
// reader numbers them, with the metadata of the archive's ComicInfo.xml.

import type { RendererBook } from './bookTypes';
import { MAX_COMIC_INFO_BYTES, parseComicInfo } from './comicInfo';
import { BookOpenError } from './errors';
import { typeFromName } from './imageKinds';

export interface ComicArchive {
  entries: readonly { filename: string }[];
  loadText(name: string): Promise<string | null>;
  loadBlob(name: string): Promise<Blob | null>;
  getSize(name: string): number;
}

export const NO_IMAGES = 'No supported image files in archive';

const byNumber = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

/** Numbers inside names compare by value (2 before 10), case and accents aside; ties by code units. */
export function naturalCompare(a: string, b: string): number {
  return byNumber.compare(a, b) || (a < b ? -1 : a > b ? 1 : 0);
}

/** The archive's page images, in reading order. */
export const comicPageNames = (names: readonly string[]): string[] =>
  names.filter((name) => !name.endsWith('/') && typeFromName(name) !== '').sort(naturalCompare);

const isComicInfo = (name: string) => /(?:^|\/)comicinfo\.xml$/i.test(name);

async function readComicInfo(archive: ComicArchive): Promise<Record<string, unknown> | null> {
  const names = archive.entries.map((e) => e.filename).filter(isComicInfo);
  // The one at the root wins over any in a folder.
  const name = names.find((n) => !n.includes('/')) ?? names[0];
  if (!name || archive.getSize(name) > MAX_COMIC_INFO_BYTES) return null;
  try {
    const text = await archive.loadText(name);
    return text ? parseComicInfo(text) : null;
  } catch {
    return null;
  }
}

export async function makeComicBook(archive: ComicArchive, fileName: string): Promise<RendererBook> {
  const files = comicPageNames(archive.entries.map((e) => e.filename));
  if (!files.length) throw new BookOpenError(NO_IMAGES);
  const pages = new Map<string, string>();
  const urls = new Map<string, string[]>();

  const load = async (name: string) => {
    const cached = pages.get(name);
    if (cached) return cached;
    const blob = await archive.loadBlob(name);
    if (!blob) throw new BookOpenError(`Missing page in archive: ${name}`);
    const src = URL.createObjectURL(blob);
    // The source is a URL we made, never text from the archive.
    const page = URL.createObjectURL(new Blob([`<body style="margin: 0"><img src="${src}">`], { type: 'text/html' }));
    urls.set(name, [src, page]);
    pages.set(name, page);
    return page;
  };
  const unload = (name: string) => {
    for (const url of urls.get(name) ?? []) URL.revokeObjectURL(url);
    urls.delete(name);
    pages.delete(name);
  };

  const info = await readComicInfo(archive);
  const book: RendererBook & { getTOCFragment(doc: Document): Node } = {
    metadata: { title: fileName, ...info },
    rendition: { layout: 'pre-paginated' },
    sections: files.map((name) => ({
      id: name,
      load: () => load(name),
      unload: () => unload(name),
      size: archive.getSize(name),
    })),
    toc: files.map((name) => ({ label: name, href: name })),
    resolveHref: (href) => ({ index: files.indexOf(href) }),
    splitTOCHref: (href: string) => [href, null],
    getTOCFragment: (doc) => doc.documentElement,
    getCover: () => archive.loadBlob(files[0] as string),
    destroy: () => {
      for (const list of urls.values()) for (const url of list) URL.revokeObjectURL(url);
      urls.clear();
      pages.clear();
    },
  };
  return book;
}
