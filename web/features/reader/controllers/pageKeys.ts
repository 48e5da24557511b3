// Page turns from the keyboard, in the app's document and inside the book's
// own section documents, which keep the keys once the reader has clicked
// into the text.
import { shouldIgnoreKeyPress } from '../../../core/keyboard/keyEvents';
import { type PageDirection, type PageTurn, pageTurnForKey } from '../../../core/reader/pageTurns';

// Keys pressed in these belong to them: the progress bar takes the arrows,
// dialogs take everything.
const OWN_KEYS = '[role="slider"], [role="dialog"], dialog, [role="listbox"], [role="menu"]';
// Space presses buttons and follows links.
const SPACE_TAKERS = 'button, a[href], [role="button"], summary';

function closest(target: EventTarget | null, selector: string): boolean {
  const element = target as { closest?: (selector: string) => unknown } | null;
  return typeof element?.closest === 'function' && element.closest(selector) !== null;
}

/** Turns the page for a key press that asks for it; true when it did. */
export function handlePageKey(event: KeyboardEvent, dir: PageDirection, turn: (which: PageTurn) => void): boolean {
  if (event.defaultPrevented || shouldIgnoreKeyPress(event)) return false;
  if (closest(event.target, OWN_KEYS)) return false;
  if (event.key === ' ' && closest(event.target, SPACE_TAKERS)) return false;
  const which = pageTurnForKey(event, dir);
  if (!which) return false;
  event.preventDefault();
  turn(which);
  return true;
}
