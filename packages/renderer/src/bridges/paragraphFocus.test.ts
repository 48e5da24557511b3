// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { PARAGRAPH_FOCUS_ATTR } from '../markers';
import type { BridgeHost } from './host';
import { ParagraphFocus } from './paragraphFocus';

type Move = 'scrollToMiddle' | 'next' | 'prev';

/** A section of `count` paragraphs whose host's moves finish only when the test says so. */
function sectionOf(count: number) {
  const doc = document.implementation.createHTMLDocument('section');
  doc.body.innerHTML = Array.from({ length: count }, (_, i) => `<p>Paragraph ${i}</p>`).join('');
  const calls: Move[] = [];
  const finish: (() => void)[] = [];
  const moving = (move: Move) => () => {
    calls.push(move);
    return new Promise<void>((ok) => finish.push(ok));
  };
  const host: BridgeHost = {
    contents: () => [{ index: 1, doc }],
    currentContent: () => ({ index: 1, doc }),
    lastRange: () => null,
    onLoad: () => () => undefined,
    onRelocate: () => () => undefined,
    next: moving('next'),
    prev: moving('prev'),
    scrollToAnchor: async () => undefined,
    scrollToMiddle: moving('scrollToMiddle'),
    reshape: (_doc, change) => change(),
    goTo: async () => undefined,
    sectionCount: 3,
    currentIndex: () => 1,
    lang: 'en',
  };
  return { doc, host, calls, finish };
}

describe('paragraph focus steps', () => {
  it.each([
    { step: 'next', paragraphs: 2, move: 'scrollToMiddle', focused: 'Paragraph 1' },
    { step: 'next', paragraphs: 1, move: 'next', focused: 'Paragraph 0' },
    { step: 'prev', paragraphs: 1, move: 'prev', focused: 'Paragraph 0' },
  ] as const)(
    '$step over $paragraphs paragraph(s) resolves once the $move it asks for is over',
    async ({ step, paragraphs, move, focused }) => {
      const { doc, host, calls, finish } = sectionOf(paragraphs);
      const focus = new ParagraphFocus(host);
      focus.enable();
      let over = false;
      const stepped = focus[step]().then(() => (over = true));
      expect(calls).toEqual([move]);
      expect(doc.querySelector(`[${PARAGRAPH_FOCUS_ATTR}]`)?.textContent).toBe(focused);
      for (let i = 0; i < 5; i++) await Promise.resolve();
      expect(over).toBe(false);
      finish[0]?.();
      await stepped;
      expect(over).toBe(true);
    },
  );
});
