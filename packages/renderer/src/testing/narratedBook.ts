// A narrated EPUB: two audio files of generated tones, three chapters whose
// SMIL files pair paragraphs with clips of them, and the damage a book may
// carry (a par naming audio the book lacks, a clip ending before it begins,
// and a chapter whose SMIL file is not XML at all).

import { xhtml } from './fixtures';
import { writeZip } from './zipWriter';

const enc = new TextEncoder();

/** A mono 16-bit PCM WAV file of a quiet tone lasting `seconds`. */
export function makeWav(seconds: number, sampleRate = 8000): Uint8Array {
  const samples = Math.round(seconds * sampleRate);
  const bytes = new Uint8Array(44 + samples * 2);
  const v = new DataView(bytes.buffer);
  const text = (at: number, s: string) => bytes.set(enc.encode(s), at);
  text(0, 'RIFF');
  v.setUint32(4, 36 + samples * 2, true);
  text(8, 'WAVE');
  text(12, 'fmt ');
  v.setUint32(16, 16, true);
  v.setUint16(20, 1, true); // PCM
  v.setUint16(22, 1, true); // one channel
  v.setUint32(24, sampleRate, true);
  v.setUint32(28, sampleRate * 2, true);
  v.setUint16(32, 2, true);
  v.setUint16(34, 16, true);
  text(36, 'data');
  v.setUint32(40, samples * 2, true);
  for (let i = 0; i < samples; i++)
    v.setInt16(44 + i * 2, Math.round(2000 * Math.sin((i * 2 * Math.PI * 440) / sampleRate)), true);
  return bytes;
}

/** Seconds of each audio file. */
const NARRATION_AUDIO = { 'audio/one.wav': 5, 'audio/two.wav': 3 };

/** The fragments each chapter narrates, in order, as the book should list them. */
export const NARRATED_FRAGMENTS = [
  [
    { textId: 'p1', audioHref: 'OEBPS/audio/one.wav', clipBegin: 0, clipEnd: 1.2 },
    { textId: 'p2', audioHref: 'OEBPS/audio/one.wav', clipBegin: 1.2, clipEnd: 2.4 },
    { textId: 'p3', audioHref: 'OEBPS/audio/one.wav', clipBegin: 2.5, clipEnd: 4.5 },
  ],
  [],
  [
    { textId: 'q1', audioHref: 'OEBPS/audio/two.wav', clipBegin: 0.5, clipEnd: 1.5 },
    { textId: 'q2', audioHref: 'OEBPS/audio/two.wav', clipBegin: 1.5, clipEnd: null },
  ],
];

const FILLER = Array.from(
  { length: 24 },
  (_, i) =>
    `<p>Unnarrated paragraph ${i + 1} fills the pages between the narrated ones, line after line of plain text.</p>`,
).join('\n');

const CHAPTERS = [
  {
    title: 'Chapter One',
    body: `<h1>Chapter One</h1>
<p id="p1">The first narrated paragraph.</p>
<p id="p2">The second narrated <span id="p2-inner">paragraph</span> follows.</p>
<p id="lost">A paragraph whose audio is missing.</p>
${FILLER}
<p id="p3">The third narrated paragraph, pages further on.</p>`,
  },
  { title: 'Chapter Two', body: '<h1>Chapter Two</h1><p id="r1">Its narration file is broken.</p>' },
  {
    title: 'Chapter Three',
    body: '<h1>Chapter Three</h1><p id="q1">Another file narrates this one.</p><p id="q2">And this, to its end.</p>',
  },
];

const smil = (chapter: string, pars: string) => `<?xml version="1.0" encoding="UTF-8"?>
<smil xmlns="http://www.w3.org/ns/SMIL" xmlns:epub="http://www.idpf.org/2007/ops" version="3.0">
<body><seq epub:textref="../${chapter}">${pars}</seq></body></smil>`;

const par = (chapter: string, id: string, audio: string, clip: string) =>
  `<par id="par-${id}"><text src="../${chapter}#${id}"/><audio src="../audio/${audio}" ${clip}/></par>`;

const SMIL_FILES = {
  'smil/chapter1.smil': smil(
    'chapter1.xhtml',
    par('chapter1.xhtml', 'p1', 'one.wav', 'clipBegin="0:00:00.000" clipEnd="0:00:01.200"') +
      par('chapter1.xhtml', 'p2', 'one.wav', 'clipBegin="1.2s" clipEnd="2400ms"') +
      par('chapter1.xhtml', 'lost', 'missing.wav', 'clipBegin="0s" clipEnd="1s"') +
      par('chapter1.xhtml', 'p2-inner', 'one.wav', 'clipBegin="3s" clipEnd="2s"') +
      par('chapter1.xhtml', 'p3', 'one.wav', 'clipBegin="npt=2.5s" clipEnd="00:04.500"'),
  ),
  'smil/chapter2.smil': '<smil><body><par><text src="../chapter2.xhtml#r1"/><audio src="../audio/one.wav"',
  'smil/chapter3.smil': smil(
    'chapter3.xhtml',
    par('chapter3.xhtml', 'q1', 'two.wav', 'clipBegin="0.5" clipEnd="1.5s"') +
      par('chapter3.xhtml', 'q2', 'two.wav', 'clipBegin="1.5s"'),
  ),
};

export interface NarratedEpubOptions {
  /** The book's media:active-class; none when not given. */
  activeClass?: string;
  /** Pages of a fixed 600×800 layout instead of reflowing text. */
  fixedLayout?: boolean;
}

export function makeNarratedEpub(options: NarratedEpubOptions = {}): Uint8Array {
  const activeClass = options.activeClass ? `<meta property="media:active-class">${options.activeClass}</meta>` : '';
  const viewport = options.fixedLayout ? '<meta name="viewport" content="width=600, height=800"/>' : '';
  const opf = `<?xml version="1.0" encoding="UTF-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="uid">
<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:identifier id="uid">urn:uuid:00000000-0000-4000-8000-00000000a0d1</dc:identifier>
<dc:title>A Narrated Book</dc:title>
<dc:language>en</dc:language>
<meta property="dcterms:modified">2020-05-01T00:00:00Z</meta>
<meta property="media:duration">0:00:08.000</meta>
${activeClass}
${options.fixedLayout ? '<meta property="rendition:layout">pre-paginated</meta>' : ''}
</metadata>
<manifest>
<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
${CHAPTERS.map((_, i) => `<item id="ch${i + 1}" href="chapter${i + 1}.xhtml" media-type="application/xhtml+xml" media-overlay="mo${i + 1}"/>`).join('\n')}
${CHAPTERS.map((_, i) => `<item id="mo${i + 1}" href="smil/chapter${i + 1}.smil" media-type="application/smil+xml"/>`).join('\n')}
<item id="one" href="audio/one.wav" media-type="audio/wav"/>
<item id="two" href="audio/two.wav" media-type="audio/wav"/>
</manifest>
<spine>${CHAPTERS.map((_, i) => `<itemref idref="ch${i + 1}"/>`).join('')}</spine>
</package>`;
  const nav = xhtml(
    'Contents',
    `<nav epub:type="toc"><ol>${CHAPTERS.map((c, i) => `<li><a href="chapter${i + 1}.xhtml">${c.title}</a></li>`).join('')}</ol></nav>`,
  );
  return writeZip([
    { name: 'mimetype', data: 'application/epub+zip' },
    {
      name: 'META-INF/container.xml',
      data: '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>',
    },
    { name: 'OEBPS/content.opf', data: opf },
    { name: 'OEBPS/nav.xhtml', data: nav },
    ...CHAPTERS.map((c, i) => ({ name: `OEBPS/chapter${i + 1}.xhtml`, data: xhtml(c.title, c.body, 'en', viewport) })),
    ...Object.entries(SMIL_FILES).map(([name, data]) => ({ name: `OEBPS/${name}`, data })),
    ...Object.entries(NARRATION_AUDIO).map(([name, seconds]) => ({ name: `OEBPS/${name}`, data: makeWav(seconds) })),
  ]);
}
