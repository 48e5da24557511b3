// A manifest item may name another to use when its own type cannot be shown
// (its "fallback"), and that one another, and so on. The EPUB reader drops
// the attribute, so the chains are read from the package document here:
// spine items are pointed at the first item of theirs that can be shown, and
// embedded images are given the first image of theirs that can be drawn.

const OPF_NS = 'http://www.idpf.org/2007/opf';

/** Longer than any real chain; a cycle or a runaway chain ends here. */
export const MAX_FALLBACK_CHAIN = 16;

/** Images every webview draws. */
const IMAGE_TYPES = new Set(['image/png', 'image/jpeg', 'image/gif', 'image/webp', 'image/svg+xml']);
/** What a spine item may be shown as: documents and images. */
const SPINE_TYPES = new Set(['application/xhtml+xml', 'text/html', ...IMAGE_TYPES]);

export interface ManifestItem {
  id: string;
  href: string;
  mediaType: string;
  fallback: string | null;
}

const typeOf = (el: Element) => (el.getAttribute('media-type') ?? '').split(';')[0]?.trim().toLowerCase() ?? '';

/** The package document's manifest items by id; the first of a repeated id wins. */
export function manifestItems(opf: Document): Map<string, ManifestItem> {
  const items = new Map<string, ManifestItem>();
  for (const el of Array.from(opf.getElementsByTagNameNS(OPF_NS, 'item'))) {
    const id = el.getAttribute('id');
    if (!id || items.has(id) || el.parentElement?.localName !== 'manifest') continue;
    items.set(id, {
      id,
      href: el.getAttribute('href') ?? '',
      mediaType: typeOf(el),
      fallback: el.getAttribute('fallback'),
    });
  }
  return items;
}

/** `start` and the items its fallbacks name after it, each once. */
export function fallbackChain(start: ManifestItem, items: Map<string, ManifestItem>): ManifestItem[] {
  const chain = [start];
  const seen = new Set([start.id]);
  for (let at = start; at.fallback && chain.length < MAX_FALLBACK_CHAIN; ) {
    const next = items.get(at.fallback);
    if (!next || seen.has(next.id)) break;
    chain.push(next);
    seen.add(next.id);
    at = next;
  }
  return chain;
}

const firstOf = (chain: ManifestItem[], types: Set<string>) => chain.find((item) => types.has(item.mediaType)) ?? null;

// Resources shown as they are, whatever their fallbacks say.
const SHOWN_AS_IS =
  /^(application\/xhtml\+xml|text\/html|text\/css|font\/|application\/(x-)?font|application\/vnd\.ms-opentype|audio\/|video\/)/;

/**
 * For each item no webview draws that names fallbacks (an image in a
 * foreign format, data behind an object), the first image of its chain
 * that every webview draws, by the item's id.
 */
export function imageFallbacks(items: Map<string, ManifestItem>): Map<string, ManifestItem> {
  const out = new Map<string, ManifestItem>();
  for (const item of items.values()) {
    if (!item.fallback || IMAGE_TYPES.has(item.mediaType) || SHOWN_AS_IS.test(item.mediaType)) continue;
    const image = firstOf(fallbackChain(item, items), IMAGE_TYPES);
    if (image) out.set(item.id, image);
  }
  return out;
}

export interface SpineFallbacks {
  /** Ids of items the spine named, with the id of the item shown in their place. */
  replaced: Map<string, string>;
  /** Ids of spine items with nothing in their chain that can be shown. */
  unshowable: Set<string>;
}

/**
 * Points every spine reference at the first item of its chain that can be
 * shown, in `opf` itself, so that the book reads that item in the spine
 * item's place with the references of its own location.
 */
export function redirectSpine(opf: Document): SpineFallbacks {
  const items = manifestItems(opf);
  const out: SpineFallbacks = { replaced: new Map(), unshowable: new Set() };
  for (const ref of Array.from(opf.getElementsByTagNameNS(OPF_NS, 'itemref'))) {
    const item = items.get(ref.getAttribute('idref') ?? '');
    if (!item) continue;
    const shown = firstOf(fallbackChain(item, items), SPINE_TYPES);
    if (!shown) out.unshowable.add(item.id);
    else if (shown !== item) {
      ref.setAttribute('idref', shown.id);
      out.replaced.set(item.id, shown.id);
    }
  }
  return out;
}
