// Wraps every section's loader so each document the renderer shows carries
// our content-security policy. The wrapped URLs are ours to revoke.

import { injectCsp, sectionCsp } from './csp';
import type { RendererBook } from './rendererBook';

const MARKUP = /^(application\/xhtml\+xml|text\/html|application\/xml|text\/xml)\b/i;
const SVG = /^image\/svg\+xml\b/i;

async function harden(url: string, allowScript: boolean): Promise<string> {
  const blob = await (await fetch(url)).blob();
  const type = blob.type;
  const text = await blob.text();
  const csp = sectionCsp(allowScript, location.origin);
  let out: string;
  if (SVG.test(type)) {
    // An SVG document ignores meta policies: drop its scripts and handlers instead.
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    if (!allowScript) {
      for (const el of Array.from(doc.querySelectorAll('script, foreignObject script'))) el.remove();
      for (const el of Array.from(doc.querySelectorAll('*')))
        for (const attr of Array.from(el.attributes)) if (/^on/i.test(attr.name)) el.removeAttribute(attr.name);
    }
    out = new XMLSerializer().serializeToString(doc);
  } else if (MARKUP.test(type) || type === '') {
    out = injectCsp(text, csp);
  } else {
    return url;
  }
  return URL.createObjectURL(new Blob([out], { type: type || 'text/html' }));
}

/** Rewrites section loaders in place; returns a function revoking what they made. */
export function guardSectionLoads(book: RendererBook, allowScript: () => boolean): () => void {
  const made = new Map<number, string>();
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
