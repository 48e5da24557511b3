// Reading a media overlay document (SMIL): the pars in document order, each
// a text element and an audio clip. The file comes from the book, so it is
// capped in size and in pars, and a par whose clip cannot be played is left
// out rather than failing the rest.

import type { MediaOverlayFragment } from '../mediaOverlayTypes';
import { parseClockValue } from './clock';

/** Larger overlay files are not read: a chapter's narration takes a small fraction of this. */
export const MAX_SMIL_BYTES = 4 * 1024 * 1024;
/** Pars read from one file; the rest are dropped. */
export const MAX_SMIL_PARS = 20_000;

const BOOK_ORIGIN = 'https://book.invalid';

/** Path in the book of `href` written in the file at `base`, and its fragment; null for what lies outside the book. */
export function resolveBookHref(href: string | null, base: string): { path: string; fragment: string } | null {
  if (!href?.trim()) return null;
  try {
    const url = new URL(href.trim(), `${BOOK_ORIGIN}/${base}`);
    if (url.origin !== BOOK_ORIGIN) return null;
    return { path: decodeURIComponent(url.pathname.slice(1)), fragment: decodeURIComponent(url.hash.slice(1)) };
  } catch {
    return null;
  }
}

export interface SmilOptions {
  /** Whether the book holds this audio resource; clips of missing audio are left out. */
  hasAudio?: (path: string) => boolean;
  maxPars?: number;
}

/** The element's first child element with the local name `name`. */
const childNamed = (el: Element, name: string): Element | null => {
  for (const child of Array.from(el.children)) if (child.localName === name) return child;
  return null;
};

/** The fragments of a SMIL file at `path`, in document order; empty for a file that is not one. */
export function parseSmil(text: string, path: string, options: SmilOptions = {}): MediaOverlayFragment[] {
  if (text.length > MAX_SMIL_BYTES) return [];
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length || doc.documentElement?.localName !== 'smil') return [];
  const maxPars = options.maxPars ?? MAX_SMIL_PARS;
  const out: MediaOverlayFragment[] = [];
  let pars = 0;
  // By local name, so that pars in any namespace, or none, are read.
  for (const el of Array.from(doc.getElementsByTagName('*'))) {
    if (el.localName !== 'par') continue;
    if (++pars > maxPars) break;
    const fragment = readPar(el, path, options);
    if (fragment) out.push(fragment);
  }
  return out;
}

function readPar(par: Element, path: string, options: SmilOptions): MediaOverlayFragment | null {
  const text = childNamed(par, 'text');
  const audio = childNamed(par, 'audio');
  if (!text || !audio) return null;
  const textRef = resolveBookHref(text.getAttribute('src'), path);
  const audioRef = resolveBookHref(audio.getAttribute('src'), path);
  if (!textRef?.path || !audioRef?.path) return null;
  if (options.hasAudio && !options.hasAudio(audioRef.path)) return null;
  const begin = audio.hasAttribute('clipBegin') ? parseClockValue(audio.getAttribute('clipBegin')) : 0;
  const end = audio.hasAttribute('clipEnd') ? parseClockValue(audio.getAttribute('clipEnd')) : null;
  if (begin === null) return null;
  if (audio.hasAttribute('clipEnd') && (end === null || end <= begin)) return null;
  return { textHref: textRef.path, textId: textRef.fragment, audioHref: audioRef.path, clipBegin: begin, clipEnd: end };
}
