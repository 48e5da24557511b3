import { describe, expect, it } from 'vitest';
import { compareNatural, importedAudiobookKey, layOutAudiobook } from './audiobook';

describe('audiobook layout', () => {
  it('orders files naturally, ties by code units', () => {
    // The two spellings of "é" (composed, and e with a combining accent) collate as equal.
    expect(['Track 10.mp3', 'Track 2.mp3', '\u00e9.mp3', 'e\u0301.mp3', 'Track 1.mp3'].sort(compareNatural)).toEqual([
      'e\u0301.mp3',
      '\u00e9.mp3',
      'Track 1.mp3',
      'Track 2.mp3',
      'Track 10.mp3',
    ]);
  });

  it('lays chapters of all files on one time line', () => {
    const laid = layOutAudiobook([
      { name: 'intro.mp3', durationMs: 1000.4, chapters: [] },
      {
        name: 'part.m4b',
        title: ' Part ',
        durationMs: 10_000,
        chapters: [
          { title: 'Late', start: 6000, timeScale: 1000 },
          { title: ' ', start: 2, timeScale: 1 },
          { start: -5, timeScale: 1 },
        ],
      },
      { name: 'broken.mp3', durationMs: Number.NaN, chapters: [] },
    ]);
    expect(laid.files).toEqual([
      { index: 0, durationMs: 1000, title: 'intro' },
      { index: 1, durationMs: 10_000, title: 'Part' },
      { index: 2, durationMs: 0, title: 'broken' },
    ]);
    expect(laid.chapters).toEqual([
      { index: 0, title: 'intro', fileIndex: 0, startMs: 0, endMs: 1000 },
      { index: 1, title: 'Part (1)', fileIndex: 1, startMs: 1000, endMs: 3000 },
      { index: 2, title: 'Part (2)', fileIndex: 1, startMs: 3000, endMs: 7000 },
      { index: 3, title: 'Late', fileIndex: 1, startMs: 7000, endMs: 11_000 },
      { index: 4, title: 'broken', fileIndex: 2, startMs: 11_000, endMs: 11_000 },
    ]);
    expect(laid.totalDurationMs).toBe(11_000);
  });

  it('names the book by its files digests', () => {
    expect(importedAudiobookKey(['aa', 'bb'])).toBe('audio:imported:aa|bb');
  });
});
