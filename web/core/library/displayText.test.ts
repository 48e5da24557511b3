import { describe, expect, it } from 'vitest';
import { displayAuthor, displayTitle, formatBytes, parseDateToEpochMs } from './displayText';

describe('displayTitle and displayAuthor', () => {
  it.each([
    ['Moby Dick.epub', 'Moby Dick'],
    ['notes.MD', 'notes'],
    ['comic.cb7', 'comic'],
    ['Version 2.0', 'Version 2.0'],
    ['book.epub.txt', 'book.epub'],
    ['archive.zip', 'archive.zip'],
  ])('title %j → %j', (title, shown) => {
    expect(displayTitle(title)).toBe(shown);
  });

  it.each([
    ['Jane Austen', 'Jane Austen'],
    ['  https://example.com/a', undefined],
    ['HTTP://X', undefined],
    ['www.example.com', undefined],
    ['www.', 'www.'],
    ['Wwwilliam', 'Wwwilliam'],
    [undefined, undefined],
  ])('author %j → %j', (author, shown) => {
    expect(displayAuthor(author)).toBe(shown);
  });
});

describe('parseDateToEpochMs', () => {
  it.each([
    ['1999', Date.UTC(1999, 0, 1)],
    [' 2020-05-17T00:00:00Z ', Date.UTC(2020, 4, 17)],
    ['', undefined],
    ['   ', undefined],
    ['not a date', undefined],
    ['19999', Date.parse('19999')],
  ])('%j → %s', (text, epoch) => {
    expect(parseDateToEpochMs(text)).toBe(Number.isNaN(epoch) ? undefined : epoch);
  });
});

describe('formatBytes', () => {
  it.each([
    [0, undefined],
    [-5, undefined],
    [Number.NaN, undefined],
    [Number.POSITIVE_INFINITY, undefined],
    [512, '512 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [150 * 1024, '150 KB'],
    [5.25 * 1024 ** 2, '5.3 MB'],
    [3 * 1024 ** 4, '3072 GB'],
  ])('%s → %s', (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });
});
