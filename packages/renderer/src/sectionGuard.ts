// Wraps every section's loader so each document the renderer shows carries
// our content-security policy. The wrapped URLs are ours to revoke.

import { injectCsp, sectionCsp } from './csp';
import type { RendererBook } from './bookTypes';

const MARKUP = /^(application\/xhtml\+xml|text\/html|application\/xml|text\/xml)\b/i;
const SVG = /^image\/svg\+xml\b/i;

/** An SVG document ignores meta policies: its scripts and handlers are taken out instead. */
function stripSvgScripts(text: string): string {
  const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
  for (const el of Array.from(doc.querySelectorAll('script'))) el.remove();
  for (const el of Array.from(doc.querySelectorAll('*')))
    for (const attr of Array.from(el.attributes)) if (/^on/i.test(attr.name)) el.removeAttribute(attr.name);
  return new XMLSerializer().serializeToString(doc);
}

async function harden(url: string, allowScript: boolean): Promise<string> {
  const blob = await (await fetch(url)).blob();
  const type = blob.type;
  const text = await blob.text();
  const csp = sectionCsp(allowScript, location.origin);
  let out: string;
  if (SVG.test(type)) {
    out = allowScript ? text : stripSvgScripts(text);
  } else if (MARKUP.test(type) || type === '') {
    out = injectCsp(text, csp);
  } else {
    return url;
  }
  return URL.createObjectURL(new Blob([out], { type: type || 'text/html' }));
}

/**
 * A reader that hands us every document before it makes its URL (EPUB) gets
 * the policy put in right there, saving a second copy of each section.
 */
function guardAtSource(book: RendererBook, allowScript: () => boolean): boolean {
  const target = book.transformTarget;
  if (!target) return false;
  target.addEventListener('data', (e) => {
    const detail = (e as CustomEvent<{ data: unknown; type: string }>).detail;
    const type = detail.type ?? '';
    const scripts = allowScript();
    if (MARKUP.test(type)) {
      const csp = sectionCsp(scripts, location.origin);
      detail.data = Promise.resolve(detail.data).then((text) =>
        typeof text === 'string' ? injectCsp(text, csp) : text,
      );
    } else if (SVG.test(type) && !scripts) {
      detail.data = Promise.resolve(detail.data).then((text) =>
        typeof text === 'string' ? stripSvgScripts(text) : text,
      );
    }
  });
  return true;
}

/** Rewrites section loaders in place; returns a function revoking what they made. */
export function guardSectionLoads(book: RendererBook, allowScript: () => boolean): () => void {
  const atSource = guardAtSource(book, allowScript);
  const made = new Map<number, string>();
  if (atSource) return () => undefined;
  book.sections.forEach((section, index) => {
    const load = section.load.bind(section);
    const unload = section.unload?.bind(section);
    section.load = async () => {
      const result = await load();
      if (typeof result !== 'string' || !result.startsWith('blob:')) return result;
      const previous = made.get(index);
      if (previous) URL.revokeObjectURL(previous);
      const url = await harden(result, allowScript());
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
