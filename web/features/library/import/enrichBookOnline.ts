// Completes a book's missing metadata and cover from the online catalogue
// behind the web service. Background work: every failure means "nothing
// changed", and only empty fields are ever written.

import {
  buildMetadataQuery,
  cleanTitle,
  type MetadataCandidate,
  pickBestCandidate,
  resolveVolumeCandidates,
} from '../../../core/bookImport';
import { type BookPatch, type BookRecord, parseDateToEpochMs } from '../../../core/library';
import type { LibraryStore } from '../stores/libraryStore';
import { makeCoverThumbnail, type MakeThumbnail } from './coverThumbnail';
import { withDefaults } from './services';

export interface EnrichServices {
  /** The page's fetch, which sends "/api/" paths to the web service. */
  fetch: (input: string) => Promise<Response>;
  makeThumbnail: MakeThumbnail;
}

/** Answers and covers beyond these sizes are not metadata; they are dropped. */
export const MAX_MATCH_ANSWER_BYTES = 2 * 1024 * 1024;
export const MAX_COVER_BYTES = 20 * 1024 * 1024;

const isEmpty = (value: unknown) =>
  value === undefined || value === null || value === '' || (Array.isArray(value) && value.length === 0);

function patchFrom(book: BookRecord, match: MetadataCandidate): BookPatch {
  const offered: BookPatch = {
    author: match.authors.length > 0 ? match.authors.join(', ') : undefined,
    publisher: match.publisher,
    description: match.description,
    tags: match.categories.length > 0 ? match.categories : undefined,
    primaryLanguage: match.language,
    identifier: match.isbn ? `urn:isbn:${match.isbn}` : undefined,
    publishedAt: match.publishedDate ? parseDateToEpochMs(match.publishedDate) : undefined,
  };
  const patch: BookPatch = {};
  for (const [key, value] of Object.entries(offered) as [keyof BookPatch, unknown][]) {
    if (value !== undefined && isEmpty(book[key])) (patch as Record<string, unknown>)[key] = value;
  }
  return patch;
}

async function boundedBlob(response: Response, max: number): Promise<Blob | undefined> {
  const declared = Number(response.headers.get('content-length') ?? Number.NaN);
  if (declared > max) return undefined;
  const blob = await response.blob();
  return blob.size > max ? undefined : blob;
}

async function fetchCover(services: EnrichServices, address: string): Promise<Blob | undefined> {
  const response = await services.fetch(`/api/opds/proxy?url=${encodeURIComponent(address)}`);
  const type = response.headers.get('content-type') ?? '';
  if (!response.ok || !type.toLowerCase().startsWith('image/')) return undefined;
  const blob = await boundedBlob(response, MAX_COVER_BYTES);
  return blob && blob.size > 0 ? new Blob([blob], { type }) : undefined;
}

export async function enrichBookOnline(
  store: LibraryStore,
  hash: string,
  services: Partial<EnrichServices> = {},
): Promise<boolean> {
  const use = withDefaults<EnrichServices>(
    { fetch: (input) => globalThis.fetch(input), makeThumbnail: makeCoverThumbnail },
    services,
  );
  try {
    const book = await store.getBook(hash);
    if (!book || book.deletedAt !== undefined) return false;
    const query = buildMetadataQuery(book);
    if (!query) return false;
    const response = await use.fetch(`/api/metadata/match?q=${encodeURIComponent(query)}`);
    if (!response.ok) return false;
    const body = await boundedBlob(response, MAX_MATCH_ANSWER_BYTES);
    if (!body) return false;
    const match = pickBestCandidate(cleanTitle(book.title), resolveVolumeCandidates(JSON.parse(await body.text())));
    if (!match) return false;

    let changed = false;
    // The fields are judged against the record inside the write, so a field
    // another writer filled meanwhile is never overwritten.
    await store.updateBook(hash, (current) => {
      const patch = current ? patchFrom(current, match) : {};
      if (Object.keys(patch).length === 0) return undefined;
      changed = true;
      return patch;
    });

    if (match.thumbnail && !(await store.getBookCover(hash))) {
      const cover = await fetchCover(use, match.thumbnail);
      if (cover) {
        await store.putBookCover(hash, await use.makeThumbnail(cover));
        changed = true;
      }
    }
    return changed;
  } catch {
    return false;
  }
}
