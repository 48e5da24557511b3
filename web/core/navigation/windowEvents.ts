// The plain window events by which features tell each other about changes.
// Only the OPDS result carries a payload (in the event's detail).

export const WINDOW_EVENTS = {
  // Open the command palette (the frame's header button).
  openCommandPalette: 'ovra:open-command-palette',
  // The book list changed after an import, delete or edit.
  libraryChange: 'ovra:library-change',
  // Word states changed; open books refresh their marking.
  vocabChanged: 'ovra:vocab-changed',
  // The AI provider, model or key changed.
  aiChanged: 'ovra:ai-changed',
  // Run the catalogue auto-download check now.
  opdsCheck: 'ovra:opds-check',
  // The catalogue auto-download check finished.
  opdsSynced: 'ovra:opds-synced',
  // The display name or avatar changed.
  profileUpdated: 'ovra:profile-updated',
} as const;

export type WindowEventName = (typeof WINDOW_EVENTS)[keyof typeof WINDOW_EVENTS];

export interface EventTargetLike {
  dispatchEvent(event: Event): boolean;
  addEventListener(type: string, listener: (event: Event) => void): void;
  removeEventListener(type: string, listener: (event: Event) => void): void;
}

export function announce(target: EventTargetLike, name: WindowEventName, detail?: unknown): void {
  target.dispatchEvent(detail === undefined ? new Event(name) : new CustomEvent(name, { detail }));
}

// Returns the function that stops listening.
export function listen(target: EventTargetLike, name: WindowEventName, handler: (event: Event) => void): () => void {
  target.addEventListener(name, handler);
  return () => target.removeEventListener(name, handler);
}
