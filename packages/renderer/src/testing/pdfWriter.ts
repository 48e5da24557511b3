// A tiny PDF writer for test fixtures: pages with a line of Helvetica text,
// an optional image (raw RGB, or JPEG 2000) and an optional link, an Info
// dictionary and an outline whose second item uses a named destination.

export interface PdfPageSpec {
  text?: string;
  image?: boolean;
  /** A grey 8×8 JPEG 2000 image drawn below the text. */
  jpxImage?: boolean;
  /** An outside address the text links to. */
  link?: string;
  /** A named destination the text links to; "chap2" is the second page. */
  linkToDestination?: string;
}

export interface PdfSpec {
  pages: PdfPageSpec[];
  info?: Record<string, string>;
  /** Page width and height in points; US Letter when not given. */
  size?: [number, number];
}

const esc = (s: string) => s.replace(/[\\()]/g, (c) => `\\${c}`);

export const DEFAULT_PDF: PdfSpec = {
  pages: [{ text: 'Hello PDF page one', image: true, link: 'https://example.org/' }, { text: 'Second page text' }, {}],
  info: { Author: 'Pat Doc', CreationDate: 'D:2019', Keywords: 'alpha, beta; gamma' },
};

const bytes = (...values: number[]) => String.fromCharCode(...values);
const u16 = (n: number) => bytes(n >> 8, n & 0xff);
const u32 = (n: number) => u16(n >>> 16) + u16(n & 0xffff);

/**
 * A JPEG 2000 codestream of an 8×8, 8-bit grey image with no coded data: one
 * tile, no wavelet levels and a single empty packet, so every sample decodes
 * to the middle grey (128).
 */
export function jpxGreyCodestream(): string {
  const size = 8;
  const siz = u16(0) + u32(size) + u32(size) + u32(0) + u32(0) + u32(size) + u32(size) + u32(0) + u32(0);
  const sizSegment = `${bytes(0xff, 0x51)}${u16(41)}${siz}${u16(1)}${bytes(7, 1, 1)}`;
  // Layer-resolution order, one layer, no colour transform; no decomposition, 64×64 code blocks, 5-3 wavelet.
  const cod = `${bytes(0xff, 0x52)}${u16(12)}${bytes(0, 0)}${u16(1)}${bytes(0, 0, 4, 4, 0, 1)}`;
  // No quantisation, one guard bit, exponent 8 for the single band.
  const qcd = `${bytes(0xff, 0x5c)}${u16(4)}${bytes(0x20, 8 << 3)}`;
  const packets = bytes(0);
  const sot = `${bytes(0xff, 0x90)}${u16(10)}${u16(0)}${u32(12 + 2 + packets.length)}${bytes(0, 1)}`;
  return `${bytes(0xff, 0x4f)}${sizSegment}${cod}${qcd}${sot}${bytes(0xff, 0x93)}${packets}${bytes(0xff, 0xd9)}`;
}

export function makePdf(spec: PdfSpec = DEFAULT_PDF): Uint8Array {
  const [width, height] = spec.size ?? [612, 792];
  const objects: string[] = [];
  const add = (body: string) => {
    objects.push(body);
    return objects.length;
  };
  // Fixed numbers for the shared objects, filled in below.
  const catalog = add('');
  const pages = add('');
  const outlines = add('');
  const dests = add('');
  const font = add('<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>');
  const imageData = '\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00';
  const image = add(
    `<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length ${imageData.length} >>\nstream\n${imageData}\nendstream`,
  );
  const jpxData = jpxGreyCodestream();
  const jpx = add(
    `<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /JPXDecode /Length ${jpxData.length} >>\nstream\n${jpxData}\nendstream`,
  );
  // Everything sits at the same distance from the page's top whatever its size.
  const top = (y: number) => height - y;
  const pageRefs: number[] = [];
  for (const p of spec.pages) {
    let content = '';
    if (p.text) content += `BT /F1 24 Tf 72 ${top(72)} Td (${esc(p.text)}) Tj ET\n`;
    if (p.image) content += `q 200 0 0 100 72 ${top(292)} cm /Im1 Do Q\n`;
    if (p.jpxImage) content += `q 200 0 0 100 72 ${top(492)} cm /Im2 Do Q\n`;
    const stream = add(`<< /Length ${content.length} >>\nstream\n${content}endstream`);
    const action = p.link
      ? ` /A << /S /URI /URI (${esc(p.link)}) >>`
      : p.linkToDestination
        ? ` /Dest (${esc(p.linkToDestination)})`
        : '';
    const annots = action
      ? ` /Annots [<< /Type /Annot /Subtype /Link /Rect [72 ${top(82)} 400 ${top(42)}] /Border [0 0 0]${action} >>]`
      : '';
    pageRefs.push(
      add(
        `<< /Type /Page /Parent ${pages} 0 R /MediaBox [0 0 ${width} ${height}] /Contents ${stream} 0 R /Resources << /Font << /F1 ${font} 0 R >> /XObject << /Im1 ${image} 0 R /Im2 ${jpx} 0 R >> >>${annots} >>`,
      ),
    );
  }
  const first = pageRefs[0] ?? 0;
  const second = pageRefs[1] ?? first;
  const item1 = objects.length + 1;
  const item2 = objects.length + 2;
  add(`<< /Title (Start) /Parent ${outlines} 0 R /Dest [${first} 0 R /Fit] /Next ${item2} 0 R >>`);
  add(`<< /Title (Chapter Two) /Parent ${outlines} 0 R /Dest (chap2) /Prev ${item1} 0 R >>`);
  objects[catalog - 1] =
    `<< /Type /Catalog /Pages ${pages} 0 R /Outlines ${outlines} 0 R /Names << /Dests ${dests} 0 R >> >>`;
  objects[pages - 1] =
    `<< /Type /Pages /Kids [${pageRefs.map((r) => `${r} 0 R`).join(' ')}] /Count ${pageRefs.length} >>`;
  objects[outlines - 1] = `<< /Type /Outlines /First ${item1} 0 R /Last ${item2} 0 R /Count 2 >>`;
  objects[dests - 1] = `<< /Names [(chap2) [${second} 0 R /Fit]] >>`;
  const info = add(
    `<< ${Object.entries(spec.info ?? {})
      .map(([k, v]) => `/${k} (${esc(v)})`)
      .join(' ')} >>`,
  );

  let out = '%PDF-1.4\n%\xe2\xe3\xcf\xd3\n';
  const offsets: number[] = [];
  objects.forEach((body, i) => {
    offsets.push(out.length);
    out += `${i + 1} 0 obj\n${body}\nendobj\n`;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const o of offsets) out += `${String(o).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length + 1} /Root ${catalog} 0 R /Info ${info} 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  // Every character is one byte (Latin-1), so offsets above are byte offsets.
  return Uint8Array.from(out, (c) => c.charCodeAt(0) & 0xff);
}
