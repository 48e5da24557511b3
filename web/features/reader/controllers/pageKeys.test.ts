import { describe, expect, it } from 'vitest';
import { handlePageKey } from './pageKeys';

// An element as far as the handler looks at it: its tag and what it sits in.
function target(tagName: string, inside: string[] = []) {
  return {
    tagName,
    isContentEditable: false,
    closest: (selector: string) =>
      [tagName.toLowerCase(), ...inside].some((name) => selector.split(',').some((s) => s.trim().startsWith(name)))
        ? {}
        : null,
  };
}

function press(key: string, on: ReturnType<typeof target>, extra: Partial<KeyboardEvent> = {}) {
  let prevented = false;
  const event = {
    key,
    target: on,
    defaultPrevented: false,
    preventDefault: () => {
      prevented = true;
    },
    ...extra,
  } as unknown as KeyboardEvent;
  return { event, prevented: () => prevented };
}

describe('handlePageKey', () => {
  it.each<[string, string, ReturnType<typeof target>, Partial<KeyboardEvent>, string | null]>([
    ['an arrow on the page', 'ArrowRight', target('BODY'), {}, 'next'],
    ['an arrow on a button', 'ArrowLeft', target('BUTTON'), {}, 'prev'],
    ['space on the page', ' ', target('BODY'), {}, 'next'],
    ['space on a button presses it', ' ', target('BUTTON'), {}, null],
    ['typing in a field', 'ArrowRight', target('INPUT'), {}, null],
    ['the progress bar keeps its arrows', 'ArrowRight', target('DIV', ['[role="slider"]']), {}, null],
    ['a dialog keeps its keys', 'PageDown', target('DIV', ['[role="dialog"]']), {}, null],
    ['a key another handler took', 'ArrowRight', target('BODY'), { defaultPrevented: true }, null],
    ['a key of an input method', 'ArrowRight', target('BODY'), { isComposing: true }, null],
  ])('%s', (_, key, on, extra, expected) => {
    const turns: string[] = [];
    const { event, prevented } = press(key, on, extra);
    const handled = handlePageKey(event, 'ltr', (which) => turns.push(which));
    expect(turns).toEqual(expected ? [expected] : []);
    expect(handled).toBe(expected !== null);
    expect(prevented()).toBe(expected !== null);
  });
});
