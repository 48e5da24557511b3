// Which key presses the global handler looks at at all.

export interface KeyEventLike {
  key: string;
  keyCode?: number;
  isComposing?: boolean;
  target?: unknown;
}

interface ElementLike {
  tagName?: unknown;
  isContentEditable?: unknown;
}

const TEXT_ENTRY_TAGS = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

// Typing into a field never triggers a command.
export function isTextEntryTarget(target: unknown): boolean {
  if (!target || typeof target !== 'object') return false;
  const el = target as ElementLike;
  if (el.isContentEditable === true) return true;
  return typeof el.tagName === 'string' && TEXT_ENTRY_TAGS.has(el.tagName.toUpperCase());
}

// Presses that belong to an input method (composition, keyCode 229, the
// "Process" key) or to a dead key waiting for its base letter are not
// commands: acting on them would steal keystrokes from the text being formed.
export function isCompositionPress(event: KeyEventLike): boolean {
  return event.isComposing === true || event.keyCode === 229 || event.key === 'Process' || event.key === 'Dead';
}

export function shouldIgnoreKeyPress(event: KeyEventLike): boolean {
  return isCompositionPress(event) || isTextEntryTarget(event.target);
}
