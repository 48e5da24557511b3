// The handle's event subscriptions: one set of callbacks per event name.

import type { BookEventName, BookEvents } from '../types';

type Callback = (payload: never) => void;

export interface BookEmitter {
  emit<E extends BookEventName>(event: E, payload: BookEvents[E]): void;
  on<E extends BookEventName>(event: E, callback: (payload: BookEvents[E]) => void): () => void;
  clear(): void;
}

export function createEmitter(): BookEmitter {
  const subscribers = new Map<BookEventName, Set<Callback>>();
  return {
    emit(event, payload) {
      for (const fn of [...(subscribers.get(event) ?? [])]) {
        try {
          (fn as (p: typeof payload) => void)(payload);
        } catch {
          // A subscriber's failure is its own.
        }
      }
    },
    on(event, callback) {
      let set = subscribers.get(event);
      if (!set) {
        set = new Set();
        subscribers.set(event, set);
      }
      set.add(callback as Callback);
      return () => set.delete(callback as Callback);
    },
    clear: () => subscribers.clear(),
  };
}
