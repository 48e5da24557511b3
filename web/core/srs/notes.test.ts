import { describe, expect, it } from 'vitest';
import {
  appendContext,
  applicableCardTypes,
  buildNoteCards,
  capContexts,
  MAX_SENTENCE_CHARS,
  mineDedupKey,
  newlyApplicableCardTypes,
  type NoteContext,
  noteLanguage,
  resolveCard,
  resolveNote,
  resolveReviewLog,
  selectReviewContext,
  unionContexts,
} from './notes';
import { BOOK, T0, testNote } from './testing';

const ctx = (sentence: string, addedAt = T0): NoteContext => ({ sentence, addedAt });

describe('note identity', () => {
  it.each([
    ['en', 'Cat', 'en cat'],
    ['en', '«Running»', 'en running'],
    ['ja', '猫', 'ja 猫'],
  ])('keys %s %s as %s', (lang, word, key) => {
    expect(mineDedupKey(lang, word)).toBe(key);
  });

  it.each([
    ['EN-us', 'en'],
    ['', 'und'],
    [undefined, 'und'],
    ['auto', 'und'],
    ['zh-Hant', 'zh-TW'],
  ])('files a book language %j under %s', (lang, expected) => {
    expect(noteLanguage(lang)).toBe(expected);
  });
});

describe('card types', () => {
  it.each([
    [
      'a word with a meaning found in its sentence',
      testNote({ definition: 'Katze' }),
      ['recognition', 'production', 'cloze', 'listening'],
    ],
    ['a word without a meaning', testNote(), ['recognition', 'cloze', 'listening']],
    ['a sentence that lacks the word', testNote({ sentence: 'We concatenate.' }), ['recognition', 'listening']],
    ['no sentence', testNote({ sentence: undefined, definition: '' }), ['recognition', 'listening']],
  ])('applies to %s', (_name, note, types) => {
    expect(applicableCardTypes(note)).toEqual(types);
    const cards = buildNoteCards(note, T0 + 1, () => 'id');
    expect(cards.map((card) => card.type)).toEqual(types);
    expect(cards[0]).toMatchObject({ noteId: 'n1', lang: 'en', createdAt: T0 + 1, due: T0 + 1, state: 'new' });
  });

  it('adds a cloze card once a later context holds the word, and only once', () => {
    const note = testNote({ sentence: 'We concatenate.' });
    expect(newlyApplicableCardTypes(note, ['recognition', 'listening'])).toEqual([]);
    const { note: withContext } = appendContext(note, ctx('A cat!'));
    expect(newlyApplicableCardTypes(withContext, ['recognition', 'listening'])).toEqual(['cloze']);
    expect(newlyApplicableCardTypes(withContext, ['recognition', 'cloze', 'listening'])).toEqual([]);
  });
});

describe('contexts', () => {
  it('appends new sentences up to ten, counting the primary one, and skips repeats', () => {
    let note = testNote();
    const results: boolean[] = [];
    for (const sentence of [
      '  The   cat\nsat. ',
      '',
      'One cat.',
      'The cat sat.',
      ...Array.from({ length: 9 }, (_, i) => `Cat ${i}.`),
    ]) {
      const result = appendContext(note, { sentence, bookHash: BOOK, cfi: 'epubcfi(/6/4)', addedAt: T0 + 5 });
      note = result.note;
      results.push(result.appended);
    }
    expect(results).toEqual([false, false, true, false, true, true, true, true, true, true, true, true, false]);
    expect(note.contexts).toHaveLength(9);
    expect(note.contexts?.[0]).toEqual({ sentence: 'One cat.', bookHash: BOOK, cfi: 'epubcfi(/6/4)', addedAt: T0 + 5 });
  });

  it('unites two lists oldest first, dropping empty and repeated sentences', () => {
    const a = [ctx('b', 3), ctx(' ', 1), ctx('a  x', 2)];
    const b = [ctx('a x', 0), ctx('c', 2), ctx('B', 3)];
    expect(unionContexts(a, b).map((c) => c.sentence)).toEqual(['a  x', 'c', 'B', 'b']);
    expect(capContexts([1, 2, 3], 2)).toEqual([1, 2]);
    expect(capContexts([1, 2, 3], -1)).toEqual([]);
  });

  it.each([
    ['recognition', 0, 'The cat sat.', 0, 3],
    ['recognition', 4, 'Dog only.', 1, 3],
    ['production', 2, 'A cat ran.', 2, 3],
    ['cloze', 1, 'A cat ran.', 1, 2],
    ['cloze', -1, 'A cat ran.', 1, 2],
    ['listening', 7, 'The cat sat.', 0, 1],
  ] as const)('rotates the %s card’s sentence at review %i', (type, reps, sentence, index, total) => {
    const note = testNote({ contexts: [ctx('Dog only.'), ctx('A cat ran.')] });
    const selected = selectReviewContext(note, type, reps);
    expect(selected).toMatchObject({ index, total });
    expect(selected.context?.sentence).toBe(sentence);
  });

  it('falls back to the first sentence when no sentence suits a cloze', () => {
    const note = testNote({ sentence: 'Nothing here.' });
    expect(selectReviewContext(note, 'cloze', 3)).toEqual({
      context: { sentence: 'Nothing here.', addedAt: T0 },
      index: 0,
      total: 0,
    });
    expect(selectReviewContext(testNote({ sentence: undefined }), 'recognition', 0)).toEqual({
      context: undefined,
      index: 0,
      total: 0,
    });
  });
});

describe('resolving stored records', () => {
  it('keeps a valid note and drops what does not belong', () => {
    const stored = {
      ...testNote({ bookHash: BOOK, cfi: 'epubcfi(/6/2)', definition: 'Katze' }),
      contexts: [
        ctx('One cat.'),
        { sentence: '' },
        'x',
        { sentence: 'Two cats.', bookHash: 'nothex', cfi: 5, addedAt: 'x' },
      ],
      extra: '<img src=x onerror=alert(1)>',
    };
    expect(resolveNote(stored)).toEqual({
      ...testNote({ bookHash: BOOK, cfi: 'epubcfi(/6/2)', definition: 'Katze' }),
      contexts: [ctx('One cat.'), { sentence: 'Two cats.', addedAt: 0 }],
    });
  });

  it.each([
    ['not an object', 'note'],
    ['no id', { headword: 'cat', lang: 'en' }],
    ['a blank headword', { id: 'n', headword: '   ', lang: 'en' }],
  ])('rejects a note with %s', (_name, value) => {
    expect(resolveNote(value)).toBeUndefined();
  });

  it('caps hostile text and contexts, and files a note without language under und', () => {
    const note = resolveNote({
      id: 'n',
      headword: 'x'.repeat(1000),
      sentence: 's'.repeat(MAX_SENTENCE_CHARS + 10),
      bookHash: 'A'.repeat(64),
      contexts: Array.from({ length: 50 }, (_, i) => ctx(`c${i}`)),
    });
    expect(note?.headword).toHaveLength(200);
    expect(note?.sentence).toHaveLength(MAX_SENTENCE_CHARS);
    expect(note?.bookHash).toBeUndefined();
    expect(note?.contexts).toHaveLength(9);
    expect(note).toMatchObject({ lang: 'und', createdAt: 0, dedupKey: `und ${'x'.repeat(200)}` });
  });

  it('resolves cards and logs, rejecting those without identity', () => {
    expect(
      resolveCard({ id: 'c', noteId: 'n', type: 'cloze', lang: 'EN', createdAt: T0, state: 'review', due: 'soon' }),
    ).toMatchObject({
      lang: 'en',
      state: 'review',
      due: T0,
      difficulty: 1,
    });
    expect(resolveCard({ id: 'c', noteId: 'n', type: 'essay' })).toBeUndefined();
    expect(
      resolveReviewLog({ id: 'l', cardId: 'c', rating: 3, reviewedAt: T0, state: 'odd', retrievability: 7 }),
    ).toEqual({
      id: 'l',
      cardId: 'c',
      rating: 3,
      reviewedAt: T0,
      state: 'new',
      retrievability: 1,
      elapsedDays: 0,
      scheduledDays: 0,
    });
    expect(resolveReviewLog({ id: 'l', cardId: 'c', rating: 5, reviewedAt: T0 })).toBeUndefined();
  });
});
