// A section the book cannot give us, or not in time, is shown as a page
// saying so, and the rest of the book opens and turns as usual. Only a
// damaged archive still refuses: its message is for the reader.

import { ArchiveError } from './archive';
import type { RendererBook } from './bookTypes';
import { sectionCsp } from './csp';
import { brokenSectionText } from './sanitize';

/** How long a section may take to load before its page says it could not be shown. */
export const SECTION_LOAD_LIMIT_MS = 15_000;

class SectionTimeout extends Error {
  override name = 'SectionTimeout';
}

function withinLimit<T>(work: Promise<T>, ms: number, what: string): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(new SectionTimeout(`${what} took longer than ${ms} ms to load`)), ms);
  });
  return Promise.race([work, limit]).finally(() => clearTimeout(timer));
}

/**
 * Rewrites section loaders in place so that each resolves within `limitMs`
 * to something the renderer can show; returns a function releasing the page
 * they share.
 */
export function showUnloadableSections(book: RendererBook, limitMs = SECTION_LOAD_LIMIT_MS): () => void {
  let brokenUrl: string | null = null;
  const brokenPage = () => {
    if (!brokenUrl) {
      const page = brokenSectionText(sectionCsp(location.origin));
      brokenUrl = URL.createObjectURL(new Blob([page.text], { type: page.type }));
    }
    return brokenUrl;
  };
  book.sections.forEach((section, index) => {
    const load = section.load.bind(section);
    section.load = async () => {
      try {
        const loaded = await withinLimit(Promise.resolve().then(load), limitMs, `Section ${index}`);
        if (loaded) return loaded;
        console.warn(`Section ${index} is missing from the book`);
      } catch (error) {
        if (error instanceof ArchiveError) throw error;
        console.warn(`Section ${index} could not be loaded`, error);
      }
      return brokenPage();
    };
  });
  return () => {
    if (brokenUrl) URL.revokeObjectURL(brokenUrl);
    brokenUrl = null;
  };
}
