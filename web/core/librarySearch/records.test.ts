import { describe, expect, it } from 'vitest';
import { MAX_STORED_CHUNK_CHARS, resolveSearchChunk, resolveSearchIndexMeta } from './records';

const HASH = 'a'.repeat(64);

describe('resolveSearchIndexMeta', () => {
  it.each([
    [
      'a full record, dropping unknown fields',
      { bookHash: HASH, status: 'indexed', chunkCount: 12, format: 'EPUB', primaryLanguage: 'fr', indexedAt: 5, x: 1 },
      { bookHash: HASH, status: 'indexed', chunkCount: 12, format: 'EPUB', primaryLanguage: 'fr', indexedAt: 5 },
    ],
    [
      'an error without a known code',
      { bookHash: HASH, status: 'error', error: 'boom', chunkCount: -3, indexedAt: 'soon' },
      { bookHash: HASH, status: 'error', error: 'index-failed', chunkCount: 0, format: 'EPUB', indexedAt: 0 },
    ],
    [
      'an unknown status, as an error',
      { bookHash: HASH, status: 'done', error: 'no-file', chunkCount: 2.7, format: 'x'.repeat(40) },
      { bookHash: HASH, status: 'error', error: 'no-file', chunkCount: 2, format: 'EPUB', indexedAt: 0 },
    ],
    [
      'an error code on a book that indexed',
      {
        bookHash: HASH,
        status: 'empty',
        error: 'no-file',
        chunkCount: 0,
        format: 'TXT',
        indexedAt: 9,
        primaryLanguage: '',
      },
      { bookHash: HASH, status: 'empty', chunkCount: 0, format: 'TXT', indexedAt: 9 },
    ],
  ])('resolves %s', (_label, stored, expected) => {
    expect(resolveSearchIndexMeta(stored)).toEqual(expected);
  });

  it.each([null, 'meta', [], { bookHash: 'ABC' }, { bookHash: HASH.toUpperCase(), status: 'indexed' }])(
    'drops %j',
    (stored) => {
      expect(resolveSearchIndexMeta(stored)).toBeNull();
    },
  );
});

describe('resolveSearchChunk', () => {
  const chunk = {
    key: `${HASH}:0:1:20`,
    bookHash: HASH,
    chunkId: '0:1:20',
    text: 'prefix body',
    body: 'body',
    cfi: 'epubcfi(/6/4!/4/2/1:20)',
    sectionIndex: 0,
    chapterTitle: 'One',
    page: 3,
  };

  it('keeps a well-formed chunk as it is', () => {
    expect(resolveSearchChunk({ ...chunk, extra: true })).toEqual(chunk);
  });

  it.each([
    ['a CFI that is not one', { cfi: 'javascript:alert(1)' }, { cfi: null }],
    ['numbers out of range', { sectionIndex: -1, page: 0 }, { sectionIndex: 0, page: 1 }],
    ['a missing ranked text', { text: 42 }, { text: 'body' }],
    [
      'an oversized body',
      { body: 'x'.repeat(MAX_STORED_CHUNK_CHARS + 10) },
      { body: 'x'.repeat(MAX_STORED_CHUNK_CHARS) },
    ],
  ])('repairs %s', (_label, change, repaired) => {
    expect(resolveSearchChunk({ ...chunk, ...change })).toMatchObject(repaired);
  });

  it.each([
    ['a key of another book', { key: `${'b'.repeat(64)}:0:1:20` }],
    ['a key of another chunk', { key: `${HASH}:0:1:21` }],
    ['no body', { body: undefined }],
    ['a bad hash', { bookHash: 'nope' }],
  ])('drops a chunk with %s', (_label, change) => {
    expect(resolveSearchChunk({ ...chunk, ...change })).toBeNull();
  });
});
