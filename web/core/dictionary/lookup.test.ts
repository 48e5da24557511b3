import { describe, expect, it } from 'vitest';
import type { DictionaryRecord } from './catalog';
import {
  type DictionaryEntry,
  type DictionaryProvider,
  aggregateLookupMulti,
  dedupeEntries,
  lazyProvider,
} from './lookup';

const record = (id: string, fields: Partial<DictionaryRecord> = {}): DictionaryRecord => ({
  id,
  kind: 'stardict',
  name: id,
  enabled: true,
  order: 1,
  ...fields,
});

/** A provider answering from a table and logging every word it is asked. */
function provider(
  id: string,
  table: Record<string, DictionaryEntry[] | Error>,
  asked: string[] = [],
): DictionaryProvider {
  return {
    id,
    async lookup(word) {
      asked.push(`${id}:${word}`);
      const answer = table[word];
      if (answer instanceof Error) throw answer;
      return answer ?? [];
    },
  };
}

const entry = (word: string, text = `${word} text`): DictionaryEntry => ({ word, text });
const RUNNING = ['running', 'runne', 'run', 'runn'];

describe('aggregateLookupMulti', () => {
  it('tries each file dictionary down the candidates, and the online one with the surface form only', async () => {
    const asked: string[] = [];
    const dictionaries = [record('free-dictionary', { kind: 'web', order: 0 }), record('star')];
    const sections = await aggregateLookupMulti(
      RUNNING,
      [provider('free-dictionary', {}, asked), provider('star', { run: [entry('run')] }, asked)],
      { dictionaries },
    );
    expect(asked.sort()).toEqual(['free-dictionary:running', 'star:run', 'star:runne', 'star:running']);
    expect(sections).toEqual([
      { dictionaryId: 'star', dictionaryName: 'star', kind: 'stardict', entries: [entry('run')] },
    ]);
  });

  it('answers in catalogue order, by name on equal positions, without disabled dictionaries', async () => {
    const dictionaries = [
      record('b', { name: 'Beta', order: 2 }),
      record('z', { name: 'Zulu', order: 1 }),
      record('a', { name: 'Alpha', order: 1 }),
      record('off', { order: 0, enabled: false }),
    ];
    const providers = ['b', 'z', 'a', 'off'].map((id) => provider(id, { word: [entry(`word from ${id}`)] }));
    const ids = async (limit?: number) =>
      (await aggregateLookupMulti(['word'], providers, { dictionaries, ...(limit ? { limit } : {}) })).map(
        (s) => s.dictionaryId,
      );
    expect(await ids()).toEqual(['a', 'z', 'b']);
    expect(await ids(2)).toEqual(['a', 'z']);
  });

  it('skips a form that fails and goes on to the next; no candidate gives nothing', async () => {
    const dictionaries = [record('star')];
    const providers = [provider('star', { 'went ': new Error('broken block'), go: [entry('go')] })];
    expect(
      (await aggregateLookupMulti([' went ', 'went', 'went', '', 'go'], providers, { dictionaries }))[0]?.entries,
    ).toEqual([entry('go')]);
    expect(await aggregateLookupMulti([' ', ''], providers, { dictionaries })).toEqual([]);
  });

  it('treats a form whose entries are all repeats of each other as one entry', async () => {
    const twice = [entry('a'), { text: 'a text', word: 'a' }, entry('a', 'other')];
    expect(dedupeEntries(twice)).toEqual([entry('a'), entry('a', 'other')]);
    const sensed = [
      { word: 'a', senses: [{ definition: 'x' }] },
      { word: 'a', senses: [{ definition: 'y' }] },
    ];
    expect(dedupeEntries(sensed)).toHaveLength(2);
  });
});

describe('lazyProvider', () => {
  it('opens its dictionary once, on the first lookup', async () => {
    let opens = 0;
    const lazy = lazyProvider('x', async () => {
      opens++;
      return async (word) => [entry(word)];
    });
    expect(opens).toBe(0);
    await Promise.all([lazy.lookup('a'), lazy.lookup('b')]);
    expect(opens).toBe(1);
  });
});
