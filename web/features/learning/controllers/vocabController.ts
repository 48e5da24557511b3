// Colours the words of an open reflowable book by learning state. Each
// section is segmented once, when its document loads; a state change repaints
// from the stored tokens, and only in the sections where the word occurs.
// Words are taken as the language layer's analysis gives them, without its
// lemma candidates, which colouring never reads.

import type { VocabBridge, VocabSpan } from '@ovra/renderer';
import { engineLanguage, isCountableSurface, segmentWords, vocabKey } from '../../../core/language';
import {
  type KnownStats,
  type StoredVocabState,
  type VocabRecord,
  type VocabState,
  knownStats,
  vocabRecordKey,
} from '../../../core/vocab';
import type { VocabStore } from '../stores/vocabStore';

interface Token {
  runIndex: number;
  start: number;
  end: number;
  surface: string;
  key: string;
}

interface SectionWords {
  /** Countable tokens in text order. */
  tokens: Token[];
  keys: Set<string>;
}

interface Known {
  state: StoredVocabState;
  createdAt: number;
}

export interface VocabControllerOptions {
  bridge: VocabBridge;
  /** The book's language tag; words are stored under its engine language. */
  lang: string | null | undefined;
  store: Pick<VocabStore, 'loadByLang' | 'putMany' | 'remove'>;
  onKnownStats(stats: KnownStats | null): void;
  now?: () => number;
}

export class VocabController {
  readonly lang: string;
  private readonly bridge: VocabBridge;
  private readonly store: VocabControllerOptions['store'];
  private readonly report: (stats: KnownStats | null) => void;
  private readonly now: () => number;
  private enabled = false;
  // Every enable, disable and refresh takes a new generation; a load that
  // finishes under an older one is dropped.
  private generation = 0;
  private states = new Map<string, Known>();
  private readonly sections = new Map<number, SectionWords>();
  private current: number | null = null;

  constructor(options: VocabControllerOptions) {
    this.bridge = options.bridge;
    this.lang = engineLanguage(options.lang);
    this.store = options.store;
    this.report = options.onKnownStats;
    this.now = options.now ?? Date.now;
  }

  get isEnabled(): boolean {
    return this.enabled;
  }

  async enable(): Promise<void> {
    if (this.enabled) return;
    this.enabled = true;
    const generation = ++this.generation;
    const states = await this.load();
    if (generation !== this.generation) return;
    this.states = states;
    this.bridge.observe({
      onSection: (index, runs) => this.onSection(index, runs),
      onReset: (index) => this.onReset(index),
      onCurrentSection: (index) => this.onCurrentSection(index),
    });
  }

  disable(): void {
    this.generation++;
    if (!this.enabled) return;
    this.enabled = false;
    this.bridge.teardown();
    this.sections.clear();
    this.current = null;
    this.report(null);
  }

  destroy(): void {
    this.disable();
  }

  /** Reloads every state of the language (after an import or a sync) and repaints. */
  async refresh(): Promise<void> {
    if (!this.enabled) return;
    const generation = ++this.generation;
    const states = await this.load();
    if (generation !== this.generation || !this.enabled) return;
    this.states = states;
    for (const index of this.sections.keys()) this.paint(index);
    this.reportStats();
  }

  /** The state of the first countable word of `text`; "new" when it has none. */
  stateOf(text: string): VocabState {
    for (const token of segmentWords(text, this.lang)) {
      if (!isCountableSurface(token.surface)) continue;
      return this.states.get(vocabKey(token.surface, this.lang))?.state ?? 'new';
    }
    return 'new';
  }

  /**
   * Sets the state of every countable word of `text` (one word or a
   * selection). The page repaints at once; the records are written after,
   * all marks in one transaction, and a failed write keeps the page as shown.
   */
  async setState(text: string, state: VocabState): Promise<void> {
    const at = this.now();
    const writes: VocabRecord[] = [];
    const removals: string[] = [];
    const changed = new Set<string>();
    for (const token of segmentWords(text, this.lang)) {
      if (!isCountableSurface(token.surface)) continue;
      const key = vocabKey(token.surface, this.lang);
      if (key === '' || changed.has(key)) continue;
      const known = this.states.get(key);
      if (state === 'new') {
        if (!known) continue;
        this.states.delete(key);
        removals.push(vocabRecordKey(this.lang, key));
      } else {
        const createdAt = known?.createdAt ?? at;
        this.states.set(key, { state, createdAt });
        writes.push({
          key: vocabRecordKey(this.lang, key),
          targetLang: this.lang,
          lemmaKey: key,
          displaySurface: token.surface.trim(),
          state,
          createdAt,
          updatedAt: at,
        });
      }
      changed.add(key);
    }
    if (changed.size === 0) return;
    if (this.enabled) {
      for (const [index, section] of this.sections) {
        if ([...changed].some((key) => section.keys.has(key))) this.paint(index);
      }
      this.reportStats();
    }
    try {
      for (const key of removals) await this.store.remove(key);
      await this.store.putMany(writes);
    } catch {
      // The in-memory states stay as the reader sees them.
    }
  }

  private async load(): Promise<Map<string, Known>> {
    const states = new Map<string, Known>();
    try {
      for (const record of await this.store.loadByLang(this.lang)) {
        states.set(record.lemmaKey, { state: record.state, createdAt: record.createdAt });
      }
    } catch {
      // Without the store every word shows as new.
    }
    return states;
  }

  private onSection(index: number, runs: { runIndex: number; text: string }[]): void {
    const tokens: Token[] = [];
    const keys = new Set<string>();
    for (const { runIndex, text } of Array.isArray(runs) ? runs : []) {
      if (typeof text !== 'string') continue;
      for (const token of segmentWords(text, this.lang)) {
        if (!isCountableSurface(token.surface)) continue;
        const key = vocabKey(token.surface, this.lang);
        if (key === '') continue;
        tokens.push({ runIndex, start: token.start, end: token.end, surface: token.surface, key });
        keys.add(key);
      }
    }
    this.sections.set(index, { tokens, keys });
    this.paint(index);
    if (index === this.current) this.reportStats();
  }

  private onReset(index: number): void {
    this.sections.delete(index);
  }

  private onCurrentSection(index: number | null): void {
    this.current = index;
    this.reportStats();
  }

  private stateOfKey(key: string): VocabState {
    return this.states.get(key)?.state ?? 'new';
  }

  private paint(index: number): void {
    const section = this.sections.get(index);
    if (!section) return;
    const spans: VocabSpan[] = [];
    for (const token of section.tokens) {
      const state = this.stateOfKey(token.key);
      if (state === 'new' || state === 'learning') {
        spans.push({ runIndex: token.runIndex, start: token.start, end: token.end, state });
      }
    }
    this.bridge.paint(index, spans);
  }

  private reportStats(): void {
    const section = this.current === null ? undefined : this.sections.get(this.current);
    if (!section) {
      this.report(null);
      return;
    }
    this.report(knownStats(section.tokens.map((t) => ({ surface: t.surface, state: this.stateOfKey(t.key) }))));
  }
}
