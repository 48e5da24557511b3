// The EPUB reader drops the series of EPUB 3 books (it keeps only the older
// calibre form), so the series is read again from the package document.

const isRecord = (x: unknown): x is Record<string, unknown> => typeof x === 'object' && x !== null;

export function epubSeriesFromOpf(opf: Document): { name: string; position?: string } | null {
  const metas = Array.from(opf.getElementsByTagName('meta'));
  for (const meta of metas) {
    if (meta.getAttribute('property') !== 'belongs-to-collection') continue;
    const id = meta.getAttribute('id');
    const refines = id ? metas.filter((m) => m.getAttribute('refines') === `#${id}`) : [];
    const type = refines.find((m) => m.getAttribute('property') === 'collection-type')?.textContent?.trim();
    if (type !== 'series') continue;
    const name = meta.textContent?.trim() ?? '';
    if (!name) continue;
    const position = refines.find((m) => m.getAttribute('property') === 'group-position')?.textContent?.trim();
    return position ? { name, position } : { name };
  }
  return null;
}

/** Puts the package document's series into the reader's metadata when the reader lost it. */
export function repairEpubSeries(book: { metadata?: unknown; resources?: { opf?: Document } }): void {
  const opf = book.resources?.opf;
  if (!opf || !isRecord(book.metadata)) return;
  const belongsTo = isRecord(book.metadata.belongsTo) ? book.metadata.belongsTo : {};
  const series = belongsTo.series;
  const first = Array.isArray(series) ? series[0] : series;
  if (isRecord(first) && first.name) return;
  const found = epubSeriesFromOpf(opf);
  if (found) book.metadata.belongsTo = { ...belongsTo, series: [found] };
}
