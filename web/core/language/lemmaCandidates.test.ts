import { describe, expect, it } from 'vitest';
import { koDeinflect } from './koDeinflect';
import { lemmaCandidates } from './lemmaCandidates';

describe('lemmaCandidates', () => {
  it.each([
    ['Cities', 'en', ['Cities', 'cities', 'city', 'citie', 'citi']],
    ['running', 'en', ['running', 'runne', 'run', 'runn']],
    ['stopped', 'en', ['stopped', 'stoppe', 'stop', 'stopp']],
    ['biggest', 'en', ['biggest', 'bigge', 'big', 'bigg']],
    ['runner', 'en', ['runner', 'runne', 'run', 'runn']],
    ['glass', 'en', ['glass']],
    ['is', 'en', ['is']],
    ['ice cream', 'en', ['ice cream']],
    ['  ', 'en', []],
    ['meses', 'es', ['meses', 'mes', 'mese']],
    ['casas', 'es', ['casas', 'casa']],
    ['Häuser', 'de', ['Häuser', 'häuser']],
    ['Книги', 'ru', ['Книги', 'книги']],
    ['Books', 'sv', ['Books', 'books']],
    ['勉強', 'ja', ['勉強']],
    ['ＡＢＣ', 'ja', ['ＡＢＣ']],
    ['读书', 'zh-TW', ['读书']],
    ['먹었어요', 'ko', ['먹었어요', '먹다', '먹었다', '먹어다', '먹으다', '먹었어다', '먹었으다']],
    // As for word keys: invisible characters removed, accents composed.
    ['run\u00ADning', 'en', ['running', 'runne', 'run', 'runn']],
    ['Cafe\u0301s', 'fr', ['Cafés', 'cafés', 'café']],
  ])('%j in %j', (surface, lang, expected) => {
    expect(lemmaCandidates(surface, lang)).toEqual(expected);
  });
});

describe('koDeinflect', () => {
  it.each([
    // Every rule that matches contributes, so plain guesses follow the good one.
    ['particle', '학교에서', ['학교', '학교에서다', '학교에스다']],
    ['formal ending', '먹습니다', ['먹다', '먹습니다다']],
    ['contracted past of 하다', '했어요', ['했다', '하다', '해다', '했어다', '했으다']],
    ['contracted polite of 오다', '와요', ['오다']],
    ['ㄴ-present', '간다', ['간다다', '가다']],
    ['not ending in Hangul', '먹다!', []],
    ['Latin', 'word', []],
  ])('%s: %s', (_label, word, expected) => {
    expect(koDeinflect(word)).toEqual(expected);
  });
});
