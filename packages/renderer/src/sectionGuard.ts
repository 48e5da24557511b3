// Every document and style sheet a book shows passes through here before
// the renderer makes its URL: documents are cleaned and get the section
// policy, style sheets lose their references outside the book, and anything
// else that is not media is shown as plain text. The URLs made here are ours
// to revoke.

import { sectionCsp } from './csp';
import type { RendererBook } from './bookTypes';
import { MEDIA_TYPES, prepareCss, prepareSectionText, sectionKind, serialise } from './sanitize';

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
    // Markup errors of a section are reported before it is loaded
    // (`markupReports.ts`); anything that comes this far is shown as read.
    const out = prepareSectionText(text, kind, sectionCsp(location.origin), {
      serialisedHtml: typeof data === 'string' && kind === 'html',
      lenient: true,
    });
    if (out.broken) console.warn('A book section could not be read and is shown as broken');
    return { data: out.text, type: out.type };
  }
  if (CSS.test(type)) {
    const text = await textOf(data);
    return text === null ? { data, type } : { data: prepareCss(text), type };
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

/**
 * Other readers make their style sheets into blob: URLs of their own (KF8),
 * which no hook shows us: each sheet a section links is read, and linked
 * again neutralised when it had outside references.
 */
async function neutraliseLinkedSheets(text: string, type: string, made: string[]): Promise<string> {
  const kind = sectionKind(type);
  if (!kind || kind === 'svg' || !/<link\b/i.test(text)) return text;
  const doc = new DOMParser().parseFromString(text, MEDIA_TYPES[kind]);
  let changed = false;
  for (const link of Array.from(doc.querySelectorAll('link[href^="blob:"]'))) {
    const css = await fetch(link.getAttribute('href') as string)
      .then((r) => r.text())
      .catch(() => null);
    const clean = css === null ? null : prepareCss(css);
    if (clean === null || clean === css) continue;
    const url = URL.createObjectURL(new Blob([clean], { type: 'text/css' }));
    made.push(url);
    link.setAttribute('href', url);
    changed = true;
  }
  return changed ? serialise(doc, kind) : text;
}

/** The section's URL as it may be shown, and every URL made for it. */
async function guardedUrl(url: string): Promise<{ url: string; made: string[] }> {
  const blob = await (await fetch(url)).blob();
  const prepared = await prepareResource(blob, blob.type || 'text/html');
  if (prepared.data === blob && prepared.type === blob.type) return { url, made: [] };
  const made: string[] = [];
  const text =
    typeof prepared.data === 'string' ? await neutraliseLinkedSheets(prepared.data, prepared.type, made) : null;
  const shown = URL.createObjectURL(new Blob([(text ?? prepared.data) as BlobPart], { type: prepared.type }));
  return { url: shown, made: [...made, shown] };
}

/** Rewrites section loaders in place; returns a function revoking what they made. */
export function guardSectionLoads(book: RendererBook): () => void {
  const made = new Map<number, string[]>();
  if (guardAtSource(book)) return () => undefined;
  const revoke = (index: number) => {
    for (const url of made.get(index) ?? []) URL.revokeObjectURL(url);
    made.delete(index);
  };
  book.sections.forEach((section, index) => {
    const load = section.load.bind(section);
    const unload = section.unload?.bind(section);
    section.load = async () => {
      const result = await load();
      if (typeof result !== 'string' || !result.startsWith('blob:')) return result;
      revoke(index);
      const guarded = await guardedUrl(result);
      made.set(index, guarded.made);
      return guarded.url;
    };
    section.unload = () => {
      revoke(index);
      unload?.();
    };
  });
  return () => {
    for (const index of Array.from(made.keys())) revoke(index);
  };
}
