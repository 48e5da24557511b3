import { describe, expect, it } from 'vitest';
import {
  MAX_TAGS,
  resolveAudiobookRecord,
  resolveBookRecord,
  resolveBookStateRecord,
  resolvePaperMeta,
} from './resolveRecords';
import { testHash } from './testing';

const A = testHash(0xabcdef);

describe('resolveBookRecord', () => {
  it.each([
    ['a hash in upper case', { hash: A.toUpperCase(), title: 't' }],
    ['a short hash', { hash: 'abc', title: 't' }],
    ['no object at all', 'book'],
    ['an array', [A]],
  ])('refuses %s', (_name, value) => {
    expect(resolveBookRecord(value)).toBeUndefined();
  });

  it('caps lists and keeps a paper only with a title and authors', () => {
    const record = resolveBookRecord({
      hash: A,
      format: 'pdf',
      title: 't',
      tags: Array.from({ length: MAX_TAGS + 5 }, (_, i) => `tag${i}`),
      paper: { title: 'P', authors: ['X', 3], doi: '10.1/x', year: 2001, nested: { a: 1 } },
    });
    expect(record?.format).toBe('PDF');
    expect(record?.tags).toHaveLength(MAX_TAGS);
    expect(record?.paper).toEqual({ title: 'P', authors: ['X'], doi: '10.1/x', year: 2001 });
    expect(resolvePaperMeta({ title: 'no authors' })).toBeUndefined();
  });
});

describe('resolveBookStateRecord', () => {
  it('keeps whole notes, drops broken audio points and unknown note types', () => {
    const state = resolveBookStateRecord({
      bookHash: A,
      booknotes: [
        { id: 'a', type: 'audio-bookmark', audio: { absoluteMs: 5, chapterIndex: 0, offsetMs: 5 }, global: true },
        { id: 'b', type: 'annotation', audio: { absoluteMs: 'x', chapterIndex: 0, offsetMs: 5 }, page: '4' },
        { id: '', type: 'bookmark' },
        { id: 'c', type: 'doodle' },
      ],
    });
    expect(state?.booknotes).toEqual([
      { id: 'a', type: 'audio-bookmark', audio: { absoluteMs: 5, chapterIndex: 0, offsetMs: 5 }, global: true },
      { id: 'b', type: 'annotation' },
    ]);
  });
});

describe('resolveAudiobookRecord', () => {
  it('needs a file list and repairs negative and inverted times', () => {
    expect(resolveAudiobookRecord({ chapters: [] })).toBeUndefined();
    expect(
      resolveAudiobookRecord({
        files: [{ index: 0, durationMs: -4, title: 'One', url: 'https://a/1.mp3' }, 'junk'],
        chapters: [{ index: 0, title: 'One', fileIndex: 0, startMs: 900, endMs: 100 }],
        totalDurationMs: 'long',
        streaming: 'yes',
        narrator: 'N',
      }),
    ).toEqual({
      files: [{ index: 0, durationMs: 0, title: 'One', url: 'https://a/1.mp3' }],
      chapters: [{ index: 0, title: 'One', fileIndex: 0, startMs: 900, endMs: 900 }],
      totalDurationMs: 0,
      source: 'imported',
      streaming: false,
      narrator: 'N',
    });
  });
});
