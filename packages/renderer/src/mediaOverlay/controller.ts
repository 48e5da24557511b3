// The media overlay of an open book: the player driven from the handle,
// the active fragment's element marked with the book's class (or ours) while
// it plays, and the page kept on it, across sections. Only a class changes
// on the book's own elements, so its text and positions stay as they are.

import { resolveCfi } from '../cfi';
import type { BookEngine } from '../engine';
import { addStyle } from '../bridges/host';
import { MEDIA_OVERLAY_ACTIVE_CLASS, MEDIA_OVERLAY_COLOR, MEDIA_OVERLAY_STYLE_ID } from '../markers';
import type {
  MediaOverlay,
  MediaOverlayActive,
  MediaOverlayEvents,
  MediaOverlayFragment,
  MediaOverlayState,
  MediaOverlayTarget,
} from '../mediaOverlayTypes';
import { ElementAudioOutput, WINDOW_TIMERS } from './audioOutput';
import { BookOverlaySource } from './bookOverlays';
import { fragmentAt } from './fragmentAt';
import { OverlayPlayer, type PlayerChange } from './player';

type Listener = (payload: never) => void;

export interface MediaOverlayController extends MediaOverlay {
  destroy(): void;
}

const sameFragment = (a: MediaOverlayActive | null, b: MediaOverlayActive | null) =>
  a?.section === b?.section && a?.index === b?.index;

export function createMediaOverlay(engine: BookEngine, doc: Document): MediaOverlayController {
  const source = new BookOverlaySource(engine.book, async (section) => {
    // Narration starts once its section is on screen, so its first fragment is marked as it plays.
    if (!engine.contents().some((c) => c.index === section)) await engine.goTo(section).catch(() => null);
  });
  const listeners = new Map<keyof MediaOverlayEvents, Set<Listener>>();
  let player: OverlayPlayer | null = null;
  let last: PlayerChange = { state: 'idle', active: null };
  let announced: MediaOverlayActive | null = null;
  let marked: { el: Element; root: Element } | null = null;
  let following: number | null = null;

  const emit = <E extends keyof MediaOverlayEvents>(event: E, payload: MediaOverlayEvents[E]) => {
    for (const fn of [...(listeners.get(event) ?? [])]) (fn as (p: MediaOverlayEvents[E]) => void)(payload);
  };

  const unmark = () => {
    if (!marked) return;
    marked.el.classList.remove(source.activeClass);
    if (source.playbackActiveClass) marked.root.classList.remove(source.playbackActiveClass);
    marked = null;
  };

  /** Marks the fragment's element in its displayed section; false when that section is not on screen. */
  const mark = (active: MediaOverlayActive): boolean => {
    const shown = engine.contents().find((c) => c.index === active.section);
    if (!shown) return false;
    const el = active.fragment.textId ? shown.doc.getElementById(active.fragment.textId) : null;
    if (!el) return true;
    if (source.activeClass === MEDIA_OVERLAY_ACTIVE_CLASS)
      addStyle(
        shown.doc,
        MEDIA_OVERLAY_STYLE_ID,
        `.${MEDIA_OVERLAY_ACTIVE_CLASS} { background-color: ${MEDIA_OVERLAY_COLOR}; }`,
      );
    el.classList.add(source.activeClass);
    const root = shown.doc.documentElement;
    if (source.playbackActiveClass) root.classList.add(source.playbackActiveClass);
    marked = { el, root };
    void engine.scrollToAnchor(el).catch(() => {});
    return true;
  };

  /** Shows the narrated fragment: marked and on screen while playing, unmarked otherwise. */
  const show = (change: PlayerChange) => {
    unmark();
    const { active } = change;
    if (change.state !== 'playing' || !active) return;
    if (mark(active) || following === active.section) return;
    // Narration went on into a section that is not shown: turn to it.
    following = active.section;
    void engine
      .goTo(active.section)
      .catch(() => null)
      .finally(() => {
        following = null;
        if (sameFragment(last.active, active) && last.state === 'playing') show(last);
      });
  };

  const onChange = (change: PlayerChange) => {
    const before = last;
    last = change;
    // Listeners find the element marked by the time they hear of it.
    show(change);
    if (change.state !== before.state) emit('state', change.state);
    // A fragment is announced once it plays (or is moved to while paused), not while its audio loads.
    if (change.state === 'loading') return;
    const now = change.state === 'idle' ? null : change.active;
    if (!sameFragment(now, announced)) {
      announced = now;
      emit('active', now);
    }
  };

  const unsubscribeLoad = engine.on('load', ({ index }) => {
    if (last.active?.section === index) show(last);
  });

  const ensurePlayer = (): OverlayPlayer => {
    player ??= new OverlayPlayer(
      source,
      new ElementAudioOutput(doc),
      WINDOW_TIMERS,
      onChange,
      () => emit('end', undefined),
      (reason) => emit('error', { reason }),
    );
    return player;
  };

  /** The section's document: the displayed one, else a fresh copy. */
  const documentOf = async (section: number): Promise<Document | null> =>
    engine.contents().find((c) => c.index === section)?.doc ?? (await engine.createDocument(section));

  /** The first fragment at or after a point of a section's document, else the next section's first. */
  const fromPoint = async (
    section: number,
    list: MediaOverlayFragment[],
    sectionDoc: Document,
    node: Node,
    offset: number,
  ) => {
    const index = fragmentAt(sectionDoc, list, node, offset);
    return ensurePlayer().find(index >= 0 ? { section, index } : { section: section + 1, index: 0 });
  };

  const resolveTarget = async (target: MediaOverlayTarget) => {
    const p = ensurePlayer();
    if ('cfi' in target) {
      let resolved: ReturnType<typeof resolveCfi>;
      try {
        resolved = resolveCfi(engine.book, target.cfi);
      } catch {
        return null;
      }
      const list = await source.fragments(resolved.index);
      const sectionDoc = list.length ? await documentOf(resolved.index) : null;
      if (!sectionDoc) return null;
      try {
        const range = resolved.anchor(sectionDoc);
        return fromPoint(resolved.index, list, sectionDoc, range.startContainer, range.startOffset);
      } catch {
        return null;
      }
    }
    const list = await source.fragments(target.section);
    if ('id' in target) {
      const exact = list.findIndex((f) => f.textId === target.id);
      if (exact >= 0) return p.find({ section: target.section, index: exact });
      const sectionDoc = list.length ? await documentOf(target.section) : null;
      const el = sectionDoc?.getElementById(target.id);
      return sectionDoc && el ? fromPoint(target.section, list, sectionDoc, el, 0) : null;
    }
    return Number.isInteger(target.index) && target.index >= 0 && target.index < list.length
      ? p.find({ section: target.section, index: target.index })
      : null;
  };

  /** Where narration starts when none is named: at the reading position. */
  const readingPosition = async () => {
    const section = engine.currentIndex();
    const range = engine.lastRaw?.range;
    const list = await source.fragments(section);
    const shown = engine.contents().find((c) => c.index === section);
    if (range && shown && range.startContainer.ownerDocument === shown.doc && list.length)
      return fromPoint(section, list, shown.doc, range.startContainer, range.startOffset);
    return ensurePlayer().find({ section, index: 0 });
  };

  return {
    get available() {
      return source.available;
    },
    activeClass: source.activeClass,
    hasOverlay: (section) => source.hasOverlay(section),
    fragments: async (section) => [...(await source.fragments(section))],
    getState: (): MediaOverlayState => player?.getState() ?? 'idle',
    active: () => player?.active() ?? null,
    async play(from) {
      if (!source.available) return false;
      const p = ensurePlayer();
      if (!from && p.getState() !== 'idle') return p.play();
      const at = from ? await resolveTarget(from) : await readingPosition();
      return at ? p.play(at) : false;
    },
    pause: () => player?.pause(),
    resume: async () => player?.resume(),
    stop: () => player?.stop(),
    async seek(target) {
      if (!source.available) return false;
      const at = await resolveTarget(target);
      if (!at) return false;
      await ensurePlayer().moveTo(at);
      return true;
    },
    next: async () => player?.step(1) ?? false,
    prev: async () => player?.step(-1) ?? false,
    setRate: (rate) => ensurePlayer().setRate(rate),
    on(event, callback) {
      let set = listeners.get(event);
      if (!set) {
        set = new Set();
        listeners.set(event, set);
      }
      set.add(callback as Listener);
      return () => set.delete(callback as Listener);
    },
    destroy() {
      unsubscribeLoad();
      player?.destroy();
      unmark();
      listeners.clear();
      source.release();
    },
  };
}
