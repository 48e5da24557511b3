// Book metadata of a PDF from its XMP metadata and its Info dictionary.

export interface XmpLike {
  get(name: string): unknown;
}

const present = (v: unknown): boolean =>
  Array.isArray(v) ? v.length > 0 : typeof v === 'string' ? v.trim() !== '' : false;

const CREATION_DATE = /^D?:?(\d{4})(\d{2})?(\d{2})?/;

/** "D:20200501…" to "2020-05-01"; a year alone stays a year. */
export function pdfDateToText(raw: unknown): string | undefined {
  if (typeof raw !== 'string') return undefined;
  const m = CREATION_DATE.exec(raw);
  if (!m) return undefined;
  return m
    .slice(1)
    .filter((x) => x !== undefined)
    .join('-');
}

export function splitKeywords(raw: unknown): string[] | undefined {
  if (typeof raw !== 'string') return undefined;
  const list = raw
    .split(/[,;]\s*/)
    .map((s) => s.trim())
    .filter((s) => s !== '');
  return list.length ? list : undefined;
}

/** The first present value of the candidates. */
function first(...candidates: unknown[]): unknown {
  for (const c of candidates) if (present(c)) return c;
  return undefined;
}

export function pdfMetadata(info: unknown, xmp: XmpLike | null): Record<string, unknown> {
  const i = typeof info === 'object' && info !== null ? (info as Record<string, unknown>) : {};
  const x = (name: string) => {
    try {
      return xmp?.get(name);
    } catch {
      return undefined;
    }
  };
  const out: Record<string, unknown> = {
    title: first(x('dc:title'), i.Title),
    author: first(x('dc:creator'), i.Author),
    contributor: first(x('dc:contributor')),
    description: first(x('dc:description'), i.Subject),
    language: first(x('dc:language'), i.Language),
    publisher: first(x('dc:publisher')),
    published: first(x('dc:date'), x('xmp:CreateDate'), pdfDateToText(i.CreationDate)),
    subject: first(x('dc:subject'), splitKeywords(i.Keywords)),
    identifier: first(x('dc:identifier')),
    source: first(x('dc:source')),
    rights: first(x('dc:rights')),
  };
  for (const key of Object.keys(out)) if (out[key] === undefined) delete out[key];
  return out;
}
