// The page size a fixed-layout page names in its viewport meta. The
// fixed-layout renderer reads that meta itself, right after its `load` event,
// and knows neither `device-width`/`device-height` nor which of a repeated
// key counts (it keeps the last). The meta is rewritten in the loaded page,
// from a listener on that event, rather than when sections are prepared:
// only the view knows its size when the page is shown, and search and
// positions have no use for it.

export interface PageSize {
  width: number;
  height: number;
}

// A viewport says two things; a longer one is not a page's viewport.
const MAX_VIEWPORT_CHARS = 1000;
const ENTRY = /([a-z-]+)\s*=\s*([^,;\s]*)/gi;

function dimension(value: string, view: PageSize): number | null {
  const v = value.toLowerCase();
  if (v === 'device-width') return view.width;
  if (v === 'device-height') return view.height;
  const n = Number.parseFloat(v);
  return Number.isFinite(n) && n > 0 ? n : null;
}

/**
 * The page size `content` names, with `device-width` and `device-height`
 * standing for the view's; the first of a repeated key counts. Null when
 * either side is missing or unreadable.
 */
export function viewportSize(content: string, view: PageSize): PageSize | null {
  if (content.length > MAX_VIEWPORT_CHARS) return null;
  const entries = new Map<string, string>();
  for (const [, key, value] of content.matchAll(ENTRY)) {
    const name = (key as string).toLowerCase();
    if (!entries.has(name)) entries.set(name, value as string);
  }
  const width = dimension(entries.get('width') ?? '', view);
  const height = dimension(entries.get('height') ?? '', view);
  return width && height ? { width, height } : null;
}

/** Has `el` (the fixed-layout renderer) read each page's viewport as `viewportSize` does. */
export function fitViewportsToView(el: HTMLElement): void {
  el.addEventListener('load', (e) => {
    const doc = (e as CustomEvent<{ doc?: Document }>).detail?.doc;
    const meta = doc?.querySelector('meta[name="viewport"]');
    if (!meta) return;
    const rect = el.getBoundingClientRect();
    if (!rect.width || !rect.height) return;
    const size = viewportSize(meta.getAttribute('content') ?? '', rect);
    if (size) meta.setAttribute('content', `width=${size.width}, height=${size.height}`);
  });
}
