// How a URL in book content is judged. Everything a book may load lives in
// the book itself, which the reader hands out as blob: or data: URLs, so any
// other target is outside the book and never fetched.

// The URL parser drops tabs and newlines anywhere in a URL ("java\tscript:"
// is a scheme) and controls and spaces around it; all of them go here.
function normalised(value: string): string {
  let out = '';
  for (const c of value) {
    const code = c.charCodeAt(0);
    if (code > 0x20 && code !== 0x7f) out += c;
  }
  return out.toLowerCase();
}

/** A reference to something inside the book, or to nothing at all. */
export function isLocalUrl(value: string): boolean {
  const url = normalised(value);
  return url === '' || url.startsWith('#') || url.startsWith('blob:') || url.startsWith('data:');
}

// Schemes that run code where they are followed, including at the start of
// any item of an SVG animation's value list.
const SCRIPT_SCHEME = /(?:^|;)(?:javascript|vbscript|livescript):/;

export function holdsScriptUrl(value: string): boolean {
  return SCRIPT_SCHEME.test(normalised(value));
}

/** Where a link may lead: anything but code and inline documents. */
export function isSafeLinkTarget(value: string): boolean {
  const url = normalised(value);
  return !holdsScriptUrl(url) && !url.startsWith('data:');
}

/** Attributes whose value the engine fetches, with the elements that use them. */
export const FETCHED_URL_ATTRIBUTES = new Set([
  'src',
  'href',
  'poster',
  'data',
  'srcset',
  'imagesrcset',
  'background',
  'lowsrc',
  'dynsrc',
  'codebase',
  'classid',
  'archive',
  'code',
  'manifest',
  'action',
  'formaction',
  'profile',
  'longdesc',
]);

/** A srcset is local only when every candidate in it is. */
export function isLocalSrcset(value: string): boolean {
  return value
    .split(',')
    .map((candidate) => candidate.trim().split(/\s+/)[0] ?? '')
    .every(isLocalUrl);
}
