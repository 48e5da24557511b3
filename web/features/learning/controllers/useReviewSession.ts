// A review session on the review page: loading the deck, building the queue,
// rating, burying and suspending, and keeping the session across a reload.
// A rating is written before the next card shows, so closing the window
// right after it loses nothing.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { coerceCardTypes, normalizeScheduling, type SchedulingChoice, type SrsCardType } from '../../../core/settings';
import {
  advanceSession,
  buildReviewQueue,
  cardCounts,
  masteryBreakdown,
  nextDayStart,
  previewIntervals,
  previewSm2Intervals,
  queueLimits,
  type Rating,
  rateCard,
  type ReviewSessionState,
  resolveReviewSession,
  schedulingParams,
  type SrsCard,
  type SrsNote,
} from '../../../core/srs';
import type { SrsStore } from '../stores/srsStore';

/** Where the session in progress is kept; it lives as long as the window. */
export const REVIEW_SESSION_KEY = 'ovra:review-session';

export interface ReviewSettings {
  scheduling: SchedulingChoice;
  cardTypes: SrsCardType[];
}

export interface ReviewSessionDeps {
  store: SrsStore;
  loadSettings: () => Promise<ReviewSettings>;
  /** Saves changed options at once; they are normalised first. */
  saveSettings: (patch: Partial<ReviewSettings>) => Promise<void>;
  /** Session storage; a function because touching it may throw. */
  storage: () => Storage | undefined;
  now?: () => number;
  newId?: () => string;
}

export type ReviewPhase = 'loading' | 'error' | 'start' | 'card' | 'done';

interface Deck {
  cards: Map<string, SrsCard>;
  notes: Map<string, SrsNote>;
  settings: ReviewSettings;
}

function readStoredSession(storage: Storage | undefined): ReviewSessionState | undefined {
  try {
    const raw = storage?.getItem(REVIEW_SESSION_KEY);
    return raw ? resolveReviewSession(JSON.parse(raw)) : undefined;
  } catch {
    return undefined;
  }
}

function writeStoredSession(storage: Storage | undefined, session: ReviewSessionState | undefined): void {
  try {
    if (session) storage?.setItem(REVIEW_SESSION_KEY, JSON.stringify(session));
    else storage?.removeItem(REVIEW_SESSION_KEY);
  } catch {
    // A storage that refuses writes only costs resuming after a reload.
  }
}

export function useReviewSession(deps: ReviewSessionDeps) {
  const now = deps.now ?? Date.now;
  const newId = deps.newId ?? (() => crypto.randomUUID());
  const [deck, setDeck] = useState<Deck>();
  const [phase, setPhase] = useState<ReviewPhase>('loading');
  const [session, setSession] = useState<ReviewSessionState>({ queue: [], position: 0 });
  const [revealed, setRevealed] = useState(false);
  // Each card takes one rating, bury or suspend, even from a key held down.
  const handling = useRef(false);

  const load = useCallback(async () => {
    try {
      const [cards, notes, settings] = await Promise.all([
        deps.store.allCards(),
        deps.store.allNotes(),
        deps.loadSettings(),
      ]);
      const loaded: Deck = {
        cards: new Map(cards.map((card) => [card.id, card])),
        notes: new Map(notes.map((note) => [note.id, note])),
        settings,
      };
      setDeck(loaded);
      const stored = readStoredSession(deps.storage());
      const resumed = stored && { ...stored, queue: stored.queue.filter((id) => loaded.cards.has(id)) };
      if (resumed && resumed.queue.length > 0) {
        const position = Math.min(stored.position - (stored.queue.length - resumed.queue.length), resumed.queue.length);
        setSession({ queue: resumed.queue, position: Math.max(0, position) });
        setPhase(position >= resumed.queue.length ? 'done' : 'card');
      } else {
        setPhase('start');
      }
    } catch (error) {
      console.error('Ovra SRS: failed to load cards', error);
      setPhase('error');
    }
  }, [deps]);

  useEffect(() => {
    void load();
  }, [load]);

  const enabledCards = useMemo(() => {
    if (!deck) return [];
    const types = new Set(deck.settings.cardTypes);
    return [...deck.cards.values()].filter((card) => types.has(card.type));
  }, [deck]);

  const overview = useMemo(() => {
    const all = deck ? [...deck.cards.values()] : [];
    const counts = cardCounts(enabledCards, now());
    const limits = queueLimits(deck?.settings.scheduling);
    return {
      counts,
      totalCards: all.length,
      suspendedAll: all.filter((card) => card.suspended === true).length,
      mastery: masteryBreakdown(enabledCards),
      canStart: Math.min(counts.due, limits.maxReviews) + Math.min(counts.newCount, limits.newPerDay) > 0,
      typesEnabled: (deck?.settings.cardTypes.length ?? 0) > 0,
    };
  }, [deck, enabledCards, now]);

  const currentId = phase === 'card' ? session.queue[session.position] : undefined;
  const card = currentId === undefined ? undefined : deck?.cards.get(currentId);
  const note = card ? deck?.notes.get(card.noteId) : undefined;

  const previews = useMemo(() => {
    if (!card || !deck) return undefined;
    const { scheduling } = deck.settings;
    return scheduling.engine === 'sm2'
      ? previewSm2Intervals(card.sm2, now())
      : previewIntervals(card, now(), schedulingParams(scheduling));
  }, [card, deck, now]);

  const moveOn = useCallback(
    (next: ReviewSessionState, updated: SrsCard) => {
      setDeck((current) => current && { ...current, cards: new Map(current.cards).set(updated.id, updated) });
      writeStoredSession(deps.storage(), next);
      setSession(next);
      setRevealed(false);
      setPhase(next.position >= next.queue.length ? 'done' : 'card');
      handling.current = false;
    },
    [deps],
  );

  const start = useCallback(() => {
    if (!deck) return;
    const queue = buildReviewQueue(enabledCards, now(), queueLimits(deck.settings.scheduling)).map((c) => c.id);
    const next = { queue, position: 0 };
    writeStoredSession(deps.storage(), next);
    handling.current = false;
    setSession(next);
    setRevealed(false);
    setPhase(queue.length > 0 ? 'card' : 'done');
  }, [deck, enabledCards, deps, now]);

  const rate = useCallback(
    async (rating: Rating) => {
      if (!card || !deck || !revealed || handling.current) return;
      handling.current = true;
      const at = now();
      const { scheduling } = deck.settings;
      const reviewed = rateCard(card, rating, at, {
        engine: scheduling.engine,
        fsrsParams: schedulingParams(scheduling),
      });
      try {
        await deps.store.recordReview(reviewed.card, { id: newId(), cardId: card.id, ...reviewed.log });
      } catch (error) {
        console.error('Ovra SRS: failed to save review', error);
      }
      moveOn(advanceSession(session, rating === 1 && reviewed.card.suspended !== true), reviewed.card);
    },
    [card, deck, revealed, session, deps, moveOn, now, newId],
  );

  const setAside = useCallback(
    async (how: 'bury' | 'suspend') => {
      if (!card || handling.current) return;
      handling.current = true;
      const updated: SrsCard =
        how === 'bury' ? { ...card, buriedUntil: nextDayStart(now()) } : { ...card, suspended: true };
      try {
        await deps.store.putCards([updated]);
      } catch (error) {
        console.error(how === 'bury' ? 'Ovra SRS: bury failed' : 'Ovra SRS: suspend failed', error);
      }
      moveOn(advanceSession(session, false), updated);
    },
    [card, session, deps, moveOn, now],
  );

  const unsuspendAll = useCallback(async () => {
    if (!deck) return;
    const lifted = [...deck.cards.values()]
      .filter((c) => c.suspended === true)
      .map(({ suspended: _suspended, ...rest }) => rest as SrsCard);
    try {
      await deps.store.putCards(lifted);
      setDeck({ ...deck, cards: new Map([...deck.cards, ...lifted.map((c) => [c.id, c] as const)]) });
    } catch (error) {
      console.error('Ovra SRS: unsuspend failed', error);
    }
  }, [deck, deps]);

  const changeSettings = useCallback(
    async (patch: Partial<ReviewSettings>) => {
      if (!deck) return;
      const settings: ReviewSettings = {
        scheduling: normalizeScheduling(patch.scheduling ?? deck.settings.scheduling),
        cardTypes: coerceCardTypes(patch.cardTypes ?? deck.settings.cardTypes),
      };
      setDeck({ ...deck, settings });
      try {
        await deps.saveSettings(settings);
      } catch (error) {
        console.error('Ovra SRS: failed to save options', error);
      }
    },
    [deck, deps],
  );

  const backToStart = useCallback(() => {
    writeStoredSession(deps.storage(), undefined);
    setSession({ queue: [], position: 0 });
    setPhase('start');
  }, [deps]);

  return {
    phase,
    overview,
    card,
    note,
    revealed,
    reveal: () => setRevealed(true),
    previews,
    left: session.queue.length - session.position,
    start,
    rate,
    bury: () => setAside('bury'),
    suspend: () => setAside('suspend'),
    unsuspendAll,
    backToStart,
    settings: deck?.settings,
    changeSettings,
  };
}
