// "Word states changed" between features: a bulk change made outside the
// reader (a word-list import, a sync run) tells open books to reload.
import { WINDOW_EVENTS, announce, listen } from '../../../core/navigation/windowEvents';

export function notifyVocabChanged(target: EventTarget = window): void {
  announce(target, WINDOW_EVENTS.vocabChanged);
}

/** Returns the function that stops listening. */
export function onVocabChanged(handler: () => void, target: EventTarget = window): () => void {
  return listen(target, WINDOW_EVENTS.vocabChanged, () => handler());
}
