import { describe, expect, it } from 'vitest';
import { readAudioTags } from './audioTags';

// A small MP3 written here: an ID3v2.3 tag with text frames, a cover and two
// chapters, then silent MPEG-1 Layer III frames at 128 kbit/s, 44.1 kHz.
const latin1 = (text: string) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const u32 = (n: number) => Uint8Array.of(n >>> 24, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff);
const concat = (...parts: Uint8Array[]): Uint8Array<ArrayBuffer> => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
};
const frame = (id: string, body: Uint8Array) => concat(latin1(id), u32(body.length), Uint8Array.of(0, 0), body);
const text = (id: string, value: string) => frame(id, concat(Uint8Array.of(0), latin1(value)));
const chapter = (id: string, startMs: number, endMs: number, title: string) =>
  frame(
    'CHAP',
    concat(latin1(`${id}\0`), u32(startMs), u32(endMs), u32(0xffffffff), u32(0xffffffff), text('TIT2', title)),
  );

function makeMp3(frames: number): Uint8Array<ArrayBuffer> {
  const png = Uint8Array.of(0x89, 0x50, 0x4e, 0x47, 1, 2, 3);
  const body = concat(
    text('TIT2', 'Chapter One'),
    text('TALB', 'The Album'),
    text('TPE1', 'Track Artist'),
    text('TPE2', 'Book Author'),
    text('TCOM', 'Book Author'),
    text('TCON', 'Audiobook'),
    text('TLAN', 'eng'),
    frame('APIC', concat(Uint8Array.of(0), latin1('image/png\0'), Uint8Array.of(3, 0), png)),
    chapter('c2', 1500, 2600, ' Second '),
    chapter('c1', 0, 1500, 'First'),
  );
  const size = body.length;
  const header = concat(
    latin1('ID3'),
    Uint8Array.of(3, 0, 0, (size >> 21) & 0x7f, (size >> 14) & 0x7f, (size >> 7) & 0x7f, size & 0x7f),
  );
  const mpegFrame = new Uint8Array(417);
  mpegFrame.set([0xff, 0xfb, 0x90, 0x00]);
  return concat(header, body, ...Array.from({ length: frames }, () => mpegFrame));
}

describe('readAudioTags', () => {
  it('reads titles, people, language, cover, chapters and duration', async () => {
    const tags = await readAudioTags(new Blob([makeMp3(100)], { type: 'audio/mpeg' }));
    expect(tags).toMatchObject({
      title: 'Chapter One',
      album: 'The Album',
      author: 'Book Author',
      genre: 'Audiobook',
      language: 'eng',
    });
    // The composer is the author here, so no narrator is taken from it.
    expect(tags.narrator).toBeUndefined();
    expect(tags.cover?.type).toBe('image/png');
    expect(tags.cover?.size).toBe(7);
    expect(tags.durationMs).toBeGreaterThan(2500);
    expect(tags.durationMs).toBeLessThan(2700);
    const chapters = tags.chapters.map((c) => [c.title, (c.start / c.timeScale) * 1000]);
    expect(chapters.sort((a, b) => (a[1] as number) - (b[1] as number))).toEqual([
      ['First', 0],
      ['Second', 1500],
    ]);
  });

  it('fails on a file that is no audio, which import treats as a file without tags', async () => {
    await expect(readAudioTags(new Blob(['plain text, no audio here']))).rejects.toThrow();
  });
});

// A small M4B written here: ftyp, then moov holding mvhd and a udta with a
// Nero chapter list (chpl) — start times in 100 ns units, UTF-8 titles.
const utf8 = (value: string) => new TextEncoder().encode(value);
const u64 = (n: number) => concat(u32(Math.floor(n / 2 ** 32)), u32(n % 2 ** 32));
const box = (type: string, ...body: Uint8Array[]) => {
  const payload = concat(...body);
  return concat(u32(8 + payload.length), latin1(type), payload);
};
const mvhd = () =>
  box(
    'mvhd',
    new Uint8Array(4),
    u32(0),
    u32(0),
    u32(1000),
    u32(5000),
    u32(0x10000),
    Uint8Array.of(1, 0),
    new Uint8Array(74),
  );
const chplEntry = (startMs: number, title: string) => {
  const bytes = utf8(title);
  return concat(u64(startMs * 10_000), Uint8Array.of(bytes.length), bytes);
};
const chpl = (count: number, entries: Uint8Array[]) =>
  box('chpl', Uint8Array.of(1, 0, 0, 0), u32(0), Uint8Array.of(count), ...entries);
const makeM4b = (chapterList: Uint8Array) =>
  concat(box('ftyp', latin1('M4B '), u32(0), latin1('M4B isom')), box('moov', mvhd(), box('udta', chapterList)));

const chapterMarks = (tags: { chapters: Array<{ title?: string; start: number; timeScale: number }> }) =>
  tags.chapters.map((c) => [c.title, Math.round((c.start / c.timeScale) * 1000)]);

describe('readAudioTags on an M4B', () => {
  it('reads the chapter list: titles and start times', async () => {
    const file = makeM4b(
      chpl(3, [chplEntry(0, 'Opening'), chplEntry(61_500, 'Über den Fluss — zwei'), chplEntry(3_725_250, 'Ending')]),
    );
    const tags = await readAudioTags(new Blob([file], { type: 'audio/mp4' }));
    expect(chapterMarks(tags)).toEqual([
      ['Opening', 0],
      ['Über den Fluss — zwei', 61_500],
      ['Ending', 3_725_250],
    ]);
  });

  // Each ends in the chapters whose bytes are all there, or in a rejection
  // that import takes as a file without tags; none may hang.
  const whole = makeM4b(chpl(2, [chplEntry(0, 'One'), chplEntry(1000, 'Two')]));
  const titleRunsOver = concat(u64(10_000_000), Uint8Array.of(200), utf8('Tw'));
  it.each([
    ['a count far above the entries present', makeM4b(chpl(255, [chplEntry(0, 'One'), chplEntry(1000, 'Two')])), 2],
    ['a title running past the box', makeM4b(chpl(2, [chplEntry(0, 'One'), titleRunsOver])), 1],
    ['a box of size zero', concat(box('ftyp', latin1('M4B '), u32(0)), u32(0), latin1('moov'), new Uint8Array(32)), 0],
    ['a file cut inside the chapter list', whole.subarray(0, whole.length - 5), 'fails'],
    ['a box claiming 4 GB', concat(whole, u32(0xffffffff), latin1('udta')), 'fails'],
  ] as const)('%s', async (_, bytes, expected) => {
    const read = readAudioTags(new Blob([bytes], { type: 'audio/mp4' }));
    if (expected === 'fails') {
      await expect(read).rejects.toThrow(/size exceeds/);
      return;
    }
    expect(chapterMarks(await read)).toEqual(
      [
        ['One', 0],
        ['Two', 1000],
      ].slice(0, expected),
    );
  });
});
