// Every document and style sheet a book shows passes through here before
// the renderer makes its URL: documents are cleaned and get the section
// policy, style sheets lose their references outside the book, and anything
// else that is not media is shown as plain text. The URLs made here are ours
// to revoke.

import { sectionCsp } from './csp';
import type { RendererBook } from './bookTypes';
import { neutraliseCss, prepareSectionText, sectionKind } from './sanitize';

// Resources a frame may be pointed at that never run anything.
const MEDIA = /^(image\/(?!svg)|audio\/|video\/|font\/|application\/(x-)?font|application\/vnd\.ms-opentype)/i;
const CSS = /^text\/css\b/i;

interface Prepared {
  data: unknown;
  type: string;
}

async function textOf(data: unknown): Promise<string | null> {
  if (typeof data === 'string') return data;
  if (data instanceof Blob) return data.text();
  return null;
}

/** A book's resource as it may be shown; `type` is what its URL is made with. */
export async function prepareResource(data: unknown, type: string): Promise<Prepared> {
  const kind = sectionKind(type);
  if (kind) {
    const text = await textOf(data);
    if (text === null) return { data, type };
    // The book's reader hands over HTML it parsed as an XML serialisation.
    const out = prepareSectionText(text, kind, sectionCsp(location.origin), {
      serialisedHtml: typeof data === 'string' && kind === 'html',
    });
    if (out.broken) console.warn('A book section could not be read and is shown as broken');
    return { data: out.text, type: out.type };
  }
  if (CSS.test(type)) {
    const text = await textOf(data);
    return text === null ? { data, type } : { data: neutraliseCss(text), type };
  }
  return MEDIA.test(type) ? { data, type } : { data, type: 'text/plain' };
}

/** A reader that hands us every resource before it makes its URL (EPUB) is guarded right there. */
function guardAtSource(book: RendererBook): boolean {
  const target = book.transformTarget;
  if (!target) return false;
  target.addEventListener('data', (e) => {
    const detail = (e as CustomEvent<{ data: unknown; type: unknown }>).detail;
    // The reader waits for the data before it reads the type.
    const prepared = Promise.all([detail.data, detail.type]).then(([data, type]) =>
      prepareResource(data, typeof type === 'string' ? type : ''),
    );
    detail.data = prepared.then((p) => p.data);
    detail.type = prepared.then(
      (p) => p.type,
      () => 'text/plain',
    );
  });
  return true;
}

async function guardedUrl(url: string): Promise<string> {
  const blob = await (await fetch(url)).blob();
  const prepared = await prepareResource(blob, blob.type || 'text/html');
  if (prepared.data === blob && prepared.type === blob.type) return url;
  return URL.createObjectURL(new Blob([prepared.data as BlobPart], { type: prepared.type }));
}

/** Rewrites section loaders in place; returns a function revoking what they made. */
export function guardSectionLoads(book: RendererBook): () => void {
  const made = new Map<number, string>();
  if (guardAtSource(book)) return () => undefined;
  book.sections.forEach((section, index) => {
    const load = section.load.bind(section);
    const unload = section.unload?.bind(section);
    section.load = async () => {
      const result = await load();
      if (typeof result !== 'string' || !result.startsWith('blob:')) return result;
      const previous = made.get(index);
      if (previous) URL.revokeObjectURL(previous);
      const url = await guardedUrl(result);
      if (url !== result) made.set(index, url);
      return url;
    };
    section.unload = () => {
      const url = made.get(index);
      if (url) URL.revokeObjectURL(url);
      made.delete(index);
      unload?.();
    };
  });
  return () => {
    for (const url of made.values()) URL.revokeObjectURL(url);
    made.clear();
  };
}
