// ComicInfo.xml, the metadata file comic archives carry, read into the
// format readers' metadata record. The file comes from the book: it is
// scanned as text for a few elements and never handed to an XML parser, so
// nothing in it (entities, DTDs, stylesheets) is acted on.

/** Larger files are not metadata; they are ignored. */
export const MAX_COMIC_INFO_BYTES = 1024 * 1024;
const MAX_ATTRIBUTES = 1024;

const NAMED_ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function decodeEntities(text: string): string {
  return text.replace(/&(?:#(\d{1,7})|#x([0-9a-f]{1,6})|(amp|lt|gt|quot|apos));/gi, (whole, dec, hex, name) => {
    if (name) return NAMED_ENTITIES[name.toLowerCase()] ?? whole;
    const code = dec ? Number.parseInt(dec, 10) : Number.parseInt(hex, 16);
    const valid = code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return valid ? String.fromCodePoint(code) : whole;
  });
}

/**
 * Splits `text` at each `open`…`close` section: `outside` maps the text
 * between sections, `inside` each section's content; an unclosed section
 * runs to the end. Linear, whatever the input.
 */
function mapSections(
  text: string,
  open: string,
  close: string,
  outside: (s: string) => string,
  inside: (s: string) => string,
): string {
  let out = '';
  let at = 0;
  for (;;) {
    const start = text.indexOf(open, at);
    if (start < 0) return out + outside(text.slice(at));
    out += outside(text.slice(at, start));
    const end = text.indexOf(close, start + open.length);
    out += inside(text.slice(start + open.length, end < 0 ? text.length : end));
    if (end < 0) return out;
    at = end + close.length;
  }
}

/** The content of an element as text: character data unwrapped, entities decoded, any markup dropped. */
const contentText = (raw: string): string =>
  mapSections(
    raw,
    '<![CDATA[',
    ']]>',
    (s) => decodeEntities(s.replace(/<[^<>]*>/g, '')),
    (s) => s,
  ).trim();

/** The text of the first element called `name` (any case); undefined when missing or blank. */
function firstElementText(xml: string, name: string): string | undefined {
  const open = new RegExp(`<${name}(?:\\s[^<>]{0,${MAX_ATTRIBUTES}})?>`, 'i').exec(xml);
  if (!open) return undefined;
  const start = open.index + open[0].length;
  const close = new RegExp(`</${name}\\s*>`, 'i').exec(xml.slice(start));
  if (!close) return undefined;
  const text = contentText(xml.slice(start, start + close.index));
  return text === '' ? undefined : text;
}

const looksLikeAddress = (s: string) => /^(?:[a-z][a-z0-9+.-]*:\/\/|www\.)/i.test(s);

const listOf = (...values: (string | undefined)[]) => [
  ...new Set(
    values
      .flatMap((v) => v?.split(',') ?? [])
      .map((s) => s.trim())
      .filter(Boolean),
  ),
];

function publishedDate(year?: string, month?: string, day?: string): string | undefined {
  if (!year || !/^\d{1,4}$/.test(year)) return undefined;
  const two = (s?: string) => (s && /^\d{1,2}$/.test(s) ? s.padStart(2, '0') : undefined);
  const mm = two(month);
  const dd = mm ? two(day) : undefined;
  return [year, mm, dd].filter(Boolean).join('-');
}

/** The metadata a ComicInfo.xml text holds, in the readers' record form; null when it holds none. */
export function parseComicInfo(xml: string): Record<string, unknown> | null {
  if (xml.length > MAX_COMIC_INFO_BYTES) return null;
  const text = mapSections(
    xml,
    '<!--',
    '-->',
    (s) => s,
    () => '',
  );
  const get = (name: string) => firstElementText(text, name);
  const out: Record<string, unknown> = {};
  const set = (key: string, value: unknown) => {
    if (value !== undefined && !(Array.isArray(value) && value.length === 0)) out[key] = value;
  };
  set('title', get('Title'));
  const author = get('Writer') ?? get('Penciller');
  if (author && !looksLikeAddress(author)) out.author = [author];
  set('publisher', get('Publisher'));
  set('description', get('Summary'));
  set('language', get('LanguageISO'));
  set('subject', listOf(get('Genre'), get('Tags')));
  set('published', publishedDate(get('Year'), get('Month'), get('Day')));
  const series = get('Series');
  if (series) {
    const position = Number.parseFloat(get('Number') ?? '');
    out.belongsTo = { series: { name: series, ...(Number.isFinite(position) ? { position } : {}) } };
  }
  return Object.keys(out).length ? out : null;
}
