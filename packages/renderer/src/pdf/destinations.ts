// Table-of-contents targets of a PDF are destinations written as JSON text.
// Whatever the text holds, resolving it never throws.

export interface DestinationSource {
  getDestination(id: string): Promise<unknown>;
  getPageIndex(ref: { num: number; gen: number }): Promise<number>;
}

export async function resolvePdfDestination(pdf: DestinationSource, href: string): Promise<{ index: number } | null> {
  let dest: unknown;
  try {
    dest = JSON.parse(href);
  } catch {
    return null;
  }
  try {
    if (typeof dest === 'string') dest = await pdf.getDestination(dest);
    if (!Array.isArray(dest)) return null;
    const ref = dest[0];
    if (typeof ref === 'number' && Number.isInteger(ref) && ref >= 0) return { index: ref };
    if (ref && typeof ref === 'object' && typeof (ref as { num?: unknown }).num === 'number') {
      const index = await pdf.getPageIndex(ref as { num: number; gen: number });
      return Number.isInteger(index) ? { index } : null;
    }
  } catch {
    // An unknown destination resolves to nothing.
  }
  return null;
}
