// A tiny PDF writer for test fixtures: pages with a line of Helvetica text,
// an optional image and an optional outside link, an Info dictionary and an
// outline whose second item uses a named destination.

export interface PdfPageSpec {
  text?: string;
  image?: boolean;
  link?: string;
}

export interface PdfSpec {
  pages: PdfPageSpec[];
  info?: Record<string, string>;
}

const esc = (s: string) => s.replace(/[\\()]/g, (c) => `\\${c}`);

export const DEFAULT_PDF: PdfSpec = {
  pages: [{ text: 'Hello PDF page one', image: true, link: 'https://example.org/' }, { text: 'Second page text' }, {}],
  info: { Author: 'Pat Doc', CreationDate: 'D:2019', Keywords: 'alpha, beta; gamma' },
};

export function makePdf(spec: PdfSpec = DEFAULT_PDF): Uint8Array {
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
  const pageRefs: number[] = [];
  for (const p of spec.pages) {
    let content = '';
    if (p.text) content += `BT /F1 24 Tf 72 720 Td (${esc(p.text)}) Tj ET\n`;
    if (p.image) content += 'q 200 0 0 100 72 500 cm /Im1 Do Q\n';
    const stream = add(`<< /Length ${content.length} >>\nstream\n${content}endstream`);
    const annots = p.link
      ? ` /Annots [<< /Type /Annot /Subtype /Link /Rect [72 710 400 750] /Border [0 0 0] /A << /S /URI /URI (${esc(p.link)}) >> >>]`
      : '';
    pageRefs.push(
      add(
        `<< /Type /Page /Parent ${pages} 0 R /MediaBox [0 0 612 792] /Contents ${stream} 0 R /Resources << /Font << /F1 ${font} 0 R >> /XObject << /Im1 ${image} 0 R >> >>${annots} >>`,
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
