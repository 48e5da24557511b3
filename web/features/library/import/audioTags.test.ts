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
