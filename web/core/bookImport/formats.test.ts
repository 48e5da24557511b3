import { describe, expect, it } from 'vitest';
import { stripBookFileExtension } from '../library';
import { formatFromFilename, isAudioFile, isFixedLayout, textKindOf } from './formats';

describe('formatFromFilename', () => {
  it.each([
    ['book.epub', 'EPUB'],
    ['BOOK.AZW3', 'AZW3'],
    ['story.FB2.ZIP', 'FBZ'],
    ['story.fb2', 'FB2'],
    ['notes.md', 'MD'],
    ['scan.djvu', undefined],
    ['archive.zip', undefined],
    ['noextension', undefined],
    ['x.constructor', undefined],
    ['comic.cbr', undefined],
  ])('%s → %s', (name, format) => {
    expect(formatFromFilename(name)).toBe(format);
  });
});

describe('names and kinds', () => {
  it.each([
    ['  Moby Dick.epub ', 'Moby Dick'],
    ['notes.Markdown', 'notes'],
    ['comic.CB7', 'comic'],
    ['a.epub.epub', 'a.epub'],
    ['story.fb2.zip', 'story'],
    ['song.mp3', 'song.mp3'],
  ])('stripBookFileExtension(%j) = %j', (name, stripped) => {
    expect(stripBookFileExtension(name)).toBe(stripped);
  });

  it.each([
    [{ name: 'x.bin', type: 'audio/mpeg' }, true],
    [{ name: 'Track 1.M4B', type: '' }, true],
    [{ name: 'x.wave' }, true],
    [{ name: 'x.mp4', type: 'video/mp4' }, false],
  ])('isAudioFile(%j) = %s', (file, audio) => {
    expect(isAudioFile(file)).toBe(audio);
  });

  it('tells text kinds and fixed layouts apart', () => {
    expect(['a.MD', 'a.markdown', 'a.TXT', 'a.text'].map(textKindOf)).toEqual(['md', 'md', 'txt', undefined]);
    expect(['PDF', 'CBZ', 'EPUB'].map(isFixedLayout)).toEqual([true, true, false]);
  });
});
