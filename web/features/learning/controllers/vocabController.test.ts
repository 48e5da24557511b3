import type { SectionCallbacks, VocabBridge, VocabSpan } from '@ovra/renderer';
import { describe, expect, it } from 'vitest';
import type { KnownStats, StoredVocabState, VocabRecord } from '../../../core/vocab';
import { vocabRecordKey } from '../../../core/vocab';
import { VocabController } from './vocabController';

/** A bridge that records what the controller asks of it. */
class FakeBridge implements VocabBridge {
  callbacks: SectionCallbacks | null = null;
  observeCalls = 0;
  paints: { index: number; spans: VocabSpan[] }[] = [];
  observe(callbacks: SectionCallbacks) {
    this.callbacks = callbacks;
    this.observeCalls++;
  }
  paint(index: number, spans: readonly VocabSpan[]) {
    this.paints.push({ index, spans: [...spans] });
  }
  teardown() {
    this.callbacks = null;
  }
  /** What section `index` shows now: each painted word with its state. */
  shown(index: number, runs: string[]): string[] {
    const last = this.paints.filter((p) => p.index === index).at(-1);
    return (last?.spans ?? []).map((s) => `${runs[s.runIndex]?.slice(s.start, s.end)}:${s.state}`);
  }
  load(index: number, runs: string[]) {
    this.callbacks?.onSection?.(
      index,
      runs.map((text, runIndex) => ({ runIndex, text })),
    );
  }
}

function memoryStore(initial: VocabRecord[] = []) {
  const records = new Map(initial.map((r) => [r.key, r]));
  const log: string[] = [];
  let gate: Promise<void> = Promise.resolve();
  return {
    records,
    log,
    /** Holds the next loads until `open` is called. */
    hold() {
      let open = () => {};
      gate = new Promise<void>((resolve) => {
        open = resolve;
      });
      return () => open();
    },
    async loadByLang(lang: string) {
      await gate;
      return [...records.values()].filter((r) => r.targetLang === lang);
    },
    async putMany(list: readonly VocabRecord[]) {
      if (list.length) log.push(`putMany ${list.map((r) => r.lemmaKey).join(',')}`);
      for (const r of list) records.set(r.key, r);
    },
    async remove(key: string) {
      log.push(`remove ${key.split('\u0000')[1]}`);
      records.delete(key);
    },
  };
}

function record(lang: string, lemmaKey: string, state: StoredVocabState, createdAt = 1): VocabRecord {
  return {
    key: vocabRecordKey(lang, lemmaKey),
    targetLang: lang,
    lemmaKey,
    displaySurface: lemmaKey,
    state,
    createdAt,
    updatedAt: createdAt,
  };
}

function setup(lang: string, initial: VocabRecord[] = [], now = () => 1000) {
  const bridge = new FakeBridge();
  const store = memoryStore(initial);
  const stats: (KnownStats | null)[] = [];
  const controller = new VocabController({ bridge, lang, store, onKnownStats: (s) => stats.push(s), now });
  return { bridge, store, stats, controller };
}

const CHAPTER = ['The cat sat, in 1984.', 'A cat ran — the end!'];
const OTHER = ['Dogs sleep.'];

describe('VocabController', () => {
  it('paints new and learning words, never known, ignored, numbers or punctuation', async () => {
    const { bridge, stats, controller } = setup('en-GB', [
      record('en', 'the', 'known'),
      record('en', 'cat', 'learning'),
      record('en', 'in', 'ignored'),
    ]);
    await controller.enable();
    bridge.load(0, CHAPTER);
    bridge.callbacks?.onCurrentSection?.(0);
    expect(bridge.shown(0, CHAPTER)).toEqual([
      'cat:learning',
      'sat:new',
      'A:new',
      'cat:learning',
      'ran:new',
      'end:new',
    ]);
    // the ×2 known; cat ×2 learning; sat, A, ran, end new; "in" ignored and 1984 not counted.
    expect(stats.at(-1)).toEqual({ total: 8, known: 2, learning: 2, unknown: 4, percent: 25 });
  });

  it('segments a section once: page turns only recompute the figure', async () => {
    const { bridge, stats, controller } = setup('en');
    await controller.enable();
    bridge.load(0, CHAPTER);
    bridge.load(1, OTHER);
    const paints = bridge.paints.length;
    bridge.callbacks?.onCurrentSection?.(1);
    bridge.callbacks?.onCurrentSection?.(0);
    bridge.callbacks?.onCurrentSection?.(null);
    expect(bridge.paints).toHaveLength(paints);
    expect(stats.slice(-3).map((s) => s?.total ?? null)).toEqual([2, 9, null]);
  });

  it('repaints only the sections where a changed word occurs, and writes a selection once', async () => {
    const { bridge, store, controller } = setup('en');
    await controller.enable();
    bridge.load(0, CHAPTER);
    bridge.load(1, OTHER);
    bridge.paints = [];
    await controller.setState('Cat, CAT and cat!', 'known');
    expect(bridge.paints.map((p) => p.index)).toEqual([0]);
    expect(bridge.shown(0, CHAPTER)).not.toContain('cat:new');
    expect(store.log).toEqual(['putMany cat,and']);
    expect(controller.stateOf('  “Cat” ')).toBe('known');
    expect(controller.stateOf('1984 — dogs')).toBe('new');
    expect(controller.stateOf('…')).toBe('new');
  });

  it('forgets a word set back to new, so marking it again starts afresh', async () => {
    let now = 1000;
    const { store, controller } = setup('en', [record('en', 'run', 'known', 5)], () => now);
    await controller.enable();
    await controller.setState('Run', 'learning');
    expect(store.records.get(vocabRecordKey('en', 'run'))).toMatchObject({
      state: 'learning',
      createdAt: 5,
      updatedAt: 1000,
    });
    await controller.setState('run', 'new');
    expect(store.records.has(vocabRecordKey('en', 'run'))).toBe(false);
    now = 2000;
    await controller.setState('RUN', 'known');
    expect(store.records.get(vocabRecordKey('en', 'run'))).toMatchObject({ createdAt: 2000, displaySurface: 'RUN' });
    // Setting a word that has no record to new writes nothing.
    store.log.length = 0;
    await controller.setState('walk', 'new');
    expect(store.log).toEqual([]);
  });

  it('keeps full-width and half-width letters apart in Japanese', async () => {
    const { controller, store } = setup('ja');
    await controller.enable();
    await controller.setState('ＡＢＣ', 'known');
    expect(controller.stateOf('ABC')).toBe('new');
    expect([...store.records.values()].map((r) => [r.targetLang, r.lemmaKey])).toEqual([['ja', 'ＡＢＣ']]);
  });

  it.each([
    ['enable, disable', ['enable', 'disable'], false],
    ['enable, disable, enable', ['enable', 'disable', 'enable'], true],
    ['enable, disable, enable, disable', ['enable', 'disable', 'enable', 'disable'], false],
  ])('%s in quick succession ends as last asked', async (_label, steps, enabled) => {
    const { bridge, store, stats, controller } = setup('en');
    const open = store.hold();
    const pending = steps.map((step) => (step === 'enable' ? controller.enable() : controller.disable()));
    open();
    await Promise.all(pending);
    expect(controller.isEnabled).toBe(enabled);
    expect(bridge.callbacks !== null).toBe(enabled);
    expect(bridge.observeCalls).toBe(enabled ? 1 : 0);
    if (!enabled) expect(stats.at(-1)).toBeNull();
  });

  it('reloads states on refresh and repaints what is shown', async () => {
    const { bridge, store, controller } = setup('en');
    await controller.enable();
    bridge.load(0, OTHER);
    store.records.set(vocabRecordKey('en', 'dogs'), record('en', 'dogs', 'learning'));
    await controller.refresh();
    expect(bridge.shown(0, OTHER)).toEqual(['Dogs:learning', 'sleep:new']);
  });
});
